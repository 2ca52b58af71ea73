// The music rules through the real controller, BGMusic and the recording audio backend: the menu's
// tune is not restarted on coming back, the in-game tune always is, nothing starts with music off,
// and the settings' switch starts the tune of the screen that is up or stops the music.
#include <gtest/gtest.h>

#include "game/controller/GameBehaviour.h"
#include "game/controller/GameResources.h"
#include "game/scene/DialogScenes.h"
#include "game/services/BGMusic.h"
#include "game/services/GameMusic.h"
#include "game/ui/InGameScreen.h"
#include "game/ui/MainMenuUI.h"
#include "game/ui/SettingsScreenUI.h"
#include "game/ui/UIController.h"
#include "tests/game/controller/ControllerTestSupport.h"

using namespace Quenlit::Glyphwell;
using Quenlit::Glyphwell::Utilities::BGMusic;
using Kind = engine::RecordingAudioBackend::Kind;

namespace {

// Shared by all the music tests: it supplies the two tunes the rules choose between and a way to
// read back which of them were started.
class GameMusicTest : public glwtest::ControllerTest {
  protected:
    // The base set-up has to run first, because the engine used here is inherited and not made by
    // this class.
    void SetUp() override {
        ControllerTest::SetUp();
        // Two clips and no sprites are enough for these tests. The clip names matter, since the
        // expectations compare tunes by name.
        engine->scene()
            .createObject("GameResources")
            ->addComponent<GameResources>(
                std::vector<engine::SpritePtr>{},
                std::vector<engine::AudioClipPtr>{engine::AudioClip::make("MainMenu-Music", 45),
                                                  engine::AudioClip::make("InGame-Music", 40)});
        controller = GameBehaviour::Instance();
    }
    // The clips started on the music source, in order.
    std::vector<std::string> tunes() const {
        // Keeps the Play events of the music source alone, so sounds on other sources do not
        // count. A tune that is restarted appears a second time, and this is how the tests tell a
        // restart from a tune carrying on.
        std::vector<std::string> out;
        for (const auto& e : audio.events())
            if (e.kind == Kind::Play && e.source == BGMusic::Instance()->AudioSource()) out.push_back(e.clip);
        return out;
    }
    using Tunes = std::vector<std::string>;
    GameBehaviour* controller = nullptr;
};

TEST_F(GameMusicTest, TheMenuTuneCarriesOnWhenTheMenuReturnsAndTheInGameTuneAlwaysRestarts) {
    GameMusic::OnSplashShown();
    // Moves the tune on to about two seconds, which the 1.9 bound below relies on. Had the menu
    // restarted it, the time would be back near zero.
    frames(120);
    GameMusic::OnMainMenuShown();  // the splash's tune goes on
    EXPECT_EQ(tunes(), (Tunes{"MainMenu-Music"}));
    EXPECT_EQ(BGMusic::Instance()->GetCurrentlyPlayingBGMusic(), "MainMenu-Music");
    EXPECT_GT(BGMusic::Instance()->AudioSource()->time(), 1.9) << "not restarted";

    GameMusic::OnInGameScreenShown();
    // Lets the in-game tune run on before the second call. Without these frames its time would be
    // near zero whether or not it was restarted.
    frames(60);
    GameMusic::OnInGameScreenShown();
    EXPECT_EQ(tunes(), (Tunes{"MainMenu-Music", "InGame-Music", "InGame-Music"}));
    EXPECT_LT(BGMusic::Instance()->AudioSource()->time(), 0.1) << "from its start again";
    EXPECT_TRUE(BGMusic::Instance()->AudioSource()->loop());

    // The source now holds the in-game tune, so the rule that spares a running menu tune does not
    // apply and the menu's tune is started.
    GameMusic::OnMainMenuShown();
    EXPECT_EQ(tunes().back(), "MainMenu-Music");
}

TEST_F(GameMusicTest, WithMusicOffNoScreenStartsMusic) {
    controller->SettingsData().Music(false);
    controller->ShowSplash();
    GameMusic::OnMainMenuShown();
    GameMusic::OnInGameScreenShown();
    // Both flags say that a screen is up, yet nothing may start: the saved setting decides whether
    // there is music, and the flags only choose the tune.
    GameMusic::OnMusicSettingChanged(true, true);
    EXPECT_TRUE(tunes().empty());
}

// One position of the switch together with the screens that are up. The name becomes part of the
// test's name, so it must be unique and made of letters, digits or underscores.
struct SwitchCase {
    const char* name;
    bool on, mainMenuShown, inGameShown;
    const char* expectedTune;  // empty: none starts
};

class MusicSwitchTest : public GameMusicTest, public ::testing::WithParamInterface<SwitchCase> {};

TEST_P(MusicSwitchTest, StartsTheTuneOfTheScreenThatIsUpOrStopsTheMusic) {
    const SwitchCase c = GetParam();
    // The tune is started directly through BGMusic, past the rules, so that there is something to
    // stop. The recorded events are then cleared, and tunes() reports only what the switch itself
    // starts.
    controller->SettingsData().Music(false);
    BGMusic::Instance()->PlayBGMusic(controller->Resources()->Audio("InGame-Music"));
    audio.clear();
    // The setting is saved before the rules are told of the change, because they go by the saved
    // value.
    controller->SettingsData().Music(c.on);
    GameMusic::OnMusicSettingChanged(c.mainMenuShown, c.inGameShown);
    const std::string expected = c.expectedTune;
    EXPECT_EQ(tunes(), expected.empty() ? Tunes{} : Tunes{expected});
    // Stopping has two parts: the source falls silent and the name of the current tune is emptied.
    // The name matters because a menu tune still counted as playing would not be started again.
    if (!c.on) {
        EXPECT_FALSE(BGMusic::Instance()->AudioSource()->isPlaying());
        EXPECT_EQ(BGMusic::Instance()->GetCurrentlyPlayingBGMusic(), "");
    }
}

// With both screens up the main menu wins, so the in-game flag has no effect there. With neither
// up, switching on starts nothing. OffStops has the menu up to show that the off setting outweighs
// the flags.
INSTANTIATE_TEST_SUITE_P(
    Cases, MusicSwitchTest,
    ::testing::Values(SwitchCase{"OnOverTheMainMenu", true, true, false, "MainMenu-Music"},
                      SwitchCase{"OnInGame", true, false, true, "InGame-Music"},
                      SwitchCase{"OnWithBothTheMenuFirst", true, true, true, "MainMenu-Music"},
                      SwitchCase{"OnOverNeither", true, false, false, ""},
                      SwitchCase{"OffStops", false, true, false, ""}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(GameMusicTest, AStoppedMenuTuneStartsAgainWhenTheMenuShowsWithMusicOn) {
    GameMusic::OnMainMenuShown();
    controller->SettingsData().Music(false);
    GameMusic::OnMusicSettingChanged(false, false);  // off on another screen: stopped
    controller->SettingsData().Music(true);
    GameMusic::OnMainMenuShown();
    // The first entry is the original start and the second the start after the stop. A single
    // entry would mean the menu took the stopped tune for one still running and stayed silent.
    EXPECT_EQ(tunes(), (Tunes{"MainMenu-Music", "MainMenu-Music"}));
    EXPECT_TRUE(BGMusic::Instance()->AudioSource()->isPlaying());
}

}  // namespace

namespace {

// The screens as the game builds them play their music through these rules.
class ScreenMusicTest : public GameMusicTest {
  protected:
    void SetUp() override {
        GameMusicTest::SetUp();
        screens.build(*engine);
        // The settings screen is built under the Screens object, so it has to follow
        // screens.build, and it is then handed to the UI controller by hand.
        settings = Scene::DialogScenes::BuildSettings(*engine, engine->scene().findByName("Screens"));
        screens.ui->m_SettingsScreen = settings;
        frames(1);
    }
    glwtest::StartupScreens screens;
    UI::SettingsScreenUI* settings = nullptr;
};

TEST_F(ScreenMusicTest, TheMenuTheInGameScreenAndTheSettingsSwitchFollowTheRules) {
    screens.ui->MainMenu()->Show();
    // Hiding the menu leaves its tune running, so showing it again finds the tune still playing
    // and records no second start.
    screens.ui->MainMenu()->Hide();
    frames(30);
    screens.ui->MainMenu()->Show();
    EXPECT_EQ(tunes(), (Tunes{"MainMenu-Music"})) << "the menu's tune is not restarted";

    screens.ui->InGameScreen()->Show();
    screens.ui->InGameScreen()->Show();
    EXPECT_EQ(tunes(), (Tunes{"MainMenu-Music", "InGame-Music", "InGame-Music"}));

    settings->Show();
    // Setting the toggle goes through the screen's own handler, so this covers the whole path: the
    // setting is saved and the music stops.
    settings->m_MusicToggle->setIsOn(false);
    EXPECT_FALSE(BGMusic::Instance()->AudioSource()->isPlaying());
    EXPECT_FALSE(controller->SettingsData().Music());
    // The menu was not hidden after its last Show, so both screens count as up. As in the
    // OnWithBothTheMenuFirst case, the menu's tune is chosen although the in-game tune played
    // last.
    settings->m_MusicToggle->setIsOn(true);
    EXPECT_EQ(tunes().back(), "MainMenu-Music") << "the main menu is still up under the in-game screen";
    EXPECT_TRUE(controller->SettingsData().Music());
}

}  // namespace
