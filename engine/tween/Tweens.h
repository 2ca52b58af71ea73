// The kinds of tweens, and the functions that make them. Every made tween is added to the
// current engine's TweenManager and plays at once.
//
//   auto t = engine::tweenTo([&] { return x; }, [&](float v) { x = v; }, 10.0f, 0.5);
//   t->setEase(engine::Ease::OutSine).onComplete([] { ... });
//   auto seq = engine::makeSequence();
//   seq->append(engine::scaleTo(rt, {1.2f, 1.2f, 1}, 0.2)); seq->insert(0.1, fadeTo(...));
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <random>
#include <utility>
#include <vector>

#include "engine/Math.h"
#include "engine/tween/Tween.h"

namespace engine {

inline float lerpValue(float a, float b, float t) {
    return lerp(a, b, t);
}
inline double lerpValue(double a, double b, float t) {
    return a + (b - a) * t;
}
inline Vector2 lerpValue(Vector2 a, Vector2 b, float t) {
    return Vector2::lerp(a, b, t);
}
inline Vector3 lerpValue(Vector3 a, Vector3 b, float t) {
    return Vector3::lerp(a, b, t);
}
inline Color lerpValue(Color a, Color b, float t) {
    return Color::lerp(a, b, t);
}

// A value from a start to an end. The start is read from the getter when the delay has passed,
// unless given with setFrom.
template <class T>
class ValueTween : public Tween {
  public:
    using Getter = std::function<T()>;
    using Setter = std::function<void(const T&)>;
    ValueTween(Getter getter, Setter setter, T end, double duration)
        : Tween(duration), getter_(std::move(getter)), setter_(std::move(setter)), end_(end) {}

    ValueTween& setFrom(T from) {
        from_ = from;
        hasFrom_ = true;
        return *this;
    }
    // Changes the end value (for a running tween: from the current start).
    ValueTween& setEnd(T end) {
        end_ = end;
        return *this;
    }
    // When on, the end is start + the given end.
    ValueTween& setRelative(bool relative = true) {
        relative_ = relative;
        return *this;
    }
    const T& startValue() const { return from_; }
    const T& endValue() const { return end_; }
    // The last applied value.
    const T& value() const { return value_; }

  protected:
    void captureStart() override {
        if (!hasFrom_ && getter_) from_ = getter_();
        hasFrom_ = true;
        if (relative_) {
            end_ = from_ + end_;
            relative_ = false;
        }
    }
    void apply(float, float eased) override {
        value_ = lerpValue(from_, end_, eased);
        if (setter_) setter_(value_);
    }

  private:
    Getter getter_;
    Setter setter_;
    T from_{}, end_{}, value_{};
    bool hasFrom_ = false, relative_ = false;
};

// Punch: an oscillation about the start value that dies away and ends exactly on the start.
// vibrato = oscillations over the duration; elasticity in [0, 1] = how far the back swings go
// (1: as far as the forward swings, 0: not behind the start at all).
template <class T>
class PunchTween : public Tween {
  public:
    PunchTween(std::function<T()> getter, std::function<void(const T&)> setter, T punch, double duration,
               int vibrato, float elasticity)
        : Tween(duration),
          getter_(std::move(getter)),
          setter_(std::move(setter)),
          punch_(punch),
          vibrato_(vibrato < 1 ? 1 : vibrato),
          elasticity_(clamp01(elasticity)) {
        setEase(Ease::Linear);
    }
    const T& baseValue() const { return base_; }

  protected:
    void captureStart() override {
        if (getter_) base_ = getter_();
    }
    void apply(float, float eased) override {
        float s = std::sin(eased * float(vibrato_) * 2.0f * kPi);
        if (s < 0) s *= elasticity_;
        float amplitude = 1.0f - eased;
        T v = eased >= 1.0f ? base_ : base_ + punch_ * (s * amplitude);
        if (setter_) setter_(v);
    }

  private:
    std::function<T()> getter_;
    std::function<void(const T&)> setter_;
    T punch_, base_{};
    int vibrato_;
    float elasticity_;
};

// Shake: random offsets about the start value, `vibrato` changes of direction per second, each
// new direction turned from the opposite of the last by up to `randomness` degrees; with fadeOut
// the strength falls to zero. Ends exactly on the start value.
template <class T>
class ShakeTween : public Tween {
  public:
    ShakeTween(std::function<T()> getter, std::function<void(const T&)> setter, Vector2 strength,
               double duration, int vibrato, float randomness, bool fadeOut, std::uint32_t seed)
        : Tween(duration),
          getter_(std::move(getter)),
          setter_(std::move(setter)),
          strength_(strength),
          vibrato_(vibrato < 1 ? 1 : vibrato),
          randomness_(std::clamp(randomness, 0.0f, 180.0f)),
          fadeOut_(fadeOut),
          seed_(seed) {
        setEase(Ease::Linear);
    }
    const T& baseValue() const { return base_; }

  protected:
    void captureStart() override {
        if (getter_) base_ = getter_();
        buildPoints();
    }
    void apply(float, float eased) override {
        if (eased >= 1.0f || points_.size() < 2) {
            if (setter_) setter_(base_);
            return;
        }
        float f = eased * float(points_.size() - 1);
        std::size_t i = std::size_t(f);
        if (i >= points_.size() - 1) i = points_.size() - 2;
        Vector2 o = Vector2::lerp(points_[i], points_[i + 1], f - float(i));
        if (setter_) setter_(add(base_, o));
    }

