/*
 * Turns account types and return codes into their member names. Both toString overloads hand their
 * own table to one shared lookup, so a new member needs a row in its table to be printed by name.
 */
#include "anvil/accounts/AccountType.h"

#include <array>
#include <string_view>
#include <utility>

#include "anvil/accounts/ReturnCode.h"

namespace Quenlit::Anvil::Services::Accounts {

namespace {

constexpr std::array<std::pair<AccountType, std::string_view>, 5> kAccountTypeNames{{
    {AccountType::UNKNOWN, "UNKNOWN"},
    {AccountType::DEVICE, "DEVICE"},
    {AccountType::FACEBOOK, "FACEBOOK"},
    {AccountType::GOOGLEPLAY, "GOOGLEPLAY"},
    {AccountType::GAMECENTER, "GAMECENTER"},
}};

// The array length is written out, so adding a row means raising it too; a surplus row does not
// compile.
constexpr std::array<std::pair<ReturnCode, std::string_view>, 10> kReturnCodeNames{{
    {ReturnCode::OK, "OK"},
    {ReturnCode::ERROR, "ERROR"},
    {ReturnCode::BAD_ARGUMENTS, "BAD_ARGUMENTS"},
    {ReturnCode::NOT_SUPPORTED, "NOT_SUPPORTED"},
    {ReturnCode::SESSION_ERROR, "SESSION_ERROR"},
    {ReturnCode::BUSY, "BUSY"},
    {ReturnCode::ACCOUNT_DOES_NOT_EXIST, "ACCOUNT_DOES_NOT_EXIST"},
    {ReturnCode::USER_CANCELLED, "USER_CANCELLED"},
    {ReturnCode::NOT_READY, "NOT_READY"},
    {ReturnCode::GOOGLE_PLAY_UPDATE_NEEDED, "GOOGLE_PLAY_UPDATE_NEEDED"},
}};

// Scans the table from the front and returns the first match.
template <typename E, std::size_t N>
std::string nameOf(const std::array<std::pair<E, std::string_view>, N>& names, E value) {
    for (const auto& [member, name] : names)
        if (member == value) return std::string(name);
    // A value without a row comes out as its number: an AccountType holding 7 gives "7".
    return std::to_string(static_cast<std::int32_t>(value));
}

}  // namespace

std::string toString(AccountType type) { return nameOf(kAccountTypeNames, type); }

std::string toString(ReturnCode code) { return nameOf(kReturnCodeNames, code); }

}  // namespace Quenlit::Anvil::Services::Accounts
