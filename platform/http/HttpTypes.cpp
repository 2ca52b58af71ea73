/*
 * Lookups on the shared HTTP types: names for states, the test for an ended request, response
 * headers by name and standard reason phrases. The functions keep no state, and unknown names or
 * codes give an empty or "Unknown" text instead of a failure.
 */
#include "platform/http/HttpTypes.h"

#include <algorithm>
#include <cctype>

namespace platform::http {

std::string_view stateName(RequestState state) {
    switch (state) {
        case RequestState::Initial:
            return "Initial";
        case RequestState::Queued:
            return "Queued";
        case RequestState::Processing:
            return "Processing";
        case RequestState::Finished:
            return "Finished";
        case RequestState::Error:
            return "Error";
        case RequestState::Aborted:
            return "Aborted";
        case RequestState::ConnectionTimedOut:
            return "ConnectionTimedOut";
        case RequestState::TimedOut:
            return "TimedOut";
    }
    // Reached only by a value outside the enumeration, since the switch names each state.
    return "Unknown";
}

// Defined by exclusion: a state added to the enumeration counts as final until it is listed here,
// and Request::abort() then does nothing for it.
bool isFinal(RequestState state) {
    return state != RequestState::Initial && state != RequestState::Queued &&
           state != RequestState::Processing;
}

// An absent header and one with an empty value look the same to the caller. When a name is
// repeated, as Set-Cookie may be, only the first value is returned; walk the header list for the
// others.
std::string Response::header(std::string_view name) const {
    auto sameText = [](std::string_view a, std::string_view b) {
        return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
                   // std::tolower is undefined for negative values, which a signed char gives for
                   // bytes above 127, hence the casts.
                   return std::tolower(static_cast<unsigned char>(x)) ==
                          std::tolower(static_cast<unsigned char>(y));
               });
    };
    for (const auto& [key, value] : headers) {
        if (sameText(key, name)) return value;
    }
    return {};
}

// The views point at string literals, so they stay valid without an owner. A code that is not
// listed, such as 418, gives "Unknown".
std::string_view standardReasonPhrase(int statusCode) {
    switch (statusCode) {
        case 100:
            return "Continue";
        case 200:
            return "OK";
        case 201:
            return "Created";
        case 202:
            return "Accepted";
        case 204:
            return "No Content";
        case 206:
            return "Partial Content";
        case 301:
            return "Moved Permanently";
        case 302:
            return "Found";
        case 303:
            return "See Other";
        case 304:
            return "Not Modified";
        case 307:
            return "Temporary Redirect";
        case 308:
            return "Permanent Redirect";
        case 400:
            return "Bad Request";
        case 401:
            return "Unauthorized";
        case 403:
            return "Forbidden";
        case 404:
            return "Not Found";
        case 405:
            return "Method Not Allowed";
        case 408:
            return "Request Timeout";
        case 410:
            return "Gone";
        case 429:
            return "Too Many Requests";
        case 500:
            return "Internal Server Error";
        case 501:
            return "Not Implemented";
        case 502:
            return "Bad Gateway";
        case 503:
            return "Service Unavailable";
        case 504:
            return "Gateway Timeout";
        default:
            return "Unknown";
    }
}

}  // namespace platform::http
