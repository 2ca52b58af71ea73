// Base of every drawn widget: a colour, the raycast-target flag that makes it catch touches, and
// draw(). The loop draws graphics in hierarchy order; a later sibling draws over an earlier one.
#pragma once

#include "engine/Component.h"
#include "engine/Math.h"

namespace engine {
class Renderer;
}

namespace engine::ui {

class Graphic : public Component {
  public:
    Color color() const { return color_; }
    void setColor(Color c) { color_ = c; }
    float alpha() const { return color_.a; }
    void setAlpha(float a) { color_.a = a; }
    // A runtime multiplier on the colour (a button's pressed or disabled look); white = none.
    Color tint() const { return tint_; }
    void setTint(Color t) { tint_ = t; }
    // Whether the graphic catches pointer presses (blocks what lies below it).
    bool raycastTarget() const { return raycastTarget_; }
    void setRaycastTarget(bool on) { raycastTarget_ = on; }

    // Draws with `xf` (local -> canvas), `rect` (the object's rectangle in its own space, as
    // transform().rect() gives it; the loop has it at hand) and `opacity` (enclosing canvas groups'
    // alpha product).
    virtual void draw(Renderer& renderer, const Affine2D& xf, const Rect& rect, float opacity) = 0;
    // Whether a point in local space hits the graphic, given the object's rectangle in its own
    // space (transform().rect()); default: inside it.
    virtual bool hitTest(Vector2 localPoint, const Rect& rect) const;
    std::string_view typeName() const override { return "Graphic"; }

  protected:
    Graphic() = default;
    Graphic(const Graphic&) = default;
    Color drawColor(float opacity) const {
        Color c = color_ * tint_;
        return c.withAlpha(c.a * opacity);
    }

  private:
    Color color_ = Color::white();
    Color tint_ = Color::white();
    bool raycastTarget_ = true;
};

}  // namespace engine::ui
