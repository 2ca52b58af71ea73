#include "engine/ui/Selectable.h"

#include "engine/GameObject.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Graphic.h"

namespace engine::ui {

void Selectable::awake() {
  if (!target_) target_ = gameObject().getComponent<Graphic>();
}

bool Selectable::isInteractable() const {
  return interactable_ && isActiveAndEnabled() && CanvasGroup::allowsInteraction(gameObject());
}

Color Selectable::currentTint() const {
  if (!isInteractable()) return colors_.disabled;
  return pressed_ ? colors_.pressed : colors_.normal;
}

void Selectable::onPointerDown(PointerEventData&) {
  if (isInteractable()) pressed_ = true;
}

void Selectable::onPointerUp(PointerEventData&) { pressed_ = false; }

void Selectable::remapReferences(const CloneMap& map) { target_ = map.mapAs(target_); }

}  // namespace engine::ui
