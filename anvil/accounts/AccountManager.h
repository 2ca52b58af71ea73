// The account manager: signs the player in, owns the working profile while the game runs, keeps it in
// the local store (section "accounts", under the account's uid) and mirrors it to the player's user
// data on the game backend. Every coin and every stored game value goes through here.
//
// Sign-in kinds: an anonymous device account, Facebook (through FacebookManager), Google Play and Game
// Center (through the platform's social sign-in). Facebook and Google Play accounts sign in to the
// backend with the Facebook access token or the Google server auth code; that sign-in returns the
// cloud copy, which is reconciled with the local profile. Device and Game Center accounts have no
// cloud copy. The cloud copy is saved every 60 s (REALTIME) while the working profile is newer.
//
// Callbacks of a sign-in: completion (code, type), profile updated (code), newly created (). On
// success completion comes first, then profile updated, then newly created when it applies, in one
// call on the main thread. Any callback may be empty. Nothing here throws to its caller.
//
// Every change of coins or data is written to the local store (and the store saved) before its
// callback runs, so what was reported as done survives a crash. No log line carries a profile's
// values: profiles are logged by id and last-modified only.
//
// Main thread only.
#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "anvil/accounts/AccountType.h"
#include "anvil/accounts/MutablePlayer.h"
#include "anvil/accounts/ReturnCode.h"
#include "anvil/common/core/SingletonBehaviour.h"

namespace platform::backend {
struct BackendError;
struct LoginResult;
}  // namespace platform::backend

namespace Quenlit::Anvil::Services::Accounts {

class AccountManager : public Common::Core::SingletonBehaviour<AccountManager> {
  public:
    using LoginCallback = std::function<void(ReturnCode, ::Quenlit::Anvil::Services::Accounts::AccountType)>;
    using ProfileUpdatedCallback = std::function<void(ReturnCode)>;
    using NewAccountCallback = std::function<void()>;
    using CoinsCallback = std::function<void(ReturnCode, std::int64_t balance)>;
    using DataCallback = std::function<void(ReturnCode)>;
    using TitleDataMap = std::vector<std::pair<std::string, std::string>>;

    // One change of a batch: a value to set, or (value empty optional) a key to remove.
    struct DataChange {
        std::string key;
        std::optional<std::string> value;
    };

    static constexpr std::string_view STORAGE_SECTION = "accounts";
    static constexpr std::string_view STORAGE_OFFLINE_UID = "offline-uid";
    static constexpr std::string_view STORAGE_FACEBOOK_UID = "facebook-uid";
    static constexpr std::string_view STORAGE_GOOGLEPLAY_UID = "googleplay-uid";
    static constexpr std::string_view STORAGE_GAMECENTER_UID = "gamecenter-uid";
    static constexpr std::string_view STORAGE_CLOUD_KEY_PROFILE = "profile";
    static constexpr std::string_view STORAGE_CLOUD_KEY_PROFILE_COMPRESSED = "profile_comp";
    static constexpr float CLOUD_SAVE_TIMER_INTERVAL_SECS = 60.0f;
    static constexpr std::string_view GPGS_APP_BUNDLE_ID = "com.google.android.play.games";
    // The data key whose value is the game's level, for comparing profiles ("gmdata" + "lvl").
    static constexpr std::string_view LEVEL_DATA_KEY = "gmdatalvl";

    // The working profile (brings the manager up if needed).
    static const Player& LocalPlayer();
    // Whether the working profile's account type is not UNKNOWN.
    static bool IsLoggedIn();

    bool NewAccount() const { return _newAccount; }
    const std::string& SessionToken() const { return _sessionToken; }
    const std::string& SessionTicket() const { return _sessionTicket; }
    const TitleDataMap& TitleData() const { return _titleData; }
    ::Quenlit::Anvil::Services::Accounts::AccountType LoginTypeInProgress() const {
        return _loginTypeInProgress;
    }
    // Id of the cloud-save timer, -1 while stopped.
    std::int32_t CloudSaveTimerId() const { return _cloudSaveTimer; }
    // The last profile known to be in the cloud.
    const Player& CloudPlayer() const { return _cloudPlayer; }

    // Online sign-in: session token, local profile, then the cloud fetch and reconciliation.
    void Login(::Quenlit::Anvil::Services::Accounts::AccountType type, LoginCallback onComplete = {},
               ProfileUpdatedCallback onProfileUpdated = {}, NewAccountCallback onNewAccount = {});
    // Sign-in from the local store only.
    void LoginOfflineMode(::Quenlit::Anvil::Services::Accounts::AccountType type,
                          LoginCallback onComplete = {}, ProfileUpdatedCallback onProfileUpdated = {},
                          NewAccountCallback onNewAccount = {});
    // Signs out of Facebook (for a Facebook profile) and makes the backend client forget its session.
    // The working profile and the store stay as they are.
    void Logout();

