// The back-key stack: the screens that are shown, in the order they started showing; the last one
// is on top. A screen enters when it starts showing and leaves when it starts hiding; the back key
// goes to the top one, which decides what to do (most hide themselves). The stack lives for the
// process (emptied by the process reset). Main thread only: nothing here is locked.
#pragma once

#include <vector>

#include "engine/Component.h"

namespace Quenlit::Glyphwell::UI {

class UIBase;

class BackButtonHandler : public engine::Component {
  public:
    // Appends the screen, even when it is listed already.
    static void PushToBackButtonStack(UIBase* a_UIWidget);
    // Removes the first entry that is this screen; nothing when it is not listed.
    static void PopFromBackButtonStack(UIBase* a_UIWidget);
    // Empty stack: false, nothing else. Otherwise plays "close", calls the top screen's
    // OnBackButtonPressed (which leaves it listed until it hides) and returns true.
    static bool ProcessBackKey();

    // Every entry of a screen that goes away (so the stack never holds a destroyed screen).
    static void Forget(UIBase* a_UIWidget);

    static const std::vector<UIBase*>& Stack();
    static UIBase* Top();

    std::string_view typeName() const override { return "BackButtonHandler"; }
};

}  // namespace Quenlit::Glyphwell::UI
