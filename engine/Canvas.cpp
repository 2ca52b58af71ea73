/*
 * Fits the reference rectangle into the window with one uniform scale. Point conversions combine
 * that scale with the centred viewport's offset and flip y, because the two spaces measure it from
 * opposite edges.
 */
#include "engine/Canvas.h"

namespace engine {

float Canvas::scaleFactor() const {
    return std::min(screen_.x / reference_.x, screen_.y / reference_.y);
}

Rect Canvas::screenViewport() const {
    float s = scaleFactor();
    Vector2 size = reference_ * s;
    return {(screen_.x - size.x) * 0.5f, (screen_.y - size.y) * 0.5f, size.x, size.y};
}

Rect Canvas::visibleRect() const {
    const float s = scaleFactor();
    if (s <= 0) return rect();
    // With the default reference, a 2160 x 1920 window gives s = 1, so the result is 2160 wide and
    // starts at x = -540.
    const Vector2 size = screen_ * (1.0f / s);
    return {(reference_.x - size.x) * 0.5f, (reference_.y - size.y) * 0.5f, size.x, size.y};
}

Vector2 Canvas::screenToCanvas(Vector2 p) const {
    Rect v = screenViewport();
    float s = scaleFactor();
    return {(p.x - v.x) / s, reference_.y - (p.y - v.y) / s};
}

Vector2 Canvas::canvasToScreen(Vector2 p) const {
    Rect v = screenViewport();
    float s = scaleFactor();
    return {v.x + p.x * s, v.y + (reference_.y - p.y) * s};
}

Affine2D Canvas::canvasToScreenMatrix() const {
    Rect v = screenViewport();
    float s = scaleFactor();
    return {s, 0, 0, -s, v.x, v.y + reference_.y * s};
}

}  // namespace engine