  private:
    static Vector2 add(Vector2 b, Vector2 o) { return b + o; }
    static Vector3 add(Vector3 b, Vector2 o) { return {b.x + o.x, b.y + o.y, b.z}; }
    static float add(float b, Vector2 o) { return b + o.x; }
    void buildPoints() {
        std::mt19937 rng(seed_);
        std::uniform_real_distribution<float> unit(-1.0f, 1.0f);
        int n = std::max(2, int(std::ceil(double(vibrato_) * duration())));
        points_.assign(1, Vector2{});
        float angle = unit(rng) * 180.0f;
        for (int k = 1; k < n; ++k) {
            float fall = fadeOut_ ? 1.0f - float(k) / float(n) : 1.0f;
            angle = angle + 180.0f + unit(rng) * randomness_;
            float r = angle * kDeg2Rad;
            points_.push_back({std::cos(r) * strength_.x * fall, std::sin(r) * strength_.y * fall});
        }
        points_.push_back(Vector2{});
    }
    std::function<T()> getter_;
    std::function<void(const T&)> setter_;
    Vector2 strength_;
    int vibrato_;
    float randomness_;
    bool fadeOut_;
    std::uint32_t seed_;
    T base_{};
    std::vector<Vector2> points_;
};

// A move along a smooth curve (centripetal-free, uniform Catmull-Rom) from the start value
// through the given points, at constant speed along the curve.
class PathTween : public Tween {
  public:
    PathTween(std::function<Vector2()> getter, std::function<void(const Vector2&)> setter,
              std::vector<Vector2> points, double duration, bool startFromCurrent = true);
    // Point of the path at arc-length fraction u in [0, 1] (after the start was captured).
    Vector2 pointAt(float u) const;
    const std::vector<Vector2>& controlPoints() const { return path_; }

  protected:
    void captureStart() override;
    void apply(float t, float eased) override;

  private:
    Vector2 curvePoint(std::size_t segment, float s) const;
    std::function<Vector2()> getter_;
    std::function<void(const Vector2&)> setter_;
    std::vector<Vector2> given_, path_;
    std::vector<float> arcTable_;  // cumulative length at each sample
    bool startFromCurrent_;
};

// Runs tweens and callbacks on one timeline: append places a tween after everything so far,
// insert at a given time; the whole sequence can have its own easing. Tweens put into a sequence
// belong to it (they leave the manager and are driven by the sequence only).
class Sequence : public Tween {
  public:
    Sequence();
    ~Sequence() override;
    // Default ease of a sequence is Linear (its children keep their own).
    Sequence& append(TweenPtr tween);
    Sequence& insert(double time, TweenPtr tween);
    // Starts with the last appended or inserted tween.
    Sequence& join(TweenPtr tween);
    Sequence& appendInterval(double seconds);
    Sequence& appendCallback(Callback cb);
    Sequence& insertCallback(double time, Callback cb);
    std::size_t size() const { return items_.size(); }

  protected:
    void apply(float t, float eased) override;
    bool targets(const GameObject* object) const override;
    void onKilled() override;

  private:
    friend class Tween;
    struct Item {
        double start = 0;
        TweenPtr tween;
        Callback callback;
    };
    void adopt(const TweenPtr& tween);
    std::vector<Item> items_;
    double lastStart_ = 0;
    double position_ = 0;  // last applied sequence time
    bool appliedOnce_ = false;
};

// Makers ------------------------------------------------------------------------------------------

template <class T>
std::shared_ptr<ValueTween<T>> tweenTo(std::function<T()> getter, std::function<void(const T&)> setter, T end,
                                       double duration);
std::shared_ptr<ValueTween<float>> tweenTo(std::function<float()> getter,
                                           std::function<void(const float&)> setter, float end,
                                           double duration);
// A value tween from `from` to `to` that calls onValue at every step.
std::shared_ptr<ValueTween<float>> tweenValue(float from, float to, double duration,
                                              std::function<void(float)> onValue);
std::shared_ptr<ValueTween<Vector2>> tweenValue(Vector2 from, Vector2 to, double duration,
                                                std::function<void(Vector2)> onValue);
std::shared_ptr<ValueTween<Color>> tweenValue(Color from, Color to, double duration,
                                              std::function<void(Color)> onValue);
std::shared_ptr<Sequence> makeSequence();
// A tween that does nothing but wait (for callbacks).
TweenPtr delayedCall(double seconds, Tween::Callback cb);

// Adds a tween made by hand to the current manager; returns it.
template <class T>
std::shared_ptr<T> startTween(std::shared_ptr<T> tween);

}  // namespace engine

#include "engine/tween/TweenManager.h"

namespace engine {
template <class T>
std::shared_ptr<T> startTween(std::shared_ptr<T> tween) {
    if (auto* m = TweenManager::current()) m->add(tween);
    return tween;
}
template <class T>
std::shared_ptr<ValueTween<T>> tweenTo(std::function<T()> getter, std::function<void(const T&)> setter, T end,
                                       double duration) {
    return startTween(std::make_shared<ValueTween<T>>(std::move(getter), std::move(setter), end, duration));
}
}  // namespace engine
