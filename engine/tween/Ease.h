// Easing: how a tween's linear progress t in [0, 1] maps to the progress of its value.
// Either a named ease or an AnimationCurve (key points with tangents, as a scene designer draws
// them). The default ease of every tween is OutQuad.
#pragma once

#include <memory>
#include <string_view>
#include <vector>

#include "engine/Math.h"

namespace engine {

enum class Ease {
    Linear,
    InSine,
    OutSine,
    InOutSine,
    InQuad,
    OutQuad,
    InOutQuad,
    InCubic,
    OutCubic,
    InOutCubic,
    InBack,
    OutBack,
    InOutBack,
    OutBounce,
    OutElastic,
};

float evaluateEase(Ease ease, float t);
const char* toString(Ease ease);
// Parses the names above ("OutSine", case-insensitive); no match gives `fallback`.
Ease parseEase(std::string_view name, Ease fallback = Ease::OutQuad);

// A curve through key points (time, value) with in/out tangents, evaluated with cubic Hermite
// segments. Outside the first and last key it holds the end values.
class AnimationCurve {
  public:
    struct Key {
        float time = 0, value = 0;
        float inTangent = 0, outTangent = 0;
    };
    AnimationCurve() = default;
    explicit AnimationCurve(std::vector<Key> keys);
    // Keys through the points with smooth (Catmull-Rom style) tangents; flat at the ends.
    static AnimationCurve smooth(const std::vector<Vector2>& points);
    // Straight segments between the points.
    static AnimationCurve linear(const std::vector<Vector2>& points);
    // (0, v0) to (1, v1), flat tangents at both ends: an ease-in-out.
    static AnimationCurve easeInOut(float t0, float v0, float t1, float v1);

    float evaluate(float time) const;
    const std::vector<Key>& keys() const { return keys_; }
    bool empty() const { return keys_.empty(); }

  private:
    std::vector<Key> keys_;  // sorted by time
};

// A named ease or a curve.
class Easing {
  public:
    Easing(Ease ease = Ease::OutQuad) : ease_(ease) {}
    Easing(AnimationCurve curve)
        : ease_(Ease::Linear), curve_(std::make_shared<AnimationCurve>(std::move(curve))) {}
    float operator()(float t) const { return curve_ ? curve_->evaluate(t) : evaluateEase(ease_, t); }
    bool isCurve() const { return bool(curve_); }
    Ease ease() const { return ease_; }
    const AnimationCurve* curve() const { return curve_.get(); }

  private:
    Ease ease_;
    std::shared_ptr<const AnimationCurve> curve_;
};

}  // namespace engine
