/*
 * Passes the texture to the renderer with its revision and UV rectangle, skipping fully
 * transparent colours and missing or invalid textures.
 */
#include "engine/ui/RawImage.h"

#include "engine/GameObject.h"
#include "engine/Renderer.h"

namespace engine::ui {

void RawImage::draw(Renderer& renderer, const Affine2D& xf, const Rect& rect, float opacity) {
    Color c = drawColor(opacity);
    if (c.a <= 0) return;
    if (!texture_ || !texture_->valid()) return;
    renderer.drawImage(xf, rect, texture_, revision_, uv_, c);
}

}  // namespace engine::ui
