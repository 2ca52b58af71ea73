/*
 * Sizes, draws and hit-tests an image. Drawing fits the rectangle to the sprite's aspect, cuts it
 * to the fill amount, then picks a sprite or shape call. Hit testing uses the uncut rectangle, so
 * empty margins and the unfilled part still catch touches.
 */
#include "engine/ui/Image.h"

#include "engine/GameObject.h"
#include "engine/Renderer.h"

namespace engine::ui {

void Image::setNativeSize() {
    const SpritePtr& s = activeSprite();
    if (!s || s->size.x <= 0 || s->size.y <= 0) return;
    transform().setSize(s->size);
}

Rect Image::drawRectIn(Rect r) const {
    const SpritePtr& s = activeSprite();
    if (preserveAspect_ && s && s->size.x > 0 && s->size.y > 0 && r.width > 0 && r.height > 0) {
        // A 100x100 sprite in a 200x100 rectangle gives want 1 and have 2: the width becomes 100
        // and x moves by 50 to centre it.
        float want = s->size.x / s->size.y, have = r.width / r.height;
        if (have > want) {
            float w = r.height * want;
            r.x += (r.width - w) * 0.5f;
            r.width = w;
        } else {
            float h = r.width / want;
            r.y += (r.height - h) * 0.5f;
            r.height = h;
        }
    }
    // Applied after the aspect fit, so half filled means half of the fitted picture.
    if (fillAmount_ < 1) {
        if (fillDirection_ == FillDirection::Horizontal)
            r.width *= fillAmount_;
        else
            r.height *= fillAmount_;
    }
    return r;
}

void Image::draw(Renderer& renderer, const Affine2D& xf, const Rect& rect, float opacity) {
    Color c = drawColor(opacity);
    if (c.a <= 0 || fillAmount_ <= 0) return;
    Rect r = drawRectIn(rect);
    if (const SpritePtr& s = activeSprite()) {
        renderer.drawSprite(xf, r, *s, c);
        return;
    }
    if (shape_ == Shape::Ellipse) {
        if (outlineWidth_ > 0)
            renderer.strokeEllipse(xf, r, outlineWidth_, c);
        else
            renderer.fillEllipse(xf, r, c);
    } else {
        if (outlineWidth_ > 0)
            renderer.strokeRoundedRect(xf, r, cornerRadius_, outlineWidth_, c);
        else
            renderer.fillRoundedRect(xf, r, cornerRadius_, c);
    }
}

bool Image::hitTest(Vector2 p, const Rect& r) const {
    if (!r.contains(p)) return false;
    // Dividing by the half axes turns the ellipse into a unit circle; the size checks prevent
    // division by zero.
    if (shape_ == Shape::Ellipse && !activeSprite() && r.width > 0 && r.height > 0) {
        Vector2 c = r.center();
        float dx = (p.x - c.x) / (r.width * 0.5f), dy = (p.y - c.y) / (r.height * 0.5f);
        return dx * dx + dy * dy <= 1.0f;
    }
    return true;
}

}  // namespace engine::ui
