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
  // The tint for the current state.
  Color currentTint() const;

  void onPointerDown(PointerEventData& e) override;
  void onPointerUp(PointerEventData& e) override;
  void remapReferences(const CloneMap& map) override;

 protected:
  Selectable() = default;
  Selectable(const Selectable& o) : Component(o), interactable_(o.interactable_), target_(o.target_), colors_(o.colors_) {}
  void awake() override;
  void onDisable() override { pressed_ = false; }

 private:
  bool interactable_ = true;
  Graphic* target_ = nullptr;
  Colors colors_;
  bool pressed_ = false;
};

}  // namespace engine::ui
