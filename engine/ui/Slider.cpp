/*
 * Keeps a clamped value and mirrors it into the anchors of the fill and the handle. Presses and
 * drags become a fraction of the width, which goes through setNormalizedValue() to setValue() and
 * so notifies listeners.
 */
#include "engine/ui/Slider.h"

#include <cmath>

#include "engine/GameObject.h"

namespace engine::ui {

float Slider::clampValue(float v) const {
    // The bounds may be given in reverse order, while std::clamp needs the lower one first.
    float lo = std::min(min_, max_), hi = std::max(min_, max_);
    // NaN and both infinities become the lower bound.
    if (!std::isfinite(v)) v = lo;
    v = std::clamp(v, lo, hi);
    if (whole_) v = std::round(v);
    return v;
}

void Slider::setValue(float v) {
    v = clampValue(v);
    if (v == value_) return;
    value_ = v;
    refreshVisuals();
    onValueChanged.invoke(value_);
}

void Slider::setValueWithoutNotify(float v) {
    value_ = clampValue(v);
    refreshVisuals();
}

void Slider::setRange(float min, float max) {
    min_ = min;
    max_ = max;
    // Passing the old value through setValue() fits it to the new range: 8 in a range of 0 to 5
    // becomes 5 and fires onValueChanged.
    setValue(value_);
}

float Slider::normalizedValue() const {
    return min_ == max_ ? 0.0f : clamp01(inverseLerp(min_, max_, value_));
}

void Slider::refreshVisuals() {
    float n = normalizedValue();
    if (fill_ && !fill_->isDestroyed()) {
        RectTransform& t = fill_->transform();
        // Only the horizontal anchors move: at n = 0.25 the fill spans the left quarter of its
        // parent.
        t.setAnchors({0, t.anchorMin().y}, {n, t.anchorMax().y});
    }
    if (handle_ && !handle_->isDestroyed()) {
        RectTransform& t = handle_->transform();
        t.setAnchors({n, t.anchorMin().y}, {n, t.anchorMax().y});
    }
}

void Slider::setFromPointer(Vector2 canvasPoint) {
    if (!isInteractable()) return;
    Rect r = transform().rect();
    if (r.width <= 0) return;
    Vector2 local = transform().inverseTransformPoint(canvasPoint);
    // In a rectangle 200 wide starting at x = -100, a pointer at local x = -50 gives 0.25.
    setNormalizedValue((local.x - r.x) / r.width);
}

void Slider::onPointerDown(PointerEventData& e) {
    Selectable::onPointerDown(e);
    setFromPointer(e.position);
}

void Slider::onDrag(PointerEventData& e) {
    setFromPointer(e.position);
}

void Slider::remapReferences(const CloneMap& map) {
    Selectable::remapReferences(map);
    fill_ = map.map(fill_);
    handle_ = map.map(handle_);
}

}  // namespace engine::ui
