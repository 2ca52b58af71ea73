// The gamepads, through SDL's game controller API (SDL's mapping database gives the buttons of most
// pads their usual places). Every pad is opened as it is plugged in (SDL reports the pads already
// there the same way when the subsystem starts) and closed when it is pulled out, at any time
// during play. Its buttons become engine input (Input::queuePad): A, B, X, Y, Start, the d-pad,
// the left stick as the d-pad (a direction counts once the stick is past half way, and again only
// after it has come back under a third), and the right trigger (past half way, again after it is
// let go under a quarter). Every pad acts as the one pad the game knows.
//
// Main thread only, with the SDL event loop.
#pragma once

#include <cstdint>
#include <map>
#include <optional>
#include <string>

#include "engine/Input.h"

union SDL_Event;
struct _SDL_GameController;

namespace engine::sdl {

class SdlGamepads {
  public:
    // Starts SDL's game controller subsystem; `ready()` is false (and every event ignored) when it
    // cannot start (the reason in `problem()`).
    SdlGamepads();
    ~SdlGamepads();
    SdlGamepads(const SdlGamepads&) = delete;
    SdlGamepads& operator=(const SdlGamepads&) = delete;

    bool ready() const { return ready_; }
    const std::string& problem() const { return problem_; }

    // Applies a pad's event (plugged in, pulled out, button, stick, trigger) to `input`. Returns
    // whether the event was a pad's; other events are left alone.
    // A direction held (d-pad or stick) repeats, as a held arrow key does: after `kRepeatDelayMs`,
    // then every `kRepeatEveryMs`. `nowMs` is SDL's tick count (given by tests).
    bool handleEvent(const SDL_Event& e, Input& input);
    bool handleEvent(const SDL_Event& e, Input& input, std::uint64_t nowMs);
    // Once a frame: the repeats of a held direction that are due by `nowMs`.
    void tick(std::uint64_t nowMs, Input& input);
    static constexpr std::uint64_t kRepeatDelayMs = 400, kRepeatEveryMs = 100;
    // The pads open now.
    int count() const { return static_cast<int>(pads_.size()); }

  private:
    struct Pad {
        _SDL_GameController* controller = nullptr;
        int stickX = 0, stickY = 0;  // -1, 0 or 1: the direction the stick counts as held
        bool trigger = false;
    };
    void axis(Pad& pad, int which, int value, Input& input, std::uint64_t nowMs);
    void hold(Input::PadButton direction, int source, std::uint64_t nowMs, Input& input);
    void release(int source);

    // The direction held (the one pressed last), where it comes from (a d-pad button, or -1 - axis
    // for a stick) and the time of its next repeat.
    struct Held {
        Input::PadButton direction;
        int source;
        std::uint64_t next;
    };
    std::optional<Held> held_;

    bool ready_ = false;
    std::string problem_;
    std::map<int, Pad> pads_;  // by SDL joystick instance id
    Pad loose_;                // events of a pad not opened here (synthetic ones, in tests)
};

}  // namespace engine::sdl
