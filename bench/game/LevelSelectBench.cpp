// Opening the level select on the last of the 106 chapters (a player at the last level): the locks
// of every chapter refreshed, the screen shown, scrolled instantly to chapter 106 and the chapter
// opened with its twenty level entries, then the frame that draws it. Goal: under 2 ms, and no
// frame over 16 ms while the entries are built (the first opening, which clones them, is the cold
// case). The peer is the building of the 106 chapter entries, done once when the configuration has
// arrived.
#include <benchmark/benchmark.h>

#include <memory>
#include <stdexcept>

#include "anvil/common/core/ProcessState.h"
#include "engine/Engine.h"
#include "game/controller/LevelSession.h"
#include "anvil/accounts/AccountManager.h"
#include "game/level/GameLevelLoader.h"
#include "game/scene/GameScene.h"
#include "game/ui/ChapterItemUI.h"
#include "game/ui/LevelSelectUI.h"
#include "game/ui/UIController.h"

namespace {

using namespace Quenlit::Glyphwell;
constexpr double kFrame = 1.0 / 60.0;

struct Game {
    engine::CountingRenderer renderer;  // keeps the draw walk (the headless renderer skips it)
    engine::Engine engine;
    Scene::GameSceneObjects objects;
    UI::LevelSelectUI* select = nullptr;
    std::vector<UI::ChapterItemUI*> chapters;

    Game() {
        if (!LevelSession::EnsureConfiguration()) throw std::runtime_error("no built-in configuration");
        engine.setRenderer(&renderer);
        objects = Scene::GameScene::Build(engine, 2000);
        // The player at the last level: every chapter open to play.
        Quenlit::Anvil::Services::Accounts::AccountManager::Instance()->addData("gmdatalvl", "2000");
        select = objects.inGame.root != nullptr ? UIController::Instance()->LevelSelectScreen() : nullptr;
        GameLevelLoader::Instance()->ChapterLevelMapData();
        engine.step(kFrame);
    }
    // What PrepareLevelSelectScreen does.
    void prepare() {
        const std::int32_t n = GameLevelLoader::Instance()->GetTotalChapters();
        for (std::int32_t c = 1; c <= n; ++c) {
            UI::ChapterItemUI* item = select->AddChapterItem();
            item->ChapterNumber(c);
            chapters.push_back(item);
        }
    }
    // What UpdateAndShowLevelSelectScreen does, then the frame that shows it.
    void open() {
        const auto& map = GameLevelLoader::Instance()->ChapterLevelMapData();
        std::int64_t before = 0;
        for (UI::ChapterItemUI* item : chapters) {
            item->IsUnlocked(before < 2000);
            item->IsExpanded(false);
            before += map[static_cast<std::size_t>(item->ChapterNumber())];
        }
        select->Show();
        engine.step(kFrame);
    }
    void close() {
        select->Hide();
        for (int i = 0; i < 30; ++i) engine.step(kFrame);
    }
};

void BM_LevelSelectOpenOnTheLastChapter(benchmark::State& state) {
    Quenlit::Anvil::Common::Core::resetProcessState();
    {
        Game game;
        game.prepare();
        game.open();  // the level entries exist from here on, in the chapter's pool
        game.close();
        for (auto _ : state) {
            game.open();
            state.PauseTiming();
            if (!game.chapters.back()->IsExpanded()) state.SkipWithError("chapter 106 did not open");
            game.close();
            state.ResumeTiming();
        }
    }
    Quenlit::Anvil::Common::Core::resetProcessState();
}
BENCHMARK(BM_LevelSelectOpenOnTheLastChapter)->Unit(benchmark::kMicrosecond);

void BM_LevelSelectFirstOpenBuildingTheEntries(benchmark::State& state) {
    for (auto _ : state) {
        state.PauseTiming();
        Quenlit::Anvil::Common::Core::resetProcessState();
        auto game = std::make_unique<Game>();
        game->prepare();
        state.ResumeTiming();
        game->open();
        state.PauseTiming();
        game.reset();
        Quenlit::Anvil::Common::Core::resetProcessState();
        state.ResumeTiming();
    }
}
BENCHMARK(BM_LevelSelectFirstOpenBuildingTheEntries)->Unit(benchmark::kMicrosecond)->Iterations(30);

void BM_LevelSelectPrepare106Chapters(benchmark::State& state) {
    for (auto _ : state) {
        state.PauseTiming();
        Quenlit::Anvil::Common::Core::resetProcessState();
        auto game = std::make_unique<Game>();
        state.ResumeTiming();
        game->prepare();
        state.PauseTiming();
        game.reset();
        Quenlit::Anvil::Common::Core::resetProcessState();
        state.ResumeTiming();
    }
}
BENCHMARK(BM_LevelSelectPrepare106Chapters)->Unit(benchmark::kMicrosecond)->Iterations(30);

}  // namespace
