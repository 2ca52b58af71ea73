// The sign-in flow as a player meets it, on the whole game's scene with scripted outside services
// (Google sign-in, the Facebook SDK, the game backend): the automatic sign-in at start with the
// last login type, the OOPS dialogs with Retry and Play Offline, a second sign-in while one runs,
// Facebook log-in from the main menu and log-out from a level, the menus' Facebook button after
// each kind, the welcome coins, and what a restart finds.
#include <memory>
#include <string>

#include "anvil/accounts/AccountManager.h"
#include "anvil/common/logger/ILoggerSink.h"
#include "anvil/common/logger/Log.h"
#include "anvil/common/storage/StorageManager.h"
#include "game/ui/BonusDialogUI.h"
#include "game/ui/InGameScreen.h"
#include "game/ui/MainMenuUI.h"
#include "game/ui/MessageDialogUI.h"
#include "game/ui/SettingsScreenUI.h"
#include "game/ui/SlotMachineScreen.h"
#include "game/ui/SplashScreenUI.h"
#include "game/ui/TutorialScreenUI.h"
#include "platform/analytics/AnalyticsClient.h"
#include "platform/backend/BackendClient.h"
#include "platform/backend/FakeBackendClient.h"
#include "platform/facebook/FakeFacebookSdk.h"
#include "platform/social/FakeSocialPlatform.h"
#include "tests/game/ui/GameFixture.h"

namespace {

using namespace Quenlit::Glyphwell;
using Quenlit::Anvil::Common::Utilities::Storage::StorageManager;
using Quenlit::Anvil::Services::Accounts::AccountManager;
using Quenlit::Anvil::Services::Accounts::AccountType;
using Params = std::vector<std::pair<std::string, std::string>>;

// Keeps just the event names, in the order they are reported; an event's parameters are dropped
// here, so the tests read those through the controller's LoginEventParameters instead.
struct RecordingAnalytics : platform::analytics::AnalyticsClient {
    std::vector<std::string> events;
    void reportEvent(platform::analytics::Event event) override { events.push_back(event.name); }
};

// Counts the controller's daily-bonus checks by the line each one logs.
struct DailyBonusCheckCounter : Quenlit::Anvil::Common::Utilities::Logger::ILoggerSink {
    // Takes the counter by reference, so the int must outlive the sink, which the logger shares.
    // Because the number lives in the fixture, it carries on when afterStart hands over a new sink
    // after a restart.
    explicit DailyBonusCheckCounter(int& count) : _count(count) {}
    const std::string& Name() const override { return _name; }
    void Push(const std::vector<Quenlit::Anvil::Common::Utilities::Logger::LogEntry>& entries) override {
        static constexpr std::string_view kLine = "GAME: CheckForDailyBonus";
        // A line adds at most one, and only when the text ends right after the marker or goes on
        // with something other than a colon. So "GAME: CheckForDailyBonus" counts, while "GAME:
        // CheckForDailyBonus: done" does not. The length is compared first, so the next character
        // is looked at only when there is one.
        for (const auto& [level, line] : entries) {
            const auto at = line.find(kLine);
            if (at != std::string::npos &&
                (at + kLine.size() == line.size() || line[at + kLine.size()] != ':'))
                ++_count;
        }
    }

