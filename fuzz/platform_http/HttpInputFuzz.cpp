// What a server or a configuration can hand the HTTP layer: header lines and URLs. Neither may crash;
// a URL that passes the check must be absolute http or https and pass it again unchanged.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "platform/http/HeaderLine.h"
#include "platform/http/Url.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);

    platform::http::Response response;
    std::string_view rest = text;
    while (!rest.empty()) {
        const auto end = rest.find('\n');
        platform::http::applyHeaderLine(rest.substr(0, end), response);
        if (end == rest.npos) break;
        rest.remove_prefix(end + 1);
    }

    if (auto url = platform::http::absoluteHttpUrl(text)) {
        if (!url->starts_with("http://") && !url->starts_with("https://")) std::abort();
        auto again = platform::http::absoluteHttpUrl(*url);
        if (!again || *again != *url) std::abort();
    }
    return 0;
}
