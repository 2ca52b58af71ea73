// An image widget: a sprite (or the override sprite, when set) tinted by the colour, or, without
// a sprite, a procedural shape: a filled or outlined rectangle with rounded corners, or an
// ellipse. With fillAmount below 1 only that part is drawn (horizontal from the left, or
// vertical from the bottom), for progress bars.
#pragma once

#include "engine/Sprite.h"
#include "engine/ui/Graphic.h"

namespace engine::ui {

class Image : public Cloneable<Image, Graphic> {
  public:
    enum class Shape { Rectangle, Ellipse };
    enum class FillDirection { Horizontal, Vertical };

    Image() = default;
    explicit Image(Color c) { setColor(c); }

    const SpritePtr& sprite() const { return sprite_; }
    void setSprite(SpritePtr s) { sprite_ = std::move(s); }
    const SpritePtr& overrideSprite() const { return overrideSprite_; }
    void setOverrideSprite(SpritePtr s) { overrideSprite_ = std::move(s); }
    // What is shown: the override sprite if set, else the sprite (may be null).
    const SpritePtr& activeSprite() const { return overrideSprite_ ? overrideSprite_ : sprite_; }

    Shape shape() const { return shape_; }
    void setShape(Shape s) { shape_ = s; }
    float cornerRadius() const { return cornerRadius_; }
    void setCornerRadius(float r) { cornerRadius_ = r > 0 ? r : 0; }
    // 0 = filled; > 0 = outline of that width.
    float outlineWidth() const { return outlineWidth_; }
    void setOutlineWidth(float w) { outlineWidth_ = w > 0 ? w : 0; }
    float fillAmount() const { return fillAmount_; }
    void setFillAmount(float f) { fillAmount_ = clamp01(f); }
    FillDirection fillDirection() const { return fillDirection_; }
    void setFillDirection(FillDirection d) { fillDirection_ = d; }
    bool preserveAspect() const { return preserveAspect_; }
    void setPreserveAspect(bool p) { preserveAspect_ = p; }
    // Sizes the rectangle to the active sprite's natural size.
    void setNativeSize();

    void draw(Renderer& renderer, const Affine2D& xf, const Rect& rect, float opacity) override;
    bool hitTest(Vector2 localPoint, const Rect& rect) const override;
    std::string_view typeName() const override { return "Image"; }

  private:
    // The part of `r` (the object's rectangle) the picture covers: aspect kept, fill applied.
    Rect drawRectIn(Rect r) const;
    SpritePtr sprite_, overrideSprite_;
    Shape shape_ = Shape::Rectangle;
    float cornerRadius_ = 0, outlineWidth_ = 0, fillAmount_ = 1;
    FillDirection fillDirection_ = FillDirection::Horizontal;
    bool preserveAspect_ = false;
};

}  // namespace engine::ui
