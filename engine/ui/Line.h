// A thick polyline through points, in local space (or canvas space with useWorldSpace), drawn
// with round joins. The letter wheel draws the player's drag with it.
#pragma once

#include <vector>

#include "engine/ui/Graphic.h"

namespace engine::ui {

class Line : public Cloneable<Line, Graphic> {
  public:
    Line() { setRaycastTarget(false); }
    const std::vector<Vector2>& points() const { return points_; }
    void setPoints(std::vector<Vector2> p) { points_ = std::move(p); }
    void clearPoints() { points_.clear(); }
    void addPoint(Vector2 p) { points_.push_back(p); }
    float width() const { return width_; }
    void setWidth(float w) { width_ = w > 0 ? w : 0; }
    bool closed() const { return closed_; }
    void setClosed(bool c) { closed_ = c; }
    bool useWorldSpace() const { return world_; }
    void setUseWorldSpace(bool w) { world_ = w; }

    void draw(Renderer& renderer, const Affine2D& xf, const Rect& rect, float opacity) override;
    bool hitTest(Vector2, const Rect&) const override { return false; }
    std::string_view typeName() const override { return "Line"; }

  private:
    std::vector<Vector2> points_;
    float width_ = 12;
    bool closed_ = false, world_ = false;
};

}  // namespace engine::ui
