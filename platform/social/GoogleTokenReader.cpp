/*
 * Turns a token endpoint reply into either filled GoogleTokens or a short reason. read() rejects
 * bad input in stages (size, JSON shape, the service's own error, HTTP status) and only then picks
 * fields. The player's id and name need a second parse, of the ID token's middle segment, which
 * jwtPayload() cuts out and decodes.
 */
#include "platform/social/GoogleTokenReader.h"

#include <nlohmann/json.hpp>

namespace platform::social {

namespace {
using Json = nlohmann::json;

// A missing field and one of another type both read as empty, so callers test for emptiness only.
std::string text(const Json& object, const char* name) {
    const auto it = object.find(name);
    return it != object.end() && it->is_string() ? it->get<std::string>() : std::string();
}

int base64UrlValue(char c) {
    if (c >= 'A' && c <= 'Z') return c - 'A';
    if (c >= 'a' && c <= 'z') return c - 'a' + 26;
    if (c >= '0' && c <= '9') return c - '0' + 52;
    if (c == '-' || c == '+') return 62;
    if (c == '_' || c == '/') return 63;
    return -1;
}
}  // namespace

std::string GoogleTokenReader::jwtPayload(std::string_view token) {
    const auto first = token.find('.');
    if (first == std::string_view::npos) return {};
    const auto second = token.find('.', first + 1);
    if (second == std::string_view::npos) return {};
    const std::string_view payload = token.substr(first + 1, second - first - 1);
    std::string out;
    unsigned bits = 0;
    int count = 0;
    for (char c : payload) {
        if (c == '=') break;
        const int v = base64UrlValue(c);
        if (v < 0) return {};
        bits = (bits << 6) | static_cast<unsigned>(v);
        count += 6;
        // A byte leaves once eight bits wait: "ey" gives 30 and 50, so 1970 >> 4 is 123, an
        // opening brace, and four bits stay for the next. Bits left over at the end are dropped.
        if (count >= 8) {
            count -= 8;
            out += static_cast<char>((bits >> count) & 0xFF);
        }
    }
    return out;
}

std::variant<GoogleTokens, std::string> GoogleTokenReader::read(int httpStatus, std::string_view body) {
    if (body.empty()) return std::string("empty reply");
    if (body.size() > MAX_REPLY_BYTES) return std::string("reply too large");
    const Json json = Json::parse(body.begin(), body.end(), nullptr, false);
    if (json.is_discarded() || !json.is_object()) return std::string("reply is not a JSON object");
    // Comes before the status check, since OAuth errors arrive with a 4xx and the body says more
    // than the number.
    if (json.contains("error")) {
        // "invalid_grant" and the like: the service's own words, never a token.
        const std::string error = text(json, "error");
        const std::string description = text(json, "error_description");
        return (error.empty() ? std::string("token error") : error) +
               (description.empty() ? "" : ": " + description);
    }
    if (httpStatus < 200 || httpStatus > 299) return "HTTP " + std::to_string(httpStatus);
    GoogleTokens tokens;
    tokens.AccessToken = text(json, "access_token");
    tokens.RefreshToken = text(json, "refresh_token");
    if (tokens.AccessToken.empty()) return std::string("reply without an access token");
    tokens.IdToken = text(json, "id_token");
    // A missing ID token gives an empty payload, which parses to a discarded value and so ends at
    // the same reason as a malformed one.
    const Json claims = Json::parse(jwtPayload(tokens.IdToken), nullptr, false);
    if (!claims.is_object()) return std::string("reply without a readable ID token");
    tokens.Subject = text(claims, "sub");
    tokens.Name = text(claims, "name");
    if (tokens.Subject.empty()) return std::string("ID token without a subject");
    return tokens;
}

}  // namespace platform::social
