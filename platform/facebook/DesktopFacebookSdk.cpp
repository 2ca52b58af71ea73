/*
 * Runs the device sign-in, the stored session, Graph GET requests and the web dialogs over an HTTP
 * client and a browser opener. A sign-in goes from a device code request to timed polling, then to
 * a lookup of the token's user, and only that last reply creates the session. The waiting sign-in
 * lives in one Login object, and its attempt number ties timers and replies to it, so late ones do
 * nothing. Deferred work that touches the SDK first tests a weak pointer to _alive. Init restores
 * a stored session, so the store has to be set before it runs.
 */
#include "platform/facebook/DesktopFacebookSdk.h"

#include <algorithm>
#include <chrono>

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

// Comma-separated list for a form field: {"a", "b"} gives "a,b" and an empty vector gives "". The
// comma depends on text already written, not on the item's position.
std::string joined(const std::vector<std::string>& items) {
    std::string out;
    for (const auto& item : items) {
        if (!out.empty()) out += ',';
        out += item;
    }
    return out;
}

// Drops trailing slashes so callers can append "/" or a path that starts with one without doubling
// it.
std::string trimmedBase(std::string base) {
    while (!base.empty() && base.back() == '/') base.pop_back();
    return base;
}

// Engine seconds used for the code's expiry and the poll delays. It is 0 when no engine is
// current. The session's expiry uses now() instead, because it must hold across restarts.
double unscaledNow() {
    engine::Engine* running = engine::Engine::current();
    return running ? running->time().unscaledTime() : 0;
}
}  // namespace

// State of the one sign-in in progress; a null _login means none. The page, code and expiry stay
// at their initial values until the device code reply arrives.
struct DesktopFacebookSdk::Login {
    std::uint64_t attempt = 0;
    std::vector<std::string> permissions;
    LoginCallback callback;
    std::string code;
    // Seconds between status polls; the service's reply replaces it, and each slow-down answer
    // adds to it.
    double interval = 5;
    double expiresAt = 0;  // engine unscaled time
    std::string page;      // the verification page with the code filled in
    // The presenter receives a pointer to this member, so the Login has to stay alive until the
    // presenter has been called with nullptr.
    LoginPrompt prompt;
    // Set once the prompt stage is reached. A sign-in that fails before it has a code therefore
    // ends without a presenter call.
    bool presented = false;
};

// graphVersion is not taken from the build, so it keeps the default given in the struct.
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
    // The version is part of the base, so callers append paths such as "/me?fields=id" without
    // one.
    return trimmedBase(_settings.graphUrl) + "/" + _settings.graphVersion;
}

void DesktopFacebookSdk::Init(std::function<void()> onInitComplete) {
    // Without an app id and client token, or on a repeated call, this returns before the callback
    // is queued, so onInitComplete does not run.
    if (!_settings.configured() || _initialized) return;
    _initialized = true;
    // The session of an earlier run: {"token":..,"user":..,"expires":..} in the game's encrypted store
    // (sessions kept before the expiry was kept have none, and last until the service refuses them).
    if (_store.load) {
        // Parsing with exceptions off turns empty or damaged text into a discarded value. That is
        // not an object, so the SDK simply starts without a session.
        const Json stored = Json::parse(_store.load(), nullptr, false);
        if (stored.is_object() && stored.contains("token") && stored["token"].is_string() &&
            stored.contains("user") && stored["user"].is_string() &&
            !stored["token"].get<std::string>().empty()) {
            _session = AccessToken{stored["token"].get<std::string>(), stored["user"].get<std::string>()};
            const auto expires = stored.find("expires");
            // A missing or non-integer expiry becomes 0, which CurrentAccessToken treats as having
            // no known end.
            _sessionExpires =
                expires != stored.end() && expires->is_number_integer() ? expires->get<std::int64_t>() : 0;
            // An expired session is forgotten, so the next sign-in asks again.
            if (!CurrentAccessToken()) LogOut();
        }
    }
    // A weak pointer does not keep the flag alive: once the SDK and its _alive member are gone it
    // reads as expired, and the queued call does nothing.
    std::weak_ptr<bool> alive = _alive;
    deliverLater([alive, onInitComplete] {
        if (!alive.expired() && onInitComplete) onInitComplete();
    });
}

std::int64_t DesktopFacebookSdk::now() const {
    // A clock given through setClock replaces the system clock, which lets expiry be driven
    // without waiting.
    if (_clock) return _clock();
    return std::chrono::duration_cast<std::chrono::seconds>(
               std::chrono::system_clock::now().time_since_epoch())
        .count();
}

