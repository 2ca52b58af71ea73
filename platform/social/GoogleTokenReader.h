// Reads the Google token endpoint's replies: the access token, the refresh token when one is given,
// the ID token, and the player's id ("sub") and name from the ID token's payload. The ID token's
// signature is not checked here: it comes straight from the token endpoint over TLS, in answer to our
// own request, and the backend checks it when the game signs in there with it. Bad replies become a
// short reason; nothing throws.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <variant>

namespace platform::social {

struct GoogleTokens {
    std::string AccessToken;
    std::string RefreshToken;  // empty when the reply has none (a refresh keeps the old one)
    std::string IdToken;       // the JWT as it came
    std::string Subject;
    std::string Name;
};

class GoogleTokenReader {
  public:
    static constexpr std::size_t MAX_REPLY_BYTES = 256 * 1024;
    static std::variant<GoogleTokens, std::string> read(int httpStatus, std::string_view body);
    // The JSON payload of a JWT ("header.payload.signature"), or empty when it is not one.
    static std::string jwtPayload(std::string_view token);
};

}  // namespace platform::social
