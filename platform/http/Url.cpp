/*
 * Checks and trims addresses for the HTTP users. absoluteHttpUrl() lets curl parse the text and
 * returns curl's own form of it, while loggableUrl() works on plain text without a parser, so that
 * it can also take an address that was refused.
 */
#include "platform/http/Url.h"

#include <curl/curl.h>

#include <algorithm>
#include <memory>

namespace platform::http {

std::optional<std::string> absoluteHttpUrl(std::string_view text) {
    // Curl is given a C string below and would silently ignore what follows a NUL.
    if (text.empty() || text.find('\0') != text.npos) return std::nullopt;
    // Curl reads "http:///x" as the host x; an address without a host after "//" is refused instead.
    if (const auto colon = text.find(':'); colon == text.npos || text.substr(colon + 1, 2) != "//" ||
                                           colon + 3 >= text.size() || text[colon + 3] == '/')
        return std::nullopt;
    std::unique_ptr<CURLU, decltype(&curl_url_cleanup)> url(curl_url(), &curl_url_cleanup);
    if (!url) return std::nullopt;
    const std::string copy(text);
    // Any scheme parses here, so that an ftp:// address is refused by the check below rather than by curl.
    if (curl_url_set(url.get(), CURLUPART_URL, copy.c_str(), CURLU_NON_SUPPORT_SCHEME) != CURLUE_OK) {
        return std::nullopt;
    }
    char* scheme = nullptr;
    if (curl_url_get(url.get(), CURLUPART_SCHEME, &scheme, 0) != CURLUE_OK) return std::nullopt;
    // Each text from curl_url_get() belongs to the caller: it is copied or tested, then freed
    // before the next return.
    const std::string schemeText = scheme;
    curl_free(scheme);
    if (schemeText != "http" && schemeText != "https") return std::nullopt;
    char* host = nullptr;
    if (curl_url_get(url.get(), CURLUPART_HOST, &host, 0) != CURLUE_OK) return std::nullopt;
    const bool hasHost = host[0] != '\0';
    curl_free(host);
    if (!hasHost) return std::nullopt;
    char* full = nullptr;
    if (curl_url_get(url.get(), CURLUPART_URL, &full, 0) != CURLUE_OK) return std::nullopt;
    std::string result = full;
    curl_free(full);
    return result;
}

std::string loggableUrl(std::string_view text) {
    std::string_view rest = text.substr(0, text.find_first_of("?#"));
    std::string out;
    if (const auto scheme = rest.find("://"); scheme != rest.npos) {
        out = std::string(rest.substr(0, scheme + 3));
        rest.remove_prefix(scheme + 3);
    }
    const auto authorityEnd = std::min(rest.find('/'), rest.size());
    // Only the part before the first slash is searched, so an "@" in the path stays.
    if (const auto at = rest.substr(0, authorityEnd).rfind('@'); at != rest.npos) rest.remove_prefix(at + 1);
    out += rest;
    return out;
}

}  // namespace platform::http
