/*
 * Converts a window placement to and from its one-line text. parse consumes the text from the
 * front, with take removing one number at a time, and format writes the shape that parse accepts.
 */
#include "engine/WindowPlacement.h"

#include <charconv>
#include <cstdint>

namespace engine {
namespace {

constexpr int kMaxSide = 16384;
constexpr int kMaxOffset = 65536;

// A whole number at the front of `text`, taken off it. A sign is accepted only where positions go.
bool take(std::string_view& text, bool signedValue, int& out) {
    bool negative = false;
    if (signedValue) {
        if (text.empty() || (text[0] != '+' && text[0] != '-')) return false;
        negative = text[0] == '-';
        text.remove_prefix(1);
    }
    // Needed because from_chars would itself accept a minus, letting a size of "-5" or an offset
    // of "+-5" through.
    if (text.empty() || text[0] < '0' || text[0] > '9') return false;
    std::int64_t v = 0;
    // At most 12 digits are read, which fit in 64 bits, so the range check below sees the true
    // value before it is narrowed to int.
    auto [ptr, ec] = std::from_chars(text.data(), text.data() + std::min<std::size_t>(text.size(), 12), v);
    if (ec != std::errc()) return false;
    text.remove_prefix(static_cast<std::size_t>(ptr - text.data()));
    if (v > kMaxOffset) return false;
    out = static_cast<int>(negative ? -v : v);
    return true;
}

}  // namespace

std::optional<WindowPlacement> WindowPlacement::parse(std::string_view text) {
    WindowPlacement p;
    if (!take(text, false, p.width) || text.empty() || text[0] != 'x') return std::nullopt;
    text.remove_prefix(1);
    if (!take(text, false, p.height)) return std::nullopt;
    if (p.width < 1 || p.height < 1 || p.width > kMaxSide || p.height > kMaxSide) return std::nullopt;
    if (text.empty()) return p;
    // "1280x720-20+40" leaves "-20+40" here, giving x -20 and y 40. One offset without the other
    // is refused.
    if (!take(text, true, p.x) || !take(text, true, p.y) || !text.empty()) return std::nullopt;
    p.positioned = true;
    return p;
}

std::string WindowPlacement::format() const {
    std::string s = std::to_string(width) + "x" + std::to_string(height);
    if (positioned) {
        // The sign is written separately because parse requires one: 0 becomes "+0" and -20
        // becomes "-20".
        s += (x < 0 ? "-" : "+") + std::to_string(x < 0 ? -x : x);
        s += (y < 0 ? "-" : "+") + std::to_string(y < 0 ? -y : y);
    }
    return s;
}

}  // namespace engine
