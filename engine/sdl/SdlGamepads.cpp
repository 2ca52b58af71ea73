/*
 * Turns SDL game controller events into the engine's pad presses and generates repeats for a held
 * direction. Events open and close pads, queue button presses at once, and pass stick and trigger
 * movement through thresholds kept per pad. D-pad and stick directions share one held slot across
 * the pads, which the per-frame tick reads to queue repeats. Both the events and the tick must use
 * the same millisecond clock.
 */
#include "engine/sdl/SdlGamepads.h"

#include <SDL.h>

namespace engine::sdl {

namespace {

// Stick and trigger travel (of 32767): a direction counts past the first, ends under the second.
constexpr int kStickPress = 16384, kStickRelease = 10923;
// The gap between the two values keeps a trigger resting near one threshold from firing
// repeatedly.
constexpr int kTriggerPress = 16384, kTriggerRelease = 8192;

}  // namespace

SdlGamepads::SdlGamepads() {
    if (SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER) != 0) {
        problem_ = SDL_GetError();
        return;
    }
    ready_ = true;
}

SdlGamepads::~SdlGamepads() {
    // Controllers are closed while the subsystem that owns them is still running. If it never
    // started, no pad was opened and the map is empty.
    for (auto& [id, pad] : pads_)
        if (pad.controller != nullptr) SDL_GameControllerClose(pad.controller);
    pads_.clear();
    if (ready_) SDL_QuitSubSystem(SDL_INIT_GAMECONTROLLER);
}

bool SdlGamepads::handleEvent(const SDL_Event& e, Input& input) {
    return handleEvent(e, input, SDL_GetTicks64());
}

// Queues the first press at once and takes over the held slot, so only the newest direction
// repeats. Pressed at 1000 ms, it first repeats at 1400 ms.
void SdlGamepads::hold(Input::PadButton direction, int source, std::uint64_t nowMs, Input& input) {
    input.queuePad(direction);
    held_ = Held{direction, source, nowMs + kRepeatDelayMs};
}

void SdlGamepads::release(int source) {
    // Only the input that started the hold can end it: with Left then Up pressed, letting go of
    // Left leaves Up repeating. Letting go of Up ends the repeats, and Left does not take over
    // again.
    if (held_ && held_->source == source) held_.reset();
}

void SdlGamepads::tick(std::uint64_t nowMs, Input& input) {
    if (!held_) return;
    // A long stall (the window dragged, a slow frame) repeats once, not a burst of the missed ones.
    if (nowMs >= held_->next) {
        input.queuePad(held_->direction);
        // Counted from now, not from the missed due time: a repeat due at 1400 ms but handled at
        // 1750 ms is queued once, and the next is due at 1850 ms.
        held_->next = nowMs + kRepeatEveryMs;
    }
}

