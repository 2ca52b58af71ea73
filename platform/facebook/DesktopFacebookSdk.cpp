/*
 * Signs the player in through the device-code flow, keeps the resulting session, and sends Graph
 * queries and browser dialogs for the app. LogInWithReadPermissions() asks for a code and opens
 * the page to enter it, then poll() asks for the outcome at intervals until finishLogin() reports
 * it. The _login object marks a sign-in in progress, and _session holds the token that GraphGet()
 * sends and saveSession() stores. Init() has to run for a stored session to come back. Replies
 * that arrive after the object is destroyed are dropped.
 */
#include "platform/facebook/DesktopFacebookSdk.h"

#include "engine/Engine.h"
#include "glw/BuildSettings.h"
#include "platform/common/FormEncoding.h"
#include "platform/common/Later.h"
#include "platform/facebook/GraphReplyReader.h"
#include "platform/http/HttpRequest.h"
#include "platform/http/Url.h"

namespace platform::facebook {

namespace {
using Json = nlohmann::ordered_json;

std::string joined(const std::vector<std::string>& items) {
    std::string out;
    for (const auto& item : items) {
        if (!out.empty()) out += ',';
        out += item;
    }
    return out;
}

// Callers add their own slash, so a base configured with or without one gives the same address.
std::string trimmedBase(std::string base) {
    while (!base.empty() && base.back() == '/') base.pop_back();
    return base;
}
}  // namespace

// State of the one sign-in in progress, from LogInWithReadPermissions() until finishLogin(). A
// null _login means that none is running, and reply handlers check for that before they use it.
struct DesktopFacebookSdk::Login {
    std::vector<std::string> permissions;
    LoginCallback callback;
    std::string code;
    double interval = 5;
    double expiresAt = 0;  // engine unscaled time
    bool cancelled = false;
};

DesktopFacebookSettings DesktopFacebookSettings::fromBuild() {
    DesktopFacebookSettings s;
    s.appId = glw::build::kFacebookAppId;
    s.clientToken = glw::build::kFacebookClientToken;
    s.graphUrl = glw::build::kFacebookGraphUrl;
    s.dialogUrl = glw::build::kFacebookDialogUrl;
    return s;
}

DesktopFacebookSdk::DesktopFacebookSdk(DesktopFacebookSettings settings,
                                       std::shared_ptr<http::HttpClient> http, UrlOpener opener)
    : _settings(std::move(settings)), _http(std::move(http)), _opener(std::move(opener)) {}

DesktopFacebookSdk::~DesktopFacebookSdk() {
    *_alive = false;
}

std::shared_ptr<http::HttpClient> DesktopFacebookSdk::client() const {
    return _http ? _http : http::defaultClient();
}

std::string DesktopFacebookSdk::graphBase() const {
    return trimmedBase(_settings.graphUrl) + "/" + _settings.graphVersion;
}

// Works once, and only with configured settings; otherwise it returns without calling
// onInitComplete. The stored session is restored before the callback is queued, so the callback
// already sees it.
void DesktopFacebookSdk::Init(std::function<void()> onInitComplete) {
    if (!_settings.configured() || _initialized) return;
    _initialized = true;
    // The session of an earlier run: {"token":..,"user":..} in the game's encrypted store.
    if (_store.load) {
        // Unreadable text gives a discarded value instead of an exception; is_object() is then
        // false and the player starts signed out.
        const Json stored = Json::parse(_store.load(), nullptr, false);
        // contains() must come before each [] because reading a missing member of a const value is
        // undefined behaviour.
        if (stored.is_object() && stored.contains("token") && stored["token"].is_string() &&
            stored.contains("user") && stored["user"].is_string() &&
            !stored["token"].get<std::string>().empty())
            _session = AccessToken{stored["token"].get<std::string>(), stored["user"].get<std::string>()};
    }
    std::weak_ptr<bool> alive = _alive;
    deliverLater([alive, onInitComplete] {
        if (!alive.expired() && onInitComplete) onInitComplete();
    });
}

// Called after each change of _session outside Init(), so that the store follows it. The member
// names must match those Init() reads.
void DesktopFacebookSdk::saveSession() {
    if (!_store.save) return;
    if (!_session) {
        _store.save("");
        return;
    }
    Json json;
    json["token"] = _session->TokenString;
    json["user"] = _session->UserId;
    _store.save(json.dump());
}

// done receives status, body and error. A non-empty error means that no reply came, with status 0
// and no body, so handlers test it first. done is not run once this object is gone, which is what
// lets the handlers passed in capture this.
void DesktopFacebookSdk::post(const std::string& url, const std::string& form,
                              std::function<void(int, const std::string&, const std::string&)> done) {
    auto request = http::Request::create(url, "POST");
    request->setHeader("Content-Type", "application/x-www-form-urlencoded");
    request->setBody(form);
    std::weak_ptr<bool> alive = _alive;
    request->onFinished([alive, done](http::Request& r) {
        if (alive.expired()) return;
        const http::Response* response = r.response();
        if (r.state() != http::RequestState::Finished || response == nullptr)
            done(0, {}, r.error().empty() ? std::string(http::stateName(r.state())) : r.error());
        else
            done(response->statusCode, response->bodyText(), {});
    });
    request->send(client());
}

void DesktopFacebookSdk::LogInWithReadPermissions(const std::vector<std::string>& permissions,
                                                  LoginCallback callback) {
    if (_login) {
        // One sign-in at a time: a second one while the player is still at the browser is refused.
        deliverLater([callback] {
            LoginResult result;
            result.Error = "a sign-in is already waiting for the player";
            if (callback) callback(&result);
        });
        return;
    }
    // Set before the request goes out, so a second sign-in is refused from now on, even before the
    // code has arrived.
    _login = std::make_unique<Login>();
    _login->permissions = permissions;
    _login->callback = std::move(callback);
    const std::string appToken = _settings.appId + "|" + _settings.clientToken;
    post(graphBase() + "/device/login",
         formEncode({{"access_token", appToken}, {"scope", joined(permissions)}}),
         [this](int status, const std::string& body, const std::string& error) {
             if (!_login) return;
             if (!error.empty()) {
                 LoginResult result;
                 result.Error = error;
                 finishLogin(result);
                 return;
             }
             auto read = GraphReplyReader::readDeviceCode(status, body);
             if (auto* reason = std::get_if<std::string>(&read)) {
                 LoginResult result;
                 result.Error = *reason;
                 finishLogin(result);
                 return;
             }
             const DeviceCode& code = std::get<DeviceCode>(read);
             _login->code = code.Code;
             _login->interval = code.Interval;
             engine::Engine* running = engine::Engine::current();
             // Kept as a point in time for poll() to compare: at 120 seconds with 420 to run, the
             // code lapses at 540.
             _login->expiresAt = (running ? running->time().unscaledTime() : 0) + code.ExpiresIn;
             // Only a web address is opened: a verification address that is not http(s) is refused.
             const auto address = http::absoluteHttpUrl(code.VerificationUri);
             if (!address) {
                 LoginResult result;
                 result.Error = "device login gave an address that is not a web address";
                 finishLogin(result);
                 return;
             }
             const std::string page = *address + (address->find('?') == std::string::npos ? "?" : "&") +
                                      formEncode({{"user_code", code.UserCode}});
             // The presenter gets the bare address and the code for typing in by hand; the opened
             // page already carries the code. CancelLogin() called from the presenter only sets a
             // flag, so _login is still there below.
             if (_presenter) _presenter(code.UserCode, *address);
             if (_opener)
                 _opener(page);
             else if (engine::Engine* e = engine::Engine::current())
                 e->application().openURL(page);
             std::weak_ptr<bool> alive = _alive;
             // The first poll also waits one interval, and it is scheduled whether or not the page
             // could be opened.
             deliverAfterSeconds(_login->interval, [this, alive] {
                 if (!alive.expired()) poll();
             });
         });
}

// One turn of the wait: it either finishes the sign-in or sends one status request, whose handler
// finishes it or schedules the next turn. Cancellation is tested before expiry, so a cancelled
// sign-in reports Cancelled even when its code has lapsed as well.
void DesktopFacebookSdk::poll() {
    if (!_login) return;
    if (_login->cancelled) {
        LoginResult result;
        result.Cancelled = true;
        result.RawResult = R"({"cancelled":true})";
        finishLogin(result);
        return;
    }
    engine::Engine* running = engine::Engine::current();
    // Retries after network errors have no limit of their own; this test is what ends them.
    if (running && running->time().unscaledTime() > _login->expiresAt) {
        LoginResult result;
        result.Error = "the sign-in code expired before it was used";
        finishLogin(result);
        return;
    }
    const std::string appToken = _settings.appId + "|" + _settings.clientToken;
    post(graphBase() + "/device/login_status",
         formEncode({{"access_token", appToken}, {"code", _login->code}}),
         [this](int status, const std::string& body, const std::string& error) {
             if (!_login) return;
             std::weak_ptr<bool> alive = _alive;
             // The interval is read when this runs, so SlowDown must raise it first. The timer
             // needs its own weak reference because it fires after the check in post() is long
             // past.
             auto again = [this, alive] {
                 deliverAfterSeconds(_login->interval, [this, alive] {
                     if (!alive.expired()) poll();
                 });
             };
             if (!error.empty()) {
                 again();  // the network may come back before the code expires
                 return;
             }
             const DeviceStatus read = GraphReplyReader::readDeviceStatus(status, body);
             switch (read.state) {
                 case DeviceStatus::State::Pending:
                     again();
                     return;
                 case DeviceStatus::State::SlowDown:
                     // The longer interval stays for the rest of this sign-in: 5 seconds, then 10,
                     // then 15.
                     _login->interval += 5;
                     again();
                     return;
                 case DeviceStatus::State::Expired:
                 case DeviceStatus::State::Failed: {
                     LoginResult result;
                     result.Error = read.Error.empty() ? std::string("sign-in failed") : read.Error;
                     finishLogin(result);
                     return;
                 }
                 case DeviceStatus::State::Authorised:
                     break;
             }
             // Who signed in: the token's own user.
             const std::string token = read.AccessToken;
             // A session needs a user id as well as a token, so the new token is used to ask for
             // it. A failure here is not retried: it ends the sign-in with an error, and no
             // session is stored.
             auto request = http::Request::create(graphBase() + "/me?fields=id", "GET");
             request->setHeader("Authorization", "Bearer " + token);
             request->onFinished([this, alive, token](http::Request& r) {
                 if (alive.expired() || !_login) return;
                 const http::Response* response = r.response();
                 GraphResult me =
                     response ? GraphReplyReader::readGraph(response->statusCode, response->bodyText())
                              : GraphResult{};
                 // Gives a missing reply an error text, so that it is not reported as an unknown
                 // user.
                 if (!response) me.Error = r.error().empty() ? std::string("no reply") : r.error();
                 std::string id;
                 if (me.Error.empty() && me.ResultDictionary.is_object() &&
                     me.ResultDictionary.contains("id") && me.ResultDictionary["id"].is_string())
                     id = me.ResultDictionary["id"].get<std::string>();
                 LoginResult result;
                 if (id.empty()) {
                     result.Error =
                         me.Error.empty() ? std::string("signed in, but the user is unknown") : me.Error;
                     finishLogin(result);
                     return;
                 }
                 // Set and stored before finishLogin(), so the callback can already use GraphGet()
                 // with this session.
                 _session = AccessToken{token, id};
                 saveSession();
                 Json raw;
                 raw["user_id"] = id;
                 raw["granted_permissions"] = _login->permissions;
                 result.RawResult = raw.dump();
                 finishLogin(result);
             });
             request->send(client());
         });
}

// _login is moved out before the callback runs, so the callback may start a new sign-in. It gets a
// pointer to a local result, valid only during the call, or null when no result is given.
void DesktopFacebookSdk::finishLogin(std::optional<LoginResult> result) {
    auto login = std::move(_login);
    if (login && login->callback) login->callback(result ? &*result : nullptr);
}

// Only marks the sign-in: poll() reads the flag on its next turn and reports Cancelled then,
// unless a reply already under way ends the sign-in first. The callback does not run inside this
// call.
void DesktopFacebookSdk::CancelLogin() {
    if (_login) _login->cancelled = true;
}

void DesktopFacebookSdk::LogOut() {
    _session.reset();
    saveSession();
}

void DesktopFacebookSdk::GraphGet(const std::string& query, GraphCallback callback) {
    // A paging address comes whole; it must point at the Graph base so the token goes nowhere else.
    std::string url;
    if (query.rfind("http://", 0) == 0 || query.rfind("https://", 0) == 0) {
        // The slash is part of the match: without it, a longer host name that merely starts with
        // the base would pass and be sent the token.
        if (query.rfind(trimmedBase(_settings.graphUrl) + "/", 0) != 0) {
            deliverLater([callback] {
                GraphResult result;
                result.Error = "paging address outside the Graph service";
                if (callback) callback(&result);
            });
            return;
        }
        url = query;
    } else {
        // Both "me" and "/me" end up as "/me" after the versioned base.
        url = graphBase() + (query.empty() || query.front() != '/' ? "/" : "") + query;
    }
    auto request = http::Request::create(url, "GET");
    request->setHeader("Accept-Encoding", "gzip");
    if (_session) request->setHeader("Authorization", "Bearer " + _session->TokenString);
    std::weak_ptr<bool> alive = _alive;
    request->onFinished([alive, callback](http::Request& r) {
        if (alive.expired()) return;
        const http::Response* response = r.response();
        GraphResult result;
        if (r.state() != http::RequestState::Finished || response == nullptr)
            result.Error = r.error().empty() ? std::string(http::stateName(r.state())) : r.error();
        else
            result = GraphReplyReader::readGraph(response->statusCode, response->bodyText());
        if (callback) callback(&result);
    });
    request->send(client());
}

// path must start with '/', since the base has its trailing slashes removed. Empty fields are left
// out, so callers can pass all of their arguments unchecked.
void DesktopFacebookSdk::openDialog(const std::string& path,
                                    const std::vector<std::pair<std::string, std::string>>& fields,
                                    DialogCallback callback) {
    FormFields all = {{"app_id", _settings.appId}, {"display", "page"}};
    for (const auto& field : fields)
        if (!field.second.empty()) all.push_back(field);
    const std::string url = trimmedBase(_settings.dialogUrl) + path + "?" + formEncode(all);
    // Stays false when there is neither an opener nor an engine, and the callback then gets the
    // error below.
    bool opened = false;
    if (_opener)
        opened = _opener(url);
    else if (engine::Engine* e = engine::Engine::current())
        opened = e->application().openURL(url);
    deliverLater([callback, opened] {
        DialogResult result;
        // The browser shows the dialog; the desktop never learns whether the player sent, shared or
        // closed it, so an opened dialog counts as done.
        if (!opened) result.Error = "the browser could not be opened";
        if (callback) callback(&result);
    });
}

// Lists travel as one comma-separated field: recipients 1 and 2 become "1,2", which formEncode()
// writes as "1%2C2".
void DesktopFacebookSdk::AppRequest(const AppRequestArgs& args, DialogCallback callback) {
    std::vector<std::pair<std::string, std::string>> fields = {{"message", args.Message},
                                                               {"to", joined(args.To)},
                                                               {"filters", joined(args.Filters)},
                                                               {"exclude_ids", joined(args.ExcludeIds)},
                                                               {"data", args.Data},
                                                               {"title", args.Title}};
    if (args.MaxRecipients) fields.emplace_back("max_recipients", std::to_string(*args.MaxRecipients));
    openDialog("/dialog/apprequests", fields, std::move(callback));
}

void DesktopFacebookSdk::ShareLink(const ShareLinkArgs& args, DialogCallback callback) {
    openDialog("/dialog/share", {{"href", args.ContentURL}, {"quote", args.ContentDescription}},
               std::move(callback));
}

// Unfilled arguments drop out in openDialog(), so a share with just a link sends that link and the
// two fixed fields.
void DesktopFacebookSdk::FeedShare(const FeedShareArgs& args, DialogCallback callback) {
    openDialog("/dialog/feed",
               {{"to", args.ToId},
                {"link", args.Link},
                {"name", args.LinkName},
                {"caption", args.LinkCaption},
                {"description", args.LinkDescription},
                {"picture", args.Picture},
                {"source", args.MediaSource}},
               std::move(callback));
}

}  // namespace platform::facebook
