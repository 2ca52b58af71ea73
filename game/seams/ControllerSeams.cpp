#include "game/seams/ControllerSeams.h"

#include "anvil/common/core/ProcessState.h"
#include "game/controller/GameBehaviour.h"

namespace Quenlit::Glyphwell::Seams {

namespace {

struct Slots {
    ISoundManager* sound = nullptr;
    IBackgroundMusic* music = nullptr;
    ICoinAccount* coins = nullptr;
    INotificationService* notifications = nullptr;
    IStartupServices* startup = nullptr;
};

Slots& slots() {
    static Slots s;
    static const bool resetRegistered = [] {
        Anvil::Common::Core::registerProcessReset([] {
            s = Slots{};
            ControllerSeams::DefaultCoinAccount().SetCoins(0);
        });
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

ISoundManager* ControllerSeams::SoundManager() {
    return slots().sound;
}
void ControllerSeams::SetSoundManager(ISoundManager* soundManager) {
    slots().sound = soundManager;
}

IBackgroundMusic* ControllerSeams::BackgroundMusic() {
    return slots().music;
}
void ControllerSeams::SetBackgroundMusic(IBackgroundMusic* music) {
    slots().music = music;
}

InMemoryCoinAccount& ControllerSeams::DefaultCoinAccount() {
    static InMemoryCoinAccount account;
    return account;
}
ICoinAccount& ControllerSeams::CoinAccount() {
    ICoinAccount* installed = slots().coins;
    return installed != nullptr ? *installed : DefaultCoinAccount();
}
void ControllerSeams::SetCoinAccount(ICoinAccount* account) {
    slots().coins = account;
}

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
