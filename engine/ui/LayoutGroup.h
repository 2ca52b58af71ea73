// Stacks the active children of its object top to bottom (VerticalLayout) or left to right
// (HorizontalLayout) with padding and spacing, and can grow the object to fit them (a scroll
// view's content). Layout runs before drawing each frame, and on demand with
// Engine::updateLayout() when code needs positions at once ("bring the layout up to date").
#pragma once

#include "engine/Component.h"

namespace engine::ui {

class LayoutGroup : public Component {
  public:
    struct Padding {
        float left = 0, right = 0, top = 0, bottom = 0;
    };
    Padding padding;
    float spacing = 0;
    // Stretch children across the other axis (minus padding).
    bool expandChildren = false;
    // Resize this object along the layout axis to fit the children.
    bool fitContent = false;

    virtual void applyLayout() = 0;

  protected:
    LayoutGroup() = default;
    LayoutGroup(const LayoutGroup&) = default;
};

class VerticalLayout : public Cloneable<VerticalLayout, LayoutGroup> {
  public:
    void applyLayout() override;
    std::string_view typeName() const override { return "VerticalLayout"; }
};

class HorizontalLayout : public Cloneable<HorizontalLayout, LayoutGroup> {
  public:
    void applyLayout() override;
    std::string_view typeName() const override { return "HorizontalLayout"; }
};

}  // namespace engine::ui
