/*
 * Encodes and decodes query strings and form bodies, and writes unpadded base64url. formEncode()
 * and parseQuery() work field by field on top of the percent helpers.
 */
#include "platform/common/FormEncoding.h"

#include <cstdint>

namespace platform {

namespace {
bool unreserved(unsigned char c) {
    // Explicit ASCII ranges keep the result independent of the locale, unlike isalnum.
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '-' ||
           c == '_' || c == '.' || c == '~';
}
int hexValue(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}
std::string percentDecode(std::string_view text) {
    std::string out;
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] == '+') {
            // Decoding is a single pass, so "%2541" becomes "%41" and not "A". A cut-off or
            // non-hex escape such as "%4" or "%zz" falls to the last branch and is copied as it
            // stands.
            out += ' ';
        } else if (text[i] == '%' && i + 2 < text.size() && hexValue(text[i + 1]) >= 0 &&
                   hexValue(text[i + 2]) >= 0) {
            out += static_cast<char>(hexValue(text[i + 1]) * 16 + hexValue(text[i + 2]));
            i += 2;
        } else {
            out += text[i];
        }
    }
    return out;
}
}  // namespace

std::string percentEncode(std::string_view text) {
    static const char* digits = "0123456789ABCDEF";
    std::string out;
    // Unsigned, so bytes from 0x80 up give valid table indexes: 0xC3 becomes "%C3".
    for (unsigned char c : text) {
        if (unreserved(c)) {
            out += static_cast<char>(c);
        } else {
            out += '%';
            out += digits[c >> 4];
            out += digits[c & 15];
        }
    }
    return out;
}

std::string formEncode(const FormFields& fields) {
    std::string out;
    for (const auto& [name, value] : fields) {
        // A written field leaves at least "=", so this holds from the second field on, even after
        // an empty name and value.
        if (!out.empty()) out += '&';
        out += percentEncode(name);
        out += '=';
        out += percentEncode(value);
    }
    return out;
}

FormFields parseQuery(std::string_view query) {
    FormFields fields;
    while (!query.empty()) {
        const auto end = query.find('&');
        // Split before decoding, so an encoded "%26" or "%3D" stays inside its value. Empty pairs
        // are skipped: "a=1&&b" gives a with "1" and b with an empty value.
        const std::string_view pair = query.substr(0, end);
        if (!pair.empty()) {
            const auto equals = pair.find('=');
            fields.emplace_back(
                percentDecode(pair.substr(0, equals)),
                equals == std::string_view::npos ? std::string() : percentDecode(pair.substr(equals + 1)));
        }
        // Needed to end the loop: npos + 1 wraps to 0 and would remove nothing.
        if (end == std::string_view::npos) break;
        query.remove_prefix(end + 1);
    }
    return fields;
}

std::string base64UrlEncode(std::string_view bytes) {
    static const char* alphabet = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789-_";
    std::string out;
    out.reserve((bytes.size() * 4 + 2) / 3);
    std::uint32_t bits = 0;
    int count = 0;
    for (unsigned char c : bytes) {
        // Old bits are not cleared; the mask drops them. At most 12 bits are pending, well within
        // 32.
        bits = (bits << 8) | c;
        count += 8;
        while (count >= 6) {
            count -= 6;
            out += alphabet[(bits >> count) & 63];
        }
    }
    // Leftover bits are padded with zeros on the right: the byte 0xFF gives 63, then 48, so "_w".
    if (count > 0) out += alphabet[(bits << (6 - count)) & 63];
    return out;
}

}  // namespace platform
