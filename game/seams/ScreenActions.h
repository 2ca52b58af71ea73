// Operations of the game controller that the screens' buttons lead to but that other parts of the
// game bring. Each is named as the controller's operation it stands for and does nothing (or answers
// "no") until its part is installed; the screen controller calls them through here.
//
// One process-wide slot, emptied by the process reset. Installed objects are not owned. Main thread.
#pragma once

#include <cstdint>

namespace Quenlit::Glyphwell::Seams {

class IScreenActions {
  public:
    virtual ~IScreenActions() = default;
};

struct ScreenActions {
    // Never null: the do-nothing set until one is installed.
    static IScreenActions& Get();
    static void Set(IScreenActions* actions);
};

}  // namespace Quenlit::Glyphwell::Seams
