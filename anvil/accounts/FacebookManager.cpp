#include "anvil/accounts/FacebookManager.h"

#include <nlohmann/json.hpp>

#include "anvil/common/logger/Log.h"
#include "anvil/common/storage/StorageManager.h"
#include "anvil/common/utilities/Helpers.h"
#include "engine/Console.h"
#include "glw/BuildSettings.h"
#include "platform/facebook/DesktopFacebookSdk.h"

namespace Quenlit::Anvil::Services::Accounts {

namespace {

using Common::Utilities::Helpers;
using Common::Utilities::Logger::Log;
using Json = nlohmann::ordered_json;
namespace fb = platform::facebook;
namespace Storage = Common::Utilities::Storage;

// Bytes that are not valid UTF-8 are replaced, because the default handler would throw and these
// dumps are made from text that came from outside.
std::string dumpIndented(const Json& json) {
    return json.dump(2, ' ', false, Json::error_handler_t::replace);
}

// A text member of a Graph object, or nothing when it is absent or not text.
std::optional<std::string> textMember(const Json& object, const char* name) {
    // A reply whose top level is not an object yields nothing, as does a member of the wrong type,
    // so callers can pass whatever the Graph service returned.
    if (!object.is_object()) return std::nullopt;
    const auto it = object.find(name);
    if (it == object.end() || !it->is_string()) return std::nullopt;
    return it->get<std::string>();
}

// Leaves the target untouched when the member is missing, so a field that already had a value
// keeps it.
void copyText(const Json& object, const char* name, std::string& out) {
    if (auto value = textMember(object, name)) out = std::move(*value);
}

// Calls itself for both friend lists. The recursion ends because the friends filled in by this
// class have empty lists of their own.
Json userJson(const FacebookManager::User& user) {
    Json json;
    json["Id"] = user.Id;
    json["BizToken"] = user.BizToken;
    json["NameFirst"] = user.NameFirst;
    json["NameLast"] = user.NameLast;
    json["Gender"] = user.Gender;
    json["Avatar"] = user.Avatar;
    // Assigned first so that an empty list prints as [] and not as null.
    json["Friends"] = Json::array();
    for (const auto& f : user.Friends) json["Friends"].push_back(userJson(f));
    json["InvitableFriends"] = Json::array();
    for (const auto& f : user.InvitableFriends) json["InvitableFriends"].push_back(userJson(f));
    return json;
}

// Builds "a,b,c" for the log; the SDK gets the permissions as a vector.
std::string joinPermissions(const std::vector<std::string>& permissions) {
    std::string text;
    for (std::size_t i = 0; i < permissions.size(); ++i) {
        if (i > 0) text += ",";
        text += permissions[i];
    }
    return text;
}

// The page size in a request text, as the Graph request spells it: decimal.
std::string decimal(int value) {
    return std::to_string(value);
}

}  // namespace

std::string FacebookManager::User::toJSON() const {
    return dumpIndented(userJson(*this));
}

std::string FacebookManager::kAppID() {
    return glw::build::kFacebookAppId;
}

// Starts the SDK. The session store is attached before Init is called, and the cast gives null for
// an SDK that is not the desktop one, which skips that step.
void FacebookManager::initialize() {
    SingletonBehaviour::initialize();
    // Desktop builds do start the SDK: the desktop SDK reports itself not started when the build has
    // no Facebook app, so the game then offers no Facebook sign-in.
    // The desktop SDK keeps its session in the encrypted local store.
    if (auto* desktop = dynamic_cast<fb::DesktopFacebookSdk*>(&fb::facebookSdk())) {
        desktop->setSessionStore({[] {
                                      std::string session;
                                      Storage::StorageManager::Local().get("facebook", "session", session);
                                      return session;
                                  },
                                  [](const std::string& session) {
                                      // An empty session removes the key instead of storing an
                                      // empty text.
                                      auto& store = Storage::StorageManager::Local();
                                      if (session.empty())
                                          store.clearKey("facebook", "session");
                                      else
                                          store.set("facebook", "session", session);
                                  }});
    }
    // The callback holds only a weak copy, which expires with the manager's own pointer. A reply
    // that comes later returns at once and does not touch a destroyed object; the other requests
    // in this class use the same guard.
    std::weak_ptr<bool> alive = _alive;
    fb::facebookSdk().Init([alive] {
        if (alive.expired()) return;
        Log::Debug("FBAPI: Initialization commplete => app={0}", kAppID());
        // Runs only from the Init callback, so the app is not activated before the SDK has come
        // up.
        fb::facebookSdk().ActivateApp();
    });
}

void FacebookManager::onDestroy() {
    *_alive = false;
    SingletonBehaviour::onDestroy();
}

bool FacebookManager::IsReady() const {
    return fb::facebookSdk().IsInitialized();
}

bool FacebookManager::IsLoggedIn() const {
    return fb::facebookSdk().IsLoggedIn();
}

// Empty when there is no current token, so callers test for an empty text and not for a null
// pointer.
std::string FacebookManager::Token() const {
    const auto token = fb::facebookSdk().CurrentAccessToken();
    return token ? token->TokenString : std::string();
}

// Ends in one of three ways: at once when the SDK is not ready, at once when a session already
// exists, or later from the SDK's sign-in reply. In the third case success goes to onComplete and
// failure or cancelling goes to onError.
void FacebookManager::login(const std::vector<std::string>& additionalPermissions, CallbackLogin onComplete,
                            CallbackError onError) {
    fb::FacebookSdk& sdk = fb::facebookSdk();
    if (!sdk.IsInitialized()) {
        Log::Error("FACEBOOK: LOGIN: SDK not initialized!");
        // This failure is reported through onComplete, not onError, so a completion callback must
        // look at its code and not take the call itself as success.
        if (onComplete) onComplete(ReturnCode::NOT_READY);
        return;
    }
    // With an existing session no dialog is opened, so additionalPermissions are not asked for on
    // this path, and onComplete runs before login returns.
    if (sdk.IsLoggedIn()) {
        const auto token = sdk.CurrentAccessToken();
        _user.Id = token ? token->UserId : std::string();
        Log::Info("FBAPI: LOGIN: User is already logged in => {0}", _user.Id);
        if (onComplete) onComplete(ReturnCode::OK);
        return;
    }
    // Required permissions come first and the caller's follow. Duplicates are not removed.
    std::vector<std::string> permissions(kRequiredPermissions.begin(), kRequiredPermissions.end());
    permissions.insert(permissions.end(), additionalPermissions.begin(), additionalPermissions.end());
    Log::Info("FBAPI: LOGIN: Using permissions =>\n{0}", joinPermissions(permissions));
    std::weak_ptr<bool> alive = _alive;
    sdk.LogInWithReadPermissions(
        permissions, [this, alive, onComplete, onError](const fb::LoginResult* result) {
            if (alive.expired()) return;
            fb::FacebookSdk& sdk = fb::facebookSdk();
            if (result == nullptr) {
                Log::Error("FBAPI: LOGIN: Null response from FB SDK! Aborting!");
                if (onError)
                    onError(ReturnCode::ERROR, "Login attempt failed due to null response from SDK!");
                return;
            }
            // The SDK's raw result never holds the token (the SDK leaves it out).
            Json raw = Json::parse(result->RawResult, nullptr, false);
            // Parsing was told not to throw, so unreadable text gives a discarded value, which is
            // logged as an empty object.
            Log::Debug("FBAPI: LOGIN: Raw response =>\n{0}",
                       raw.is_discarded() ? std::string("{}") : dumpIndented(raw));
            // The order of the tests matters: an error wins over a cancel, and both are handled
            // before the SDK is asked whether a session exists.
            if (!result->Error.empty()) {
                Log::Error("FBAPI: LOGIN: Failed => msg={0}", result->Error);
                // Drops a token that is still held after a failed attempt, so the next login does
                // not take the shortcut for an existing session.
                if (sdk.CurrentAccessToken()) sdk.LogOut();
                // The SDK's message goes to the log only; the caller gets the code with an empty
                // text.
                if (onError) onError(ReturnCode::ERROR, "");
                return;
            }
            if (result->Cancelled) {
                engine::Console::warning("FBAPI: LOGIN: User cancelled the login attempt!");
                if (onError) onError(ReturnCode::USER_CANCELLED, "User cancelled!");
                return;
            }
            // Success is decided by the SDK's own state, not by the mere absence of an error in
            // the result.
            if (sdk.IsLoggedIn()) {
                const auto token = sdk.CurrentAccessToken();
                _user.Id = token ? token->UserId : std::string();
                Log::Info("FBAPI: LOGIN: Success => {0}", _user.Id);
                if (onComplete) onComplete(ReturnCode::OK);
                return;
            }
            // Reached when the SDK reported neither an error nor a cancel and still has no
            // session. It is treated as a failure, again without leaving a token behind.
            Log::Error("FBAPI: LOGIN: Failed => msg={0}", result->Error);
            if (sdk.CurrentAccessToken()) sdk.LogOut();
            if (onError) onError(ReturnCode::ERROR, result->Error);
        });
}

// Ends the SDK session only. The fields in _user stay until a later login or fetch overwrites
// them.
void FacebookManager::logout() {
    fb::facebookSdk().LogOut();
}

void FacebookManager::SetLoginPromptPresenter(fb::FacebookSdk::LoginPromptPresenter presenter) {
    fb::facebookSdk().SetLoginPromptPresenter(std::move(presenter));
}

void FacebookManager::CancelLogin() {
    fb::facebookSdk().CancelLogin();
}

bool FacebookManager::OpenLoginPage() {
    return fb::facebookSdk().OpenLoginPage();
}

// Fetches the signed-in player's own fields into _user and then builds the avatar address. Fields
// the reply leaves out keep their earlier values.
void FacebookManager::getProfile(CallbackProfile onComplete, CallbackError onError) {
    std::weak_ptr<bool> alive = _alive;
    fb::facebookSdk().GraphGet(
        "/me?fields=id,token_for_business,first_name,last_name,gender",
        [this, alive, onComplete, onError](const fb::GraphResult* result) {
            if (alive.expired()) return;
            if (result == nullptr) {
                if (onError) onError(ReturnCode::ERROR, "null response");
                return;
            }
            // Logged before the error test, so the raw text of a failed reply is recorded as well.
            Log::Debug("FBAPI: PROFILE: Raw Response =>\n{0}", cleanRawText(result->RawResult));
            if (!result->Error.empty()) {
                Log::Error("FBAPI: PROFILE: msg={0}", result->Error);
                if (onError) onError(ReturnCode::ERROR, result->Error);
                return;
            }
            const Json& map = result->ResultDictionary;
            copyText(map, "id", _user.Id);
            copyText(map, "token_for_business", _user.BizToken);
            copyText(map, "first_name", _user.NameFirst);
            copyText(map, "last_name", _user.NameLast);
            copyText(map, "gender", _user.Gender);
            // Built locally from the id without another request, so it has to come after the id
            // has been copied.
            _user.Avatar = getProfilePictureURLByFBID(_user.Id, PROFILE_PIC_WIDTH, PROFILE_PIC_HEIGHT);
            Log::Info("FBAPI: PROFILE: Fetched user info =>\n{0}", _user.toJSON());
            if (onComplete) onComplete();
        });
}

// Fetches a single page of at most 256 friends and does not follow any link to a further page.
void FacebookManager::getFriends(CallbackFriends onComplete, CallbackError onError) {
    std::weak_ptr<bool> alive = _alive;
    fb::facebookSdk().GraphGet(
        "/me/friends?fields=id,first_name,last_name,gender&limit=256&offset=0",
        [this, alive, onComplete, onError](const fb::GraphResult* result) {
            if (alive.expired()) return;
            if (result == nullptr) {
                if (onError) onError(ReturnCode::ERROR, "null response");
                return;
            }
            Log::Debug("FBAPI: FRIENDS: Raw Response =>\n{0}", cleanRawText(result->RawResult));
            if (!result->Error.empty()) {
                Log::Error("FBAPI: FRIENDS: msg={0}", result->Error);
                if (onError) onError(ReturnCode::ERROR, result->Error);
                return;
            }
            const Json& map = result->ResultDictionary;
            if (!map.is_object()) return;
            const auto data = map.find("data");
            if (data == map.end() || !data->is_array()) return;
            // Cleared only once a usable list has arrived, so a failed request leaves the previous
            // friends in place.
            _user.Friends.clear();
            Log::Debug("FBAPI: FRIENDS: count={0}", static_cast<std::int64_t>(data->size()));
            for (const Json& entry : *data) {
                // An entry that is not an object is skipped, so the stored list can be shorter
                // than the count logged above.
                if (!entry.is_object()) continue;
                User friendUser;
                copyText(entry, "id", friendUser.Id);
                copyText(entry, "first_name", friendUser.NameFirst);
                copyText(entry, "last_name", friendUser.NameLast);
                copyText(entry, "gender", friendUser.Gender);
                friendUser.Avatar =
                    getProfilePictureURLByFBID(friendUser.Id, PROFILE_PIC_WIDTH, PROFILE_PIC_HEIGHT);
                Log::Info("FBAPI: FRIENDS: Fetched user info =>\n{0}", friendUser.toJSON());
                _user.Friends.push_back(std::move(friendUser));
            }
            if (onComplete) onComplete();
        });
}

void FacebookManager::geInvitableFriends(CallbackInvitableFriends onComplete,
                                         CallbackInvitableFriendsFetched onFetched, CallbackError onError,
                                         int friendsPerPage) {
    // One set of callbacks is held at a time. A second call replaces the first caller's set even
    // while a fetch is running, and later pages go to the new one.
    m_InvitableCompleteCallback = std::move(onComplete);
    m_InvitableFetchCallback = std::move(onFetched);
    m_InvitableErrorCallback = std::move(onError);
    if (m_bInvitibleFriendsFetching) {
        // Join the running fetch: what it has so far now, its later pages and its end afterwards.
        if (m_InvitableFetchCallback) m_InvitableFetchCallback(_user.InvitableFriends);
        return;
    }
    // Set only when a new fetch begins; a call that joins a running fetch does not change its page
    // size.
    m_iFriendsPerPage = friendsPerPage;
    // Raised before the request goes out, so a reply clears it afterwards and not the other way
    // round.
    m_bInvitibleFriendsFetching = true;
    _user.InvitableFriends.clear();
    const std::string query = "/me/invitable_friends?fields=id,first_name,last_name,picture.width(" +
                              decimal(PROFILE_PIC_WIDTH) + ").height(" + decimal(PROFILE_PIC_HEIGHT) +
                              "),gender&limit=" + decimal(m_iFriendsPerPage) + "&offset=0";
    std::weak_ptr<bool> alive = _alive;
    fb::facebookSdk().GraphGet(query, [this, alive](const fb::GraphResult* result) {
        if (!alive.expired()) _onInvitablePage(result);
    });
}

// Handles one page and either requests the next or finishes the fetch. The running flag stays up
// from the first request until an error or the last page.
void FacebookManager::_onInvitablePage(const fb::GraphResult* result) {
    if (result == nullptr || !result->Error.empty()) {
        const std::string error = result == nullptr ? std::string("null response") : result->Error;
        Log::Error("FBAPI: getFriends: Error: {0}", error);
        // Lowered before the callback, so the callback may start a new fetch. Pages received
        // before the error stay in _user.
        m_bInvitibleFriendsFetching = false;
        if (m_InvitableErrorCallback) m_InvitableErrorCallback(ReturnCode::ERROR, error);
        return;
    }
    const Json& map = result->ResultDictionary;
    if (map.is_object()) {
        if (const auto data = map.find("data"); data != map.end() && data->is_array()) {
            std::vector<User> page;
            for (const Json& entry : *data) {
                if (!entry.is_object()) continue;
                User invitable;
                copyText(entry, "id", invitable.Id);
                copyText(entry, "first_name", invitable.NameFirst);
                copyText(entry, "last_name", invitable.NameLast);
                // The address sits two levels down, in the "url" of the picture's "data". If
                // either level is missing the avatar stays empty and the friend is still added.
                if (const auto picture = entry.find("picture");
                    picture != entry.end() && picture->is_object())
                    if (const auto pictureData = picture->find("data");
                        pictureData != picture->end() && pictureData->is_object())
                        copyText(*pictureData, "url", invitable.Avatar);
                page.push_back(std::move(invitable));
            }
            // The full list grows before the callback runs, so a callback that reads _user already
            // sees this page. The callback itself gets the new page only: with pages of 50 and 20,
            // the second call carries 20 while the list holds 70.
            _user.InvitableFriends.insert(_user.InvitableFriends.end(), page.begin(), page.end());
            if (m_InvitableFetchCallback) m_InvitableFetchCallback(page);
        }
        if (const auto paging = map.find("paging"); paging != map.end() && paging->is_object()) {
            // A missing or empty "next" marks the last page. Otherwise its text is passed on as
            // the whole request, with nothing added to it.
            if (auto next = textMember(*paging, "next"); next && !next->empty()) {
                std::weak_ptr<bool> alive = _alive;
                fb::facebookSdk().GraphGet(*next, [this, alive](const fb::GraphResult* page) {
                    if (!alive.expired()) _onInvitablePage(page);
                });
                // Leaves without lowering the flag or reporting completion, because another page
                // is on its way.
                return;
            }
        }
    }
    // A reply without a list or without paging also ends here and counts as complete. The flag
    // goes down first, for the same reason as on an error.
    m_bInvitibleFriendsFetching = false;
    if (m_InvitableCompleteCallback) m_InvitableCompleteCallback();
}

// Trailing slashes of the configured base are stripped, so the joined address has exactly one
// slash before the version whichever way the base was written.
std::string FacebookManager::getProfilePictureURLByFBID(std::string_view userId, int width,
                                                        int height) const {
    std::string base = glw::build::kFacebookGraphUrl;
    while (!base.empty() && base.back() == '/') base.pop_back();
    return base + "/" + std::string(kGraphAPIVersion) + "/" + std::string(userId) +
           "/picture?width=" + decimal(width) + "&height=" + decimal(height);
}

// Makes raw JSON text readable in the log: unicode decoding runs first, then each escaped slash
// becomes a plain one, so a\/b turns into a/b. Other backslashes are kept. The result is for
// reading and may no longer parse as JSON.
std::string FacebookManager::cleanRawText(std::string_view raw) {
    std::string text = Helpers::decodeUnicode(raw);
    std::string out;
    out.reserve(text.size());
    for (std::size_t i = 0; i < text.size(); ++i) {
        // The bound on i + 1 lets a backslash at the very end through as an ordinary character.
        if (text[i] == '\\' && i + 1 < text.size() && text[i + 1] == '/') {
            out += '/';
            // Steps over the slash that was just written, which would otherwise appear twice.
            ++i;
        } else {
            out += text[i];
        }
    }
    return out;
}

// Opens the request dialog and reports its outcome once the SDK answers. The reply handler
// captures only the two callbacks and not the manager, so it needs no guard against the manager
// being gone.
void FacebookManager::AppRequest(const std::string& message, const std::vector<std::string>& to,
                                 const std::vector<std::string>& filters,
                                 const std::vector<std::string>& excludeIds, std::optional<int> maxRecipients,
                                 const std::string& data, const std::string& title,
                                 CallbackAppRequest onComplete, CallbackError onError) {
    // The values fill the struct by position, so their order here must match the order of its
    // members.
    fb::AppRequestArgs args{message, to, filters, excludeIds, maxRecipients, data, title};
    fb::facebookSdk().AppRequest(args, [onComplete, onError](const fb::DialogResult* result) {
        if (result == nullptr) {
            Log::Error("FBAPI: AppRequest: Null response from FB SDK! Aborting!");
            if (onError)
                onError(ReturnCode::ERROR, "AppRequest attempt failed due to null response from SDK!");
        } else if (result->Error) {
            // The detail goes to the console, and the caller receives only the code. The error is
            // an optional value here, tested for presence before it is dereferenced.
            engine::Console::error("FBAPI: AppRequest: Error: " + *result->Error);
            if (onError) onError(ReturnCode::ERROR, "");
        } else if (result->Cancelled) {
            // Cancelling arrives through onError, so callers tell it from a real failure by the
            // USER_CANCELLED code.
            if (onError) onError(ReturnCode::USER_CANCELLED, "User cancelled!");
        } else if (onComplete) {
            onComplete();
        }
    });
}

// Follows the same order of tests as AppRequest: null reply, error, cancel, success. On success
// the SDK's dialog result is handed on to the caller.
void FacebookManager::ShareLink(const std::string& link, const std::string& title,
                                const std::string& description, const std::string& picture,
                                CallbackShareLink onComplete, CallbackError onError) {
    fb::ShareLinkArgs args{link, title, description, picture};
    fb::facebookSdk().ShareLink(args, [onComplete, onError](const fb::DialogResult* result) {
        if (result == nullptr) {
            Log::Error("FBAPI: ShareLink: Null response from FB SDK! Aborting!");
            if (onError)
                onError(ReturnCode::ERROR, "ShareLink attempt failed due to null response from SDK!");
        } else if (result->Error) {
            engine::Console::error("FBAPI: PostFeed: Error: " + *result->Error);
            if (onError) onError(ReturnCode::ERROR, "");
        } else if (result->Cancelled) {
            if (onError) onError(ReturnCode::USER_CANCELLED, "User cancelled!");
        } else if (onComplete) {
            onComplete(*result);
        }
    });
}

// Like ShareLink, but for the feed dialog, with a target id and separate texts for the link's
// name, caption and description.
void FacebookManager::FeedShare(const std::string& toId, const std::string& link, const std::string& linkName,
                                const std::string& caption, const std::string& description,
                                const std::string& picture, const std::string& mediaSource,
                                CallbackFeedShare onComplete, CallbackError onError) {
    // Seven values of the same type are matched by position, so swapping two of them would still
    // compile and put the texts in the wrong places.
    fb::FeedShareArgs args{toId, link, linkName, caption, description, picture, mediaSource};
    fb::facebookSdk().FeedShare(args, [onComplete, onError](const fb::DialogResult* result) {
        if (result == nullptr) {
            Log::Error("FBAPI: FeedShare: Null response from FB SDK! Aborting!");
            if (onError)
                onError(ReturnCode::ERROR, "FeedShare attempt failed due to null response from SDK!");
        } else if (result->Error) {
            engine::Console::error("FeedShare: PostFeed: Error: " + *result->Error);
            if (onError) onError(ReturnCode::ERROR, "");
        } else if (result->Cancelled) {
            if (onError) onError(ReturnCode::USER_CANCELLED, "User cancelled!");
        } else if (onComplete) {
            // Reached only with a result that is neither an error nor a cancel, so the dereference
            // is of a pointer already tested.
            onComplete(*result);
        }
    });
}

}  // namespace Quenlit::Anvil::Services::Accounts
