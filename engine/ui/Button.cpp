/*
 * Sends pointer clicks and clicks from code through one interactable check.
 */
#include "engine/ui/Button.h"

namespace engine::ui {

bool Button::click() {
    if (!isInteractable()) return false;
    onClick.invoke();
    return true;
}

void Button::onPointerClick(PointerEventData&) {
    click();
}

}  // namespace engine::ui
