#include "engine/JsonText.h"

#include <array>
#include <nlohmann/json.hpp>

namespace engine {

namespace {
// Bytes each input byte becomes inside the quotes; 0 for a byte above ASCII.
constexpr std::array<std::uint8_t, 256> kWidth = [] {
    std::array<std::uint8_t, 256> width{};
    for (int c = 0; c < 256; ++c) width[c] = c >= 0x80 ? 0 : c < 0x20 ? 6 : 1;
    for (char c : {'"', '\\', '\b', '\f', '\n', '\r', '\t'}) width[static_cast<unsigned char>(c)] = 2;
    return width;
}();
}  // namespace

void appendJsonString(std::string& out, std::string_view text) {
    // First the length, which also finds text with bytes above ASCII: that text goes through
    // nlohmann itself, whose UTF-8 checks and replacement of broken sequences are the rules the
    // files were always written by.
    std::size_t length = 2;
    for (char c : text) {
        const std::uint8_t width = kWidth[static_cast<unsigned char>(c)];
        if (width == 0) {
            out += nlohmann::json(std::string(text))
                       .dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
            return;
        }
        length += width;
    }
    const std::size_t start = out.size();
    out.resize(start + length);
    char* w = out.data() + start;
    *w++ = '"';
    for (char ch : text) {
        const auto c = static_cast<unsigned char>(ch);
        switch (kWidth[c]) {
            case 1:
                *w++ = ch;
                break;
            case 2:
                *w++ = '\\';
                *w++ = c == '"'    ? '"'
                       : c == '\\' ? '\\'
                       : c == '\b' ? 'b'
                       : c == '\f' ? 'f'
                       : c == '\n' ? 'n'
                       : c == '\r' ? 'r'
                                   : 't';
                break;
            default: {
                static constexpr char kHex[] = "0123456789abcdef";
                *w++ = '\\';
                *w++ = 'u';
                *w++ = '0';
                *w++ = '0';
                *w++ = kHex[c >> 4];
                *w++ = kHex[c & 0xF];
            }
        }
    }
    *w = '"';
}

}  // namespace engine
