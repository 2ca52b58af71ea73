/*
 * Keeps the installed screen actions in one pointer and falls back to a shared do-nothing object.
 */
#include "game/seams/ScreenActions.h"

#include "anvil/common/core/ProcessState.h"

namespace Quenlit::Glyphwell::Seams {

namespace {
IScreenActions* g_actions = nullptr;
}

IScreenActions& ScreenActions::Get() {
    static IScreenActions none;
    return g_actions != nullptr ? *g_actions : none;
}

void ScreenActions::Set(IScreenActions* actions) {
    // Registered once, by the first Set; before that the pointer is null anyway.
    static const bool resetRegistered = [] {
        Anvil::Common::Core::registerProcessReset([] { g_actions = nullptr; });
        return true;
    }();
    (void)resetRegistered;
    g_actions = actions;
}

}  // namespace Quenlit::Glyphwell::Seams
