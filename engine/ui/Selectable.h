// Base of the widgets a player presses: the interactable flag and the tint of a target graphic
// for the normal, pressed and disabled states.
#pragma once

#include "engine/Component.h"
#include "engine/Math.h"
#include "engine/ui/PointerEvents.h"

namespace engine::ui {

class Graphic;

class Selectable : public Component, public PointerDownHandler, public PointerUpHandler {
  public:
    // How the state shows: None leaves the target graphic alone; ColorTint multiplies it by the
    // colour of the state (normal, pressed, disabled).
    enum class Transition { None, ColorTint };
    struct Colors {
        Color normal = Color::white();
        Color pressed = Color(0.78f, 0.78f, 0.78f, 1);
        Color disabled = Color(0.78f, 0.78f, 0.78f, 0.5f);
    };

    bool interactable() const { return interactable_; }
    void setInteractable(bool on) { interactable_ = on; }
    // interactable, active and enabled, and allowed by the enclosing canvas groups.
    bool isInteractable() const;
    bool isPressed() const { return pressed_; }

    // The graphic tinted by the state (multiplies its own colour); null for none. Defaults to the
    // object's Graphic at awake.
    Graphic* targetGraphic() const { return target_; }
    void setTargetGraphic(Graphic* g) { target_ = g; }
    Colors colors() const { return colors_; }
    void setColors(Colors c) { colors_ = c; }
    Transition transition() const { return transition_; }
    void setTransition(Transition t);
    // The tint for the current state.
    Color currentTint() const;

    void onPointerDown(PointerEventData& e) override;
    void onPointerUp(PointerEventData& e) override;
    void remapReferences(const CloneMap& map) override;

  protected:
    Selectable() = default;
    Selectable(const Selectable& o)
        : Component(o),
          interactable_(o.interactable_),
          target_(o.target_),
          colors_(o.colors_),
          transition_(o.transition_) {}
    void awake() override;
    void onDisable() override;
    // Keeps the tint in step with the state (canvas groups above may change it at any time).
    void lateUpdate() override;
    void applyTint();

  private:
    bool interactable_ = true;
    Graphic* target_ = nullptr;
    Colors colors_;
    Transition transition_ = Transition::None;
    bool pressed_ = false;
};

}  // namespace engine::ui