  private:
    // A member rather than a literal in Name(), because Name() returns a reference that has to
    // stay valid after the call.
    std::string _name = "DAILY-BONUS-CHECKS";
    int& _count;
};

// Totals for one whole test. Nothing resets them on a restart, so an expected count includes the
// checks of earlier starts.
struct CountingStartup {
    int dailyBonusChecks = 0;
};

// A successful backend answer in which only NewlyCreated varies. The tests pair true with the
// welcome of a new account (deposit or login bonus) and false with an account that is already
// known and gets no bonus dialog.
platform::backend::FakeBackendClient::Answer<platform::backend::LoginResult> backendLogin(bool newAccount) {
    platform::backend::LoginResult result;
    result.SessionTicket = "ticket";
    result.PlayFabId = "pf-1";
    result.NewlyCreated = newAccount;
    return {result, 0};
}

class SignInFlowTest : public glwtest::GameFixture {
  protected:
    // The fakes go in before the base SetUp builds the game, so the automatic sign-in meets them
    // and not real services. afterStart comes last because it works on the plugin of a fixture
    // that is already set up.
    void SetUp() override {
        google = std::make_shared<platform::social::FakeSocialPlatform>();
        platform::social::setGooglePlayGames(google);
        gameCenter = std::make_shared<platform::social::FakeSocialPlatform>();
        platform::social::setGameCenter(gameCenter);
        facebook = std::make_shared<platform::facebook::FakeFacebookSdk>();
        platform::facebook::setFacebookSdk(facebook);
        backend = std::make_shared<platform::backend::FakeBackendClient>();
        // Unless a test replaces this, each backend login without an answer of its own reports a
        // newly created account. Tests that sign in to an existing account must switch it to false
        // first.
        backend->defaultLogin = backendLogin(true);
        platform::backend::setBackendClient(backend);
        // These are the two names that menuIcon() hands back, so the icon assertions depend on the
        // spelling here.
        sprites = {engine::Sprite::fromFile("Icon-Facebook", "sprites/Icon-Facebook.png"),
                   engine::Sprite::fromFile("Icon-Friends", "sprites/Icon-Friends.png")};
        // Must be set before the base SetUp runs; with it off, the start goes through the scripted
        // sign-in these tests are about.
        signInDevicePlayer = false;
        GameFixture::SetUp();
        afterStart();
    }
    // The game goes down first, while its services are still installed. The setters are global to
    // the process, so clearing them afterwards keeps one test's fakes out of the next.
    void TearDown() override {
        GameFixture::TearDown();
        platform::backend::setBackendClient(nullptr);
        platform::facebook::setFacebookSdk(nullptr);
        platform::social::setGooglePlayGames(nullptr);
        platform::social::setGameCenter(nullptr);
    }
    // What a new process needs besides the scene: the Google Play Games app "installed" exactly
    // when Google sign-in is configured, and the recording analytics.
    void afterStart() {
        // This only ever adds the app. The first call runs inside SetUp, before a test body can
        // change the flag, so a test that turns `available` off must also clear installedApps
        // itself.
        if (google->available) plugin->installedApps = {std::string(AccountManager::GPGS_APP_BUNDLE_ID)};
        // Not owned: the fixture's tear-down takes the client away again.
        platform::analytics::setClient(std::shared_ptr<platform::analytics::AnalyticsClient>(
            &analytics, [](platform::analytics::AnalyticsClient*) {}));
        using Quenlit::Anvil::Common::Utilities::Logger::Log;
        // The daily-bonus counter works from log text, so the level has to be low enough for that
        // line to reach the sink.
        Log::setLogLevel(Quenlit::Anvil::Common::Utilities::Logger::LogLevel::VERBOSE);
        Log::addSink("DAILY-BONUS-CHECKS",
                     std::make_shared<DailyBonusCheckCounter>(startup.dailyBonusChecks));
    }
    // The first start's daily spin comes up over the main menu; these tests are not about it, so a
    // button it covers is reached as a player would: the back key spins it and, once the reels rest,
    // collects it (what it paid is counted in spinPrizes), then closes the tutorial that follows.
    bool press(std::string_view text) {
        // The plain press comes first, so the spin is played only when the button cannot be
        // reached. A false result means the button was not found and no slot machine was up, the
        // reels did not stop in time, or the second try failed as well.
        if (GameFixture::press(text)) return true;
        auto* slots = ui().SlotMachine();
        if (slots == nullptr || !slots->IsShown()) return false;
        // Coins are read on both sides of the spin so that its random-looking effect on the
        // balance can be taken out of later sums. For example, 200 before and 250 after adds 50 to
        // spinPrizes.
        const std::int64_t before = player().Coins();
        harness->back();
        if (!harness->stepUntil([slots] { return !slots->IsSpinning(); }, 10)) return false;
        harness->back();
        settle();
        spinPrizes += player().Coins() - before;
        if (ui().TutorialScreen()->IsShown()) {
            harness->back();
            settle();
        }
        return GameFixture::press(text);
    }
    std::int64_t spinPrizes = 0;
    // The fakes, the recorded events and the counters stay the same objects across a restart, so
    // their numbers run on. afterStart has to follow restart() to give the new game its installed
    // app, analytics client and log sink.
    void restartGame() {
        restart();
        afterStart();
    }

