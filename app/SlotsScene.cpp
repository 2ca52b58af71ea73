/*
 * Builds the level scene, lays a slot machine over it and attaches a component that works the
 * machine without a player. On start the component shows the machine, draws a prize, sets the
 * callback for the spin and begins a coroutine that clicks the button; the callback starts a
 * timer, and the timer stops the reels on the prize's digits.
 */
#include "SlotsScene.h"

#include "LevelScene.h"
#include "anvil/common/timer/TimerManager.h"
#include "anvil/common/utilities/Helpers.h"
#include "game/config/GameConfig.h"
#include "game/scene/SlotMachineScene.h"
#include "game/ui/SlotMachineScreen.h"

namespace glyphwell::app {

namespace {

using namespace Quenlit::Glyphwell;

// Opens the machine on the first frame, presses spin shortly after and stops the reels three
// seconds later, as the daily bonus does.
class SlotsShowcase : public engine::Component {
  public:
    explicit SlotsShowcase(UI::SlotMachineScreen* screen) : screen_(screen) {}

  protected:
    void start() override {
        screen_->Show();
        screen_->PrepareSlots();
        std::int32_t min = 50, max = 150;
        // 50 and 150 stay in force unless the configuration has a daily bonus.
        if (auto config = GameConfig::Config();
            config && config->GamePlayConfigData && config->GamePlayConfigData->DailyBonus) {
            min = static_cast<std::int32_t>(config->GamePlayConfigData->DailyBonus->Min);
            max = static_cast<std::int32_t>(config->GamePlayConfigData->DailyBonus->Max);
        }
        // A range the wrong way round is not drawn from: 80 to 20 gives 80.
        const std::int64_t prize =
            max >= min ? Quenlit::Anvil::Common::Utilities::Helpers::getRNG().next(min, max) : min;
        // The callbacks hold this copy of the pointer, so they do not depend on the component
        // itself.
        UI::SlotMachineScreen* screen = screen_;
        // Set before the click that follows about 0.8 s later; the reels are told to stop some 3 s
        // after it.
        screen->OnSpinButtonClickedCallback = [screen, prize] {
            using namespace Quenlit::Anvil::Common::Utilities::Timer;
            TimerManager::Instance()->addTimer(TimerType::ONESHOT, TimerClock::REALTIME, 3.0f, {},
                                               [screen, prize](std::int32_t, const std::any&) {
                                                   screen->StopSlotMachine(
                                                       {}, UI::SlotMachineScreen::PrizeDigits(prize));
                                               });
        };
        startCoroutine(pressSpin(screen));
    }

  private:
    static engine::Coroutine pressSpin(UI::SlotMachineScreen* screen) {
        co_await engine::waitSeconds(0.8);
        screen->OnSpinButtonClicked();
    }
    UI::SlotMachineScreen* screen_;
};

}  // namespace

std::string buildSlotsScene(engine::Engine& engine, const AppOptions& options) {
    if (std::string problem = buildLevelScene(engine, options); !problem.empty()) return problem;
    const Scene::SlotMachineSceneObjects slots = Scene::SlotMachineScene::Build(engine);
    slots.root->addComponent<SlotsShowcase>(slots.screen);
    return {};
}

}  // namespace glyphwell::app
