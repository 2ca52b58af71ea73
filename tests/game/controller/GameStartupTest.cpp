// The start-up order from the library's Initializer to the controller, the connectivity reports,
// and the three conditions for leaving the splash screen.
#include <gtest/gtest.h>

#include "anvil/accounts/AccountManager.h"
#include "anvil/common/core/Initializer.h"
#include "anvil/common/logger/Log.h"
#include "anvil/common/storage/StorageManager.h"
#include "game/controller/Game.h"
#include "game/controller/GameBehaviour.h"
#include "game/controller/GameResources.h"
#include "game/level/GameLevelLoader.h"
#include "game/services/ScreenshotUtil.h"
#include "game/ui/BackButtonHandler.h"
#include "game/ui/LevelSelectUI.h"
#include "platform/social/FakeSocialPlatform.h"
#include "tests/game/controller/ControllerTestSupport.h"

using namespace Quenlit::Glyphwell;
using Quenlit::Anvil::Common::Core::Initializer;
using Quenlit::Anvil::Common::Utilities::Logger::Log;
using Quenlit::Anvil::Common::Utilities::Logger::LogLevel;

namespace {

class GameStartupTest : public glwtest::ControllerTest {};

// No frame is run between adding the Initializer and the checks, so the whole chain has to
// complete while the component is being added. The start-up steps must therefore be registered
// beforehand.
TEST_F(GameStartupTest, InitializerBringsUpGameAndTheControllerInOrder) {
    // Starts from a level that neither kind of build ends with, so the check for VERBOSE below
    // proves that the start-up set it.
    Log::setLogLevel(LogLevel::DEFAULT);
    Game::RegisterStartupSteps();
    Initializer::setHttpClientSetup(false);  // keep the fake client
    engine->scene().createObject("Startup")->addComponent<Initializer>();

    ASSERT_TRUE(Game::HasInstance());
    ASSERT_TRUE(GameBehaviour::HasInstance());
    ASSERT_TRUE(GameLevelLoader::HasInstance());
    EXPECT_EQ(Log::getLogLevel(), LogLevel::VERBOSE) << "a development build logs everything";
    EXPECT_TRUE(plugin->connectivityMonitorStarted());
    ASSERT_NE(GameBehaviour::Instance()->Screenshots(), nullptr) << "its initialize adds the screenshot part";
    EXPECT_EQ(GameBehaviour::Instance()->Screenshots(),
              GameBehaviour::Instance()->gameObject().getComponent<Utilities::ScreenshotUtil>());
    // The advert manager comes before the controller, the notification manager after it.
    auto idOf = [this](const char* name) { return engine->scene().findByName(name)->instanceId(); };
    // Instance ids stand in for creation order here: the lower id is taken as the object created
    // earlier. Reordering the start-up steps would show up in these two comparisons.
    EXPECT_LT(idOf("SINGLETON-ChartboostManager"), idOf("SINGLETON-GameBehaviour"));
    EXPECT_LT(idOf("SINGLETON-GameBehaviour"), idOf("SINGLETON-NativeNotificationManager"));
    EXPECT_EQ(ads->startCalls, 1) << "the advert manager starts the SDK";
    EXPECT_EQ(engine->scene().findByName("SINGLETON-GameBehaviour")->getComponent<GameBehaviour>(),
              GameBehaviour::Instance());
}

// The development flag has to be cleared before Game is first asked for, since creating Game is
// what picks the log level.
TEST_F(GameStartupTest, AReleaseBuildLogsQuietly) {
    Log::setLogLevel(LogLevel::DEFAULT);
    engine->application().setDevelopmentBuild(false);
    Game::Instance();
    EXPECT_EQ(Log::getLogLevel(), LogLevel::QUIET);
}

// Creation only starts the load: the configuration is still null straight after Instance() and is
// there after five frames. Code that runs in between must cope with a null Config().
TEST_F(GameStartupTest, ConfigurationLoadStartsAtCreationAndFallsBackToTheBuiltInCopy) {
    glwtest::StartupScreens screens;
    screens.build(*engine);
    GameBehaviour::Instance();
    EXPECT_EQ(GameConfig::Config(), nullptr);
    frames(5);
    ASSERT_NE(GameConfig::Config(), nullptr);
    EXPECT_EQ(GameConfig::Source(), GameConfig::ConfigSource::BuiltIn);
    EXPECT_TRUE(Quenlit::Anvil::Services::Accounts::AccountManager::IsLoggedIn())
        << "onGameConfigLoaded starts the sign-in";
    // The level select's chapter entries, once: the built-in chapter map has 106 chapters.
    EXPECT_EQ(GameBehaviour::Instance()->_ChapterList.size(), 106u);
    // The entries were already made during the load, so this call is the second one. Adding them
    // again would give 212 instead of 106.
    GameBehaviour::Instance()->PrepareLevelSelectScreen();
    EXPECT_EQ(screens.ui->LevelSelectScreen()->Chapters().size(), 106u) << "a second call adds no entries";
}

// Runs the start-up twice on the same storage. The first run creates a device profile with 200
// coins; the second must find that profile by its id. A deposit granted again on top of the stored
// balance would show as 400.
TEST_F(GameStartupTest, WithoutGoogleSignInTheStartSignsInOfflineAndTheProfilePersists) {
    using Quenlit::Anvil::Services::Accounts::AccountManager;
    using Quenlit::Anvil::Services::Accounts::AccountType;
    GameBehaviour::Instance();
    frames(5);
    ASSERT_TRUE(AccountManager::IsLoggedIn());
    const auto& player = AccountManager::LocalPlayer();
    EXPECT_EQ(player.AccountType(), AccountType::GOOGLEPLAY) << "the kind asked for, on a device uid";
    EXPECT_EQ(player.Id().size(), 40u);
    EXPECT_EQ(player.Coins(), 200) << "the initial deposit of a new account";
    EXPECT_TRUE(GameBehaviour::Instance()->m_bLoggedIn);
    // Copied into a string of its own, so the comparison after the restart does not depend on the
    // player reference taken before it.
    const std::string id = player.Id();

    restart();
    GameBehaviour::Instance();
    frames(5);
    EXPECT_EQ(AccountManager::LocalPlayer().Id(), id);
    EXPECT_EQ(AccountManager::LocalPlayer().Coins(), 200) << "loaded, not granted again";
}

// Connectivity ---------------------------------------------------------------------------------

TEST_F(GameStartupTest, ConnectivityReportsReachBothHandlersWithTheirLogLines) {
    Game::Instance();
    // Drops what the start-up logged, leaving only the lines caused by the two reports.
    sink->take();
    plugin->reportConnectivity(false);
    frames(1);  // reports are delivered on the main thread at the next frame
    plugin->reportConnectivity(true);
    frames(1);

    // Each report must give two lines, the GAME handler's before the GLWGAME handler's, and the
    // second report's lines follow the first's. Other messages are filtered out, because a
    // connection also starts the adverts, which may log.
    std::vector<std::string> network;
    for (auto& m : sink->messages())
        if (m.find("Network status") != std::string::npos) network.push_back(m);
    const std::vector<std::string> expected = {
        "GAME: Network status => connected=False", "GLWGAME: Network status => connected=False",
        "GAME: Network status => connected=True", "GLWGAME: Network status => connected=True"};
    EXPECT_EQ(network, expected);
    EXPECT_TRUE(GameBehaviour::Instance()->_adsInitialized) << "connected while the adverts were not started";
    // A SHA-1 digest has 20 bytes, which makes 40 hexadecimal characters.
    EXPECT_EQ(ads->customId.size(), 40u) << "the adverts started, with the SHA-1 of the device id";
}

// The flag is set by hand and the handler called directly, so no report has to pass through the
// plugin and no frame is needed. An empty customId then shows that the start was skipped.
TEST_F(GameStartupTest, ConnectedAfterTheAdvertsStartedOnlyLogs) {
    GameBehaviour::Instance()->_adsInitialized = true;
    Game::Instance()->NetworkConnectivityChangedEvent(true);
    EXPECT_TRUE(ads->customId.empty()) << "the adverts are not started again";
    const auto messages = sink->messages();
    EXPECT_NE(std::find(messages.begin(), messages.end(), "GLWGAME: Network status => connected=True"),
              messages.end());
}

// Drives the advert SDK's own callback. A failed start leaves _adsInitialized false, so a later
// connection can try again; a successful one sets it. The log is emptied first because the entries
// are checked by position.
TEST_F(GameStartupTest, AdvertStartReport) {
    GameBehaviour::Instance();
    sink->take();
    ads->didInitialize.invoke(false);
    EXPECT_FALSE(GameBehaviour::Instance()->_adsInitialized);
    ads->didInitialize.invoke(true);
    EXPECT_TRUE(GameBehaviour::Instance()->_adsInitialized);
    auto entries = sink->take();
    ASSERT_GE(entries.size(), 2u);
    EXPECT_EQ(entries[0],
              std::make_pair(LogLevel::ERROR, std::string("ADS: Chartboost initialization failed!")));
    EXPECT_EQ(entries[1],
              std::make_pair(LogLevel::INFO, std::string("ADS: Starting up Chartboost services...")));
}

// Splash -------------------------------------------------------------------------------------------

struct SplashCase {
    const char* name;
    double profileAt;       // seconds after the splash is shown
    bool inGameShown;       // the in-game screen is up when the profile arrives
    double expectedMenuAt;  // < 0: never
};

// Takes the profile's arrival out of the start-up's hands, leaving the splash time, the profile
// and the in-game screen as separate inputs for each case.
class SplashTest : public glwtest::ControllerTest, public ::testing::WithParamInterface<SplashCase> {
  protected:
    // The start-up's own sign-in stays in progress (a Google sign-in that never answers within the
    // test), so the test delivers the profile itself at the moment it chooses.
    void SetUp() override {
        ControllerTest::SetUp();
        plugin->installedApps = {"com.google.android.play.games"};
        // The fake is installed before the test creates the controller, so the sign-in started
        // there already meets it. Its delay of 100000 frames is far beyond the 480 frames a case
        // runs.
        auto google = std::make_shared<platform::social::FakeSocialPlatform>();
        google->defaultAuth.delayFrames = 100000;
        platform::social::setGooglePlayGames(google);
    }
    void TearDown() override {
        ControllerTest::TearDown();
        // The fake platform is removed only after the base class has torn down, and it is removed
        // so that later tests do not inherit a sign-in that hangs.
        platform::social::setGooglePlayGames(nullptr);
    }
};

// Steps through eight seconds in frames of 1/60 s and notes the first frame with the menu up. A
// menuAt still at -1 afterwards means that it never came.
TEST_P(SplashTest, MainMenuWhenTheLastConditionArrives) {
    const SplashCase& c = GetParam();
    glwtest::StartupScreens screens;
    screens.build(*engine);
    auto* controller = GameBehaviour::Instance();
    controller->ShowSplash();
    screens.setInGameShown(c.inGameShown);
    double menuAt = -1;
    bool profileSent = false;
    const double frame = 1.0 / 60.0;
    for (int i = 1; i <= 8 * 60; ++i) {
        frames(1, frame);
        const double now = i * frame;
        // The small tolerance absorbs rounding in i * frame. Without it, a product landing just
        // under 2.0 would deliver the profile one frame late.
        if (!profileSent && now >= c.profileAt - 1e-9) {
            controller->OnFirstProfileDelivered();
            profileSent = true;
        }
        if (menuAt < 0 && screens.menuShown()) menuAt = now;
    }
    if (c.expectedMenuAt < 0) {
        EXPECT_LT(menuAt, 0) << "the main menu came at " << menuAt;
    } else {
        // 0.05 s is three frames, enough room for the splash timer and the profile to be handled
        // in neighbouring frames.
        EXPECT_NEAR(menuAt, c.expectedMenuAt, 0.05);
    }
    EXPECT_LE(logged("GAME: CheckForDailyBonus"), 1);
}

// The menu comes at the later of the splash time, 4 s, and the profile: a profile at 2 s gives 4,
// one at 6 s gives 6. With the in-game screen up, the profile at 6 s must not bring the menu over
// it.
INSTANTIATE_TEST_SUITE_P(Cases, SplashTest,
                         ::testing::Values(SplashCase{"ProfileQuickerThanSplash", 2.0, false, 4.0},
                                           SplashCase{"ProfileAfterSplash", 6.0, false, 6.0},
                                           SplashCase{"ProfileWhileInGame", 6.0, true, -1}),
                         [](const auto& info) { return std::string(info.param.name); });

// Each pass restarts, so the second begins with a new controller and must show no clip played. The
// music setting is changed between creating the controller and showing the splash, which is when
// it is consulted.
TEST_F(GameStartupTest, SplashPlaysTheMenuMusicOnlyWithMusicOnAndTimesOutEitherWay) {
    for (bool music : {true, false}) {
        SCOPED_TRACE(music ? "music on" : "music off");
        restart();
        glwtest::StartupScreens screens;
        screens.build(*engine);
        engine->scene()
            .createObject("GameResources")
            ->addComponent<GameResources>(
                std::vector<engine::SpritePtr>{},
                std::vector<engine::AudioClipPtr>{engine::AudioClip::make("MainMenu-Music", 60)});
        auto* controller = GameBehaviour::Instance();
        controller->SettingsData().Music(music);
        controller->ShowSplash();
        EXPECT_EQ(audio.clipsPlayed(),
                  music ? std::vector<std::string>{"MainMenu-Music"} : std::vector<std::string>{});
        EXPECT_TRUE(screens.splashShown());
        // 3.9 s and then 0.2 s more bracket the four-second limit without depending on the exact
        // frame in which it falls.
        advance(3.9);
        EXPECT_FALSE(controller->m_bSplashScreenTimeOut);
        advance(0.2);
        EXPECT_TRUE(controller->m_bSplashScreenTimeOut);
    }
}

// The back button stack reveals a menu shown twice, which its visibility alone would not: a second
// showing would leave more than one entry.
TEST_F(GameStartupTest, SecondTransitionDoesNothing) {
    glwtest::StartupScreens screens;
    screens.build(*engine);
    auto* controller = GameBehaviour::Instance();
    controller->ShowSplash();
    controller->TransitFromSplashToMainMenu();
    controller->TransitFromSplashToMainMenu();
    EXPECT_TRUE(screens.menuShown());
    EXPECT_EQ(Quenlit::Glyphwell::UI::BackButtonHandler::Stack().size(), 1u) << "the menu was shown once";
    EXPECT_EQ(logged("GAME: CheckForDailyBonus"), 1);
    // The splash is checked only after half a second, which leaves time for it to go away.
    advance(0.5);
    EXPECT_FALSE(screens.splashShown());

    // What counts is whether the menu is up now: once the player has left it (level select, say),
    // a later sign-in's transition brings it back.
    screens.ui->MainMenu()->Hide();
    advance(0.5);
    ASSERT_FALSE(screens.menuShown());
    controller->TransitFromSplashToMainMenu();
    EXPECT_TRUE(screens.menuShown());
    // The first transition was already counted above, so this expects one further line, not a
    // total of two.
    EXPECT_EQ(logged("GAME: CheckForDailyBonus"), 1) << "one more";
}

}  // namespace
