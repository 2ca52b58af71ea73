#include "engine/ui/Button.h"

#include "engine/Engine.h"

namespace engine::ui {

bool Button::click() {
    if (!isInteractable()) return false;
    if (repeatGuard_ > 0) {
        // Measured from the press before, whether it counted or not: a burst of presses counts once.
        const double now = engine().time().unscaledTime();
        const bool repeat = pressedBefore_ && now - lastPress_ < repeatGuard_;
        pressedBefore_ = true;
        lastPress_ = now;
        if (repeat) return false;
    }
    onClick.invoke();
    return true;
}

void Button::onPointerClick(PointerEventData&) {
    click();
}

}  // namespace engine::ui