    // Negative amounts are refused with BAD_ARGUMENTS and the current balance. Subtraction does not
    // stop at zero: callers check the balance first.
    void addCoins(std::int64_t amount, CoinsCallback callback = {});
    void subtractCoins(std::int64_t amount, CoinsCallback callback = {});
    // The same, with data changes in the same write of the profile: a payment and what it is for
    // (a reward no longer owed, a hint's letter) are stored together or not at all. A refused change
    // (as for updateData) refuses the whole call with BAD_ARGUMENTS and changes nothing.
    void addCoins(std::int64_t amount, const std::vector<DataChange>& changes, CoinsCallback callback);
    void subtractCoins(std::int64_t amount, const std::vector<DataChange>& changes, CoinsCallback callback);
    // An empty key or value is refused with BAD_ARGUMENTS.
    void addData(std::string_view key, std::string_view value, DataCallback callback = {});
    // An empty key is refused; removing a key that is not there is OK.
    void removeData(std::string_view key, DataCallback callback = {});
    // Several sets and removals in one write of the profile: either all apply or, when any change is
    // refused (empty key, or empty value to set), none does and the callback gets BAD_ARGUMENTS.
    void updateData(const std::vector<DataChange>& changes, DataCallback callback = {});
    // Several values set in one write (updateData without removals).
    void addData(const std::vector<std::pair<std::string, std::string>>& values, DataCallback callback = {});

    // The per-type key of the local store ("offline-uid" for DEVICE ...); empty for UNKNOWN.
    static std::string_view storageKeyFor(::Quenlit::Anvil::Services::Accounts::AccountType type);

    void initialize() override;

    // One tick of the cloud-save timer (tests may call it directly).
    void _onCloudSaveTimerTick();

  protected:
    void onDestroy() override;

  private:
    using TokenCallback = std::function<void(ReturnCode, const std::string& token)>;
    // How the cloud fetch ended: the profile text (Fetched; empty when the account has none), no
    // answer or an error (Failed), or the backend refused the session token itself (TokenRefused).
    enum class CloudFetch { Fetched, Failed, TokenRefused };
    using CloudCallback = std::function<void(CloudFetch outcome, const std::string& profileJson)>;

    void _getSessionToken(::Quenlit::Anvil::Services::Accounts::AccountType type, TokenCallback callback);
    void _getSocialSessionToken(::Quenlit::Anvil::Services::Accounts::AccountType type,
                                TokenCallback callback);
    void _onLoginToken(::Quenlit::Anvil::Services::Accounts::AccountType type, ReturnCode code,
                       const std::string& token, LoginCallback onComplete,
                       ProfileUpdatedCallback onProfileUpdated, NewAccountCallback onNewAccount);
    void _onCloudProfile(::Quenlit::Anvil::Services::Accounts::AccountType type, const std::string& uid,
                         bool newLocally, bool success, const std::string& cloudJson,
                         LoginCallback onComplete, ProfileUpdatedCallback onProfileUpdated,
                         NewAccountCallback onNewAccount);
    // The backend refused the session: the sign-in is undone (the working profile as it was before,
    // a uid stored by this sign-in removed, the session forgotten) and reported as failed.
    void _onTokenRefused(::Quenlit::Anvil::Services::Accounts::AccountType type, bool newLocally,
                         const MutablePlayer& before, LoginCallback onComplete);
    void _getCloudProfile(::Quenlit::Anvil::Services::Accounts::AccountType type, CloudCallback callback);
    void _onBackendLogin(const platform::backend::LoginResult& result, const CloudCallback& callback);
    void _setCloudProfile(std::function<void(bool)> callback);
    void _updateData(const std::vector<std::pair<std::string, std::optional<std::string>>>& entries,
                     std::function<void(bool)> callback);
    void _reconcile();
    // Writes the working profile under `uid` (its own id when empty) and saves the store; false when
    // the store refused the write.
    bool _setLocalProfile(std::string_view uid = {});
    // Coins moved by `delta` and the data changes applied, in one write (changes already checked).
    void _changeCoins(const char* operation, std::int64_t amount, std::int64_t delta,
                      const std::vector<DataChange>& changes, CoinsCallback callback);
    static bool _changesValid(const char* operation, const std::vector<DataChange>& changes);
    void _startCloudSaveTimer();
    void _stopCloudSaveTimer();
    std::string _readStore(std::string_view key) const;
    std::int32_t _level(const MutablePlayer& player) const;

    MutablePlayer _cloudPlayer;
    MutablePlayer _localPlayer;
    bool _newAccount = false;
    std::string _sessionToken;
    std::string _sessionTicket;
    TitleDataMap _titleData;
    ::Quenlit::Anvil::Services::Accounts::AccountType _loginTypeInProgress =
        ::Quenlit::Anvil::Services::Accounts::AccountType::UNKNOWN;
    bool _gpgFirstLoginComplete = false;
    std::int32_t _cloudSaveTimer = -1;
    // Sign-in replies that arrive after this manager is gone are dropped.
    std::shared_ptr<bool> _alive = std::make_shared<bool>(true);
};

}  // namespace Quenlit::Anvil::Services::Accounts
