// The account manager's working copy of a profile, with every operation that changes it.
// Nothing here saves: persisting the profile is the account manager's job.
//
// The JSON form is fixed (other devices and the cloud copy read it):
//   {"_version":0,"_lastModified":0,"_accountType":0,"_id":"","_lastLoginTime":"9999-12-31T23:59:59.9999999",
//    "_displayName":"","_avatarURL":"","_data":{},"_coins":0,"_stats":{}}
// compact, members in this order, the account type as its number, maps in insertion order.
#pragma once

#include <optional>
#include <string_view>

#include "anvil/accounts/Player.h"

namespace Quenlit::Anvil::Services::Accounts {

class MutablePlayer : public Player {
public:
    MutablePlayer() = default;
    MutablePlayer(const MutablePlayer&) = default;
    MutablePlayer& operator=(const MutablePlayer&) = default;

    std::int32_t Version() const override { return _version; }
    std::int64_t LastModified() const override { return _lastModified; }
    ::Quenlit::Anvil::Services::Accounts::AccountType AccountType() const override { return _accountType; }
    const std::string& Id() const override { return _id; }
    const DateTime& LastLoginTime() const override { return _lastLoginTime; }
    const std::string& DisplayName() const override { return _displayName; }
    const std::string& Avatar() const override { return _avatarURL; }
    const DataMap& Data() const override { return _data; }
    std::int64_t Coins() const override { return _coins; }
    const StatsMap& Stats() const override { return _stats; }

    // Back to a new profile; the statistics are kept.
    bool reset();
    // These three leave last-modified as it is: they describe the sign-in, not the player's progress.
    bool setAccountType(::Quenlit::Anvil::Services::Accounts::AccountType type);
    bool setId(std::string_view id);
    bool setLastLoginTime(const DateTime& time);
    // These stamp last-modified with now.
    bool setDisplayName(std::string_view name);
    bool setAvatar(std::string_view link);
    bool setCoins(std::int64_t amount);
    // Refused (false, logged, nothing changed) for an empty or missing key or value.
    bool setData(std::optional<std::string_view> key, std::optional<std::string_view> value);
    // Refused for an empty or missing key; true whether or not the key was present.
    bool unsetData(std::optional<std::string_view> key);

    std::string toJSON() const;
    std::string ToString() const override { return toJSON(); }
    // Reads a profile JSON and copies every field from it. A text that is not a profile leaves this
    // profile exactly as it was and returns false. Members that are missing take a new profile's value.
    bool fromJSON(std::string_view text);
    // Copies every field; the maps are copied, never shared. Nothing happens for a missing profile.
    bool copyFrom(const Player* other);

    // The game's level as kept in the data map: the value under `key` read as a decimal integer,
    // 1 when the key is absent or its value empty or not a number (a damaged value must not stop
    // the profile comparison at sign-in; level 1 is the value a new player has).
    std::int32_t levelFromData(std::string_view key) const;

private:
    std::int32_t _version = 0;
    std::int64_t _lastModified = 0;
    ::Quenlit::Anvil::Services::Accounts::AccountType _accountType = ::Quenlit::Anvil::Services::Accounts::AccountType::UNKNOWN;
    std::string _id;
    DateTime _lastLoginTime = DateTime::MaxValue();
    std::string _displayName;
    std::string _avatarURL;
    DataMap _data;
    std::int64_t _coins = 0;
    StatsMap _stats;
};

}  // namespace Quenlit::Anvil::Services::Accounts
