// The game's level flow on a headless harness: the library's start-up on a temporary data folder
// (the configuration download refused, so the built-in copy is used), the whole game's scene (the
// splash left out), the player signed in offline by the start-up with the welcome deposit, the
// coins in the profile and a recording analytics client. restart() quits and starts again on the same
// folder, as a player does.
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "anvil/accounts/AccountManager.h"
#include "anvil/common/core/Initializer.h"
#include "anvil/common/core/ProcessState.h"
#include "anvil/common/timer/TimerManager.h"
#include "engine/Scene.h"
#include "game/board/BonusWord.h"
#include "game/board/InputBoardUI.h"
#include "game/board/LineWord.h"
#include "game/board/WordRegion.h"
#include "game/config/GameConfig.h"
#include "game/controller/Game.h"
#include "game/controller/GameBehaviour.h"
#include "game/controller/GameResources.h"
#include "game/controller/LevelSession.h"
#include "game/level/GameLevelLoader.h"
#include "game/scene/BonusWordsScene.h"
#include "game/scene/GameScene.h"
#include "game/scene/InGameScene.h"
#include "game/scene/SlotMachineScene.h"
#include "game/ui/BonusWordItemUI.h"
#include "game/ui/BonusWordsUI.h"
#include "game/ui/CollectedWordsUI.h"
#include "game/ui/SlotMachineScreen.h"
#include "game/ui/UIController.h"
#include "platform/analytics/FakeAnalyticsClient.h"
#include "platform/http/EngineDispatcher.h"
#include "platform/http/FakeHttpClient.h"
#include "platform/native/NativePlugin.h"
#include "tests/anvil/common/TestLogSink.h"
#include "tests/game/ui/GameFixture.h"
#include "tests/harness/Harness.h"

namespace flowtest {

using namespace Quenlit::Glyphwell;
using Quenlit::Anvil::Services::Accounts::AccountManager;
using Quenlit::Anvil::Services::Accounts::AccountType;

// The effects played, by key, through the real sound manager over a recording audio backend.
using RecordingSounds = glwtest::RecordingSounds;

class LevelFlowTest : public ::testing::Test {
  protected:
    void SetUp() override {
        Quenlit::Anvil::Common::Core::resetProcessState();
        glwtest::Harness::Options options;
        options.sceneBuilder = [this](engine::Engine& e) { build(e); };
        options.processReset = [] { Quenlit::Anvil::Common::Core::resetProcessState(); };
        harness = std::make_unique<glwtest::Harness>(options);
        harness->step(2);
        waitForSignIn();
    }
    void TearDown() override {
        harness.reset();
        platform::http::setDefaultClient(nullptr);
        platform::native::setNativePlugin(nullptr);
        platform::analytics::setClient(nullptr);
        Quenlit::Anvil::Common::Core::resetProcessState();
    }

    // What the game's level scene assembles, without the bot.
    void build(engine::Engine& e) {
        sink = glwtest::freshLogger();
        http = std::make_shared<platform::http::FakeHttpClient>(platform::http::engineDispatcher(e));
        http->routeFailure(GameConfig::ConfigUrl(), platform::http::RequestState::Error, "offline");
        platform::http::setDefaultClient(http);
        plugin = std::make_shared<platform::native::FakeNativePlugin>();
        platform::native::setNativePlugin(plugin);
        analytics = std::make_shared<platform::analytics::FakeAnalyticsClient>();
        platform::analytics::setClient(analytics);
        sounds.played.clear();
        sounds.music.clear();
        e.setAudioBackend(&sounds);
        e.scene()
            .createObject("SoundManager")
            ->addComponent<SoundManager>(RecordingSounds::filesPerKey(e), 12);

        engine::Scene& scene = e.scene();
        scene.createObject("GameResources")->addComponent<GameResources>();
        Game::RegisterStartupSteps();
        // The fake HTTP client stays: no request leaves the machine.
        Quenlit::Anvil::Common::Core::Initializer::setHttpClientSetup(false);
        scene.createObject("Initializer")->addComponent<Quenlit::Anvil::Common::Core::Initializer>();
        ASSERT_TRUE(LevelSession::EnsureConfiguration());
        Scene::GameSceneObjects built = Scene::GameScene::Build(e);
        built.controller->showSplashAtStart = false;
        ui = built.controller;
        screen = built.inGame;
        session = built.session;
        box = built.bonusWord;
        prize = ui->m_BonusWords;
        words = ui->m_CollectedWords;
        slots = ui->m_SlotMachineScreen;
        game = GameBehaviour::Instance();
    }
    // The start-up has signed the player in (the welcome deposit is paid).
    void waitForSignIn() {
        ASSERT_TRUE(harness->stepUntil([&] { return game->m_bLoggedIn; }, 5));
    }

    void restart() {
        harness->restart();
        harness->step(2);
        waitForSignIn();
    }

    // Direct access to the profile's data, as another device or an older build left it.
    std::optional<std::string> data(const std::string& key) const {
        const std::string* v = AccountManager::LocalPlayer().Data().find(key);
        return v != nullptr ? std::optional<std::string>(*v) : std::nullopt;
    }
    void setData(const std::string& key, const std::string& value) {
        AccountManager::Instance()->addData(key, value);
    }
    void removeData(const std::string& key) { AccountManager::Instance()->removeData(key); }

    // Copies: the level cache goes with a restart.
    std::vector<std::string> gridWords(std::int32_t level) {
        return *GameLevelLoader::Instance()->GetWords(level);
    }
    std::vector<std::string> bonusWords(std::int32_t level) {
        return *GameLevelLoader::Instance()->GetBonusWords(level);
    }
    // The first level with exactly `count` bonus words (the levels' content changes as they are
    // regenerated; the tests pick by shape, not by number).
    std::int32_t levelWithBonusWords(std::size_t count, std::int32_t from = 1) {
        for (std::int32_t level = from; level <= 2000; ++level)
            if (const auto* words = GameLevelLoader::Instance()->GetBonusWords(level);
                words && words->size() == count)
                return level;
        ADD_FAILURE() << "no level with " << count << " bonus words";
        return 1;
    }
    // Finds a grid word as the grid does when the player drags it, and waits as a player does for
    // the letters and the compliment.
    void findWord(const std::string& word) {
        screen.grid->CheckAnswer(word, {});
        harness->advance(2.0);
    }
    void findAllWords() {
        for (const UI::LineWord* line : std::vector<UI::LineWord*>(screen.grid->lines))
            if (!line->IsShown()) findWord(line->Answer());
    }
    // Lets the clear sequence run to the next level (banner, curtain, set-up).
    void settle(double seconds = 6.0) { harness->advance(seconds); }
    std::string caption() { return harness->text("InGame/TopBar/Caption").value_or(""); }

    std::unique_ptr<glwtest::Harness> harness;
    std::shared_ptr<glwtest::CollectingSink> sink;
    std::shared_ptr<platform::http::FakeHttpClient> http;
    std::shared_ptr<platform::native::FakeNativePlugin> plugin;
    std::shared_ptr<platform::analytics::FakeAnalyticsClient> analytics;
    RecordingSounds sounds;
    UIController* ui = nullptr;
    Scene::InGameSceneObjects screen;
    LevelSession* session = nullptr;
    UI::BonusWord* box = nullptr;
    UI::BonusWordsUI* prize = nullptr;
    UI::CollectedWordsUI* words = nullptr;
    UI::SlotMachineScreen* slots = nullptr;
    GameBehaviour* game = nullptr;
};

}  // namespace flowtest