std::optional<AccessToken> DesktopFacebookSdk::CurrentAccessToken() const {
    // The expiry second itself already counts as expired: with an expiry of 4600, a clock of 4599
    // still gives the token and 4600 gives none. The stored session is not cleared here, since the
    // method is const.
    if (!_session || (_sessionExpires > 0 && now() >= _sessionExpires)) return std::nullopt;
    return _session;
}

void DesktopFacebookSdk::saveSession() {
    if (!_store.save) return;
    if (!_session) {
        // Empty text is the store's signal to forget the session; Init reads it back as no
        // session.
        _store.save("");
        return;
    }
    Json json;
    json["token"] = _session->TokenString;
    json["user"] = _session->UserId;
    // An unknown expiry is left out, and Init turns the missing key back into 0.
    if (_sessionExpires > 0) json["expires"] = _sessionExpires;
    _store.save(json.dump());
}

bool DesktopFacebookSdk::open(const std::string& url) {
    // A supplied opener takes over completely: its false is returned as it is, with no second try
    // through the engine.
    if (_opener) return _opener(url);
    if (engine::Engine* e = engine::Engine::current()) return e->application().openURL(url);
    return false;
}

// Sends a form and reports through done(status, body, error). A non-empty error means that no
// usable HTTP reply came, and the status is then 0. A reply with a failing HTTP status still
// arrives with an empty error, so the caller has to judge status and body itself.
void DesktopFacebookSdk::post(const std::string& url, const std::string& form,
                              std::function<void(int, const std::string&, const std::string&)> done) {
    auto request = http::Request::create(url, "POST");
    request->setHeader("Content-Type", "application/x-www-form-urlencoded");
    request->setBody(form);
    std::weak_ptr<bool> alive = _alive;
    request->onFinished([alive, done](http::Request& r) {
        // This check covers done as well, which is why the sign-in handlers passed to post can
        // capture a bare this.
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
    // The refusal leaves the waiting sign-in and its attempt number untouched, and is deferred so
    // that the callback runs after this method has returned.
    if (_login) {
        // One sign-in at a time: a second one while the player is still at the browser is refused.
        deliverLater([callback] {
            LoginResult result;
            result.Error = "a sign-in is already waiting for the player";
            if (callback) callback(&result);
        });
        return;
    }
    _login = std::make_unique<Login>();
    // Numbers grow with each sign-in and are not reset. If attempt 1 is cancelled and attempt 2
    // starts, a late reply carrying 1 fails the comparison and cannot alter attempt 2.
    _login->attempt = ++_attempts;
    _login->permissions = permissions;
    _login->callback = std::move(callback);
    // App id and client token joined by "|" identify the app to the device endpoints. They travel
    // in the form body, not in the address.
    const std::string appToken = _settings.appId + "|" + _settings.clientToken;
    const std::uint64_t attempt = _login->attempt;
    post(graphBase() + "/device/login",
         formEncode({{"access_token", appToken}, {"scope", joined(permissions)}}),
         [this, attempt](int status, const std::string& body, const std::string& error) {
             // The sign-in may have been cancelled, or replaced by a newer one, while the request
             // was under way. _login must be tested before it is read.
             if (!_login || _login->attempt != attempt) return;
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
             // Only a web address is opened: a verification address that is not http(s) is refused.
             const auto address = http::absoluteHttpUrl(code.VerificationUri);
             if (!address) {
                 LoginResult result;
                 result.Error = "device login gave an address that is not a web address";
                 finishLogin(result);
                 return;
             }
             _login->code = code.Code;
             _login->interval = code.Interval;
             // The lifetime becomes a fixed point in engine time: 420 seconds granted at time 100
             // expire at 520.
             _login->expiresAt = unscaledNow() + code.ExpiresIn;
             // The code joins whatever query the address already has: after "?" when there is
             // none, otherwise after "&".
             _login->page = *address + (address->find('?') == std::string::npos ? "?" : "&") +
                            formEncode({{"user_code", code.UserCode}});
             // The browser is opened while the prompt is being built, so BrowserOpened is already
             // right when the presenter sees it. The prompt's address is the plain one without the
             // code, for the player to type in elsewhere.
             _login->prompt = LoginPrompt{code.UserCode, *address, _login->expiresAt, open(_login->page)};
             // The player needs the code whether or not the browser opened: it is shown for the whole
             // wait (a browser that did not fill it in, or another device).
             _login->presented = true;
             if (_presenter) _presenter(&_login->prompt);
             pollLater(attempt);
         });
}

void DesktopFacebookSdk::pollLater(std::uint64_t attempt) {
    // The presenter may have ended the sign-in just before this call, in which case there is
    // nothing to schedule.
    if (!_login) return;
    // No later than the code's expiry, so an expired code ends the wait when it runs out.
    const double left = _login->expiresAt - unscaledNow();
    // With an interval of 5 and 2 seconds left, the delay is 2.05, just past the expiry, so that
    // poll reports the expired code. The lower bound of 0 covers a code that has already run out.
    const double delay = std::max(0.0, std::min(_login->interval, left + 0.05));
    std::weak_ptr<bool> alive = _alive;
    deliverAfterSeconds(delay, [this, alive, attempt] {
        if (!alive.expired()) poll(attempt);
    });
}

void DesktopFacebookSdk::poll(std::uint64_t attempt) {
    if (!_login || _login->attempt != attempt) return;
    // Checked before sending, so no status request goes out for a code that has run out.
    if (unscaledNow() >= _login->expiresAt) {
        LoginResult result;
        result.Error = "the sign-in code expired before it was used";
        finishLogin(result);
        return;
    }
    const std::string appToken = _settings.appId + "|" + _settings.clientToken;
    post(graphBase() + "/device/login_status",
         formEncode({{"access_token", appToken}, {"code", _login->code}}),
         [this, attempt](int status, const std::string& body, const std::string& error) {
             if (!_login || _login->attempt != attempt) return;
             if (!error.empty()) {
                 // A transport failure does not end the sign-in. The retries stop at the expiry
                 // check in poll.
                 pollLater(attempt);  // the network may come back before the code expires
                 return;
             }
             const DeviceStatus read = GraphReplyReader::readDeviceStatus(status, body);
             switch (read.state) {
                 case DeviceStatus::State::Pending:
                     pollLater(attempt);
                     return;
                 case DeviceStatus::State::SlowDown:
                     // The longer interval lasts for the rest of this sign-in: 5 becomes 10, then
                     // 15 after a second such answer.
                     _login->interval += 5;
                     pollLater(attempt);
                     return;
                 case DeviceStatus::State::Expired:
                 case DeviceStatus::State::Failed: {
                     LoginResult result;
                     result.Error = read.Error.empty() ? std::string("sign-in failed") : read.Error;
                     finishLogin(result);
                     return;
                 }
                 case DeviceStatus::State::Authorised:
                     // A token alone does not complete the sign-in. The user id has to be fetched
                     // first, and until then _session is unchanged and the sign-in can still be
                     // cancelled.
                     break;
             }
             // Who signed in: the token's own user.
             const std::string token = read.AccessToken;
             const std::int64_t expiresIn = read.ExpiresIn;
             std::weak_ptr<bool> alive = _alive;
             auto request = http::Request::create(graphBase() + "/me?fields=id", "GET");
             request->setHeader("Authorization", "Bearer " + token);
             request->onFinished([this, alive, attempt, token, expiresIn](http::Request& r) {
                 // This request bypasses post, so it makes its own lifetime check. That check must
                 // come first, since _login belongs to the SDK.
                 if (alive.expired() || !_login || _login->attempt != attempt) return;
                 const http::Response* response = r.response();
                 GraphResult me =
                     response ? GraphReplyReader::readGraph(response->statusCode, response->bodyText())
                              : GraphResult{};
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
                 // The session is set and saved before finishLogin, so the callback already finds
                 // the player logged in.
                 _session = AccessToken{token, id};
                 // The lifetime is turned into wall-clock time: 3600 seconds received at 1000
                 // gives 4600. Here 0 stands for an expiry the service did not give.
                 _sessionExpires = expiresIn > 0 ? now() + expiresIn : 0;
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

void DesktopFacebookSdk::finishLogin(std::optional<LoginResult> result) {
    // Taking _login out first means the presenter and the callback see no waiting sign-in, and the
    // callback may start a new one at once. The local pointer keeps the prompt alive until both
    // have run.
    auto login = std::move(_login);
    if (login && login->presented && _presenter) _presenter(nullptr);
    if (login && login->callback) login->callback(result ? &*result : nullptr);
}

void DesktopFacebookSdk::CancelLogin() {
    if (!_login) return;
    // The wait ends now (replies still on their way are ignored); the result comes at the next frame,
    // never inside the player's own button press.
    auto login = std::move(_login);
    // As in finishLogin, the prompt is closed before the result is delivered, though here it
    // closes within this call.
    if (login->presented && _presenter) _presenter(nullptr);
    std::weak_ptr<bool> alive = _alive;
    // The callback is moved out because the Login is destroyed when this method returns, before
    // the deferred call runs.
    deliverLater([alive, callback = std::move(login->callback)] {
        if (alive.expired() || !callback) return;
        LoginResult result;
        result.Cancelled = true;
        result.RawResult = R"({"cancelled":true})";
        callback(&result);
    });
}

bool DesktopFacebookSdk::OpenLoginPage() {
    // The page is empty while the device code request is still under way, so there is nothing to
    // open yet.
    if (!_login || _login->page.empty()) return false;
    // The prompt is updated in place and the presenter is not called again; a holder of the
    // earlier pointer sees the new value.
    _login->prompt.BrowserOpened = open(_login->page);
    return _login->prompt.BrowserOpened;
}

void DesktopFacebookSdk::LogOut() {
    _session.reset();
    _sessionExpires = 0;
    // With the session gone, this writes the empty text, so the next start does not bring it back.
    saveSession();
}

// Accepts a path or a whole address, and sends the request even without a session, then with no
// Authorization header.
void DesktopFacebookSdk::GraphGet(const std::string& query, GraphCallback callback) {
    // A paging address comes whole; it must point at the Graph base so the token goes nowhere else.
    std::string url;
    if (query.rfind("http://", 0) == 0 || query.rfind("https://", 0) == 0) {
        // The slash after the base matters: without it, a longer host name that merely begins with
        // the same text would match. The version is not compared, so a paging address may carry a
        // different one.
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
        // "me?fields=id" and "/me?fields=id" lead to the same address.
        url = graphBase() + (query.empty() || query.front() != '/' ? "/" : "") + query;
    }
    auto request = http::Request::create(url, "GET");
    request->setHeader("Accept-Encoding", "gzip");
    if (const auto session = CurrentAccessToken())
        request->setHeader("Authorization", "Bearer " + session->TokenString);
    std::weak_ptr<bool> alive = _alive;
    request->onFinished([alive, callback](http::Request& r) {
        if (alive.expired()) return;
        const http::Response* response = r.response();
        GraphResult result;
        // Only a request that brought no reply is handled here. HTTP error statuses go to
        // readGraph, which can pick out the service's own message.
        if (r.state() != http::RequestState::Finished || response == nullptr)
            result.Error = r.error().empty() ? std::string(http::stateName(r.state())) : r.error();
        else
            result = GraphReplyReader::readGraph(response->statusCode, response->bodyText());
        if (callback) callback(&result);
    });
    request->send(client());
}

// Builds the dialog's address, opens it, and reports in a deferred call whether it opened. That
// call uses captured values alone, so it needs no lifetime check.
void DesktopFacebookSdk::openDialog(const std::string& path,
                                    const std::vector<std::pair<std::string, std::string>>& fields,
                                    DialogCallback callback) {
    FormFields all = {{"app_id", _settings.appId}, {"display", "page"}};
    for (const auto& field : fields)
        if (!field.second.empty()) all.push_back(field);
    const std::string url = trimmedBase(_settings.dialogUrl) + path + "?" + formEncode(all);
    const bool opened = open(url);
    deliverLater([callback, opened] {
        DialogResult result;
        // The browser shows the dialog; the desktop never learns whether the player sent, shared or
        // closed it, so an opened dialog counts as done.
        if (!opened) result.Error = "the browser could not be opened";
        if (callback) callback(&result);
    });
}

void DesktopFacebookSdk::AppRequest(const AppRequestArgs& args, DialogCallback callback) {
    std::vector<std::pair<std::string, std::string>> fields = {{"message", args.Message},
                                                               {"to", joined(args.To)},
                                                               {"filters", joined(args.Filters)},
                                                               {"exclude_ids", joined(args.ExcludeIds)},
                                                               {"data", args.Data},
                                                               {"title", args.Title}};
    // An unset limit is left out, while a limit of 0 is still sent as "0".
    if (args.MaxRecipients) fields.emplace_back("max_recipients", std::to_string(*args.MaxRecipients));
    openDialog("/dialog/apprequests", fields, std::move(callback));
}

void DesktopFacebookSdk::ShareLink(const ShareLinkArgs& args, DialogCallback callback) {
    // The description is sent as the dialog's quote field.
    openDialog("/dialog/share", {{"href", args.ContentURL}, {"quote", args.ContentDescription}},
               std::move(callback));
}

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
