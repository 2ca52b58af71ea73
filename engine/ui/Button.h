// A push button: onClick fires when a press is released over the button (without a drag having
// begun), while it is interactable.
#pragma once

#include "engine/Event.h"
#include "engine/ui/Selectable.h"

namespace engine::ui {

class Button : public Cloneable<Button, Selectable>, public PointerClickHandler {
  public:
    Event<> onClick;

    // A click from code (the harness, keyboard shortcuts): fires onClick when interactable.
    bool click();
    void onPointerClick(PointerEventData& e) override;
    std::string_view typeName() const override { return "Button"; }
};

}  // namespace engine::ui
