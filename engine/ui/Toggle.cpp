/*
 * Keeps a bool and mirrors it into the active state of the graphic object. Pointer clicks and
 * calls to click() share one path through setIsOn().
 */
#include "engine/ui/Toggle.h"

#include "engine/GameObject.h"

namespace engine::ui {

void Toggle::setIsOn(bool on) {
    if (on == isOn_) return;
    isOn_ = on;
    // The graphic changes before the event fires, so listeners find it matching the new state.
    refreshGraphic();
    onValueChanged.invoke(isOn_);
}

void Toggle::setIsOnWithoutNotify(bool on) {
    isOn_ = on;
    refreshGraphic();
}

void Toggle::refreshGraphic() {
    if (graphic_ && !graphic_->isDestroyed()) graphic_->setActive(isOn_);
}

bool Toggle::click() {
    if (!isInteractable()) return false;
    setIsOn(!isOn_);
    return true;
}

void Toggle::onPointerClick(PointerEventData&) {
    click();
}

void Toggle::remapReferences(const CloneMap& map) {
    Selectable::remapReferences(map);
    graphic_ = map.map(graphic_);
}

}  // namespace engine::ui
