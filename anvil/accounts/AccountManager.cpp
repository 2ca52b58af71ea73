#include "anvil/accounts/AccountManager.h"

#include <algorithm>
#include <cctype>

#include "anvil/accounts/FacebookManager.h"
#include "anvil/accounts/PlayerCloudForm.h"
#include "anvil/common/extensions/StringsExtensions.h"
#include "anvil/common/logger/Log.h"
#include "anvil/common/storage/StorageManager.h"
#include "anvil/common/timer/TimerManager.h"
#include "anvil/common/utilities/Helpers.h"
#include "glw/BuildSettings.h"
#include "platform/backend/BackendClient.h"
#include "platform/native/NativePlugin.h"
#include "platform/social/GoogleSignIn.h"
#include "platform/social/SocialPlatform.h"

namespace Quenlit::Anvil::Services::Accounts {

namespace {

using Common::Extensions::StringsExtensions;
using Common::Utilities::Helpers;
using Common::Utilities::Logger::Log;
using Common::Utilities::Storage::StorageManager;
using Common::Utilities::Timer::TimerClock;
using Common::Utilities::Timer::TimerManager;
using Common::Utilities::Timer::TimerType;
namespace backend = platform::backend;
using Type = ::Quenlit::Anvil::Services::Accounts::AccountType;
using StorageCode = Common::Utilities::Storage::ReturnCode;

// Lower-case hex SHA-1 of the device identifier: the device account's token and uid.
std::string deviceToken() {
    const std::string id = Helpers::getDeviceUniqueIdentifier();
    // Without this check every device lacking an identifier would share the one fixed hash of an
    // empty string. Callers take the empty result as a failed token.
    if (id.empty()) return {};
    // A SHA-1 in hex has 40 digits, so the uid has the same length whatever the form of the
    // identifier.
    std::string hash = StringsExtensions::ToSHA1(id);
    std::transform(hash.begin(), hash.end(), hash.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return hash;
}

// Any type other than GAMECENTER gets the Google platform, so callers must pick out the social
// types before asking.
platform::social::SocialPlatform& socialPlatformFor(Type type) {
    // The desktop has no Game Center; its platform always refuses.
    return type == Type::GAMECENTER ? platform::social::gameCenter() : platform::social::googlePlayGames();
}

constexpr std::string_view GOOGLE_SESSION_SECTION = "google";

// What a profile is logged as: never its values, only which one and how recent.
std::string describe(const Player& player) {
    return "id=" + player.Id() + " lastModified=" + std::to_string(player.LastModified());
}

}  // namespace

// Properties --------------------------------------------------------------------------------------

const Player& AccountManager::LocalPlayer() {
    return Instance()->_localPlayer;
}

// Judges by the account type of the working profile, not by the state of the backend session, so a
// profile loaded by LoginOfflineMode counts as well.
bool AccountManager::IsLoggedIn() {
    return Instance()->_localPlayer.AccountType() != Type::UNKNOWN;
}

// The store is used in two steps: the key returned here holds a uid, and that uid is in turn the
// key of the profile JSON. For example, STORAGE_OFFLINE_UID leads to the device hash, and the
// device hash leads to the device's profile. Both levels live in STORAGE_SECTION.
std::string_view AccountManager::storageKeyFor(Type type) {
    switch (type) {
        case Type::DEVICE:
            return STORAGE_OFFLINE_UID;
        case Type::FACEBOOK:
            return STORAGE_FACEBOOK_UID;
        case Type::GOOGLEPLAY:
            return STORAGE_GOOGLEPLAY_UID;
        case Type::GAMECENTER:
            return STORAGE_GAMECENTER_UID;
        default:
            // An empty key stands for a type without a slot; _readStore answers it with an empty
            // value and does not ask the store.
            return {};
    }
}

void AccountManager::initialize() {
    SingletonBehaviour::initialize();
    platform::social::SignInConfiguration configuration;
    configuration.scopes = {"profile"};
    // _getSocialSessionToken ends by asking for a server auth code, which becomes the session
    // token of the login.
    configuration.requestServerAuthCode = true;
    configuration.forceRefresh = false;
    configuration.debugLog = glw::build::kDevelopmentBuild;
    platform::social::SocialPlatform& google = platform::social::googlePlayGames();
    // The platform is configured here, before any login can call Authenticate on it.
    google.Configure(configuration);
    // The desktop Google sign-in keeps its refresh token in the encrypted local store, so only the
    // first sign-in opens the browser.
    if (auto* desktop = dynamic_cast<platform::social::GoogleSignIn*>(&google)) {
        desktop->setRefreshTokenStore({[] {
                                           std::string token;
                                           // The token starts out empty, and the caller gets that
                                           // empty string if the store has nothing to put in it.
                                           StorageManager::Local().get(GOOGLE_SESSION_SECTION,
                                                                       "refresh_token", token);
                                           return token;
                                       },
                                       [](const std::string& token) {
                                           auto& store = StorageManager::Local();
                                           // An empty token means the session is to be forgotten,
                                           // so the key is removed rather than kept with an empty
                                           // value.
                                           if (token.empty())
                                               store.clearKey(GOOGLE_SESSION_SECTION, "refresh_token");
                                           else
                                               store.set(GOOGLE_SESSION_SECTION, "refresh_token", token);
                                       }});
    }
}

void AccountManager::onDestroy() {
    *_alive = false;
    // The timer's callback holds a plain this pointer, so the timer has to be removed before the
    // object goes away.
    _stopCloudSaveTimer();
    SingletonBehaviour::onDestroy();
}

// Callers treat an empty result as "nothing stored", so a missing entry and an empty one lead to
// the same path.
std::string AccountManager::_readStore(std::string_view key) const {
    std::string value;
    if (key.empty()) return value;
    StorageManager::Local().get(STORAGE_SECTION, key, value);
    return value;
}

std::int32_t AccountManager::_level(const MutablePlayer& player) const {
    return player.levelFromData(LEVEL_DATA_KEY);
}

// Writes the working profile under the given uid, or under its own id when none is given. The
// login passes the uid explicitly because a profile taken from the fallback or the cloud may carry
// a different id. A false result leaves _localPlayer as it is in memory.
bool AccountManager::_setLocalProfile(std::string_view uid) {
    const std::string key(uid.empty() ? std::string_view(_localPlayer.Id()) : uid);
    auto& store = StorageManager::Local();
    // The store writes the change through; ERROR means it did not reach the file.
    const StorageCode set = store.set(STORAGE_SECTION, key, _localPlayer.toJSON());
    if (set != StorageCode::OK) {
        Log::Error("ACCOUNTS: Profile could not be stored => id={0} ({1})", key, set);
        return false;
    }
    return true;
}

// Session token -----------------------------------------------------------------------------------

void AccountManager::_getSessionToken(Type type, TokenCallback callback) {
    // The callback may run before this method returns: the device and unsupported cases call it
    // directly, while Facebook and the social platforms answer through callbacks of their own.
    // Login therefore sets up all its state before it calls in here.
    switch (type) {
        case Type::DEVICE:
            callback(ReturnCode::OK, deviceToken());
            return;
        case Type::FACEBOOK: {
            std::weak_ptr<bool> alive = _alive;
            FacebookManager::Instance()->login(
                {},
                [alive, callback](ReturnCode) {
                    // Each reply tests the weak reference first, since the manager may have been
                    // destroyed while the login dialog was open.
                    if (alive.expired()) return;
                    FacebookManager* facebook = FacebookManager::Instance();
                    Log::Debug("ACCOUNTS: Facebook login complete => {0} => {1}", facebook->CurrentUser().Id,
                               facebook->CurrentUser().NameFirst);
                    // OK is passed on even if the token is empty; _onLoginToken catches that case,
                    // as it goes by the token and not by the code.
                    callback(ReturnCode::OK, facebook->Token());
                },
                [alive, callback](ReturnCode code, const std::string& message) {
                    if (alive.expired()) return;
                    Log::Debug("ACCOUNTS: ERROR: Facebook login failed => {0} ({1})", message, code);
                    callback(code, {});
                });
            return;
        }
        case Type::GOOGLEPLAY:
        case Type::GAMECENTER:
            _getSocialSessionToken(type, std::move(callback));
            return;
        default:
            callback(ReturnCode::NOT_SUPPORTED, {});
            return;
    }
}

// Works in two stages: authenticate with the platform, then ask it for an auth code. A failure in
// either stage gives SESSION_ERROR with an empty token. On a platform that is already
// authenticated the first stage is skipped by calling its handler directly.
void AccountManager::_getSocialSessionToken(Type type, TokenCallback callback) {
    std::weak_ptr<bool> alive = _alive;
    auto afterAuthentication = [this, alive, type, callback](bool success, const std::string& error) {
        if (alive.expired()) return;
        platform::social::SocialPlatform& social = socialPlatformFor(type);
        if (!success) {
            Log::Error("ACCOUNTS: LOGIN: {0}: SESSION: Failed => {1}", type, error);
            callback(ReturnCode::SESSION_ERROR, {});
            return;
        }
        Log::Info("ACCOUNTS: LOGIN: {0}: SESSION: Success => id={1} name={2}\n{1}", type, social.UserId(),
                  social.UserName());
        // The flag is read before it is set, so the first successful pass asks with false and
        // later ones with true. Swapping the two lines would make the very first request ask for
        // reauthentication.
        const bool reauthenticate = _gpgFirstLoginComplete;
        _gpgFirstLoginComplete = true;
        social.GetServerAuthCode(reauthenticate, [alive, type, callback](const std::string& code) {
            if (alive.expired()) return;
            // The platform reports a failed code request as an empty string, so this test is the
            // only error check of the second stage.
            if (code.empty()) {
                Log::Error("ACCOUNTS: LOGIN: {0}: SESSION: Failed => AuthCode could not be generated!", type);
                callback(ReturnCode::SESSION_ERROR, {});
                return;
            }
            callback(ReturnCode::OK, code);
        });
    };
    platform::social::SocialPlatform& social = socialPlatformFor(type);
    if (social.IsAuthenticated())
        afterAuthentication(true, {});
    else
        social.Authenticate(afterAuthentication);
}

// Login -------------------------------------------------------------------------------------------

void AccountManager::Login(Type type, LoginCallback onComplete, ProfileUpdatedCallback onProfileUpdated,
                           NewAccountCallback onNewAccount) {
    if (type == Type::UNKNOWN) {
        Log::Error("ACCOUNTS: Login: {0}: Bad arguments!", type);
        if (onComplete) onComplete(ReturnCode::BAD_ARGUMENTS, type);
        return;
    }
    if (_loginTypeInProgress != Type::UNKNOWN) {
        Log::Error("ACCOUNTS: Login: {0}: Attempt already in progress => type={1}", type,
                   _loginTypeInProgress);
        if (onComplete) onComplete(ReturnCode::BUSY, type);
        return;
    }
    if (type == Type::GOOGLEPLAY && !Helpers::isAppInstalled(GPGS_APP_BUNDLE_ID, false, 0)) {
        Log::Error("ACCOUNTS: LOGIN: {0}: Google Play Games app is not installed!", type);
        if (onComplete) onComplete(ReturnCode::GOOGLE_PLAY_UPDATE_NEEDED, type);
        return;
    }
    _stopCloudSaveTimer();
    _loginTypeInProgress = type;
    _sessionToken.clear();
    _sessionTicket.clear();
    // What an earlier sign-in's backend said about its own account says nothing about this one (a
    // fetch that fails would otherwise welcome this account as new).
    _newAccount = false;
    _cloudPlayer.reset();
    Log::Info("ACCOUNTS: Login: {0}: In-Progress", type);

    std::weak_ptr<bool> alive = _alive;
    _getSessionToken(type, [this, alive, type, onComplete, onProfileUpdated, onNewAccount](
                               ReturnCode code, const std::string& token) {
        if (alive.expired()) return;
        _onLoginToken(type, code, token, onComplete, onProfileUpdated, onNewAccount);
    });
}

void AccountManager::_onLoginToken(Type type, ReturnCode code, const std::string& token,
                                   LoginCallback onComplete, ProfileUpdatedCallback onProfileUpdated,
                                   NewAccountCallback onNewAccount) {
    if (token.empty()) {
        _loginTypeInProgress = Type::UNKNOWN;
        // A sign-in the player called off is not a failure to report with a dialog: the caller learns
        // that it was cancelled.
        if (code == ReturnCode::USER_CANCELLED) {
            Log::Info("ACCOUNTS: Login: {0}: Cancelled by the player", type);
            if (onComplete) onComplete(ReturnCode::USER_CANCELLED, type);
            return;
        }
        Log::Error("ACCOUNTS: Login: Session token could not be generated => type={0}", type);
        if (onComplete) onComplete(ReturnCode::SESSION_ERROR, type);
        return;
    }
    Log::Info("ACCOUNTS: Login: {0}: Token generated", type);

    const std::string_view uidKey = storageKeyFor(type);
    std::string uid = _readStore(uidKey);
    const bool newLocally = uid.empty();
    if (newLocally) {
        switch (type) {
            case Type::FACEBOOK:
                uid = FacebookManager::Instance()->CurrentUser().Id;
                break;
            case Type::GOOGLEPLAY:
                uid = socialPlatformFor(type).UserId();
                break;
            default:
                uid = token;
                break;
        }
    }
    // The working profile as it was, should the backend refuse this sign-in's token.
    auto before = std::make_shared<MutablePlayer>();
    before->copyFrom(&_localPlayer);
    _sessionToken = token;
    _localPlayer.setAccountType(type);

    const std::string stored = _readStore(uid);
    if (stored.empty()) {
        _localPlayer.setAccountType(type);
        _localPlayer.setId(uid);
        _localPlayer.setLastLoginTime(DateTime::UtcNow());
        Log::Info("ACCOUNTS: Login: calling store the related info to local storage START keyStorageUid: {0}",
                  uidKey);
        Log::Info("ACCOUNTS: Login: calling store the related info to local storage START uid: {0}", uid);
        StorageManager::Local().set(STORAGE_SECTION, uidKey, uid);
        Log::Info("ACCOUNTS: Login: calling store the related info to local storage END");
    } else {
        MutablePlayer loaded;
        if (loaded.fromJSON(stored)) {
            Log::Info("ACCOUNTS: Login: {0}: Loading player => profile={1}", type, describe(loaded));
            _localPlayer.fromJSON(stored);
        } else {
            // Only this program writes the entry; an unreadable one keeps the working profile rather
            // than losing it, and is overwritten by the next store of the profile.
            Log::Error("ACCOUNTS: Login: {0}: Stored profile unreadable => uid={1}", type, uid);
            _localPlayer.setId(uid);
        }
        _localPlayer.setLastLoginTime(DateTime::UtcNow());
    }

    Log::Info("ACCOUNTS: Login: calling _getCloudProfile :{0}", type);
    std::weak_ptr<bool> alive = _alive;
    _getCloudProfile(type, [this, alive, type, uid, newLocally, before, onComplete, onProfileUpdated,
                            onNewAccount](CloudFetch outcome, const std::string& cloudJson) {
        if (alive.expired()) return;
        if (outcome == CloudFetch::TokenRefused) {
            _onTokenRefused(type, newLocally, *before, onComplete);
            return;
        }
        _onCloudProfile(type, uid, newLocally, outcome == CloudFetch::Fetched, cloudJson, onComplete,
                        onProfileUpdated, onNewAccount);
    });
}

void AccountManager::_onCloudProfile(Type type, const std::string& uid, bool newLocally, bool success,
                                     const std::string& cloudJson, LoginCallback onComplete,
                                     ProfileUpdatedCallback onProfileUpdated,
                                     NewAccountCallback onNewAccount) {
    // The cloud answer, good or bad, ends the attempt. From here on the login always reports OK,
    // because the local profile is enough to play with.
    _loginTypeInProgress = Type::UNKNOWN;
    bool fireNewAccount = false;
    // Three cases meet here: a device login, which _getCloudProfile answers with false, a failed
    // fetch, and a backend account that was only just created and so has no profile worth merging.
    if (!success || _newAccount) {
        Log::Info(
            "ACCOUNTS: Login: Cloud profile could not be fetched or empty as it is new! Using local...");
        std::string_view fallbackKey;
        // A social login falls back to the device profile so that earlier progress moves along.
        // Say the device profile has 500 coins and the player signs in with Google for the first
        // time: the new account starts from those 500 coins, stored below under the Google uid.
        if (type == Type::GOOGLEPLAY || type == Type::GAMECENTER) fallbackKey = STORAGE_OFFLINE_UID;
        if (type == Type::FACEBOOK) fallbackKey = STORAGE_FACEBOOK_UID;
        if (!fallbackKey.empty()) {
            // The two-step lookup again: the key gives the uid, the uid gives the profile. If
            // either is missing, the working profile stays as _onLoginToken left it.
            const std::string fallbackUid = _readStore(fallbackKey);
            const std::string fallbackJson = fallbackUid.empty() ? std::string() : _readStore(fallbackUid);
            if (!fallbackJson.empty()) {
                MutablePlayer fallback;
                // The scratch parse comes before the reset, so an unreadable fallback costs
                // nothing.
                if (fallback.fromJSON(fallbackJson)) {
                    _localPlayer.reset();
                    _localPlayer.fromJSON(fallbackJson);
                    _localPlayer.setLastLoginTime(DateTime::UtcNow());
                }
            }
        }
        _setLocalProfile(uid);
        _localPlayer.setAccountType(type);
        // A new backend account always counts as new. Otherwise the first use of the type on this
        // device counts, except for Facebook: a first Facebook login whose fetch failed does not
        // fire, while a first device login does.
        fireNewAccount = _newAccount || (newLocally && type != Type::FACEBOOK);
    } else {
        // The cloud copy is logged by id and last change, never by its values.
        const bool readable = !cloudJson.empty() && _cloudPlayer.fromJSON(cloudJson);
        Log::Info(
            "ACCOUNTS: Login: Cloud profile retrieved => {0}",
            readable ? describe(_cloudPlayer) : std::string(cloudJson.empty() ? "(none)" : "(unreadable)"));
        // A successful fetch without any profile text takes neither branch, so the local profile
        // simply stays.
        if (readable) {
            Log::Info("ACCOUNTS: Profiles => local={0} cloud={1}", _localPlayer.LastModified(),
                      _cloudPlayer.LastModified());
            Log::Info("ACCOUNTS: Profiles => local LEVEL ={0} cloud={1}", _level(_localPlayer),
                      _level(_cloudPlayer));
            _reconcile();
        } else if (!cloudJson.empty()) {
            // A cloud text that is not a profile never replaces the local one.
            _cloudPlayer.reset();
            Log::Error("ACCOUNTS: Login: Cloud profile unreadable => kept local {0}", describe(_localPlayer));
        }
        _setLocalProfile(uid);
        fireNewAccount = _newAccount || (newLocally && type == Type::DEVICE);
    }

    // The callbacks run after the profile is merged and stored, in the order complete, updated,
    // new account, so each of them can already read the final LocalPlayer.
    if (onComplete) onComplete(ReturnCode::OK, type);
    if (onProfileUpdated) onProfileUpdated(ReturnCode::OK);
    if (fireNewAccount) {
        Log::Info("ACCOUNTS: Login: New account => type={0} id={1}", type, _localPlayer.Id());
        if (onNewAccount) onNewAccount();
    }

    // Uploads at once when the local side is newer, without waiting for the first timer tick. With
    // local at 250 and cloud at 100 the profile is sent; with equal times nothing happens here.
    if (_cloudPlayer.LastModified() < _localPlayer.LastModified()) {
        std::weak_ptr<bool> alive = _alive;
        _setCloudProfile([this, alive](bool saved) {
            if (alive.expired()) return;
            if (saved) {
                Log::Info("ACCOUNTS: Cloud profile saved => local={0}", _localPlayer.LastModified());
                // Recording the saved state as the cloud copy keeps the next tick from uploading
                // the same profile again.
                _cloudPlayer.copyFrom(&_localPlayer);
            } else {
                Log::Info("ACCOUNTS: Cloud profile could not be saved => local={0}",
                          _localPlayer.LastModified());
            }
        });
    }
    // Started whether or not the upload above succeeds; a failed save leaves _cloudPlayer behind,
    // so a later tick tries again.
    _startCloudSaveTimer();
}

void AccountManager::_onTokenRefused(Type type, bool newLocally, const MutablePlayer& before,
                                     LoginCallback onComplete) {
    _loginTypeInProgress = Type::UNKNOWN;
    Log::Error("ACCOUNTS: Login: {0}: The backend refused the session => signed out of it", type);
    // A kept session the service no longer takes would be refused again at every start: it is
    // forgotten, so the next sign-in asks the player afresh.
    if (type == Type::FACEBOOK) FacebookManager::Instance()->logout();
    _localPlayer.copyFrom(&before);
    if (newLocally) StorageManager::Local().clearKey(STORAGE_SECTION, storageKeyFor(type));
    _sessionToken.clear();
    _sessionTicket.clear();
    _cloudPlayer.reset();
    if (onComplete) onComplete(ReturnCode::SESSION_ERROR, type);
    _startCloudSaveTimer();
}

// Replaces the local profile as a whole when the cloud one has a higher level or a later change;
// fields are not merged one by one. Example: cloud at level 12, time 100, and local at level 10,
// time 200 takes the cloud copy for its level. If that cloud profile is of type FACEBOOK, its
// level does not count and the local one stays, as 100 is earlier than 200. A later cloud time
// wins for any type.
void AccountManager::_reconcile() {
    const bool cloudAhead =
        _level(_cloudPlayer) > _level(_localPlayer) && _cloudPlayer.AccountType() != Type::FACEBOOK;
    const bool cloudNewer = _cloudPlayer.LastModified() > _localPlayer.LastModified();
    if (!cloudAhead && !cloudNewer) return;
    Log::Info("ACCOUNTS: update local local Before AccountType: {0}", _localPlayer.AccountType());
    _localPlayer.copyFrom(&_cloudPlayer);
    Log::Info("ACCOUNTS: update local local After AccountType: {0}", _localPlayer.AccountType());
}

// Cloud -------------------------------------------------------------------------------------------

void AccountManager::_getCloudProfile(Type type, CloudCallback callback) {
    Log::Debug("ACCOUNTS: LOGIN: _getCloudProfile: for AccountType: {0}", type);
    std::weak_ptr<bool> alive = _alive;
    auto onError = [this, alive, type, callback](const backend::BackendError& error) {
        if (alive.expired()) return;
        Log::Error("ACCOUNTS: LOGIN: {0}\n{1}", _loginTypeInProgress, error.toJSON());
        // The service's own verdict on the Facebook token, as opposed to no answer or an outage.
        const bool refused =
            type == Type::FACEBOOK && (error.Error == "InvalidFacebookToken" || error.ErrorCode == 1013);
        callback(refused ? CloudFetch::TokenRefused : CloudFetch::Failed, {});
    };
    auto onSuccess = [this, alive, callback](const backend::LoginResult& result) {
        if (alive.expired()) return;
        _onBackendLogin(result, callback);
    };
    if (type == Type::DEVICE) {
        Log::Debug("ACCOUNTS: LOGIN: _getCloudProfile: for AccountType.DEVICE");
        callback(CloudFetch::Failed, {});
        return;
    }
    if (type == Type::FACEBOOK) {
        Log::Debug("ACCOUNTS: LOGIN: _getCloudProfile: calling LoginWithFacebook ");
        backend::LoginWithFacebookRequest request;
        request.AccessToken = _sessionToken;
        request.CreateAccount = true;
        request.InfoRequestParameters.GetUserAccountInfo = true;
        request.InfoRequestParameters.GetUserData = true;
        request.InfoRequestParameters.GetUserVirtualCurrency = true;
        backend::backendClient().LoginWithFacebook(request, onSuccess, onError);
        return;
    }
    if (type == Type::GOOGLEPLAY) {
        backend::InfoRequestParameters info;
        info.GetUserAccountInfo = true;
        info.GetPlayerProfile = true;
        backend::ProfileConstraints shown;
        shown.ShowDisplayName = true;
        shown.ShowAvatarUrl = true;
        shown.ShowLastLogin = true;
        shown.ShowStatistics = true;
        info.ProfileConstraints = shown;
        info.GetUserData = true;
        info.GetUserVirtualCurrency = true;
        // The desktop's Google sign-in hands an ID token, which the backend takes through the title's
        // OpenID Connect connection; a platform with server auth codes hands one of those.
        if (socialPlatformFor(type).ServerCredential() ==
            platform::social::SocialPlatform::Credential::IdToken) {
            Log::Debug("ACCOUNTS: LOGIN: _getCloudProfile: calling LoginWithOpenIdConnect ");
            backend::LoginWithOpenIdConnectRequest request;
            request.IdToken = _sessionToken;
            request.CreateAccount = true;
            request.InfoRequestParameters = info;
            backend::backendClient().LoginWithOpenIdConnect(request, onSuccess, onError);
            return;
        }
        backend::LoginWithGoogleAccountRequest request;
        request.ServerAuthCode = _sessionToken;
        request.CreateAccount = true;
        request.InfoRequestParameters = info;
        backend::backendClient().LoginWithGoogleAccount(request, onSuccess, onError);
        return;
    }
    Log::Error("ACCOUNTS: LOGIN: _getCloudProfile Unsupported account type => {0}", type);
    callback(CloudFetch::Failed, {});
}

void AccountManager::_onBackendLogin(const backend::LoginResult& result, const CloudCallback& callback) {
    _sessionTicket = result.SessionTicket;
    _newAccount = result.NewlyCreated;
    if (result.TitleData) _titleData = *result.TitleData;
    const backend::UserDataRecord* profile = result.userDataRecord(STORAGE_CLOUD_KEY_PROFILE);
    std::string text;
    if (profile != nullptr) {
        const bool compressed = result.userDataRecord(STORAGE_CLOUD_KEY_PROFILE_COMPRESSED) != nullptr;
        text = PlayerCloudForm::decode(profile->Value, compressed);
        // A compressed value that does not decompress is a damaged cloud copy: the sign-in goes on
        // with the local profile, as for a cloud copy that cannot be read.
        if (text.empty() && !profile->Value.empty())
            Log::Error("ACCOUNTS: LOGIN: Cloud profile does not decompress => kept local");
    }
    callback(CloudFetch::Fetched, text);
}

void AccountManager::_setCloudProfile(std::function<void(bool)> callback) {
    if (!backend::backendClient().IsClientLoggedIn()) {
        // The usual state of a device account and of a game without the backend: no fault, and so
        // nothing for the player's console at every cloud tick.
        Log::Info("ACCOUNTS: LOGIN: _setCloudProfile: Not able to setProfile Client is not LoggedIn");
        if (callback) callback(false);
        return;
    }
    std::vector<std::pair<std::string, std::optional<std::string>>> entries;
    for (auto& [key, value] : PlayerCloudForm::encode(_localPlayer)) entries.emplace_back(key, value);
    _updateData(entries, std::move(callback));
}

void AccountManager::_updateData(
    const std::vector<std::pair<std::string, std::optional<std::string>>>& entries,
    std::function<void(bool)> callback) {
    if (entries.empty()) {
        Log::Error("ACCOUNTS: DATA: ADD: {0}: Arguments can't be null or empty!", _localPlayer.Id());
        if (callback) callback(false);
        return;
    }
    backend::UpdateUserDataRequest request;
    request.Permission = backend::UserDataPermission::Public;
    // Splits the entries into the two lists of the request. For example, a with value 1 and b
    // without a value give one update for a and one removal for b.
    for (const auto& [key, value] : entries) {
        if (value)
            request.Data.emplace_back(key, *value);
        else
            request.KeysToRemove.push_back(key);
    }
    // The counts are taken now and captured by value, since the request is a local that may be
    // gone when the reply arrives.
    const std::int64_t updated = static_cast<std::int64_t>(request.Data.size());
    const std::int64_t removed = static_cast<std::int64_t>(request.KeysToRemove.size());
    std::weak_ptr<bool> alive = _alive;
    backend::backendClient().UpdateUserData(
        request,
        [this, alive, updated, removed, callback](const backend::UpdateUserDataResult&) {
            if (alive.expired()) return;
            Log::Info("ACCOUNTS: PROFILE: DATA: {0}: Success => updated={1} removed={2}", _localPlayer.Id(),
                      updated, removed);
            if (callback) callback(true);
        },
        [this, alive, callback](const backend::BackendError& error) {
            if (alive.expired()) return;
            Log::Error("ACCOUNTS: PROFILE: DATA: {0}: Failed =>\n{1}", _localPlayer.Id(), error.toJSON());
            if (callback) callback(false);
        });
}

void AccountManager::_startCloudSaveTimer() {
    Log::Debug("ACCOUNTS: Starting cloud save timer...");
    // -1 stands for "no timer", so a repeated start keeps the running one instead of adding a
    // second.
    if (_cloudSaveTimer != -1) return;
    _cloudSaveTimer = TimerManager::Instance()->addTimer(TimerType::PERIODIC, TimerClock::REALTIME,
                                                         CLOUD_SAVE_TIMER_INTERVAL_SECS, {},
                                                         [this](std::int32_t id, const std::any&) {
                                                             // A timer removed before it became active keeps
                                                             // running; a stale one retires itself.
                                                             if (id != _cloudSaveTimer) {
                                                                 // The id is compared with the member because a
                                                                 // restart stores a new id there, which makes any
                                                                 // older timer recognisable as stale.
                                                                 TimerManager::Instance()->removeTimer(id);
                                                                 return;
                                                             }
                                                             _onCloudSaveTimerTick();
                                                         });
}

void AccountManager::_stopCloudSaveTimer() {
    Log::Debug("ACCOUNTS: Stopping cloud save timer...");
    if (_cloudSaveTimer == -1) return;
    // During shutdown the timer manager may already be gone; asking first avoids calling Instance
    // for a removal that no longer matters.
    if (TimerManager::HasInstance()) TimerManager::Instance()->removeTimer(_cloudSaveTimer);
    // Cleared in either case, so that the next start creates a fresh timer.
    _cloudSaveTimer = -1;
}

void AccountManager::_onCloudSaveTimerTick() {
    Log::Info("ACCOUNTS: _onCloudSaveTimerTick");
    Log::Info("ACCOUNTS: _onCloudSaveTimerTick Before IsLoggedIn local AccountType: {0}",
              _localPlayer.AccountType());
    if (_localPlayer.AccountType() == Type::UNKNOWN) return;
    Log::Info("ACCOUNTS: _onCloudSaveTimerTick After IsLoggedIn");
    // Offline ticks are skipped quietly; the profiles still differ afterwards, so the first tick
    // with a connection does the save.
    if (!platform::native::nativePlugin().isConnected()) return;
    Log::Info("ACCOUNTS: _onCloudSaveTimerTick After NetworkConnectivity IsConnected");
    const std::int32_t localLevel = _level(_localPlayer);
    const std::int32_t cloudLevel = _level(_cloudPlayer);
    Log::Info("ACCOUNTS: Saving cloud profile => local LEVEL ={0} cloud={1}", localLevel, cloudLevel);
    // Skips the upload only if the cloud is at least level in both measures. With local at level
    // 5, time 200, a cloud copy at level 5, time 200 is left alone, while one at level 5, time 100
    // or at level 4, time 300 is overwritten.
    if (cloudLevel >= localLevel && _cloudPlayer.LastModified() >= _localPlayer.LastModified()) return;
    Log::Info("ACCOUNTS: Saving cloud profile => local={0} is newer than cloud={1}",
              _localPlayer.LastModified(), _cloudPlayer.LastModified());
    std::weak_ptr<bool> alive = _alive;
    _setCloudProfile([this, alive](bool saved) {
        if (alive.expired()) return;
        if (saved) {
            // Called without a uid, so the profile is stored under its own id.
            _setLocalProfile();
            _cloudPlayer.copyFrom(&_localPlayer);
        } else {
            Log::Info("ACCOUNTS: Cloud profile could not be updated => local={0}",
                      _localPlayer.LastModified());
        }
    });
}

// Offline sign-in ---------------------------------------------------------------------------------

void AccountManager::LoginOfflineMode(Type type, LoginCallback onComplete,
                                      ProfileUpdatedCallback onProfileUpdated,
                                      NewAccountCallback onNewAccount) {
    if (type == Type::UNKNOWN) {
        Log::Error("ACCOUNTS: LoginOfflineMode: {0}: Bad arguments!", type);
        if (onComplete) onComplete(ReturnCode::BAD_ARGUMENTS, type);
        return;
    }
    if (_loginTypeInProgress != Type::UNKNOWN) {
        Log::Error("ACCOUNTS: LoginOfflineMode: {0}: Attempt already in progress => type={1}", type,
                   _loginTypeInProgress);
        if (onComplete) onComplete(ReturnCode::BUSY, type);
        return;
    }
    // Kept because type may drop to DEVICE below, while a newly made profile must still carry the
    // type that was asked for.
    const Type requested = type;
    _stopCloudSaveTimer();
    _loginTypeInProgress = type;
    _sessionToken.clear();
    _sessionTicket.clear();
    // Unlike Login, this starts from an empty working profile, so nothing of the previous player
    // is carried over. The whole method works from the local store and neither contacts the
    // backend nor starts the save timer.
    _localPlayer.reset();
    _cloudPlayer.reset();

    std::string uid = _readStore(storageKeyFor(type));
    // A type never used on this device falls back to the device's own uid, and the completion then
    // reports DEVICE rather than the requested type.
    if (uid.empty()) {
        type = Type::DEVICE;
        uid = _readStore(STORAGE_OFFLINE_UID);
    }
    if (uid.empty()) {
        const std::string token = deviceToken();
        if (token.empty()) {
            Log::Error("ACCOUNTS: Login: Session token could not be generated => type={0}", Type::DEVICE);
            _loginTypeInProgress = Type::UNKNOWN;
            if (onComplete) onComplete(ReturnCode::SESSION_ERROR, Type::DEVICE);
        } else {
            _localPlayer.reset();
            _localPlayer.setId(token);
            _localPlayer.setLastLoginTime(DateTime::UtcNow());
            _localPlayer.setAccountType(requested);
            _sessionToken = token;
            const std::string_view key = storageKeyFor(requested);
            Log::Info(
                "ACCOUNTS: LoginOfflineMode: calling store the related info to local storage START "
                "keyStorageUid: {0}",
                key);
            Log::Info(
                "ACCOUNTS: LoginOfflineMode: calling store the related info to local storage START uid: {0}",
                token);
            // Links the requested type to the device hash, so the next login of that type finds a
            // uid. The profile under that uid is written only by a later _setLocalProfile, for
            // example from addCoins.
            StorageManager::Local().set(STORAGE_SECTION, key, token);
            _loginTypeInProgress = Type::UNKNOWN;
            if (onComplete) onComplete(ReturnCode::OK, Type::DEVICE);
            if (onProfileUpdated) onProfileUpdated(ReturnCode::OK);
            if (onNewAccount) onNewAccount();
        }
        // Reported a second time with ERROR, as the game expects (it ignores DEVICE completions).
        _loginTypeInProgress = Type::UNKNOWN;
        // A first run therefore sees OK, profile updated, new account and then ERROR, and a
        // missing device identifier gives SESSION_ERROR and then ERROR. Handlers must cope with
        // two completions for one call.
        if (onComplete) onComplete(ReturnCode::ERROR, Type::DEVICE);
        return;
    }

    const std::string stored = _readStore(uid);
    // The empty check comes first so that a missing entry is not handed to the parser; the log
    // line below is then written only for text that exists but cannot be read.
    if (!stored.empty() && _localPlayer.fromJSON(stored)) {
        Log::Info("ACCOUNTS: LoginOfflineMode: {0}: Loading player => profile={1}", type,
                  describe(_localPlayer));
        _localPlayer.setLastLoginTime(DateTime::UtcNow());
        _loginTypeInProgress = Type::UNKNOWN;
        if (onComplete) onComplete(ReturnCode::OK, type);
        if (onProfileUpdated) onProfileUpdated(ReturnCode::OK);
        return;
    }
    if (!stored.empty())
        Log::Error("ACCOUNTS: LoginOfflineMode: {0}: Stored profile unreadable => uid={1}", type, uid);
    _loginTypeInProgress = Type::UNKNOWN;
    if (onComplete) onComplete(ReturnCode::ERROR, type);
}

void AccountManager::Logout() {
    // The Facebook session is closed only if the current profile belongs to it, while the backend
    // credentials are dropped for every type.
    if (_localPlayer.AccountType() == Type::FACEBOOK) FacebookManager::Instance()->logout();
    backend::backendClient().ForgetAllCredentials();
}

// Coins and data ----------------------------------------------------------------------------------

void AccountManager::addCoins(std::int64_t amount, CoinsCallback callback) {
    _changeCoins("addCoins", amount, amount, {}, std::move(callback));
}

void AccountManager::subtractCoins(std::int64_t amount, CoinsCallback callback) {
    _changeCoins("subtractCoins", amount, -amount, {}, std::move(callback));
}

void AccountManager::addCoins(std::int64_t amount, const std::vector<DataChange>& changes,
                              CoinsCallback callback) {
    _changeCoins("addCoins", amount, amount, changes, std::move(callback));
}

void AccountManager::subtractCoins(std::int64_t amount, const std::vector<DataChange>& changes,
                                   CoinsCallback callback) {
    _changeCoins("subtractCoins", amount, -amount, changes, std::move(callback));
}

bool AccountManager::_changesValid(const char* operation, const std::vector<DataChange>& changes) {
    for (const DataChange& change : changes) {
        if (change.key.empty() || (change.value && change.value->empty())) {
            Log::Error("ACCOUNTS: {0}: Data can't be null or empty: {1}", operation, change.key);
            return false;
        }
    }
    return true;
}

void AccountManager::_changeCoins(const char* operation, std::int64_t amount, std::int64_t delta,
                                  const std::vector<DataChange>& changes, CoinsCallback callback) {
    if (amount < 0) {
        Log::Error("ACCOUNTS: {0}: Amount cannot be negative => {1}", operation, amount);
        if (callback) callback(ReturnCode::BAD_ARGUMENTS, _localPlayer.Coins());
        return;
    }
    if (!_changesValid(operation, changes)) {
        if (callback) callback(ReturnCode::BAD_ARGUMENTS, _localPlayer.Coins());
        return;
    }
    _localPlayer.setCoins(_localPlayer.Coins() + delta);
    for (const DataChange& change : changes) {
        if (change.value)
            _localPlayer.setData(change.key, *change.value);
        else
            _localPlayer.unsetData(change.key);
    }
    const bool stored = _setLocalProfile();
    if (callback) callback(stored ? ReturnCode::OK : ReturnCode::ERROR, _localPlayer.Coins());
}

void AccountManager::addData(std::string_view key, std::string_view value, DataCallback callback) {
    // An empty value is refused rather than taken as a removal; removeData exists for that.
    if (key.empty() || value.empty()) {
        // The key names the value; the value itself stays out of the log.
        Log::Error("ACCOUNTS: addData: Data can't be null or empty: {0} => {1}", key,
                   value.empty() ? std::string_view("(empty)") : std::string_view("(value)"));
        if (callback) callback(ReturnCode::BAD_ARGUMENTS);
        return;
    }
    _localPlayer.setData(key, value);
    const bool stored = _setLocalProfile();
    if (callback) callback(stored ? ReturnCode::OK : ReturnCode::ERROR);
}

void AccountManager::removeData(std::string_view key, DataCallback callback) {
    if (key.empty()) {
        Log::Error("ACCOUNTS: removeData: Key can't be null or empty: {0}", key);
        if (callback) callback(ReturnCode::BAD_ARGUMENTS);
        return;
    }
    _localPlayer.unsetData(key);
    const bool stored = _setLocalProfile();
    // As with coins, the key is already gone from the working profile when ERROR is reported; the
    // next successful store writes that state.
    if (callback) callback(stored ? ReturnCode::OK : ReturnCode::ERROR);
}

void AccountManager::updateData(const std::vector<DataChange>& changes, DataCallback callback) {
    if (!_changesValid("updateData", changes)) {
        if (callback) callback(ReturnCode::BAD_ARGUMENTS);
        return;
    }
    if (changes.empty()) {
        Log::Error("ACCOUNTS: updateData: Nothing to change!");
        if (callback) callback(ReturnCode::BAD_ARGUMENTS);
        return;
    }
    for (const DataChange& change : changes) {
        if (change.value)
            _localPlayer.setData(change.key, *change.value);
        else
            _localPlayer.unsetData(change.key);
    }
    const bool stored = _setLocalProfile();
    if (callback) callback(stored ? ReturnCode::OK : ReturnCode::ERROR);
}

void AccountManager::addData(const std::vector<std::pair<std::string, std::string>>& values,
                             DataCallback callback) {
    std::vector<DataChange> changes;
    changes.reserve(values.size());
    // Every pair becomes a change with a value, so this overload can set data but not remove it.
    // Empty lists, keys and values are turned away by updateData.
    for (const auto& [key, value] : values) changes.push_back({key, value});
    updateData(changes, std::move(callback));
}

}  // namespace Quenlit::Anvil::Services::Accounts
