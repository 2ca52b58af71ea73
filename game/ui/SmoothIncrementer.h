// A shared service that moves a displayed number from one value to another over a time span, one
// value a frame. Each Do starts one counting routine on the shared instance and returns at once;
// the first value (the start) is delivered inside the call, the last (the end) on the first step
// after the summed frame times reach the duration. Before every step the continue test (empty:
// always) is asked; false ends the routine at once. Progress is linear in time; a curve, where
// given, is accepted and not used. Main thread only.
#pragma once

#include <cstdint>
#include <functional>

#include "engine/Component.h"
#include "engine/Coroutine.h"
#include "engine/tween/Ease.h"

namespace Quenlit::Glyphwell::UI {

class SmoothIncrementer : public engine::Component {
  public:
    template <class T>
    struct IncrementerData {
        T start{};
        T end{};
        T Lerp(float fraction) const;
    };
    using LongIncrementer = IncrementerData<std::int64_t>;
    using FloatIncrementer = IncrementerData<float>;

    using LongCallback = std::function<void(std::int64_t)>;
    using FloatCallback = std::function<void(float)>;
    using ContinueTest = std::function<bool()>;

    float m_defaultSmoothingTime = 1.0f;
    engine::Easing m_defaultAnimCurve{engine::Ease::Linear};

    // The shared instance; made on demand (a scene object named "SmoothIncrementer").
    static SmoothIncrementer* Instance();

    static void Do(LongCallback a_callback, std::int64_t a_start, std::int64_t a_end,
                   ContinueTest a_continue);
    static void Do(LongCallback a_callback, std::int64_t a_start, std::int64_t a_end, float a_duration,
                   ContinueTest a_continue);
    static void Do(LongCallback a_callback, std::int64_t a_start, std::int64_t a_end, float a_duration,
                   const engine::Easing& a_curve, ContinueTest a_continue);
    static void Do(FloatCallback a_callback, float a_start, float a_end, ContinueTest a_continue);
    static void Do(FloatCallback a_callback, float a_start, float a_end, float a_duration,
                   ContinueTest a_continue);
    static void Do(FloatCallback a_callback, float a_start, float a_end, float a_duration,
                   const engine::Easing& a_curve, ContinueTest a_continue);

    std::string_view typeName() const override { return "SmoothIncrementer"; }

  protected:
    void awake() override;
    void onDestroy() override;

  private:
    template <class T>
    static engine::Coroutine Count(std::function<void(T)> callback, IncrementerData<T> data, float duration,
                                   ContinueTest keepGoing, SmoothIncrementer* self);
    static inline SmoothIncrementer* s_instance = nullptr;
};

template <>
inline std::int64_t SmoothIncrementer::IncrementerData<std::int64_t>::Lerp(float fraction) const {
    // The step goes through a 32-bit float, as the display always has: exact up to 2^24.
    const float span = static_cast<float>(end - start);
    return start + static_cast<std::int64_t>(span * fraction);
}

template <>
inline float SmoothIncrementer::IncrementerData<float>::Lerp(float fraction) const {
    const float f = fraction < 0 ? 0 : (fraction > 1 ? 1 : fraction);
    return start + (end - start) * f;
}

}  // namespace Quenlit::Glyphwell::UI
