// Where the game's window stood and how big it was, as the desktop remembers it between runs: a
// line of text "WxH" or "WxH+X+Y" (window points; X and Y may be negative, "WxH-20+40", on a
// screen left of or above the primary one). Sizes run from 1 to 16384, positions within ±65536.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace engine {

struct WindowPlacement {
    int width = 0;
    int height = 0;
    bool positioned = false;  // x and y are known
    int x = 0;
    int y = 0;

    // The placement written as text; anything else (damaged, out of range, trailing bytes) is
    // refused with nullopt, so a bad stored value only means the window opens where it usually does.
    static std::optional<WindowPlacement> parse(std::string_view text);
    std::string format() const;

    bool operator==(const WindowPlacement&) const = default;
};

}  // namespace engine
