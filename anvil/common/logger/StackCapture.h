// Captures the calling thread's stack with file and line where the build has debug information.
#pragma once

#include <string_view>
#include <vector>

#include "anvil/common/logger/Log.h"

namespace Quenlit::Anvil::Common::Utilities::Logger {

// The frames of the current thread, innermost first, without the frames of the logger itself (so the
// first frame is the logger's caller). With GCC's libbacktrace the frames carry file and line; in
// other builds they carry the symbol name only, or nothing.
std::vector<StackFrame> captureCallerStack();

// Splits a demangled C++ name ("ns::Type::method(int) const") into its type and method parts
// ("Type", "method"); a free function gets its innermost namespace as the type, or none.
void splitQualifiedName(std::string_view demangled, std::string& typeName, std::string& methodName);

}  // namespace Quenlit::Anvil::Common::Utilities::Logger
