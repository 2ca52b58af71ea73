#include "anvil/common/timer/TimerManager.h"

#include <algorithm>

#include "anvil/common/logger/Log.h"

namespace Quenlit::Anvil::Common::Utilities::Timer {

using Logger::Log;

std::string_view toString(TimerType type) {
    switch (type) {
        case TimerType::ONESHOT:
            return "ONESHOT";
        case TimerType::PERIODIC:
            return "PERIODIC";
    }
    return "UNKNOWN";
}

std::string_view toString(TimerClock clock) {
    switch (clock) {
        case TimerClock::GAMETIME:
            return "GAMETIME";
        case TimerClock::REALTIME:
            return "REALTIME";
    }
    return "UNKNOWN";
}

std::int32_t TimerManager::addTimer(TimerType type, TimerClock clock, float interval, std::any context,
                                    TimerCallback callback, engine::Lifeline owner) {
    // A NaN interval is refused like a non-positive one: such a timer could never fire.
    if (!(interval > 0) || !callback) {
        Log::Error("TIMER: AddTimer: Invalid argument => interval={0} callback={1}", interval,
                   callback ? "TimerCallback" : "");
        return -1;
    }
    std::int32_t id;
    {
        std::lock_guard<std::mutex> guard(_lock);
        id = _timerIdCounter + 1;
        TimerEntry entry;
        entry.Type = type;
        entry.ClockType = clock;
        entry.Context = std::move(context);
        entry.Callback = std::move(callback);
        entry.Interval = interval;
        entry.Owner = std::move(owner);
        _timersToAdd.emplace(id, std::move(entry));
        ++_timerIdCounter;
    }
    Log::Info("TIMER: AddTimer: Timer added => id={0} type={1} clock={2} interval={3}", id, type, clock,
              interval);
    return id;
}

void TimerManager::removeTimer(std::int32_t id) {
    if (id <= 0) {
        Log::Info("TIMER: RemoveTimer: Invalid argument => id={0}", id);
        return;
    }
    bool exists;
    {
        std::lock_guard<std::mutex> guard(_lock);
        // Only the active table counts: the updates own it, and a pending timer is not yet there.
        exists = _timerList.count(id) != 0;
        if (exists) _timersToRemove.push_back(id);
    }
    if (!exists) Log::Warning("TIMER: RemoveTimer: Timer does not exist => id={0}", id);
}

void TimerManager::Update(TimerClock clock, float dt) {
    // Callbacks only touch the pending collections, so the active table is stable while walked.
    for (auto& [id, entry] : _timerList) {
        if (entry.ClockType != clock) continue;
        if (entry.Owner.expired()) {
            // Its component is gone: calling back would reach freed memory. Dropped, as if removed.
            std::lock_guard<std::mutex> guard(_lock);
            if (std::find(_timersToRemove.begin(), _timersToRemove.end(), id) == _timersToRemove.end())
                _timersToRemove.push_back(id);
            continue;
        }
        entry.CurrentTime += dt;
        if (entry.Interval <= entry.CurrentTime) {
            Log::Debug("TIMER: {0}: type={1} clock={2} interval={3} curTime={4}", id, entry.Type,
                       entry.ClockType, entry.Interval, entry.CurrentTime);
            entry.Callback(id, entry.Context);
            entry.CurrentTime = 0;
            if (entry.Type == TimerType::ONESHOT) {
                std::lock_guard<std::mutex> guard(_lock);
                _timersToRemove.push_back(id);
            }
        }
    }
    std::vector<std::int32_t> removed;
    std::vector<std::int32_t> added;
    {
        std::lock_guard<std::mutex> guard(_lock);
        for (std::int32_t id : _timersToRemove) {
            _timerList.erase(id);
            removed.push_back(id);
        }
        _timersToRemove.clear();
        for (auto& [id, entry] : _timersToAdd) {
            _timerList.emplace(id, std::move(entry));
            added.push_back(id);
        }
        _timersToAdd.clear();
    }
    // Logged after the lock is released: a sink in immediate mode must not run under it.
    for (std::int32_t id : removed) Log::Debug("TIMER: {0}: Removed!", id);
    for (std::int32_t id : added) Log::Debug("TIMER: {0}: Added!", id);
}

void TimerManager::update() {
    Update(TimerClock::GAMETIME, static_cast<float>(engine().time().deltaTime()));
}

void TimerManager::fixedUpdate() {
    Update(TimerClock::REALTIME, static_cast<float>(engine().time().fixedDeltaTime()));
}

}  // namespace Quenlit::Anvil::Common::Utilities::Timer
