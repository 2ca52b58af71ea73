/*
 * Maps linear progress to eased progress, either by a closed formula for a named ease or by cubic
 * interpolation between the keys of a curve. Curves sort their keys by time, and smooth and linear
 * then derive tangents from neighbouring keys; evaluate relies on that order for its binary
 * search. One table of names serves the conversion to text and back.
 */
#include "engine/tween/Ease.h"

#include <algorithm>
#include <cctype>
#include <cmath>

namespace engine {

// Input is not clamped here; OutElastic alone guards its ends. The Back and Elastic eases can
// leave [0, 1], so whatever receives the result must accept overshoot: InBack at t = 0.5 gives
// 0.338 - 0.425, about -0.088.
float evaluateEase(Ease ease, float t) {
    constexpr float c1 = 1.70158f, c2 = c1 * 1.525f, c3 = c1 + 1.0f;
    switch (ease) {
        case Ease::Linear:
            return t;
        case Ease::InSine:
            return 1.0f - std::cos(t * kPi * 0.5f);
        case Ease::OutSine:
            return std::sin(t * kPi * 0.5f);
        case Ease::InOutSine:
            return -(std::cos(kPi * t) - 1.0f) * 0.5f;
        case Ease::InQuad:
            return t * t;
        case Ease::OutQuad:
            return 1.0f - (1.0f - t) * (1.0f - t);
        case Ease::InOutQuad:
            return t < 0.5f ? 2.0f * t * t : 1.0f - std::pow(-2.0f * t + 2.0f, 2.0f) * 0.5f;
        case Ease::InCubic:
            return t * t * t;
        case Ease::OutCubic:
            return 1.0f - std::pow(1.0f - t, 3.0f);
        case Ease::InOutCubic:
            return t < 0.5f ? 4.0f * t * t * t : 1.0f - std::pow(-2.0f * t + 2.0f, 3.0f) * 0.5f;
        case Ease::InBack:
            return c3 * t * t * t - c1 * t * t;
        case Ease::OutBack:
            return 1.0f + c3 * std::pow(t - 1.0f, 3.0f) + c1 * std::pow(t - 1.0f, 2.0f);
        case Ease::InOutBack:
            return t < 0.5f
                       ? (std::pow(2.0f * t, 2.0f) * ((c2 + 1.0f) * 2.0f * t - c2)) * 0.5f
                       : (std::pow(2.0f * t - 2.0f, 2.0f) * ((c2 + 1.0f) * (t * 2.0f - 2.0f) + c2) + 2.0f) *
                             0.5f;
        case Ease::OutBounce: {
            // Four parabola pieces that meet at 1; the later three are shifted to their centre and
            // raised to their low point. At t = 2/2.75 the second gives 7.5625 * (0.5/2.75)^2 +
            // 0.75 = 0.25 + 0.75 = 1, where the third takes over. Changing one constant alone
            // breaks the joins.
            constexpr float n1 = 7.5625f, d1 = 2.75f;
            if (t < 1.0f / d1) return n1 * t * t;
            if (t < 2.0f / d1) {
                t -= 1.5f / d1;
                return n1 * t * t + 0.75f;
            }
            if (t < 2.5f / d1) {
                t -= 2.25f / d1;
                return n1 * t * t + 0.9375f;
            }
            t -= 2.625f / d1;
            return n1 * t * t + 0.984375f;
        }
        case Ease::OutElastic: {
            if (t <= 0.0f) return 0.0f;
            // The formula gives about 1.0005 at t = 1, so the exact end is returned instead.
            if (t >= 1.0f) return 1.0f;
            constexpr float c4 = 2.0f * kPi / 3.0f;
            return std::pow(2.0f, -10.0f * t) * std::sin((t * 10.0f - 0.75f) * c4) + 1.0f;
        }
    }
    return t;
}

namespace {
constexpr std::pair<Ease, const char*> kNames[] = {
    {Ease::Linear, "Linear"},         {Ease::InSine, "InSine"},       {Ease::OutSine, "OutSine"},
    {Ease::InOutSine, "InOutSine"},   {Ease::InQuad, "InQuad"},       {Ease::OutQuad, "OutQuad"},
    {Ease::InOutQuad, "InOutQuad"},   {Ease::InCubic, "InCubic"},     {Ease::OutCubic, "OutCubic"},
    {Ease::InOutCubic, "InOutCubic"}, {Ease::InBack, "InBack"},       {Ease::OutBack, "OutBack"},
    {Ease::InOutBack, "InOutBack"},   {Ease::OutBounce, "OutBounce"}, {Ease::OutElastic, "OutElastic"},
};
}  // namespace

const char* toString(Ease ease) {
    for (auto& [e, n] : kNames)
        if (e == ease) return n;
    return "Linear";
}

Ease parseEase(std::string_view name, Ease fallback) {
    for (auto& [e, n] : kNames) {
        std::string_view s(n);
        // Sizes are compared first because std::equal reads as many characters from name as s
        // holds. The casts keep tolower defined for negative char values.
        if (s.size() == name.size() && std::equal(s.begin(), s.end(), name.begin(), [](char a, char b) {
                return std::tolower((unsigned char)a) == std::tolower((unsigned char)b);
            }))
            return e;
    }
    return fallback;
}

AnimationCurve::AnimationCurve(std::vector<Key> keys) : keys_(std::move(keys)) {
    // Stable, so keys with equal times keep their given order and evaluate can jump from the first
    // one's value to the last one's.
    std::stable_sort(keys_.begin(), keys_.end(), [](const Key& a, const Key& b) { return a.time < b.time; });
}

AnimationCurve AnimationCurve::smooth(const std::vector<Vector2>& points) {
    std::vector<Key> keys;
    for (auto& p : points) keys.push_back({p.x, p.y, 0, 0});
    std::stable_sort(keys.begin(), keys.end(), [](const Key& a, const Key& b) { return a.time < b.time; });
    // Inner keys take the slope between their two neighbours: for (0,0), (1,1), (2,4) the middle
    // tangent is (4 - 0) / (2 - 0) = 2. The end keys keep 0. The bound is written as i + 1 so that
    // an empty list does not wrap around.
    for (std::size_t i = 1; i + 1 < keys.size(); ++i) {
        float dt = keys[i + 1].time - keys[i - 1].time;
        float m = dt > 0 ? (keys[i + 1].value - keys[i - 1].value) / dt : 0;
        keys[i].inTangent = keys[i].outTangent = m;
    }
    AnimationCurve c;
    c.keys_ = std::move(keys);
    return c;
}

AnimationCurve AnimationCurve::linear(const std::vector<Vector2>& points) {
    std::vector<Key> keys;
    for (auto& p : points) keys.push_back({p.x, p.y, 0, 0});
    std::stable_sort(keys.begin(), keys.end(), [](const Key& a, const Key& b) { return a.time < b.time; });
    for (std::size_t i = 0; i + 1 < keys.size(); ++i) {
        float dt = keys[i + 1].time - keys[i].time;
        float m = dt > 0 ? (keys[i + 1].value - keys[i].value) / dt : 0;
        // With both tangents of a segment equal to its slope, the cubic in evaluate reduces to a
        // straight line.
        keys[i].outTangent = m;
        keys[i + 1].inTangent = m;
    }
    AnimationCurve c;
    c.keys_ = std::move(keys);
    return c;
}

AnimationCurve AnimationCurve::easeInOut(float t0, float v0, float t1, float v1) {
    return AnimationCurve({{t0, v0, 0, 0}, {t1, v1, 0, 0}});
}

float AnimationCurve::evaluate(float time) const {
    if (keys_.empty()) return 0;
    if (time <= keys_.front().time) return keys_.front().value;
    if (time >= keys_.back().time) return keys_.back().value;
    // The end checks above leave time strictly inside the keys, so the first later key exists and
    // has a predecessor: a.time <= time < b.time.
    auto it =
        std::upper_bound(keys_.begin(), keys_.end(), time, [](float t, const Key& k) { return t < k.time; });
    const Key& b = *it;
    const Key& a = *(it - 1);
    float dt = b.time - a.time;
    if (dt <= 0) return b.value;
    // Tangents are value per unit of time while s runs from 0 to 1, hence the factor dt on them
    // below.
    float s = (time - a.time) / dt, s2 = s * s, s3 = s2 * s;
    float h00 = 2 * s3 - 3 * s2 + 1, h10 = s3 - 2 * s2 + s, h01 = -2 * s3 + 3 * s2, h11 = s3 - s2;
    return h00 * a.value + h10 * dt * a.outTangent + h01 * b.value + h11 * dt * b.inTangent;
}

}  // namespace engine
