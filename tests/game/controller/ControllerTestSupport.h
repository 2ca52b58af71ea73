// A headless engine on a temporary data folder with the library's services, a fake HTTP client that
// refuses the configuration download (so the built-in copy is used), a fake native plug-in and the
// log lines captured, and a recording audio backend. Recording stand-ins for the controller's seams.
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "anvil/common/core/ProcessState.h"
#include "anvil/common/logger/Log.h"
#include "engine/Engine.h"
#include "game/config/GameConfig.h"
#include "game/scene/LevelSelectScene.h"
#include "game/scene/MenuScenes.h"
#include "game/ui/InGameScreen.h"
#include "game/ui/MainMenuUI.h"
#include "game/ui/SplashScreenUI.h"
#include "game/ui/UIController.h"
#include "platform/ads/AdsSdk.h"
#include "platform/http/EngineDispatcher.h"
#include "platform/http/FakeHttpClient.h"
#include "platform/native/NativePlugin.h"
#include "tests/anvil/common/TestLogSink.h"
#include "tests/harness/Harness.h"

namespace glwtest {

// The screens the start-up reaches (splash, main menu, level select, an in-game screen) with their
// controller, built by the game's own scene builders; the controller only wires them (the tests
// call the start-up themselves).
struct StartupScreens {
    Quenlit::Glyphwell::UIController* ui = nullptr;
    void build(engine::Engine& e) {
        using namespace Quenlit::Glyphwell;
        engine::GameObject* root = e.scene().createObject("Screens");
        root->transform().stretch();
        ui = root->addComponent<UIController>();
        ui->showSplashAtStart = false;
        ui->m_LevelSelectUI = Scene::LevelSelectScene::Build(e, root);
        ui->m_MainMenu = Scene::MenuScenes::BuildMainMenu(e, root);
        ui->m_SplashScreen = Scene::MenuScenes::BuildSplash(e, root);
        engine::GameObject* inGame = e.scene().createObject("InGame", root);
        engine::GameObject* panel = e.scene().createObject("Panel", inGame);
        panel->setActive(false);
        ui->m_InGameScreen = inGame->addComponent<UI::InGameScreen>();
        ui->m_InGameScreen->m_MainPanel = panel;
    }
    bool menuShown() const { return ui->MainMenu()->IsShown(); }
    bool splashShown() const { return ui->SplashScreen()->IsShown(); }
    void setInGameShown(bool shown) { ui->InGameScreen()->m_MainPanel->setActive(shown); }
};

class ControllerTest : public ::testing::Test {
  protected:
    void SetUp() override {
        Quenlit::Anvil::Common::Core::resetProcessState();
        temp = std::make_unique<TempDir>("glw-controller");
        startEngine();
    }
    void TearDown() override {
        stopEngine();
        Quenlit::Anvil::Common::Core::resetProcessState();
    }
    void startEngine() {
        engine = std::make_unique<engine::Engine>();
        // The controller tests read the development build's verbose lines, whatever this build is.
        engine->application().setDevelopmentBuild(true);
        audio.clear();
        engine->setAudioBackend(&audio);
        ASSERT_TRUE(engine->setDataFolder(temp->path()));
        sink = freshLogger();
        fake = std::make_shared<platform::http::FakeHttpClient>(platform::http::engineDispatcher(*engine));
        fake->routeFailure(Quenlit::Glyphwell::GameConfig::ConfigUrl(), platform::http::RequestState::Error,
                           "offline");
        platform::http::setDefaultClient(fake);
        plugin = std::make_shared<platform::native::FakeNativePlugin>();
        platform::native::setNativePlugin(plugin);
        ads = std::make_shared<platform::ads::FakeAdsSdk>();
        platform::ads::setAdsSdk(ads);
    }
    void stopEngine() {
        if (!engine) return;
        engine->notifyApplicationQuit();
        platform::http::setDefaultClient(nullptr);
        platform::native::setNativePlugin(nullptr);
        platform::ads::setAdsSdk(nullptr);
        fake.reset();
        engine.reset();
    }
    // How many times a log message with this text was written since the last take.
    int logged(std::string_view message) {
        int n = 0;
        for (const auto& m : sink->messages()) n += m == message;
        return n;
    }
    // A quit and a new start on the same data folder.
    void restart() {
        stopEngine();
        Quenlit::Anvil::Common::Core::resetProcessState();
        startEngine();
    }
    void frames(int count = 1, double dt = 1.0 / 60.0) {
        for (int i = 0; i < count; ++i) engine->step(dt);
    }
    // Runs frames until `seconds` of time have passed.
    void advance(double seconds) {
        const int n = int(seconds * 60.0 + 0.5);
        frames(n);
    }

    std::unique_ptr<TempDir> temp;
    std::unique_ptr<engine::Engine> engine;
    std::shared_ptr<CollectingSink> sink;
    std::shared_ptr<platform::http::FakeHttpClient> fake;
    std::shared_ptr<platform::native::FakeNativePlugin> plugin;
    std::shared_ptr<platform::ads::FakeAdsSdk> ads;
    // Outlives the engine (reset in TearDown), so sources stopping at teardown still find it.
    engine::RecordingAudioBackend audio;
};

}  // namespace glwtest
