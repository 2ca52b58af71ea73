// The player profile as the game sees it: identity, coin balance and the game's progress values.
// Read-only here; the account manager changes it through MutablePlayer and persists it.
#pragma once

#include <cstdint>
#include <string>

#include "anvil/accounts/AccountType.h"
#include "anvil/accounts/DateTime.h"
#include "anvil/common/storage/OrderedMap.h"

namespace Quenlit::Anvil::Services::Accounts {

class Player {
public:
    // Maps keep insertion order: the stored JSON lists their members in the order they were added.
    using DataMap = Common::Utilities::Storage::OrderedMap<std::string>;
    using StatsMap = Common::Utilities::Storage::OrderedMap<std::int32_t>;

    virtual ~Player() = default;

    virtual std::int32_t Version() const = 0;
    // Unix time in milliseconds (UTC) of the last change of coins, data, display name or avatar.
    virtual std::int64_t LastModified() const = 0;
    virtual ::Quenlit::Anvil::Services::Accounts::AccountType AccountType() const = 0;
    virtual const std::string& Id() const = 0;
    virtual const DateTime& LastLoginTime() const = 0;
    virtual const std::string& DisplayName() const = 0;
    virtual const std::string& Avatar() const = 0;
    virtual const DataMap& Data() const = 0;
    virtual std::int64_t Coins() const = 0;
    virtual const StatsMap& Stats() const = 0;

    // The profile JSON (compact, members in their fixed order).
    virtual std::string ToString() const = 0;

protected:
    Player() = default;
    Player(const Player&) = default;
    Player& operator=(const Player&) = default;
};

}  // namespace Quenlit::Anvil::Services::Accounts
