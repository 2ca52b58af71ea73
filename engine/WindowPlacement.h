// Where the game's window stood and how big it was, as the desktop remembers it between runs: a
// line of text "WxH" or "WxH+X+Y" (window points; X and Y may be negative, "WxH-20+40", on a
// screen left of or above the primary one). Sizes run from 1 to 16384, positions within ±65536.
//
// W x H is the size of the window's inside (what the game draws on, the size a window is asked
// for); X, Y is the top-left corner of the whole window, the desktop's frame (title bar and
// borders) included: the place a desktop puts a new window at and the one its user sees. Reading
// back the inside's corner as the frame's would move the window by the frame at every start.
//
// No SDL here: the backend hands over the displays and the frame (DesktopWindow), so the rules can
// be checked on made-up desktops.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

// A rectangle of the desktop, in points, y down (a display's usable area: without the task bars).
struct ScreenRect {
    int x = 0;
    int y = 0;
    int width = 0;
    int height = 0;
};

// The desktop's frame round a window's inside, in points (all 0 without a frame, or while the
// desktop has not said).
struct FrameBorders {
    int top = 0;
    int left = 0;
    int bottom = 0;
    int right = 0;
};

struct WindowPlacement {
    int width = 0;
    int height = 0;
    bool positioned = false;  // x and y are known
    int x = 0;
    int y = 0;

    // How much of a window, each way, stays on a display when a stored place is fitted to it: enough
    // of the title bar to take hold of.
    static constexpr int kMinOnScreen = 100;

    // The placement written as text; anything else (damaged, out of range, trailing bytes) is
    // refused with nullopt, so a bad stored value only means the window opens where it usually does.
    static std::optional<WindowPlacement> parse(std::string_view text);
    std::string format() const;

    // The placement of an open window whose inside has its top-left corner at (insideX, insideY).
    static WindowPlacement ofWindow(int insideX, int insideY, int width, int height, FrameBorders frame);
    // Where the inside's top-left corner goes for this placement.
    int insideX(FrameBorders frame) const { return x + frame.left; }
    int insideY(FrameBorders frame) const { return y + frame.top; }

    // This placement made usable on the displays connected now (their usable areas). On the display
    // it overlaps most (the first when it has no place), a window larger than the area, frame
    // included, is made to fit it and starts at the area's edge; a placed window is moved so that
    // at least kMinOnScreen points of it each way lie on the area, with its title bar never above
    // the area's top; a placed window on no display at all goes to the middle of the first.
    // Without displays it is returned as it is.
    WindowPlacement fittedTo(const std::vector<ScreenRect>& displays, FrameBorders frame) const;

    bool operator==(const WindowPlacement&) const = default;
};

// The desktop's side of an open window, as the placement needs it: SDL's video in the game, a
// made-up desktop in tests. Points, y down; "inside" is the window without the desktop's frame.
class DesktopWindow {
  public:
    virtual ~DesktopWindow() = default;
    virtual std::vector<ScreenRect> displays() const = 0;  // their usable areas
    virtual FrameBorders frame() const = 0;
    virtual void insidePosition(int& x, int& y) const = 0;
    virtual void insideSize(int& width, int& height) const = 0;
    virtual void moveInsideTo(int x, int y) = 0;
    virtual void resizeInside(int width, int height) = 0;
};

// Where a window is opened for `wanted`: fitted to the displays with no frame counted yet (a new
// window's frame is not known before it is up). A desktop may put the frame or the inside there.
WindowPlacement openingPlacement(const WindowPlacement& wanted, const std::vector<ScreenRect>& displays);
// Once the window is up and its frame known: resizes and moves it, if need be, so that its frame
// stands where `wanted` fitted to the displays says, whatever the desktop made of the opening place.
void settleWindow(DesktopWindow& window, const WindowPlacement& wanted);
// What to remember of an open window (positioned; the caller leaves out a maximised one's place).
WindowPlacement placementOf(const DesktopWindow& window);

}  // namespace engine
