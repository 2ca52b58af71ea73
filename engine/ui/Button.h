// A push button: onClick fires when a press is released over the button (without a drag having
// begun), while it is interactable.
//
// A button may ignore repeats: with repeatGuardSeconds above 0, a press that comes within that time
// of the one before it (counted or not) does nothing, so a double click on a button that spends
// something spends once. Time is the engine's unscaled clock, which advances only through the loop.
#pragma once

#include "engine/Event.h"
#include "engine/ui/Selectable.h"

namespace engine::ui {

class Button : public Cloneable<Button, Selectable>, public PointerClickHandler {
  public:
    Event<> onClick;

    // A click from code (the harness, keyboard shortcuts): fires onClick when interactable and not
    // a repeat (above). Returns whether onClick fired.
    bool click();
    void onPointerClick(PointerEventData& e) override;

    // Seconds within which a further press is a repeat and ignored; 0 (the default) takes every press.
    double repeatGuardSeconds() const { return repeatGuard_; }
    void setRepeatGuardSeconds(double seconds) { repeatGuard_ = seconds > 0 ? seconds : 0; }

    std::string_view typeName() const override { return "Button"; }

  private:
    double repeatGuard_ = 0;
    double lastPress_ = 0;
    bool pressedBefore_ = false;
};

}  // namespace engine::ui