    std::string lastLoginType() {
        std::string value;
        StorageManager::Local().get(GameBehaviour::ACCOUNT_DATA, GameBehaviour::LAST_LOGIN, value);
        return value;
    }
    // The tests call this before they step the first frame, so that the automatic sign-in finds
    // the stored name.
    void storeLastLoginType(const std::string& name) {
        StorageManager::Local().set(GameBehaviour::ACCOUNT_DATA, GameBehaviour::LAST_LOGIN, name);
    }
    UI::MessageDialogUI& dialog() { return *ui().MessageDialog(); }
    bool dialogUp() { return dialog().IsShown(); }
    // Waits for a dialog titled `title` and checks its text (when given), buttons and close button.
    void expectDialog(const std::string& title, const std::string& text, const std::string& b1,
                      const std::string& b2, bool closeButton = false) {
        // A fatal assertion in a helper leaves only the helper, not the test that called it, so
        // the test's later steps still run after a failure here.
        ASSERT_TRUE(harness->stepUntil([this] { return dialogUp(); }, 8)) << "no dialog titled " << title;
        settle();
        EXPECT_EQ(dialog().Title(), title);
        // An empty text means "do not check the message". Empty button labels are compared,
        // though: a dialog with one button is expected with "" for the second.
        if (!text.empty()) {
            EXPECT_EQ(dialog().Message(), text);
        }
        EXPECT_EQ(dialog().Button1Text(), b1);
        EXPECT_EQ(dialog().Button2Text(), b2);
        // This looks at the button together with its parents, so a close button inside a hidden
        // parent counts as absent. The default of false makes most callers assert that there is
        // none.
        EXPECT_EQ(dialog().CloseButton->gameObject().activeInHierarchy(), closeButton) << title;
    }
    // Waits for the bonus dialog titled `title`.
    void expectBonusDialog(const std::string& title) {
        auto* bonus = ui().BonusDialog();
        ASSERT_NE(bonus, nullptr);
        ASSERT_TRUE(harness->stepUntil([bonus] { return bonus->IsShown(); }, 8))
            << "no dialog titled " << title;
        settle();
        EXPECT_EQ(bonus->m_TitleText->text(), title);
    }
    // UNKNOWN is the account manager's value for no sign-in in progress.
    bool signInRunning() { return AccountManager::Instance()->LoginTypeInProgress() != AccountType::UNKNOWN; }
    // Waits for the end of a sign-in, not for its start, so call it only once one is running;
    // otherwise it can finish before the sign-in has begun.
    void waitForSignIn() {
        ASSERT_TRUE(harness->stepUntil([this] { return !signInRunning(); }, 8));
        settle();
    }
    std::string menuIcon() {
        const auto& icon = ui().MainMenu()->m_FacebookButton->overrideSprite();
        return icon ? icon->name : "<none>";
    }
    bool badgeShown() { return ui().MainMenu()->m_FacebookBonusPanel->activeSelf(); }
    std::string badgeText() { return ui().MainMenu()->m_FacebookBonusAmountText->text(); }
    // Built from the loaded configuration, so a changed bonus does not break the tests; an amount
    // of 500 would give "500 COINS".
    std::string bonusText() {
        return std::to_string(GameConfig::Config()->GameDataConfig.FBLoginBonus) + " COINS";
    }
    // Asks the account manager afresh on each call, so an assertion after a sign-in sees the
    // player of that moment.
    const Quenlit::Anvil::Services::Accounts::Player& player() { return AccountManager::LocalPlayer(); }

