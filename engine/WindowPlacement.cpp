/*
 * Turns a remembered window placement into text and back, and fits it to the displays at hand.
 * Text goes through parse into a placement, fittedTo adjusts a copy of it one axis at a time, and
 * settleWindow applies the result to an open window. placementOf goes the other way, reading the
 * window so that format can write it down. Stored positions refer to the frame's corner while
 * windows are read and moved by their inside, so the borders are subtracted on reading and added
 * back on moving.
 */
#include "engine/WindowPlacement.h"

#include <algorithm>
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
    // from_chars would itself accept a minus sign, so this check is what refuses "-800" as a width
    // and "+-5" as a position.
    if (text.empty() || text[0] < '0' || text[0] > '9') return false;
    std::int64_t v = 0;
    // Twelve digits cannot overflow 64 bits. Digits beyond them stay in the text, where parse
    // finds them in place of the 'x', a sign or the end and refuses the whole.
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
    // Positions come as a pair: "800x600+10" fails at the second take, while "1280x720-20+40"
    // gives x = -20 and y = 40.
    if (!take(text, true, p.x) || !take(text, true, p.y) || !text.empty()) return std::nullopt;
    p.positioned = true;
    return p;
}

std::string WindowPlacement::format() const {
    std::string s = std::to_string(width) + "x" + std::to_string(height);
    if (positioned) {
        // The sign is written even for zero, since take demands one before each position.
        s += (x < 0 ? "-" : "+") + std::to_string(x < 0 ? -x : x);
        s += (y < 0 ? "-" : "+") + std::to_string(y < 0 ? -y : y);
    }
    return s;
}

WindowPlacement WindowPlacement::ofWindow(int insideX, int insideY, int width, int height,
                                          FrameBorders frame) {
    WindowPlacement p;
    p.width = width;
    p.height = height;
    p.positioned = true;
    p.x = insideX - frame.left;
    p.y = insideY - frame.top;
    return p;
}

namespace {

// Shared area of two rectangles, 0 when they are apart or only touch. The sums are 64-bit because
// a far-off position plus a length could overflow int.
std::int64_t overlap(const ScreenRect& a, const ScreenRect& b) {
    const std::int64_t w =
        std::min<std::int64_t>(std::int64_t(a.x) + a.width, std::int64_t(b.x) + b.width) - std::max(a.x, b.x);
    const std::int64_t h =
        std::min<std::int64_t>(std::int64_t(a.y) + a.height, std::int64_t(b.y) + b.height) -
        std::max(a.y, b.y);
    return w > 0 && h > 0 ? w * h : 0;
}

// One axis: the inside's length fitted to the area's, then the frame's start kept so that `keep`
// of it stays within the area. A length that had to shrink starts where the area does.
void fitAxis(int& length, int& start, bool positioned, int frameBefore, int frameAfter, int areaStart,
             int areaLength, bool titleSide) {
    // At least 1, so that borders as long as the area still leave the inside a length.
    const int room = std::max(1, areaLength - frameBefore - frameAfter);
    const bool shrunk = length > room;
    if (shrunk) length = room;
    if (!positioned) return;
    const std::int64_t outer = std::int64_t(length) + frameBefore + frameAfter;
    if (shrunk) {
        start = areaStart;
        return;
    }
    // Sideways, with an area from 0 to 1920 and an outer width of 800, keep is 100 and start may
    // run from -700 to 1820. A window shorter than kMinOnScreen has to stay on the area whole.
    const std::int64_t keep = std::min<std::int64_t>(WindowPlacement::kMinOnScreen, outer);
    // The title bar's side never leaves the area: the window can always be taken hold of.
    const std::int64_t lowest = titleSide ? std::int64_t(areaStart) : std::int64_t(areaStart) + keep - outer;
    const std::int64_t highest = std::int64_t(areaStart) + areaLength - keep;
    // clamp needs its bounds in order, and they can cross when the frame alone is longer than the
    // area; highest then decides.
    start = int(std::clamp<std::int64_t>(start, std::min(lowest, highest), highest));
}

}  // namespace

WindowPlacement WindowPlacement::fittedTo(const std::vector<ScreenRect>& displays, FrameBorders frame) const {
    if (displays.empty()) return *this;
    WindowPlacement p = *this;
    const ScreenRect* area = &displays.front();
    bool onSome = false;
    if (positioned) {
        const ScreenRect outer{x, y, width + frame.left + frame.right, height + frame.top + frame.bottom};
        std::int64_t best = 0;
        // Only a strictly larger overlap replaces the choice, so a tie goes to the earlier
        // display, and no overlap leaves the first one selected.
        for (const ScreenRect& d : displays)
            if (const std::int64_t o = overlap(outer, d); o > best) {
                best = o;
                area = &d;
            }
        onSome = best > 0;
    }
    fitAxis(p.width, p.x, positioned, frame.left, frame.right, area->x, area->width, false);
    fitAxis(p.height, p.y, positioned, frame.top, frame.bottom, area->y, area->height, true);
    // Comes after fitAxis because it needs the fitted lengths, and it replaces the position set
    // there. An 800x600 window without a frame on a 1920x1040 area at (0, 0) lands at (560, 220).
    if (positioned && !onSome) {
        // Left on a display that is gone: the middle of the first one.
        p.x = area->x + (area->width - (p.width + frame.left + frame.right)) / 2;
        p.y = area->y + (area->height - (p.height + frame.top + frame.bottom)) / 2;
    }
    return p;
}

WindowPlacement openingPlacement(const WindowPlacement& wanted, const std::vector<ScreenRect>& displays) {
    return wanted.fittedTo(displays, {});
}

void settleWindow(DesktopWindow& window, const WindowPlacement& wanted) {
    const FrameBorders frame = window.frame();
    const WindowPlacement fitted = wanted.fittedTo(window.displays(), frame);
    int width = 0, height = 0;
    window.insideSize(width, height);
    if (width != fitted.width || height != fitted.height) window.resizeInside(fitted.width, fitted.height);
    // Without a remembered place only the size is settled, and the window stays where the desktop
    // put it.
    if (!fitted.positioned) return;
    int x = 0, y = 0;
    // Read after the resize, so a shift caused by resizing is seen and corrected too.
    window.insidePosition(x, y);
    if (x != fitted.insideX(frame) || y != fitted.insideY(frame))
        window.moveInsideTo(fitted.insideX(frame), fitted.insideY(frame));
}

WindowPlacement placementOf(const DesktopWindow& window) {
    int x = 0, y = 0, width = 0, height = 0;
    window.insidePosition(x, y);
    window.insideSize(width, height);
    return WindowPlacement::ofWindow(x, y, width, height, window.frame());
}

}  // namespace engine
