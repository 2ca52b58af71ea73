// The kinds of account a player can be signed in with. The numbers are stored in profiles and in the
// local store, so they never change.
#pragma once

#include <array>
#include <cstdint>
#include <string>

namespace Quenlit::Anvil::Services::Accounts {

enum class AccountType : std::int32_t {
    UNKNOWN = 0,
    DEVICE = 1,
    FACEBOOK = 2,
    GOOGLEPLAY = 3,
    GAMECENTER = 4,
};

// The member's name ("FACEBOOK"); a value outside the members is written as its number.
std::string toString(AccountType type);
// Every member, for reading a type back by name (StringsExtensions::ToEnum).
constexpr std::array<AccountType, 5> enumMembers(AccountType) {
    return {AccountType::UNKNOWN, AccountType::DEVICE, AccountType::FACEBOOK, AccountType::GOOGLEPLAY,
            AccountType::GAMECENTER};
}

}  // namespace Quenlit::Anvil::Services::Accounts
