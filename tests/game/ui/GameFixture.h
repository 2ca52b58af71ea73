// The whole game's scene on a headless harness, started as the game starts: the library's
// start-up, a fake HTTP client that refuses the configuration download (the built-in copy is used,
// as when offline), a fake native plug-in (links are recorded, no browser opens), and the real
// sound manager and music player over a recording audio backend. restart() quits and starts again on
// the same data folder.
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "anvil/accounts/AccountManager.h"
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
#include "game/controller/ProfileDate.h"
#include "game/scene/AudioScene.h"
#include "game/scene/GameScene.h"
#include "game/services/SoundManager.h"
#include "game/ui/BackButtonHandler.h"
#include "game/ui/InGameScreen.h"
#include "game/ui/MainMenuUI.h"
#include "game/ui/UIController.h"
#include "platform/analytics/AnalyticsClient.h"
#include "platform/http/EngineDispatcher.h"
#include "platform/http/FakeHttpClient.h"
#include "platform/native/NativePlugin.h"
#include "tests/harness/Harness.h"

namespace glwtest {

// The audio backend under the real sound manager and music player: it keeps the clips they start.
// The fixture's sound manager has one file per key of the game's atlas table, so an effect's clip
// is named after its key.
struct RecordingSounds : engine::AudioBackend {
    std::vector<std::string> played;  // effects, by key
    std::vector<std::string> music;   // tunes started on the music source
    int musicStops = 0;
    void play(const engine::AudioSource& source, const engine::AudioClip& clip, double) override {
        (isMusic(source) ? music : played).push_back(clip.name);
    }
    void stop(const engine::AudioSource& source) override {
        if (isMusic(source)) ++musicStops;
    }
    void pause(const engine::AudioSource&, bool) override {}
    void update(const engine::AudioSource&) override {}
    void playOneShot(const engine::AudioClip&, float) override {}
    int count(std::string_view key) const {
        int n = 0;
        for (auto& k : played) n += k == key;
        return n;
    }
    static bool isMusic(const engine::AudioSource& source) { return source.name() != "SoundManager"; }
    // The sound manager's files: one per key of the table.
    static std::vector<Quenlit::Glyphwell::AudioFileEntry> filesPerKey(engine::Engine& e) {
        using namespace Quenlit::Glyphwell;
        std::string error;
        const auto table = Scene::AudioScene::LoadTable(e.resources(), error);
        EXPECT_TRUE(table) << error;
        std::vector<AudioFileEntry> files;
        if (!table) return files;
        for (const AudioFileEntry& f : table->files)
            for (const AudioSegmentEntry& seg : f.m_lstSoundEntries) {
                AudioFileEntry one;
                one.AudioClip(engine::AudioClip::make(seg.Key(), seg.Duration()));
                one.m_lstSoundEntries.push_back(AudioSegmentEntry(one.m_audioClip));
                files.push_back(one);
            }
        return files;
    }
};

class GameFixture : public ::testing::Test {
  public:
    // Level opened at once instead of the splash (0: the usual start).
    std::int32_t startAtLevel = 0;
    // Start on the device's own player, already signed in (false: the game's own start-up signs in).
    bool signInDevicePlayer = true;
    // The sprites handed to the scene's resources (the game's own scene has none).
    std::vector<engine::SpritePtr> sprites;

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
        platform::analytics::setClient(nullptr);
        Quenlit::Anvil::Common::Core::resetProcessState();
    }
    void build(engine::Engine& e) {
        using namespace Quenlit::Glyphwell;
        fake = std::make_shared<platform::http::FakeHttpClient>(platform::http::engineDispatcher(e));
        fake->routeFailure(GameConfig::ConfigUrl(), platform::http::RequestState::Error, "offline");
        platform::http::setDefaultClient(fake);
        plugin = std::make_shared<platform::native::FakeNativePlugin>();
        platform::native::setNativePlugin(plugin);
        sounds.played.clear();
        sounds.music.clear();
        sounds.musicStops = 0;
        e.setAudioBackend(&sounds);
        e.scene()
            .createObject("SoundManager")
            ->addComponent<SoundManager>(RecordingSounds::filesPerKey(e), 12);
        e.scene()
            .createObject("GameResources")
            ->addComponent<GameResources>(
                sprites, std::vector<engine::AudioClipPtr>{engine::AudioClip::make("MainMenu-Music", 60),
                                                           engine::AudioClip::make("InGame-Music", 60)});
        Game::RegisterStartupSteps();
        Quenlit::Anvil::Common::Core::Initializer::setHttpClientSetup(false);
        e.scene().createObject("Initializer")->addComponent<Quenlit::Anvil::Common::Core::Initializer>();
        ASSERT_TRUE(LevelSession::EnsureConfiguration());
        if (signInDevicePlayer) {
            // The device's own player, signed in offline, who starts with 200 coins and has had today's
            // daily bonus (these walks are not about the slot machine that would open at the menu).
            using Quenlit::Anvil::Services::Accounts::AccountManager;
            if (!AccountManager::IsLoggedIn())
                AccountManager::Instance()->LoginOfflineMode(
                    Quenlit::Anvil::Services::Accounts::AccountType::DEVICE, {}, {},
                    [] { AccountManager::Instance()->addCoins(200); });
            AccountManager::Instance()->addData(
                "acdatadaybns", ProfileDate::Format(Quenlit::Anvil::Services::Accounts::DateTime::UtcNow()));
        } else if (startAtLevel > 0) {
            // A level opened at once is played on the player's profile: sign in before the board opens.
            GameBehaviour::Instance()->DoAutoLogin();
        }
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

    // Before the harness: its engine's sources still reach the backend while it shuts down.
    RecordingSounds sounds;
    std::unique_ptr<Harness> harness;
    std::shared_ptr<platform::http::FakeHttpClient> fake;
    std::shared_ptr<platform::native::FakeNativePlugin> plugin;
    Quenlit::Glyphwell::Scene::GameSceneObjects game;
};

}  // namespace glwtest
