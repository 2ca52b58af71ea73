// Result codes of the storage layer's operations (not the account codes of the same name).
#pragma once

#include <cstdint>
#include <string_view>

namespace Quenlit::Anvil::Common::Utilities::Storage {

enum class ReturnCode : std::int32_t {
    OK = 0,
    ERROR = -1,
    BAD_ARGUMENTS = -2,      // section or key empty, or value missing
    SECTION_NOT_FOUND = -3,  // no such section
    KEY_NOT_FOUND = -4,      // the section has no such key
};

// The member name ("KEY_NOT_FOUND"), as log lines show it; the number for a value outside the members.
std::string_view toString(ReturnCode code);

}  // namespace Quenlit::Anvil::Common::Utilities::Storage
