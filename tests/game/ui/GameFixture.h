// The whole game's scene on a headless harness, started as the game starts: the library's
// start-up, a fake HTTP client that refuses the configuration download (the built-in copy is used,
// as when offline), a fake native plug-in (links are recorded, no browser opens), and a recording
// sound manager. restart() quits and starts again on the same data folder.
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "anvil/common/core/Initializer.h"
#include "anvil/common/core/ProcessState.h"
#include "game/autoplay/ScriptRunner.h"
#include "game/board/LineWord.h"
#include "game/board/WordRegion.h"
#include "game/config/GameConfig.h"
#include "game/controller/Game.h"
#include "game/controller/GameBehaviour.h"
#include "game/controller/GameResources.h"
#include "game/controller/LevelSession.h"
#include "game/scene/GameScene.h"
#include "game/seams/ControllerSeams.h"
#include "game/ui/BackButtonHandler.h"
#include "game/ui/InGameScreen.h"
#include "game/ui/MainMenuUI.h"
#include "game/ui/UIController.h"
#include "platform/http/EngineDispatcher.h"
#include "platform/http/FakeHttpClient.h"
#include "platform/native/NativePlugin.h"
#include "tests/harness/Harness.h"

namespace glwtest {

struct RecordingSounds : Quenlit::Glyphwell::Seams::ISoundManager {
    std::vector<std::string> played;
    void PlayAdditive(std::string_view key, bool) override { played.emplace_back(key); }
    int count(std::string_view key) const {
        int n = 0;
        for (auto& k : played) n += k == key;
        return n;
    }
};

class GameFixture : public ::testing::Test {
  public:
    // Level opened at once instead of the splash (0: the usual start).
    std::int32_t startAtLevel = 0;

    void SetUp() override {
        Quenlit::Anvil::Common::Core::resetProcessState();
        Harness::Options o;
        o.processReset = [] { Quenlit::Anvil::Common::Core::resetProcessState(); };
        o.sceneBuilder = [this](engine::Engine& e) { build(e); };
        harness = std::make_unique<Harness>(o);
    }
    void TearDown() override {
        harness.reset();
        platform::http::setDefaultClient(nullptr);
        platform::native::setNativePlugin(nullptr);
        Quenlit::Anvil::Common::Core::resetProcessState();
    }
    void build(engine::Engine& e) {
        using namespace Quenlit::Glyphwell;
        fake = std::make_shared<platform::http::FakeHttpClient>(platform::http::engineDispatcher(e));
        fake->routeFailure(GameConfig::ConfigUrl(), platform::http::RequestState::Error, "offline");
        platform::http::setDefaultClient(fake);
        plugin = std::make_shared<platform::native::FakeNativePlugin>();
        platform::native::setNativePlugin(plugin);
        sounds = RecordingSounds{};
        Seams::ControllerSeams::SetSoundManager(&sounds);
        e.scene()
            .createObject("GameResources")
            ->addComponent<GameResources>(
                std::vector<engine::SpritePtr>{},
                std::vector<engine::AudioClipPtr>{engine::AudioClip::make("MainMenu-Music", 60),
                                                  engine::AudioClip::make("InGame-Music", 60)});
        Game::RegisterStartupSteps();
        Quenlit::Anvil::Common::Core::Initializer::setHttpClientSetup(false);
        e.scene().createObject("Initializer")->addComponent<Quenlit::Anvil::Common::Core::Initializer>();
        ASSERT_TRUE(LevelSession::EnsureConfiguration());
        game = Scene::GameScene::Build(e, startAtLevel);
    }
    void restart() { harness->restart(); }

    Quenlit::Glyphwell::UIController& ui() { return *Quenlit::Glyphwell::UIController::Instance(); }
    Quenlit::Glyphwell::GameBehaviour& controller() { return *Quenlit::Glyphwell::GameBehaviour::Instance(); }

    // Presses the visible, uncovered button named or labelled `text` through the pointer.
    bool press(std::string_view text) {
        engine::GameObject* b =
            Quenlit::Glyphwell::Autoplay::ScriptRunner::FindPressable(harness->scene(), text);
        if (b == nullptr) return false;
        // Where it rests once its show animation is over.
        harness->advance(0.3);
        b = Quenlit::Glyphwell::Autoplay::ScriptRunner::FindPressable(harness->scene(), text);
        if (b == nullptr) return false;
        harness->tap(b->transform().worldRect().center());
        harness->step(1);
        return true;
    }
    bool visible(std::string_view text) {
        return Quenlit::Glyphwell::Autoplay::ScriptRunner::TextVisible(harness->scene(), text);
    }
    // From the splash to the main menu (4 s of splash, the built-in configuration, offline sign-in).
    void toMainMenu() {
        ASSERT_TRUE(harness->stepUntil([this] { return ui().MainMenu()->IsShown(); }, 8)) << harness->dump();
        settle();
    }
    void settle(double seconds = 0.6) { harness->advance(seconds); }

    std::unique_ptr<Harness> harness;
    std::shared_ptr<platform::http::FakeHttpClient> fake;
    std::shared_ptr<platform::native::FakeNativePlugin> plugin;
    RecordingSounds sounds;
    Quenlit::Glyphwell::Scene::GameSceneObjects game;
};

}  // namespace glwtest
