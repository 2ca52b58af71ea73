#include "game/seams/ControllerSeams.h"

#include "anvil/common/core/ProcessState.h"

namespace Quenlit::Glyphwell::Seams {

namespace {

struct Slots {
    ILevelFlow* levelFlow = nullptr;
    IBonusWordBox* bonusWords = nullptr;
    IAnalytics* analytics = nullptr;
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

ILevelFlow* ControllerSeams::LevelFlow() {
    return slots().levelFlow;
}
void ControllerSeams::SetLevelFlow(ILevelFlow* flow) {
    slots().levelFlow = flow;
}

IBonusWordBox* ControllerSeams::BonusWordBox() {
    return slots().bonusWords;
}
void ControllerSeams::SetBonusWordBox(IBonusWordBox* box) {
    slots().bonusWords = box;
}

IAnalytics* ControllerSeams::Analytics() {
    return slots().analytics;
}
void ControllerSeams::SetAnalytics(IAnalytics* analytics) {
    slots().analytics = analytics;
}

IStartupServices& ControllerSeams::Startup() {
    IStartupServices* installed = slots().startup;
    return installed != nullptr ? *installed : noStartupServices();
}
void ControllerSeams::SetStartup(IStartupServices* startup) {
    slots().startup = startup;
}

}  // namespace Quenlit::Glyphwell::Seams
