/*
 * Holds the installed start-up services in one slot and answers with a shared do-nothing object
 * while that slot is empty.
 */
#include "game/seams/ControllerSeams.h"

#include "anvil/common/core/ProcessState.h"

namespace Quenlit::Glyphwell::Seams {

namespace {

struct Slots {
    IStartupServices* startup = nullptr;
};

Slots& slots() {
    static Slots s;
    // The static initialiser runs once, so the reset is registered on first use and not again with
    // each later access.
    static const bool resetRegistered = [] {
        Anvil::Common::Core::registerProcessReset([] { s = Slots{}; });
        return true;
    }();
    (void)resetRegistered;
    return s;
}

IStartupServices& noStartupServices() {
    static IStartupServices none;
    return none;
}

}  // namespace

IStartupServices& ControllerSeams::Startup() {
    IStartupServices* installed = slots().startup;
    return installed != nullptr ? *installed : noStartupServices();
}
void ControllerSeams::SetStartup(IStartupServices* startup) {
    slots().startup = startup;
}

}  // namespace Quenlit::Glyphwell::Seams
