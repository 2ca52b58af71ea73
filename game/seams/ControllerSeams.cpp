#include "game/seams/ControllerSeams.h"

#include "anvil/common/core/ProcessState.h"
#include "game/controller/GameBehaviour.h"

namespace Quenlit::Glyphwell::Seams {

namespace {

struct Slots {
    INotificationService* notifications = nullptr;
    IStartupServices* startup = nullptr;
};

Slots& slots() {
    static Slots s;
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

INotificationService* ControllerSeams::Notifications() {
    return slots().notifications;
}
void ControllerSeams::SetNotifications(INotificationService* notifications) {
    slots().notifications = notifications;
}

void IStartupServices::DoAutoLogin() {
    if (GameBehaviour::HasInstance()) GameBehaviour::Instance()->OnFirstProfileDelivered();
}

IStartupServices& ControllerSeams::Startup() {
    IStartupServices* installed = slots().startup;
    return installed != nullptr ? *installed : noStartupServices();
}
void ControllerSeams::SetStartup(IStartupServices* startup) {
    slots().startup = startup;
}

}  // namespace Quenlit::Glyphwell::Seams
