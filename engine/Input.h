// Pointer, mouse-wheel, key, gamepad and back-key input. A backend (the desktop window, or the test
// harness) queues events between frames; the loop applies them at the start of the frame (the input
// phase), so for the whole frame the polled state below is stable, and sends UI pointer events
// (ui/PointerEvents.h) to the widgets under the pointer. One primary pointer (mouse button or first
// finger); the gamepads act as one. Positions are in canvas space. Main thread only.
#pragma once

#include <cstdint>
#include <vector>

#include "engine/Math.h"

namespace engine {

class Input {
  public:
    enum class EventKind { Down, Move, Up, Back, Key, Scroll, Pad };
    // The gamepad's buttons the game reads (any pad; the left stick counts as the d-pad).
    enum class PadButton { A, B, X, Y, Start, Up, Down, Left, Right, RightTrigger };
    struct Event {
        EventKind kind;
        Vector2 position;
        char key = 0;  // Key events: see queueKey
        Vector2
            scroll;  // Scroll events: wheel clicks (fractions from a touchpad), y > 0 away from the player
        PadButton pad = PadButton::A;
    };

    // Keys beside the letters, as queueKey takes them.
    static constexpr char KeyEnter = '\n', KeySpace = ' ', KeyBackspace = '\b', KeyHint = '?', KeyTab = '\t';
    static constexpr char KeyUp = '\x11', KeyDown = '\x12', KeyLeft = '\x13', KeyRight = '\x14',
                          KeyShiftTab = '\x15';

    // Backend side: queue events for the next frame.
    void queuePointerDown(Vector2 canvasPosition) {
        queue_.push_back({EventKind::Down, canvasPosition, 0, {}});
    }
    void queuePointerMove(Vector2 canvasPosition) {
        queue_.push_back({EventKind::Move, canvasPosition, 0, {}});
    }
    void queuePointerUp(Vector2 canvasPosition) { queue_.push_back({EventKind::Up, canvasPosition, 0, {}}); }
    void queueBackKey() { queue_.push_back({EventKind::Back, {}, 0, {}}); }
    // The mouse wheel or a touchpad's two-finger scroll over a canvas point: `clicks` in wheel
    // notches (a touchpad gives fractions), x > 0 to the right, y > 0 away from the player (up the
    // page). It goes to the scroll view under the point (ui/PointerEvents.h).
    void queueScroll(Vector2 canvasPosition, Vector2 clicks) {
        queue_.push_back({EventKind::Scroll, canvasPosition, 0, clicks});
    }
    // A key: 'A'-'Z', ' ' (space), '\n' (enter), '\b' (backspace), '?' (F1 or the question-mark
    // key), '\t' (Tab), an arrow or Shift+Tab (the Key... codes above), or kF2 (the F2 key, which no
    // letter or hint uses: the last found word's meaning).
    void queueKey(char key) { queue_.push_back({EventKind::Key, {}, key, {}}); }
    static constexpr char kF2 = '\x02';
    // A gamepad button went down. B is also the back key.
    void queuePad(PadButton button) { queue_.push_back({EventKind::Pad, {}, 0, {}, button}); }

    // Polled state of this frame.
    bool pointerDown() const { return wentDown_; }  // went down during this frame
    bool pointerHeld() const { return held_; }      // down at the end of the input phase
    bool pointerUp() const { return wentUp_; }      // went up during this frame
    Vector2 pointerPosition() const { return position_; }
    // Where the pointer went down this frame (meaningful while pointerDown()): a press that already
    // moved within its first frame ends the frame elsewhere, at pointerPosition().
    Vector2 pressPosition() const { return press_; }
    Vector2 pointerDelta() const { return delta_; }
    bool backPressed() const { return backPressed_; }
    // The wheel clicks of this frame, summed.
    Vector2 scrollDelta() const { return scroll_; }
    // The keys that went down during this frame, in order.
    const std::vector<char>& keysDown() const { return keys_; }
    // The gamepad buttons that went down during this frame, in order.
    const std::vector<PadButton>& padDown() const { return pads_; }
    // Marks the back key of this frame as handled; later readers see backPressed() false.
    void consumeBack() { backPressed_ = false; }
    // Marks a key (or pad button) of this frame as handled: its first occurrence leaves keysDown()
    // (padDown()). Returns whether there was one.
    bool consumeKey(char key);
    bool consumePad(PadButton button);

    // Engine side: apply the queued events; returns them (in order) for UI dispatch.
    const std::vector<Event>& beginFrame();
    void clear();

  private:
    std::vector<Event> queue_;
    std::vector<Event> frameEvents_;
    std::vector<char> keys_;
    std::vector<PadButton> pads_;
    Vector2 position_, delta_, scroll_, press_;
    bool held_ = false, wentDown_ = false, wentUp_ = false, backPressed_ = false;
};

}  // namespace engine
