/*
 * Works on views of the raw line and copies text into the Response only for the parts it keeps; a
 * repeated header name is appended, not merged.
 */
#include "platform/http/HeaderLine.h"

#include <cctype>
#include <string>

namespace platform::http {

namespace {
std::string_view trim(std::string_view text) {
    while (!text.empty() && std::isspace(static_cast<unsigned char>(text.front()))) text.remove_prefix(1);
    while (!text.empty() && std::isspace(static_cast<unsigned char>(text.back()))) text.remove_suffix(1);
    return text;
}
}  // namespace

void applyHeaderLine(std::string_view line, Response& response) {
    line = trim(line);
    if (line.starts_with("HTTP/")) {
        response.headers.clear();
        response.statusMessage.clear();
        const auto first = line.find(' ');
        if (first == line.npos) return;
        // "HTTP/1.1 404 Not Found" has spaces at 8 and 12, so the phrase starts at 13. "HTTP/2
        // 200" has no second space, which leaves the phrase empty.
        const auto second = line.find(' ', first + 1);
        if (second != line.npos) response.statusMessage = std::string(trim(line.substr(second + 1)));
        return;
    }
    const auto colon = line.find(':');
    // Only the first colon splits, so a value may contain more.
    if (colon == line.npos || colon == 0) return;
    response.headers.emplace_back(std::string(trim(line.substr(0, colon))),
                                  std::string(trim(line.substr(colon + 1))));
}

}  // namespace platform::http
