/*
 * Tracks the pressed flag from pointer events and writes the matching tint to the target graphic
 * when the transition is ColorTint. Pointer events apply the tint at once; lateUpdate() applies it
 * again, which picks up changes made through setInteractable() or setColors().
 */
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

void Selectable::setTransition(Transition t) {
    // Leaving ColorTint resets the tint here, because applyTint() no longer touches the graphic
    // once the transition is None.
    if (transition_ == Transition::ColorTint && t == Transition::None && target_)
        target_->setTint(Color::white());
    transition_ = t;
    applyTint();
}

void Selectable::applyTint() {
    if (transition_ == Transition::ColorTint && target_ && !target_->isDestroyed())
        target_->setTint(currentTint());
}

void Selectable::lateUpdate() {
    applyTint();
}

void Selectable::onDisable() {
    // Cleared so that a widget disabled in the middle of a press does not come back looking
    // pressed.
    pressed_ = false;
    applyTint();
}

void Selectable::onPointerDown(PointerEventData&) {
    if (isInteractable()) pressed_ = true;
    applyTint();
}

void Selectable::onPointerUp(PointerEventData&) {
    pressed_ = false;
    applyTint();
}

void Selectable::remapReferences(const CloneMap& map) {
    target_ = map.mapAs(target_);
}

}  // namespace engine::ui
