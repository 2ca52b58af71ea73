// Text helpers: hex digests, colour parsing and enum parsing (and the store's cipher, declared
// further down by the storage layer).
#pragma once

#include <cctype>
#include <concepts>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "engine/Math.h"

namespace Quenlit::Anvil::Common::Extensions {

// An 8-bit-per-channel colour.
struct Color32 {
    std::uint8_t r = 0, g = 0, b = 0, a = 255;
    bool operator==(const Color32&) const = default;
    engine::Color toColor() const { return engine::Color::rgba8(r, g, b, a); }
};

namespace detail {
// ToEnum needs the enum's member names: `toString(E)` and `enumMembers(E)` (any iterable of E; the
// argument only selects the overload), both found next to the enum.
template <typename E>
concept NamedEnum = std::is_enum_v<E> && requires(E e) {
    { toString(e) } -> std::convertible_to<std::string_view>;
    { *std::begin(enumMembers(e)) } -> std::convertible_to<E>;
};

inline bool equalsIgnoreCase(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    for (std::size_t i = 0; i < a.size(); ++i)
        if (std::tolower(static_cast<unsigned char>(a[i])) != std::tolower(static_cast<unsigned char>(b[i])))
            return false;
    return true;
}
}  // namespace detail

class StringsExtensions {
  public:
    // Digests of the text's UTF-8 bytes as upper-case hex, two digits per byte.
    static std::string ToMD5(std::string_view text);
    static std::string ToSHA1(std::string_view text);
    static std::string ToSHA256(std::string_view text);

    // "#RRGGBB", "0xRRGGBB", "RRGGBBAA" (every "0x" and "#" is removed first); alpha is 255 unless
    // more than 7 characters remain. Throws std::invalid_argument for text that is not hex or too short.
    static Color32 ToColor(std::string_view hex);

    // The member whose name matches `text` ignoring case; `defaultValue` for an empty text or one
    // that names no member.
    template <detail::NamedEnum E>
    static E ToEnum(std::string_view text, E defaultValue) {
        if (text.empty()) return defaultValue;
        for (E member : enumMembers(defaultValue))
            if (detail::equalsIgnoreCase(toString(member), text)) return member;
        return defaultValue;
    }

    // The store's cipher (implemented by the storage layer in StringsExtensionsCipher.cpp).
    // Encrypt: Base64 of a fresh random 8-byte vector followed by the DES-CBC (PKCS#7) ciphertext of
    // the text, under a key derived from the passphrase (PBKDF2-HMAC-SHA1, 512 iterations, the vector
    // as salt). Decrypt reverses it. Either returns nothing (and logs why at DEBUG, never the text or
    // the passphrase) for an empty or missing argument or a text that does not decrypt.
    static std::optional<std::string> Encrypt(std::optional<std::string_view> text,
                                              std::optional<std::string_view> passphrase);
    static std::optional<std::string> Decrypt(std::optional<std::string_view> text,
                                              std::optional<std::string_view> passphrase);
};

}  // namespace Quenlit::Anvil::Common::Extensions
