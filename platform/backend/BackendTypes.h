// Requests and results of the game backend's client calls (a hosted player-account and player-data
// service), in the terms of its published Client API: sign-in with a Facebook access token or a
// Google server auth code, the player's user data returned in the same reply, and user-data updates.
// Plain values; main thread.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace platform::backend {

// Which parts of the player's record a sign-in reply carries besides the session.
struct ProfileConstraints {
    bool ShowDisplayName = false;
    bool ShowAvatarUrl = false;
    bool ShowLastLogin = false;
    bool ShowStatistics = false;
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

// The published request takes either a server auth code or an OAuth access token.
struct LoginWithGoogleAccountRequest {
    std::string ServerAuthCode;
    std::string AccessToken;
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
