// Percent-encoding for query strings and form bodies (application/x-www-form-urlencoded), and the
// reading of a query string back. Every byte outside the unreserved set is encoded.
#pragma once

#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace platform {

using FormFields = std::vector<std::pair<std::string, std::string>>;

std::string percentEncode(std::string_view text);
// "a=1&b=x%20y" from the fields, in order.
std::string formEncode(const FormFields& fields);
// The fields of a query string ("a=1&b=x%20y", '+' read as a space); malformed escapes are kept as
// they are.
FormFields parseQuery(std::string_view query);
// base64url without padding (RFC 4648 section 5), as PKCE and JWTs use it.
std::string base64UrlEncode(std::string_view bytes);

}  // namespace platform
