// One frame of the whole in-game screen (the scene builder's screen: background, grid, wheel, line,
// preview, banner, caption, balance, buttons) while the autoplay bot drags a word across a 7-letter
// wheel (level 1999: fourteen grid words in three columns): input, the line drawer, tiles' tweens,
// letters flying in, timers, coroutines and the draw walk (through a renderer that counts the calls). Goal:
// under 100 microseconds a frame. The peer is the same screen standing idle between words.
#include <benchmark/benchmark.h>

#include <stdexcept>

#include "anvil/accounts/AccountManager.h"
#include "anvil/common/core/ProcessState.h"
#include "engine/Engine.h"
#include "game/autoplay/AutoplayDriver.h"
#include "game/board/LineWord.h"
#include "game/board/WordRegion.h"
#include "game/controller/LevelSession.h"
#include "game/scene/GameScene.h"
#include "game/scene/InGameScene.h"
#include "game/ui/InGameScreen.h"

namespace {

using namespace Quenlit::Glyphwell;
constexpr double kFrame = 1.0 / 60.0;
constexpr int kLevel = 1999;

struct Screen {
    engine::CountingRenderer renderer;  // keeps the draw walk (the headless renderer skips it)
    engine::Engine engine;
    Scene::InGameSceneObjects objects;
    LevelSession* session = nullptr;
    Autoplay::AutoplayDriver* driver = nullptr;

    // wholeGame: the in-game screen among every other screen of the game (hidden), with the screen
    // controller, as a player has it; otherwise the in-game screen alone.
    bool wholeGame = false;

    explicit Screen(bool inWholeGame = false) : wholeGame(inWholeGame) {
        if (!LevelSession::EnsureConfiguration()) throw std::runtime_error("no built-in configuration");
        engine.setRenderer(&renderer);
        // A player with coins for the hints the bot may take.
        auto* accounts = Quenlit::Anvil::Services::Accounts::AccountManager::Instance();
        accounts->LoginOfflineMode(Quenlit::Anvil::Services::Accounts::AccountType::DEVICE);
        accounts->addCoins(200);
        if (wholeGame) {
            Scene::GameSceneObjects game = Scene::GameScene::Build(engine, kLevel);
            objects = game.inGame;
            session = game.session;
            objects.hud->Show();
        } else {
            objects = Scene::InGameScene::Build(engine);
            session = objects.root->addComponent<LevelSession>(objects);
        }
        reopen();
    }
    // The level afresh with a new bot (after a clear, or to start).
    void reopen() {
        std::string error;
        if (!session->Open(kLevel, error)) throw std::runtime_error(error);
        if (driver != nullptr) engine.scene().destroy(driver);
        driver = objects.root->addComponent<Autoplay::AutoplayDriver>(objects);
        driver->OnLevelShown(kLevel);
        engine.step(kFrame);
    }
    // Grid words still to find.
    int wordsLeft() const {
        int left = 0;
        for (const UI::LineWord* line : objects.grid->lines) left += line->IsShown() ? 0 : 1;
        return left;
    }
    // Steps until the bot's finger is down (dragging) or up (between words), as asked. Among the
    // whole game's screens the level is opened afresh before its last word: a clear there runs the
    // game's own clear sequence, which goes on to the next level under the bench's feet.
    void stepUntilDragging(bool dragging) {
        for (int guard = 0; driver->Dragging() != dragging; ++guard) {
            const bool lastWord = wholeGame && !driver->Dragging() && wordsLeft() <= 1;
            if (lastWord || session->IsCleared() || driver->Finished() || guard > 100000) reopen();
            engine.step(kFrame);
        }
    }
};

void BM_InGameFrameDuringAutoplayDrag(benchmark::State& state) {
    Quenlit::Anvil::Common::Core::resetProcessState();
    {
        Screen screen(state.range(0) != 0);
        screen.stepUntilDragging(true);
        for (auto _ : state) {
            if (!screen.driver->Dragging()) {
                state.PauseTiming();
                screen.stepUntilDragging(true);
                state.ResumeTiming();
            }
            screen.engine.step(kFrame);
        }
    }
    Quenlit::Anvil::Common::Core::resetProcessState();
}
// 0: the in-game screen alone; 1: within the whole game's scene.
BENCHMARK(BM_InGameFrameDuringAutoplayDrag)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

void BM_InGameFrameIdle(benchmark::State& state) {
    Quenlit::Anvil::Common::Core::resetProcessState();
    {
        Screen screen;
        // No bot: the opened level standing still after its letters settled.
        screen.engine.scene().destroy(screen.driver);
        for (int i = 0; i < 120; ++i) screen.engine.step(kFrame);
        for (auto _ : state) screen.engine.step(kFrame);
    }
    Quenlit::Anvil::Common::Core::resetProcessState();
}
BENCHMARK(BM_InGameFrameIdle)->Unit(benchmark::kMicrosecond);

}  // namespace
