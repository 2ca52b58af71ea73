// Reading the response header lines a server sends, one at a time, into a Response.
#pragma once

#include <string_view>

#include "platform/http/HttpTypes.h"

namespace platform::http {

// A status line ("HTTP/1.1 404 Not Found") starts a new response: earlier headers (of a redirect or a
// 100 Continue) are dropped and the reason phrase is kept. "Name: value" adds a header, both trimmed.
// Anything else (the blank line at the end, a line without a colon) changes nothing. Never throws.
void applyHeaderLine(std::string_view line, Response& response);

}  // namespace platform::http
