/*
 * Draws a line through two or more points; with world_ set, they are taken as canvas coordinates,
 * ignoring the object's transform.
 */
#include "engine/ui/Line.h"

#include "engine/Renderer.h"

namespace engine::ui {

void Line::draw(Renderer& renderer, const Affine2D& xf, const Rect&, float opacity) {
    if (points_.size() < 2 || width_ <= 0) return;
    Color c = drawColor(opacity);
    if (c.a <= 0) return;
    renderer.drawLine(world_ ? Affine2D::identity() : xf, points_, width_, c, closed_);
}

}  // namespace engine::ui
