// URL checks shared by the HTTP users.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace platform::http {

// The absolute form of `text` when it parses as an absolute URL with the scheme http or https (either
// case) and a host given after "//" (not "http:///x"); nothing otherwise (relative paths, other
// schemes, spaces, control characters).
std::optional<std::string> absoluteHttpUrl(std::string_view text);

// `text` as it may appear in a log line: without user information ("user:password@") and without the
// query and fragment, which may carry credentials or tokens. Works on any text, parsed or not.
std::string loggableUrl(std::string_view text);

}  // namespace platform::http
