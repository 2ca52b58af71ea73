/*
 * Implements the hex digests and the colour parser. The three digest methods pass their nettle
 * functions to one shared template, and ToColor strips the prefixes before reading pairs of hex
 * digits.
 */
#include "anvil/common/extensions/StringsExtensions.h"

#include <nettle/md5.h>
#include <nettle/sha1.h>
#include <nettle/sha2.h>

#include <stdexcept>

namespace Quenlit::Anvil::Common::Extensions {

namespace {

std::string upperHex(const std::uint8_t* bytes, std::size_t n) {
    static constexpr char kDigits[] = "0123456789ABCDEF";
    std::string out;
    out.reserve(n * 2);
    for (std::size_t i = 0; i < n; ++i) {
        // High half first: the byte 0xAF becomes "A", then "F".
        out.push_back(kDigits[bytes[i] >> 4]);
        out.push_back(kDigits[bytes[i] & 15]);
    }
    return out;
}

// Takes the context type and digest size as template parameters, so one body serves each
// algorithm. Size must match the algorithm's digest size, since it sets both the buffer and the
// number of bytes written as hex.
template <typename Ctx, std::size_t Size>
std::string digest(std::string_view text, void (*init)(Ctx*),
                   void (*update)(Ctx*, std::size_t, const std::uint8_t*),
                   void (*finish)(Ctx*, std::size_t, std::uint8_t*)) {
    Ctx ctx;
    init(&ctx);
    update(&ctx, text.size(), reinterpret_cast<const std::uint8_t*>(text.data()));
    std::uint8_t out[Size];
    finish(&ctx, Size, out);
    return upperHex(out, Size);
}

int hexDigit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    throw std::invalid_argument("ToColor: not a hexadecimal digit: '" + std::string(1, c) + "'");
}

std::uint8_t channel(const std::string& hex, std::size_t at) {
    // "7F" gives 7 * 16 + 15 = 127. There is no range check here: the caller makes sure that at +
    // 1 lies inside the text.
    return static_cast<std::uint8_t>(hexDigit(hex[at]) * 16 + hexDigit(hex[at + 1]));
}

}  // namespace

std::string StringsExtensions::ToMD5(std::string_view text) {
    return digest<md5_ctx, MD5_DIGEST_SIZE>(text, md5_init, md5_update, md5_digest);
}

std::string StringsExtensions::ToSHA1(std::string_view text) {
    return digest<sha1_ctx, SHA1_DIGEST_SIZE>(text, sha1_init, sha1_update, sha1_digest);
}

std::string StringsExtensions::ToSHA256(std::string_view text) {
    return digest<sha256_ctx, SHA256_DIGEST_SIZE>(text, sha256_init, sha256_update, sha256_digest);
}

Color32 StringsExtensions::ToColor(std::string_view text) {
    // Each marker is removed in one pass, left to right, as a text replacement does it.
    std::string hex;
    // Removed text is not scanned again: "00xx" leaves "0x". The match is case-sensitive, so "0X"
    // is kept.
    for (std::size_t i = 0; i < text.size();) {
        if (text.compare(i, 2, "0x") == 0) {
            i += 2;
        } else if (text[i] == '#') {
            ++i;
        } else {
            hex.push_back(text[i++]);
        }
    }
    // Guarantees the three pairs read below. "#FF8000" gives 255, 128, 0 with alpha 255; a lone
    // seventh character is ignored.
    if (hex.size() < 6) throw std::invalid_argument("ToColor: fewer than six hexadecimal digits");
    Color32 c;
    c.r = channel(hex, 0);
    c.g = channel(hex, 2);
    c.b = channel(hex, 4);
    // Characters 6-7 are alpha only when the rest is longer than 7 characters.
    c.a = hex.size() > 7 ? channel(hex, 6) : 255;
    return c;
}

}  // namespace Quenlit::Anvil::Common::Extensions
