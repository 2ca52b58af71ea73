// Opacity (and touch behaviour) of a whole subtree: alpha multiplies the alpha of every graphic
// below; with interactable off the buttons, toggles, sliders and scroll views below ignore the
// pointer; with blocksRaycasts off the graphics below catch no touches at all.
#pragma once

#include "engine/Component.h"
#include "engine/Math.h"

namespace engine::ui {

class CanvasGroup : public Cloneable<CanvasGroup> {
  public:
    float alpha() const { return alpha_; }
    void setAlpha(float a) { alpha_ = clamp01(a); }
    bool interactable() const { return interactable_; }
    void setInteractable(bool on) { interactable_ = on; }
    bool blocksRaycasts() const { return blocksRaycasts_; }
    void setBlocksRaycasts(bool on) { blocksRaycasts_ = on; }
    std::string_view typeName() const override { return "CanvasGroup"; }

    // Whether every enabled group on `object` and its ancestors is interactable.
    static bool allowsInteraction(const GameObject& object);

  private:
    float alpha_ = 1;
    bool interactable_ = true, blocksRaycasts_ = true;
};

// Clips the drawing and the hit testing of the object's descendants to its rectangle (the
// viewport of a scroll view).
class RectMask : public Cloneable<RectMask> {
  public:
    std::string_view typeName() const override { return "RectMask"; }
};

}  // namespace engine::ui
