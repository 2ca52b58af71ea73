// URL checks shared by the HTTP users.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace platform::http {

// The absolute form of `text` when it parses as an absolute URL with the scheme http or https (either
// case) and a host; nothing otherwise (relative paths, other schemes, spaces, control characters).
std::optional<std::string> absoluteHttpUrl(std::string_view text);

}  // namespace platform::http
