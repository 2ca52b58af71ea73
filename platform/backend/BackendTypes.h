// Requests and results of the game backend's client calls (a hosted player-account and player-data
// service), in the terms of its published Client API: sign-in with a Facebook access token or a
// Google credential, the player's user data returned in the same reply, and user-data updates.
// Plain values; main thread.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace platform::backend {

// Which parts of the player's record a sign-in reply carries besides the session. The published
// schema requires every member, so every one is sent.
struct ProfileConstraints {
    bool ShowAvatarUrl = false;
    bool ShowBannedUntil = false;
    bool ShowCampaignAttributions = false;
    bool ShowContactEmailAddresses = false;
    bool ShowCreated = false;
    bool ShowDisplayName = false;
    bool ShowExperimentVariants = false;
    bool ShowLastLogin = false;
    bool ShowLinkedAccounts = false;
    bool ShowLocations = false;
    bool ShowMemberships = false;
    bool ShowOrigination = false;
    bool ShowPushNotificationRegistrations = false;
    bool ShowStatistics = false;
    bool ShowTags = false;
    bool ShowTotalValueToDateInUsd = false;
    bool ShowValuesToDate = false;
};

struct InfoRequestParameters {
    bool GetUserAccountInfo = false;
    bool GetPlayerProfile = false;
    bool GetPlayerStatistics = false;
    bool GetTitleData = false;
    bool GetUserData = false;
    bool GetUserReadOnlyData = false;
    bool GetUserInventory = false;
    bool GetUserVirtualCurrency = false;
    std::optional<::platform::backend::ProfileConstraints> ProfileConstraints;
};

struct LoginWithFacebookRequest {
    std::string AccessToken;
    bool CreateAccount = false;
    ::platform::backend::InfoRequestParameters InfoRequestParameters;
};

// Google sign-in with a server auth code the backend redeems (the phone's way). The OAuth access
// token the published request also takes is marked obsolete there and is not offered.
struct LoginWithGoogleAccountRequest {
    std::string ServerAuthCode;
    bool CreateAccount = false;
    ::platform::backend::InfoRequestParameters InfoRequestParameters;
};

// Sign-in with an OpenID Connect ID token (a JWT) through one of the title's configured provider
// connections; the desktop's Google sign-in uses it. An empty ConnectionId takes the client's own
// setting (BackendSettings::googleConnectionId).
struct LoginWithOpenIdConnectRequest {
    std::string ConnectionId;
    std::string IdToken;
    bool CreateAccount = false;
    ::platform::backend::InfoRequestParameters InfoRequestParameters;
};

struct UserDataRecord {
    std::string Value;
    std::string LastUpdated;  // ISO 8601, as the service sends it
    std::string Permission;   // "Private" or "Public"
};

using UserData = std::vector<std::pair<std::string, UserDataRecord>>;
using TitleData = std::vector<std::pair<std::string, std::string>>;

struct LoginResult {
    std::string SessionTicket;
    std::string PlayFabId;
    bool NewlyCreated = false;
    ::platform::backend::UserData UserData;  // empty when the reply carries none
    std::optional<::platform::backend::TitleData>
        TitleData;  // present only when the reply carries title data

    // The record under `key`, or nullptr.
    const UserDataRecord* userDataRecord(std::string_view key) const;
};

enum class UserDataPermission { Private, Public };

struct UpdateUserDataRequest {
    std::vector<std::pair<std::string, std::string>> Data;  // values to set
    std::vector<std::string> KeysToRemove;
    UserDataPermission Permission = UserDataPermission::Private;
};

struct UpdateUserDataResult {
    std::uint32_t DataVersion = 0;
};

// A failed call. A reply that is not the service's envelope (no reply, an empty or non-JSON body) is
// a connection error: HttpCode 0, Error "ConnectionError".
struct BackendError {
    int HttpCode = 0;
    std::string HttpStatus;
    std::string Error;
    int ErrorCode = 0;
    std::string ErrorMessage;
    std::string ErrorDetails;  // the "errorDetails" object as compact JSON; empty when absent

    // The error envelope as compact JSON, for log lines (it never carries a stored value).
    std::string toJSON() const;

    static BackendError connection(std::string message);
};

}  // namespace platform::backend
