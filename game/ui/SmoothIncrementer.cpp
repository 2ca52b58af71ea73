/*
 * Counts a number from a start to an end over a given time and hands each value on the way to a
 * callback. The Do overloads lead to one for each number type, which starts a Count coroutine on a
 * single shared component, made on demand. Every call gets its own coroutine, so counts run side
 * by side and a new one does not end an earlier one.
 */
#include "game/ui/SmoothIncrementer.h"

#include <algorithm>

#include "anvil/common/core/ProcessState.h"
#include "anvil/common/logger/Log.h"
#include "engine/Engine.h"
#include "engine/Scene.h"

namespace Quenlit::Glyphwell::UI {

using Anvil::Common::Utilities::Logger::Log;

SmoothIncrementer* SmoothIncrementer::Instance() {
    if (s_instance == nullptr) {
        engine::GameObject* holder = engine::Engine::instance().scene().createObject("SmoothIncrementer");
        // The result is not needed: awake runs as the component is added and sets s_instance,
        // which is returned below.
        holder->addComponent<SmoothIncrementer>();
        Log::Info("----Creating SmoothIncrementer dynamically!!!");
    }
    return s_instance;
}

void SmoothIncrementer::awake() {
    // The static initialiser runs once, so the reset is registered a single time however many
    // components wake up.
    static const bool resetRegistered = [] {
        Anvil::Common::Core::registerProcessReset([] { s_instance = nullptr; });
        return true;
    }();
    (void)resetRegistered;
    if (s_instance == nullptr) {
        s_instance = this;
        return;
    }
    Log::Warning("More than one SmoothIncrementer found, deleting this one: {0}", name());
    scene().destroy(this);
}

void SmoothIncrementer::onDestroy() {
    // The comparison matters for duplicates: one deleted by awake must not clear the pointer to
    // the component that was kept.
    if (s_instance == this) s_instance = nullptr;
}

// The callback, data and test are taken by value so that they live on in the coroutine after Do
// has returned. With a duration of 1 and frames of 0.25 the callback runs five times, at fractions
// 0, 0.25, 0.5, 0.75 and 1.
template <class T>
engine::Coroutine SmoothIncrementer::Count(std::function<void(T)> callback, IncrementerData<T> data,
                                           float duration, ContinueTest keepGoing, SmoothIncrementer* self) {
    float elapsed = 0;
    while (true) {
        // The test comes before each callback, so once it returns false no further value is
        // delivered, not even the end value.
        if (keepGoing && !keepGoing()) co_return;
        // A duration of zero or less gives one callback at fraction 1, and the count is over.
        const float fraction = duration > 0 ? elapsed / duration : 1.0f;
        if (callback) callback(data.Lerp(fraction));
        if (fraction >= 1.0f) co_return;
        const float dt = static_cast<float>(self->engine().time().deltaTime());
        // Clamping makes the last step land exactly on the duration: 0.9 plus 0.25 becomes 1 for a
        // duration of 1, so the fraction never passes 1.
        elapsed = std::clamp(elapsed + dt, 0.0f, duration);
        co_await engine::waitForEndOfFrame();
    }
}

void SmoothIncrementer::Do(LongCallback a_callback, std::int64_t a_start, std::int64_t a_end,
                           ContinueTest a_continue) {
    SmoothIncrementer* self = Instance();
    Do(std::move(a_callback), a_start, a_end, self->m_defaultSmoothingTime, std::move(a_continue));
}

void SmoothIncrementer::Do(LongCallback a_callback, std::int64_t a_start, std::int64_t a_end,
                           float a_duration, ContinueTest a_continue) {
    SmoothIncrementer* self = Instance();
    // Do does not wait for the count. Whatever the callback uses must outlive it, or a_continue
    // must return false once it is gone.
    self->startCoroutine(Count<std::int64_t>(std::move(a_callback), LongIncrementer{a_start, a_end},
                                             a_duration, std::move(a_continue), self));
}

void SmoothIncrementer::Do(LongCallback a_callback, std::int64_t a_start, std::int64_t a_end,
                           float a_duration, const engine::Easing&, ContinueTest a_continue) {
    Do(std::move(a_callback), a_start, a_end, a_duration, std::move(a_continue));
}

void SmoothIncrementer::Do(FloatCallback a_callback, float a_start, float a_end, ContinueTest a_continue) {
    SmoothIncrementer* self = Instance();
    Do(std::move(a_callback), a_start, a_end, self->m_defaultSmoothingTime, std::move(a_continue));
}

void SmoothIncrementer::Do(FloatCallback a_callback, float a_start, float a_end, float a_duration,
                           ContinueTest a_continue) {
    SmoothIncrementer* self = Instance();
    // The float count runs through the same coroutine; FloatIncrementer supplies the
    // interpolation.
    self->startCoroutine(Count<float>(std::move(a_callback), FloatIncrementer{a_start, a_end}, a_duration,
                                      std::move(a_continue), self));
}

void SmoothIncrementer::Do(FloatCallback a_callback, float a_start, float a_end, float a_duration,
                           const engine::Easing&, ContinueTest a_continue) {
    Do(std::move(a_callback), a_start, a_end, a_duration, std::move(a_continue));
}

}  // namespace Quenlit::Glyphwell::UI
