/*
 * Keeps the one pointer through which the board reaches its services, with a default object built
 * on first use.
 */
#include "game/board/BoardSeams.h"

#include "anvil/common/core/ProcessState.h"

namespace Quenlit::Glyphwell::UI {

namespace {
IBoardServices* s_installed = nullptr;

IBoardServices& defaults() {
    static IBoardServices s_defaults;
    return s_defaults;
}
}  // namespace

IBoardServices& BoardSeams::Get() {
    return s_installed != nullptr ? *s_installed : defaults();
}

void BoardSeams::Install(IBoardServices* services) {
    // A static initialiser runs once, so repeated installs still register a single reset.
    static const bool resetRegistered = [] {
        Quenlit::Anvil::Common::Core::registerProcessReset([] { s_installed = nullptr; });
        return true;
    }();
    (void)resetRegistered;
    s_installed = services;
}

}  // namespace Quenlit::Glyphwell::UI