bool SdlGamepads::handleEvent(const SDL_Event& e, Input& input, std::uint64_t nowMs) {
    switch (e.type) {
        case SDL_CONTROLLERDEVICEADDED: {
            if (!ready_) return true;
            // `which` is the device index here; the pad is known by its instance id from now on.
            SDL_GameController* controller = SDL_GameControllerOpen(e.cdevice.which);
            if (controller == nullptr) return true;  // gone again, or not a game controller after all
            const int id = SDL_JoystickInstanceID(SDL_GameControllerGetJoystick(controller));
            auto [it, added] = pads_.try_emplace(id);
            if (!added) {
                SDL_GameControllerClose(controller);  // already open (SDL counts the open twice)
                return true;
            }
            it->second.controller = controller;
            return true;
        }
        case SDL_CONTROLLERDEVICEREMOVED: {
            held_.reset();  // a pad pulled out holds nothing
            // Here `which` is already the instance id, the key of pads_, unlike in the added
            // event.
            const auto it = pads_.find(e.cdevice.which);
            if (it != pads_.end()) {
                if (it->second.controller != nullptr) SDL_GameControllerClose(it->second.controller);
                pads_.erase(it);
            }
            return true;
        }
        case SDL_CONTROLLERDEVICEREMAPPED:
            return true;
        case SDL_CONTROLLERBUTTONDOWN: {
            using B = Input::PadButton;
            switch (e.cbutton.button) {
                case SDL_CONTROLLER_BUTTON_A:
                    // Face buttons and Start are queued once per press and do not enter the held
                    // slot, so they do not repeat.
                    input.queuePad(B::A);
                    break;
                case SDL_CONTROLLER_BUTTON_B:
                    input.queuePad(B::B);
                    break;
                case SDL_CONTROLLER_BUTTON_X:
                    input.queuePad(B::X);
                    break;
                case SDL_CONTROLLER_BUTTON_Y:
                    input.queuePad(B::Y);
                    break;
                case SDL_CONTROLLER_BUTTON_START:
                    input.queuePad(B::Start);
                    break;
                case SDL_CONTROLLER_BUTTON_DPAD_UP:
                    // The button code serves as the source of the hold. It is never negative, so
                    // it cannot clash with a stick's source.
                    hold(B::Up, e.cbutton.button, nowMs, input);
                    break;
                case SDL_CONTROLLER_BUTTON_DPAD_DOWN:
                    hold(B::Down, e.cbutton.button, nowMs, input);
                    break;
                case SDL_CONTROLLER_BUTTON_DPAD_LEFT:
                    hold(B::Left, e.cbutton.button, nowMs, input);
                    break;
                case SDL_CONTROLLER_BUTTON_DPAD_RIGHT:
                    hold(B::Right, e.cbutton.button, nowMs, input);
                    break;
                default:
                    break;
            }
            return true;
        }
        case SDL_CONTROLLERBUTTONUP:
            // Called for every button; one that started no hold matches nothing in release().
            release(e.cbutton.button);
            return true;
        case SDL_CONTROLLERAXISMOTION: {
            const auto it = pads_.find(e.caxis.which);
            axis(it != pads_.end() ? it->second : loose_, e.caxis.axis, e.caxis.value, input, nowMs);
            return true;
        }
        default:
            return false;
    }
}

void SdlGamepads::axis(Pad& pad, int which, int value, Input& input, std::uint64_t nowMs) {
    using B = Input::PadButton;
    // One press per push of the stick: it must come back near the middle to count again.
    auto direction = [value](int held) {
        // A full push decides first, so a stick thrown from one side to the other switches from 1
        // to -1 without passing through 0.
        if (value >= kStickPress) return 1;
        if (value <= -kStickPress) return -1;
        // Multiplying by the held sign lets one test serve both sides: holding -1, a value of
        // -12000 gives 12000 and stays held, while -10000 gives 10000 and drops to 0.
        if (held != 0 && (value * held) > kStickRelease) return held;
        return 0;
    };
    if (which == SDL_CONTROLLER_AXIS_LEFTX) {
        const int d = direction(pad.stickX);
        // The old direction is released before a new one is held, so coming back to the middle
        // stops the repeats. The source is -1 for the X axis and -2 for the Y axis.
        if (d != pad.stickX) release(-1 - which);
        if (d != pad.stickX && d != 0) hold(d > 0 ? B::Right : B::Left, -1 - which, nowMs, input);
        pad.stickX = d;
    } else if (which == SDL_CONTROLLER_AXIS_LEFTY) {
        const int d = direction(pad.stickY);  // SDL's y grows downwards
        if (d != pad.stickY) release(-1 - which);
        if (d != pad.stickY && d != 0) hold(d > 0 ? B::Down : B::Up, -1 - which, nowMs, input);
        pad.stickY = d;
    } else if (which == SDL_CONTROLLER_AXIS_TRIGGERRIGHT) {
        // Reaching 16384 fires once, 9000 changes nothing, and 8191 arms the trigger again.
        if (!pad.trigger && value >= kTriggerPress) {
            pad.trigger = true;
            input.queuePad(B::RightTrigger);
        } else if (pad.trigger && value < kTriggerRelease) {
            pad.trigger = false;
        }
    }
}

}  // namespace engine::sdl
