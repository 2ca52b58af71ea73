// Result codes of every account operation, passed to callbacks. Distinct from the storage layer's
// codes of the same name in another namespace.
#pragma once

#include <cstdint>
#include <string>

namespace Quenlit::Anvil::Services::Accounts {

enum class ReturnCode : std::int32_t {
    OK = 0,
    ERROR = -1,
    BAD_ARGUMENTS = -2,
    NOT_SUPPORTED = -3,
    SESSION_ERROR = -4,
    BUSY = -5,
    ACCOUNT_DOES_NOT_EXIST = -6,  // defined for completeness; nothing returns it
    USER_CANCELLED = -7,
    NOT_READY = -8,
    GOOGLE_PLAY_UPDATE_NEEDED = -9,
};

// The member's name ("SESSION_ERROR"), as log lines show it.
std::string toString(ReturnCode code);

}  // namespace Quenlit::Anvil::Services::Accounts
