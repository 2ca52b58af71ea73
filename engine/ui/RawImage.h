// Shows an RGBA picture (a screenshot, a downloaded avatar) stretched over the rectangle.
#pragma once

#include <memory>

#include "engine/Image.h"
#include "engine/ui/Graphic.h"

namespace engine::ui {

class RawImage : public Cloneable<RawImage, Graphic> {
  public:
    const std::shared_ptr<const engine::Image>& texture() const { return texture_; }
    void setTexture(std::shared_ptr<const engine::Image> t) {
        texture_ = std::move(t);
        ++revision_;
    }
    // Call after changing the pixels of the current texture in place.
    void markDirty() { ++revision_; }
    std::uint64_t revision() const { return revision_; }
    // Part of the picture shown (0..1, origin bottom-left).
    Rect uvRect() const { return uv_; }
    void setUvRect(Rect uv) { uv_ = uv; }

    void draw(Renderer& renderer, const Affine2D& xf, const Rect& rect, float opacity) override;
    std::string_view typeName() const override { return "RawImage"; }

  private:
    std::shared_ptr<const engine::Image> texture_;
    std::uint64_t revision_ = 0;
    Rect uv_{0, 0, 1, 1};
};

}  // namespace engine::ui