    // A Google Play player on the main menu signs in with Facebook as `userId`; the backend makes a
    // new account, so the login bonus is offered and collected.
    void signInWithFacebookFromTheMenu(const std::string& userId) {
        // The answer has to be queued before the button is pressed, since the press is what starts
        // the login that uses it. The backend default set next stays at "new account" afterwards,
        // so a test that restarts or logs out must change it back itself.
        facebook->loginAnswers.push_back(platform::facebook::FakeFacebookSdk::success(userId));
        backend->defaultLogin = backendLogin(true);
        ASSERT_TRUE(press("FacebookButton"));
        expectBonusDialog("LOGIN BONUS");
        ASSERT_TRUE(press("COLLECT"));
        settle();
    }

    // Ownership is shared with the platform's global setters, which lets a test rescript a service
    // or read its call records while the game is using it.
    std::shared_ptr<platform::social::FakeSocialPlatform> google, gameCenter;
    std::shared_ptr<platform::facebook::FakeFacebookSdk> facebook;
    std::shared_ptr<platform::backend::FakeBackendClient> backend;
    RecordingAnalytics analytics;
    CountingStartup startup;
};

// First start -----------------------------------------------------------------------------------

TEST_F(SignInFlowTest, AFreshInstallSignsInWithGooglePlayAndShowsTheFacebookOffer) {
    toMainMenu();
    EXPECT_FALSE(dialogUp());
    EXPECT_EQ(google->authenticateCalls, 1);
    EXPECT_EQ(backend->googleLogins.size(), 1u);
    EXPECT_EQ(player().AccountType(), AccountType::GOOGLEPLAY);
    EXPECT_EQ(player().Id(), google->userId);
    EXPECT_EQ(player().Coins(), 200) << "the initial deposit, without a dialog";
    EXPECT_EQ(lastLoginType(), "GOOGLEPLAY");
    EXPECT_EQ(analytics.events, std::vector<std::string>{"login"});
    EXPECT_EQ(controller().LoginEventParameters(),
              (Params{{"type", "GOOGLEPLAY"}, {"uid", google->userId}, {"level", "1"}}));
    EXPECT_FALSE(controller().m_bAutoLogin);
    EXPECT_TRUE(controller().m_bLoggedIn);

    EXPECT_EQ(menuIcon(), "Icon-Facebook");
    EXPECT_TRUE(badgeShown());
    EXPECT_EQ(badgeText(), bonusText());
    EXPECT_EQ(ui().SettingsScreen()->FBButtonText(), "Log In");
    // The sink gets log entries in batches, so they are flushed before the count is read.
    Quenlit::Anvil::Common::Utilities::Logger::Log::Flush();
    EXPECT_EQ(startup.dailyBonusChecks, 1) << "the automatic sign-in leaves the check to the main menu";
}

TEST_F(SignInFlowTest,
       WithoutGoogleSignInTheFirstStartPlaysOfflineSilentlyAndTheNextStartLoadsTheSameProfile) {
    google->available = false;
    plugin->installedApps.clear();
    // Latched on each check while the frames run, so a dialog that opens and closes again before
    // the menu appears is still caught.
    bool dialogSeen = false;
    ASSERT_TRUE(harness->stepUntil(
        [&] {
            dialogSeen = dialogSeen || dialogUp();
            return ui().MainMenu()->IsShown();
        },
        8));
    settle();
    EXPECT_FALSE(dialogSeen || dialogUp()) << "no dialog: the second (ERROR, DEVICE) report shows nothing";
    EXPECT_EQ(google->authenticateCalls, 0);
    EXPECT_EQ(player().AccountType(), AccountType::GOOGLEPLAY) << "the kind asked for, on a device uid";
    const std::string id = player().Id();
    // The device uid is 40 lowercase hexadecimal digits. It must also be in storage under the
    // Google Play key, because the restart below has to come back to the same player.
    EXPECT_EQ(id.size(), 40u);
    EXPECT_EQ(id.find_first_not_of("0123456789abcdef"), std::string::npos);
    std::string stored;
    StorageManager::Local().get(AccountManager::STORAGE_SECTION, AccountManager::STORAGE_GOOGLEPLAY_UID,
                                stored);
    EXPECT_EQ(stored, id);
    EXPECT_EQ(player().Coins(), 200);
    EXPECT_EQ(lastLoginType(), "GOOGLEPLAY");
    EXPECT_FALSE(controller().m_bAutoLogin) << "cleared after the offline sign-in's profile step";
    EXPECT_EQ(analytics.events, std::vector<std::string>{"login"});

    // Google stays unavailable for this start, since the same fake is still installed. A second
    // deposit would show as 400 coins.
    restartGame();
    toMainMenu();
    EXPECT_FALSE(dialogUp());
    EXPECT_EQ(player().Id(), id);
    EXPECT_EQ(player().Coins(), 200) << "loaded, not granted again";
}

// The failure dialogs ---------------------------------------------------------------------------

struct FailureCase {
    // Picks which service is broken in the test body and also becomes the test's name suffix, so
    // it must be unique and hold only characters googletest accepts there.
    const char* name;
    const char* lastLogin;  // stored before the start ("" = none)
    // The kind of player that Play Offline must leave behind, which is also the last login type
    // expected in storage afterwards.
    AccountType offlineKind;
    const char* text;
    const char* button1;
};

class SignInFailureTest : public SignInFlowTest, public ::testing::WithParamInterface<FailureCase> {};

TEST_P(SignInFailureTest, ShowsItsOopsDialogOverTheSplashAndPlayOfflineGoesOnToTheMenu) {
    const FailureCase& c = GetParam();
    const std::string name = c.name;
    if (name == "GooglePlayGamesMissing") plugin->installedApps.clear();
    // Google would succeed in the missing-app case, so that dialog can come only from the absent
    // app. Game Center and Facebook are scripted to fail every time, which matters only in the
    // rows whose stored login type leads to them.
    google->defaultAuth.success = name != "GooglePlaySignInFails";
    gameCenter->defaultAuth.success = false;
    facebook->loginAnswers.push_back({platform::facebook::LoginResult{"denied", false, "{}"}, {}, 0});
    if (*c.lastLogin) storeLastLoginType(c.lastLogin);

    expectDialog("OOPS", c.text, c.button1, "Play Offline");
    // Five more seconds show that the splash does not give way to the menu by itself while the
    // dialog waits for an answer.
    harness->advance(5);
    EXPECT_TRUE(ui().SplashScreen()->IsShown()) << "the splash stays up behind the dialog";
    EXPECT_FALSE(ui().MainMenu()->IsShown());

    ASSERT_TRUE(press("Play Offline"));
    ASSERT_TRUE(harness->stepUntil([this] { return ui().MainMenu()->IsShown(); }, 3));
    settle();
    std::int64_t coins = 200;
    if (c.offlineKind == AccountType::FACEBOOK) {
        // A new profile of the Facebook kind, even made offline, is welcomed as a Facebook player.
        expectBonusDialog("LOGIN BONUS");
        ASSERT_TRUE(press("COLLECT"));
        settle();
        // Replaces the 200 and is not added to it: a Facebook profile first made offline starts
        // with the bonus alone. Signing in from the menu differs, because there the earlier
        // profile's coins carry over.
        coins = GameConfig::Config()->GameDataConfig.FBLoginBonus;
    }
    EXPECT_FALSE(dialogUp()) << "the offline sign-in's closing ERROR report shows no dialog";
    EXPECT_EQ(player().AccountType(), c.offlineKind);
    EXPECT_EQ(player().Id().size(), 40u) << "a device uid";
    EXPECT_EQ(player().Coins(), coins);
    EXPECT_EQ(lastLoginType(), toString(c.offlineKind));
    EXPECT_FALSE(controller().m_bAutoLogin);
}

// The rows also pin how a stored type is read: nothing stored and "DEVICE" both lead to Google
// Play, and lowercase "facebook" is accepted although the name written back is uppercase.
INSTANTIATE_TEST_SUITE_P(
    Kinds, SignInFailureTest,
    ::testing::Values(
        FailureCase{"GooglePlaySignInFails", "", AccountType::GOOGLEPLAY, "Failed to login to Google Play.",
                    "Retry"},
        FailureCase{"GooglePlayGamesMissing", "DEVICE", AccountType::GOOGLEPLAY,
                    "Please install the latest version of Google Play Games to continue!", "Retry"},
        FailureCase{"Facebook", "facebook", AccountType::FACEBOOK, "Failed to login to facebook.", "Retry"},
        FailureCase{"GameCenter", "GAMECENTER", AccountType::GAMECENTER,
                    "Failed to login to Game Center. Please play offline or relaunch the application to try "
                    "logging in again.",
                    "Quit"}),
    [](const auto& info) { return std::string(info.param.name); });

// The message is passed as empty because the Game Center row of the failure cases already checks
// it. Quitting is seen as a request on the application object, so the test can go on and look at
// it.
TEST_F(SignInFlowTest, QuitOnTheGameCenterDialogQuitsTheGame) {
    storeLastLoginType("GAMECENTER");
    gameCenter->defaultAuth.success = false;
    expectDialog("OOPS", "", "Quit", "Play Offline");
    ASSERT_TRUE(press("Quit"));
    settle();
    EXPECT_TRUE(harness->engine().application().quitRequested());
}

TEST_F(SignInFlowTest, RetryRepeatsTheAutomaticSignInWithTheLastLoginType) {
    // Start: Google fails once, Retry signs in.
    google->authAnswers.push_back({false, "no network", 0});
    expectDialog("OOPS", "Failed to login to Google Play.", "Retry", "Play Offline");
    ASSERT_TRUE(press("Retry"));
    toMainMenu();
    EXPECT_EQ(google->authenticateCalls, 2);
    EXPECT_EQ(player().AccountType(), AccountType::GOOGLEPLAY);
    EXPECT_EQ(player().Id(), google->userId);

    // From the menu: Facebook fails, and Retry is the automatic sign-in again (Google Play), not
    // the Facebook one.
    facebook->loginAnswers.push_back({platform::facebook::LoginResult{"denied", false, "{}"}, {}, 0});
    // Without this the fake would still count as signed in from the first Retry, and the next one
    // might not need to authenticate again.
    google->authenticated = false;
    ASSERT_TRUE(press("FacebookButton"));
    expectDialog("OOPS", "Failed to login to facebook.", "Retry", "Play Offline");
    EXPECT_TRUE(ui().MainMenu()->IsShown()) << "a failure from the menu leaves the screen as it was";
    ASSERT_TRUE(press("Retry"));
    waitForSignIn();
    // Still one Facebook login, the failed one, so Retry did not repeat it. The three Google calls
    // are the failed start, the first Retry and this one.
    EXPECT_EQ(facebook->loginPermissions.size(), 1u);
    EXPECT_EQ(google->authenticateCalls, 3);
    EXPECT_EQ(player().AccountType(), AccountType::GOOGLEPLAY);
    EXPECT_FALSE(dialogUp());
}

TEST_F(SignInFlowTest, ASecondSignInWhileOneRunsSaysSoOnceAndTheFirstStillCompletes) {
    // Holds Google's answer back for 180 frames, so that there is time to start a second sign-in,
    // read its dialog and close it while the first is still open.
    google->defaultAuth.delayFrames = 180;
    ASSERT_TRUE(
        harness->stepUntil([this] { return signInRunning() && GameBehaviour::IsFacebookAvailable(); }, 5));
    // Called on the controller directly, because the main menu with its Facebook button is not up
    // until the first sign-in ends.
    controller().LoginToFacebook();
    expectDialog("OOPS", "Attempt already in progress", "OK", "");
    EXPECT_TRUE(signInRunning());
    ASSERT_TRUE(press("OK"));
    settle();
    EXPECT_FALSE(dialogUp());
    // Watches each step up to the menu, so a repeat of the "already in progress" dialog fails the
    // test even if it is gone by then.
    bool again = false;
    ASSERT_TRUE(harness->stepUntil(
        [&] {
            again = again || dialogUp();
            return ui().MainMenu()->IsShown();
        },
        8));
    EXPECT_FALSE(again);
    EXPECT_EQ(player().AccountType(), AccountType::GOOGLEPLAY);
    EXPECT_TRUE(facebook->loginPermissions.empty()) << "the refused sign-in never reached Facebook";
}

// Facebook log-in and log-out -------------------------------------------------------------------

TEST_F(SignInFlowTest, FacebookFromTheMenuGivesTheLoginBonusTheFriendsIconAndIsKeptForTheNextStart) {
    toMainMenu();
    signInWithFacebookFromTheMenu("fb-7");
    EXPECT_EQ(player().AccountType(), AccountType::FACEBOOK);
    // With a spin that paid 50 and a bonus of 500, for example, this expects 200 + 50 + 500 = 750.
    EXPECT_EQ(player().Coins(), 200 + spinPrizes + GameConfig::Config()->GameDataConfig.FBLoginBonus)
        << "the Google profile's coins carry over, and the bonus is paid when collected";
    EXPECT_EQ(lastLoginType(), "FACEBOOK");
    EXPECT_EQ(analytics.events, (std::vector<std::string>{"login", "login"}));
    EXPECT_EQ(menuIcon(), "Icon-Friends");
    EXPECT_EQ(ui().MainMenu()->m_FacebookGlyph->text(), ui().MainMenu()->friendsGlyph);
    EXPECT_FALSE(badgeShown());
    EXPECT_EQ(ui().SettingsScreen()->FBButtonText(), "Log Out");
    Quenlit::Anvil::Common::Utilities::Logger::Log::Flush();
    EXPECT_EQ(startup.dailyBonusChecks, 2) << "the main menu's first showing, then the player's own sign-in";

    // The backend now reports the account as known. Left at "new", the second start would be
    // offered the login bonus again.
    backend->defaultLogin = backendLogin(false);
    restartGame();
    toMainMenu();
    EXPECT_FALSE(dialogUp()) << "an existing account: no bonus again";
    EXPECT_EQ(player().AccountType(), AccountType::FACEBOOK);
    EXPECT_EQ(player().Id(), "fb-7");
    // The fake outlives the restart, so its count covers both starts and stays at the one call
    // from the first. The backend's two Facebook logins are the one from the menu and the one at
    // the restart.
    EXPECT_EQ(google->authenticateCalls, 1) << "the second start signed in with Facebook";
    EXPECT_EQ(backend->facebookLogins.size(), 2u);
}

// The first player here is an offline one on a device uid, and the sum must still come out as it
// does after an online Google Play start: the deposit is kept and the bonus comes on top.
TEST_F(SignInFlowTest, ANewDeviceAccountGetsTheDepositWhileANewFacebookAccountGetsTheBonusDialog) {
    google->available = false;
    plugin->installedApps.clear();
    toMainMenu();
    EXPECT_EQ(player().Coins(), 200);
    signInWithFacebookFromTheMenu("fb-9");
    EXPECT_EQ(player().Coins(), 200 + spinPrizes + GameConfig::Config()->GameDataConfig.FBLoginBonus);
}

class LogOutTest : public SignInFlowTest, public ::testing::WithParamInterface<bool> {};

TEST_P(LogOutTest, LoggingOutInALevelReturnsToTheMenuForgetsFacebookAndSignsInWithGooglePlay) {
    const bool googleConfigured = GetParam();
    google->available = googleConfigured;
    if (!googleConfigured) plugin->installedApps.clear();
    toMainMenu();
    // Either Google's user id or, without Google sign-in, the device uid. Both have to come back
    // after the log-out, so the earlier profile is found again and not replaced.
    const std::string googleId = player().Id();
    signInWithFacebookFromTheMenu("fb-3");
    ASSERT_TRUE(press("PLAY"));
    settle();
    ASSERT_TRUE(ui().InGameScreen()->IsShown());

    // Signed out and slowed to 120 frames, Google has to authenticate again and leaves a window in
    // which the state between the two accounts can be seen. The settling after "Yes" must end
    // inside that window.
    google->authenticated = false;
    google->defaultAuth.delayFrames = 120;
    // The account returned to is not a new one, so no welcome may follow the log-out.
    backend->defaultLogin = backendLogin(false);
    ui().SettingsScreen()->Show();
    settle();
    ASSERT_TRUE(press("FacebookButton"));
    // The one dialog in these tests that is expected to have a close button, hence the final true.
    expectDialog(
        "LOGOUT",
        "If you log out from Facebook, progress will not synchronize across the devices. Are you sure "
        "you want to log out?",
        "Yes", "No", true);
    ASSERT_TRUE(press("Yes"));
    settle();
    EXPECT_FALSE(ui().InGameScreen()->IsShown());
    EXPECT_TRUE(ui().MainMenu()->IsShown());
    EXPECT_EQ(facebook->logOuts, 1);
    // Checked only with Google configured, because the offline sign-in has no delayed answer and
    // may already be over by now.
    if (googleConfigured) {
        EXPECT_EQ(lastLoginType(), "UNKNOWN") << "until the Google Play sign-in completes";
        EXPECT_EQ(AccountManager::Instance()->LoginTypeInProgress(), AccountType::GOOGLEPLAY);
    }
    waitForSignIn();
    EXPECT_FALSE(dialogUp());
    EXPECT_EQ(player().AccountType(), AccountType::GOOGLEPLAY);
    EXPECT_EQ(player().Id(), googleId);
    EXPECT_EQ(lastLoginType(), "GOOGLEPLAY");
    EXPECT_EQ(ui().SettingsScreen()->FBButtonText(), "Log In");
    EXPECT_EQ(menuIcon(), "Icon-Facebook");
    EXPECT_EQ(ui().MainMenu()->m_FacebookGlyph->text(), ui().MainMenu()->facebookGlyph);
    EXPECT_TRUE(badgeShown());
    EXPECT_FALSE(controller().m_bAutoLogin);
    // The menu's showing and the Facebook sign-in checked the daily bonus; the Google Play sign-in
    // after the log-out is the player's own, online or (without Google sign-in) offline, so it
    // checks it too.
    Quenlit::Anvil::Common::Utilities::Logger::Log::Flush();
    EXPECT_EQ(startup.dailyBonusChecks, 3);
}

// Runs the log-out once with an online Google Play sign-in after it and once with the offline one;
// the expectations after the wait are the same for both.
INSTANTIATE_TEST_SUITE_P(Google, LogOutTest, ::testing::Values(true, false),
                         [](const auto& info) { return info.param ? "Configured" : "NotConfigured"; });

}  // namespace
