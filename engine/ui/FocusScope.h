// Marks a screen or dialog for the keyboard and gamepad focus (FocusNavigator.h): the button its
// focus starts on when it comes up, and whether the screen plays some keys itself. Scene data: the
// screen's builder puts it on the screen's root and names the primary button. The nearest scope
// above a button is the button's screen; a button under no scope belongs to the whole scene.
#pragma once

#include <string>

#include "engine/Component.h"

namespace engine::ui {

class Selectable;

class FocusScope : public Cloneable<FocusScope> {
  public:
    // The button (or switch) the focus starts on. By object; or, for a button made later (an entry
    // of a list that is filled when the screen opens), the first one in reading order whose object
    // has this name. Neither, or neither reachable: the first in reading order.
    Selectable* primary = nullptr;
    std::string primaryName;
    // A game board that plays Tab, Space, Enter and the gamepad itself: the arrows and Shift+Tab
    // still move the focus ring between its buttons, and Enter presses the focused one only while
    // the ring shows (otherwise Enter, Tab, Space and every gamepad button are the screen's).
    bool playsKeys = false;

    void remapReferences(const CloneMap& map) override;
    std::string_view typeName() const override { return "FocusScope"; }
};

}  // namespace engine::ui
