// The game's one timer service: callbacks after a delay, once or periodically, on the main thread.
//
// Two clocks: GAMETIME advances once per frame by the frame's game time (time scale applied),
// REALTIME at every fixed step by the fixed step's length. A timer added now becomes active at the
// end of the next update of either clock and counts from the following update of its own clock;
// removals are applied before additions, both at the end of an update. The overshoot beyond the
// interval is dropped when a timer fires. addTimer and removeTimer may be called from any thread
// and from inside a callback; updates and callbacks run on the main thread. A timer given the
// lifeline of the component its callback reaches is dropped, without calling back, once that
// component is destroyed (a scene change inside the delay).
#pragma once

#include <any>
#include <array>
#include <cstdint>
#include <functional>
#include <map>
#include <mutex>
#include <string_view>
#include <vector>

#include "anvil/common/core/SingletonBehaviour.h"
#include "engine/Lifeline.h"

namespace Quenlit::Anvil::Common::Utilities::Timer {

enum class TimerType : std::int32_t { ONESHOT = 1, PERIODIC = 2 };
enum class TimerClock : std::int32_t { GAMETIME = 1, REALTIME = 2 };

std::string_view toString(TimerType type);
std::string_view toString(TimerClock clock);
constexpr std::array<TimerType, 2> enumMembers(TimerType) {
    return {TimerType::ONESHOT, TimerType::PERIODIC};
}
constexpr std::array<TimerClock, 2> enumMembers(TimerClock) {
    return {TimerClock::GAMETIME, TimerClock::REALTIME};
}

// Receives the timer's id and the context given to addTimer.
using TimerCallback = std::function<void(std::int32_t timerId, const std::any& context)>;

struct TimerEntry {
    TimerType Type = TimerType::ONESHOT;
    TimerClock ClockType = TimerClock::REALTIME;
    std::any Context;
    TimerCallback Callback;
    float Interval = 0;
    float CurrentTime = 0;
    engine::Lifeline Owner;
};

class TimerManager : public Core::SingletonBehaviour<TimerManager> {
  public:
    // Schedules a timer; returns its id (1, 2, ... never reused) or -1 when the interval is not
    // positive or the callback is missing. `owner`: the component the callback reaches, if any.
    std::int32_t addTimer(TimerType type, TimerClock clock, float interval, std::any context,
                          TimerCallback callback, engine::Lifeline owner = {});
    // Stops an active timer at the end of the next update. A timer still waiting to become active
    // is reported as not existing and stays scheduled.
    void removeTimer(std::int32_t id);

    // One update of `clock` by `dt` seconds (the engine hooks call these; tests may too). A callback
    // that throws propagates out; that update's pending changes then wait for the next update.
    void Update(TimerClock clock, float dt);

    // Diagnostics: how many timers are active, and whether an id is active.
    std::size_t activeTimerCount() const { return _timerList.size(); }
    bool isActive(std::int32_t id) const { return _timerList.count(id) != 0; }

  protected:
    void update() override;
    void fixedUpdate() override;

  private:
    std::int32_t _timerIdCounter = 0;
    std::mutex _lock;
    std::map<std::int32_t, TimerEntry> _timerList;
    std::map<std::int32_t, TimerEntry> _timersToAdd;
    std::vector<std::int32_t> _timersToRemove;
};

}  // namespace Quenlit::Anvil::Common::Utilities::Timer
