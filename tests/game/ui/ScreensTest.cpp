// The screens as a player meets them: the walk through the whole game by pressing buttons, the
// back key on every screen, the settings that survive a restart, and the screen controller's
// wiring (free coins, more games, the Facebook label, music and sounds of the switches).
#include <algorithm>
#include <functional>

#include "engine/ui/Image.h"
#include "engine/ui/Line.h"
#include "engine/ui/Text.h"
#include "engine/ui/Toggle.h"
#include "game/board/InputBoardUI.h"
#include "game/services/BGMusic.h"
#include "game/ui/BonusDialogUI.h"
#include "game/ui/ChapterItemUI.h"
#include "game/ui/InGameOptionsUI.h"
#include "game/ui/InGameScreen.h"
#include "game/ui/LevelSelectUI.h"
#include "game/ui/MainMenuUI.h"
#include "game/ui/MessageDialogUI.h"
#include "game/ui/MessageText.h"
#include "game/ui/OtherGamesUI.h"
#include "game/ui/RatingDialogUI.h"
#include "game/ui/SettingsScreenUI.h"
#include "game/ui/SplashScreenUI.h"
#include "game/ui/TutorialScreenUI.h"
#include "glw/BuildSettings.h"
#include "platform/ads/AdsSdk.h"
#include "platform/analytics/FakeAnalyticsClient.h"
#include "tests/game/ui/GameFixture.h"

namespace {

using namespace Quenlit::Glyphwell;
using glwtest::GameFixture;

// These tests begin on the splash screen, and toMainMenu() takes them past it. A test that needs
// to start in a level sets startAtLevel and calls restart().
class ScreensTest : public GameFixture {};

TEST_F(ScreensTest, WalkFromTheSplashThroughAReplayBackToTheMenu) {
    harness->step(1);
    EXPECT_TRUE(ui().SplashScreen()->IsShown());
    EXPECT_TRUE(UI::BackButtonHandler::Stack().empty()) << "the splash is not on the back-key stack";
    toMainMenu();
    // Set while the menu is up, so that PLAY opens level 8 and the level select has a passed
    // chapter as well as one under way.
    controller().SetPlayerLevel(8);  // chapter 1 passed, chapter 2 under way
    EXPECT_FALSE(ui().SplashScreen()->IsShown());

    ASSERT_TRUE(press("PLAY"));
    settle();
    EXPECT_FALSE(ui().MainMenu()->IsShown());
    ASSERT_TRUE(ui().InGameScreen()->IsShown());
    EXPECT_TRUE(visible("Level 8"));

    // press() finds a button by its object name as well as by its caption: this is a name, while
    // PLAY and CHAPTERS are captions. settle() then lets the animations finish, so that the next
    // check sees the screens at rest.
    ASSERT_TRUE(press("SettingsButton"));
    settle();
    ASSERT_TRUE(ui().InGameOptiosScreen()->IsShown());
    ASSERT_TRUE(press("CHAPTERS"));
    settle();
    ASSERT_TRUE(ui().LevelSelectScreen()->IsShown());
    EXPECT_FALSE(ui().InGameOptiosScreen()->IsShown());
    EXPECT_TRUE(ui().IsInGameSubMenuActive()) << "the wheel ignores touches under the level select";

    // The last unlocked chapter opens by itself; close it and open it again through its ticket.
    EXPECT_TRUE(visible("LEVEL 8"));
    // The ticket is a switch: this press closes the chapter that opened by itself, and the same
    // press further down opens it again.
    ASSERT_TRUE(press("CHAPTER 2"));
    settle();
    EXPECT_FALSE(visible("LEVEL 8"));
    EXPECT_TRUE(visible("CHAPTER 3")) << "closed, the chapters below come up";
    ASSERT_TRUE(press("CHAPTER 2"));
    settle();
    EXPECT_TRUE(visible("LEVEL 8"));
    EXPECT_TRUE(visible("LEVEL 6"));
    ASSERT_TRUE(press("REPLAY"));  // the highest passed level of chapter 2: 7
    settle();
    EXPECT_FALSE(ui().LevelSelectScreen()->IsShown());
    EXPECT_TRUE(visible("Level 7"));
    // The level being played and the level the player has reached are separate values. A replay
    // moves the first from 8 to 7 and must not touch the second, or the player would lose
    // progress.
    EXPECT_EQ(controller().m_iCurrentLevel, 7);
    EXPECT_EQ(controller().GetPlayerLevel(), 8) << "a replay leaves the player's level alone";

    // Leaving a level takes two steps: the back key only asks, and the answer Yes brings the menu
    // back.
    harness->back();
    settle();
    ASSERT_TRUE(visible("Are you sure you want to exit To lobby?"));
    ASSERT_TRUE(press("Yes"));
    settle();
    EXPECT_FALSE(ui().InGameScreen()->IsShown());
    EXPECT_TRUE(ui().MainMenu()->IsShown());
    EXPECT_TRUE(visible("PLAY"));
}

// The share toast over a level stands clear of the buttons under the wheel; over the menus, low on
// the screen, below the dialogs' panels.
TEST_F(ScreensTest, TheShareToastStandsClearOfTheLevelsButtons) {
    toMainMenu();
    // Steps one frame before measuring, so that the rectangle is that of the toast just asked for.
    auto toastRect = [this] {
        harness->step(1);
        return ui().m_ShareToast->transform().worldRect();
    };
    plugin->showToast("Link copied to the clipboard");
    const engine::Rect onMenu = toastRect();
    // World y grows upwards, so this bounds the top edge of the toast, and with it the whole
    // toast.
    EXPECT_LT(onMenu.yMax(), 400) << "low on the menus";
    // Gives the first toast time to go before the level opens, so that the second measurement is
    // of the second toast alone.
    harness->advance(4);
    ASSERT_TRUE(press("PLAY"));
    settle(1.0);
    ASSERT_TRUE(ui().InGameScreen()->IsShown());
    // A long text in two lines makes a large toast, which is the hard case for keeping clear of
    // the buttons.
    plugin->showToast(
        "Screenshot saved: ~/Pictures/Glyphwell/85_2018-03-09_14-05-59.jpg\nLink copied to the clipboard");
    const engine::Rect overLevel = toastRect();
    for (engine::ui::Button* b :
         {game.inGame.shuffleButton, game.inGame.hintButton, game.inGame.askAFriendButton,
          game.inGame.topCenterButton, game.inGame.settingsButton})
        EXPECT_FALSE(overLevel.overlaps(b->gameObject().transform().worldRect())) << b->gameObject().name();
    // The wheel is checked apart from the list above because it is not a Button.
    EXPECT_FALSE(overLevel.overlaps(game.inGame.wheel->gameObject().transform().worldRect()))
        << "nor the wheel";
}

TEST_F(ScreensTest, TheSettingsSwitchesAreStoredAndSurviveARestart) {
    toMainMenu();
    ASSERT_TRUE(press("SettingsButton"));
    settle();
    ASSERT_TRUE(ui().SettingsScreen()->IsShown());
    EXPECT_EQ(ui().SettingsScreen()->FBButtonText(), "Login");
    EXPECT_FALSE(ui().SettingsScreen()->m_FacebookButton->activeSelf()) << "no Facebook client is configured";
    // The switches start on, so one press each turns music and notifications off. Sounds is left
    // alone, to show that a switch changes its own setting and no other.
    ASSERT_TRUE(press("MusicToggle"));
    ASSERT_TRUE(press("NotificationsToggle"));
    EXPECT_FALSE(controller().SettingsData().Music());
    EXPECT_FALSE(controller().SettingsData().Notifications());
    EXPECT_TRUE(controller().SettingsData().Sounds());

    // The settings are read twice after the restart: here from the stored data, and below from the
    // switches on the screen, which could show something else.
    restart();
    EXPECT_FALSE(controller().SettingsData().Music());
    EXPECT_FALSE(controller().SettingsData().Notifications());
    EXPECT_TRUE(controller().SettingsData().Sounds());
    toMainMenu();
    ASSERT_TRUE(press("SettingsButton"));
    settle();
    EXPECT_TRUE(ui().SettingsScreen()->m_SoundToggle->isOn());
    EXPECT_FALSE(ui().SettingsScreen()->m_MusicToggle->isOn());
    EXPECT_FALSE(ui().SettingsScreen()->m_NotificationsToggle->isOn());
}

TEST_F(ScreensTest, TurningSoundsOnPlaysTheToggleSoundAndOffPlaysNothing) {
    toMainMenu();
    ui().SettingsScreen()->Show();
    settle();
    sounds.played.clear();
    // The setting changes before any sound is chosen, so even the usual click of the button is
    // silent.
    ASSERT_TRUE(press("SoundToggle"));  // off
    EXPECT_EQ(sounds.count("toggle"), 0);
    EXPECT_EQ(sounds.count("click"), 0) << "sounds are off now";
    // The list was not cleared in between, so the count of 1 covers both presses: nothing came
    // from switching off, and one toggle sound from switching on.
    ASSERT_TRUE(press("SoundToggle"));  // on
    EXPECT_EQ(sounds.count("toggle"), 1);
}

// The back key ------------------------------------------------------------------------------------

struct BackCase {
    const char* name;
    std::function<void(GameFixture&)> show;       // puts the screen on top (from the main menu)
    std::function<void(GameFixture&)> afterBack;  // what one back key must have done
};

// Each case brings its screen up from the main menu, gets one back key, and then checks what that
// key did.
class BackKeyTable : public GameFixture, public ::testing::WithParamInterface<BackCase> {};

TEST_P(BackKeyTable, OneBackKeyOnTheTopScreen) {
    toMainMenu();
    // A failed ASSERT inside one of these functions leaves only that function, not the test body,
    // so the back key is still sent and later failures may follow from the first.
    GetParam().show(*this);
    settle();
    // Cleared after the screen is up, so that the sounds of opening it don't count. One back key
    // gives one close sound, whether it hides a screen or opens a question.
    sounds.played.clear();
    harness->back();
    settle();
    EXPECT_EQ(sounds.count("close"), 1);
    GetParam().afterBack(*this);
}

// The common check for screens that simply go away: the screen is hidden, and the menu it lay on
// is both visible and first in line for the next back key.
void hidesItself(GameFixture& f, UI::UIBase* screen) {
    EXPECT_FALSE(screen->IsShown());
    EXPECT_TRUE(UIController::Instance()->MainMenu()->IsShown()) << "the menu below stays";
    EXPECT_EQ(UI::BackButtonHandler::Top(), UIController::Instance()->MainMenu());
    (void)f;
}

INSTANTIATE_TEST_SUITE_P(
    Screens, BackKeyTable,
    ::testing::Values(
        BackCase{"MainMenuAsksToQuit", [](GameFixture&) {},
                 [](GameFixture& f) {
                     // The menu is the last screen on the stack, so the back key asks a question
                     // instead of hiding it.
                     auto* dialog = UIController::Instance()->MessageDialog();
                     EXPECT_TRUE(dialog->IsShown());
                     EXPECT_EQ(dialog->Title(), "QUIT");
                     EXPECT_EQ(dialog->Message(), "Are you sure you want to quit?");
                     EXPECT_EQ(dialog->Button1Text(), "Yes");
                     EXPECT_EQ(dialog->Button2Text(), "No");
                     EXPECT_TRUE(dialog->CloseButton->gameObject().activeSelf());
                     // A second back key answers "No": the menu stays, the game goes on.
                     f.harness->back();
                     // Long enough for the dialog to close, as IsShown() stays true while a
                     // screen's closing animation runs.
                     f.harness->advance(0.6);
                     EXPECT_FALSE(dialog->IsShown());
                     EXPECT_TRUE(UIController::Instance()->MainMenu()->IsShown());
                     EXPECT_FALSE(f.harness->engine().application().quitRequested());
                     // The focus starts on "No": Escape then Enter out of habit does not quit.
                     f.harness->back();
                     f.harness->advance(0.6);
                     // No button is chosen first: Enter presses whatever has the focus when the
                     // question opens, which must be the harmless answer.
                     f.harness->engine().input().queueKey('\n');
                     f.harness->advance(0.6);
                     EXPECT_FALSE(dialog->IsShown());
                     EXPECT_FALSE(f.harness->engine().application().quitRequested());
                 }},
        BackCase{"InGameAsksToExit", [](GameFixture& f) { ASSERT_TRUE(f.press("PLAY")); },
                 [](GameFixture& f) {
                     // The same dialog object serves the quit and the exit question, so its texts
                     // are checked to tell which one is up.
                     auto* dialog = UIController::Instance()->MessageDialog();
                     EXPECT_EQ(dialog->Title(), "EXIT");
                     EXPECT_EQ(dialog->Message(), "Are you sure you want to exit To lobby?");
                     f.harness->back();
                     f.harness->advance(0.6);
                     EXPECT_FALSE(dialog->IsShown());
                     EXPECT_TRUE(UIController::Instance()->InGameScreen()->IsShown())
                         << "\"No\" stays in game";
                     // The menu must stay hidden: it would be visible here if "No" had left the
                     // level after all.
                     EXPECT_FALSE(UIController::Instance()->MainMenu()->IsShown());
                     f.harness->back();
                     f.harness->advance(0.6);
                     f.harness->engine().input().queueKey('\n');
                     f.harness->advance(0.6);
                     EXPECT_FALSE(dialog->IsShown());
                     EXPECT_TRUE(UIController::Instance()->InGameScreen()->IsShown())
                         << "Enter on the question stays in the level";
                 }},
        BackCase{"SettingsHide", [](GameFixture& f) { ASSERT_TRUE(f.press("SettingsButton")); },
                 [](GameFixture& f) { hidesItself(f, UIController::Instance()->SettingsScreen()); }},
        BackCase{"TutorialHides", [](GameFixture&) { UIController::Instance()->TutorialScreen()->Show(); },
                 [](GameFixture& f) { hidesItself(f, UIController::Instance()->TutorialScreen()); }},
        BackCase{"OtherGamesHide", [](GameFixture&) { UIController::Instance()->OtherGamesScreen()->Show(); },
                 [](GameFixture& f) { hidesItself(f, UIController::Instance()->OtherGamesScreen()); }},
        BackCase{"RatingHidesAndPaysNothing",
                 [](GameFixture&) {
                     auto* rating = UIController::Instance()->RatingDialog();
                     // Both callbacks are replaced by ones that fail the test, because the
                     // expected result is that nothing happens, and a reward given quietly would
                     // not show on the screen.
                     rating->OnRateNowButtonClickedCallback = [] { ADD_FAILURE() << "rate-now ran"; };
                     rating->OnRateLaterButtonClickedCallback = [] { ADD_FAILURE() << "rate-later ran"; };
                     rating->Show();
                 },
                 [](GameFixture& f) { hidesItself(f, UIController::Instance()->RatingDialog()); }},
        BackCase{"LevelSelectClosesItsChaptersAndHides",
                 [](GameFixture& f) { f.controller().UpdateAndShowLevelSelectScreen(); },
                 [](GameFixture& f) {
                     auto* select = UIController::Instance()->LevelSelectScreen();
                     hidesItself(f, select);
                     // The last unlocked chapter opens by itself with this screen, so there is
                     // something to close. Hiding the screen alone would leave that chapter
                     // expanded.
                     for (auto* chapter : select->Chapters()) EXPECT_FALSE(chapter->IsExpanded());
                     EXPECT_FALSE(select->IsExpanded());
                 }},
        BackCase{"OneButtonDialogActsAsItsButton",
                 [](GameFixture&) {
                     auto* dialog = UIController::Instance()->MessageDialog();
                     // One label, no second button and no close mark: the back key has no "No" to
                     // answer, so it does what the single button does and runs its callback. Here
                     // that opens the tutorial, which makes the call visible.
                     dialog->SetData(
                         "NOTICE", "Saved.", "OK", [] { UIController::Instance()->TutorialScreen()->Show(); },
                         "", nullptr, false, nullptr);
                     dialog->Show();
                 },
                 [](GameFixture&) {
                     EXPECT_FALSE(UIController::Instance()->MessageDialog()->IsShown());
                     EXPECT_TRUE(UIController::Instance()->TutorialScreen()->IsShown())
                         << "button 1's callback ran";
                 }}),
    [](const auto& info) { return std::string(info.param.name); });

// Every screen at rest draws nothing (the loop then presents nothing and sleeps), and a back key
// shows on the very next frame.
struct RestCase {
    const char* name;
    std::function<void(GameFixture&)> show;  // from the main menu
};

class RestTable : public GameFixture, public ::testing::WithParamInterface<RestCase> {};

TEST_P(RestTable, TheScreenAtRestIsNotDrawnAgainAndABackKeyShowsAtOnce) {
    toMainMenu();
    // From here on a frame is drawn only if something on it changed, so the number of frames drawn
    // tells whether a screen is really at rest.
    harness->engine().setDrawOnlyChanges(true);
    GetParam().show(*this);
    // Lets the entrance animations finish first, since their frames are rightly drawn.
    harness->advance(2);
    const int before = harness->drawing().frames();
    harness->advance(5);
    EXPECT_EQ(harness->drawing().frames(), before) << "five seconds at rest";
    // back() runs the frame that handles the key, so the check can follow directly without another
    // step.
    harness->back();
    EXPECT_TRUE(harness->engine().frameDrawn()) << "the back key shows on its own frame";
}

INSTANTIATE_TEST_SUITE_P(
    Screens, RestTable,
    ::testing::Values(
        RestCase{"MainMenu", [](GameFixture&) {}},
        RestCase{"ALevel", [](GameFixture& f) { ASSERT_TRUE(f.press("PLAY")); }},
        RestCase{"InGameOptions",
                 [](GameFixture& f) {
                     ASSERT_TRUE(f.press("PLAY"));
                     // The menu and the level both have a button of the name pressed next.
                     // Settling first lets the menu go, so that the press reaches the level's
                     // button.
                     f.settle();
                     ASSERT_TRUE(f.press("SettingsButton"));
                 }},
        RestCase{"LevelSelect", [](GameFixture& f) { f.controller().UpdateAndShowLevelSelectScreen(); }},
        RestCase{"Settings", [](GameFixture& f) { ASSERT_TRUE(f.press("SettingsButton")); }},
        RestCase{"Tutorial", [](GameFixture&) { UIController::Instance()->TutorialScreen()->Show(); }},
        RestCase{"OtherGames", [](GameFixture&) { UIController::Instance()->OtherGamesScreen()->Show(); }},
        RestCase{"Rating", [](GameFixture&) { UIController::Instance()->RatingDialog()->Show(); }},
        RestCase{"QuitQuestion", [](GameFixture& f) { f.harness->back(); }}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(ScreensTest, ABackKeyWithNothingShownDoesNothing) {
    ASSERT_TRUE(UI::BackButtonHandler::Stack().empty());
    harness->back();
    EXPECT_EQ(sounds.count("close"), 0);
    // Asked directly as well: false tells the caller that no screen took the key. The splash is up
    // but not on the stack, so it doesn't count.
    EXPECT_FALSE(UI::BackButtonHandler::ProcessBackKey());
    EXPECT_TRUE(ui().SplashScreen()->IsShown());
}

// The message dialog ------------------------------------------------------------------------------

TEST_F(ScreensTest, ADialogCallbackMayFillAndShowTheDialogAgain) {
    toMainMenu();
    UI::MessageDialogUI* dialog = ui().MessageDialog();
    // In order: title, message, the first button's label and callback, the second's label and
    // callback, and whether the close mark shows. The second call passes false for the mark, which
    // the checks below see as an inactive CloseButton.
    dialog->SetData(
        "FIRST", "One", "Next",
        [dialog] {
            // This order is what makes a chain of messages possible: if the dialog closed after
            // the callback, it would take the second message down with it.
            EXPECT_FALSE(dialog->IsShown()) << "the callback runs once the dialog has closed";
            dialog->SetData("SECOND", "Two", "OK", nullptr, "", nullptr, false, nullptr);
            dialog->Show();
        },
        "", nullptr, true, nullptr);
    dialog->Show();
    settle();
    ASSERT_TRUE(press("Next"));
    settle();
    EXPECT_TRUE(dialog->IsShown());
    EXPECT_EQ(dialog->Title(), "SECOND");
    EXPECT_FALSE(dialog->Button2->gameObject().activeSelf()) << "an empty second label hides its button";
    EXPECT_FALSE(dialog->CloseButton->gameObject().activeSelf());
    EXPECT_TRUE(visible("Two"));
    // The reopened dialog is back on the stack too, so the back key reaches it and not the menu.
    EXPECT_EQ(UI::BackButtonHandler::Top(), dialog);
}

TEST_F(ScreensTest, AHidingScreenLeavesTheStackAtOnceAndIsShownUntilItsAnimationEnds) {
    toMainMenu();
    ui().SettingsScreen()->Show();
    settle();
    ui().SettingsScreen()->Hide();
    // No time has passed since Hide(). A second back key during the animation therefore goes to
    // the menu, not to a screen already on its way out.
    EXPECT_EQ(UI::BackButtonHandler::Top(), ui().MainMenu());
    EXPECT_TRUE(ui().SettingsScreen()->IsShown());
    settle();
    EXPECT_FALSE(ui().SettingsScreen()->IsShown());
    EXPECT_FALSE(ui().SettingsScreen()->m_BlockerImage->activeSelf());
}

// The screen controller's wiring -------------------------------------------------------------------

TEST_F(ScreensTest, WithAnAdsNetworkFreeCoinsOffersTheRatingOnceARunThenTheVideo) {
    auto ads = std::make_shared<platform::ads::FakeAdsSdk>();
    // Installed before the restart, so that the game comes up with an ads network present; the
    // test after this one covers the game without one.
    platform::ads::setAdsSdk(ads);
    startAtLevel = 3;
    restart();
    settle();
    auto analytics = std::make_shared<platform::analytics::FakeAnalyticsClient>();
    // Added after the restart, so that the list of events holds what the presses below cause and
    // nothing from starting the game.
    platform::analytics::setClient(analytics);
    ASSERT_TRUE(harness->stepUntil([&] { return ui().InGameScreen()->IsShown(); }, 5));
    ASSERT_TRUE(press("FreeChipsButton"));
    settle();
    EXPECT_TRUE(ui().RatingDialog()->IsShown()) << "the first press of a run offers the rating";
    EXPECT_TRUE(analytics->events.empty()) << "the rating dialog was shown: no video";
    // True means that a screen took the key. For the rating dialog that amounts to postponing it,
    // and no reward is paid.
    EXPECT_TRUE(UI::BackButtonHandler::ProcessBackKey());  // rate later
    settle();
    ASSERT_TRUE(press("FreeChipsButton"));
    settle();
    EXPECT_FALSE(ui().RatingDialog()->IsShown()) << "once a run";
    // A single event after two presses: the first press went to the rating, and only the second
    // asked for a video.
    ASSERT_EQ(analytics->events.size(), 1u);
    EXPECT_EQ(analytics->events[0].name, "v4vc");
    EXPECT_EQ(ui().MessageDialog()->Title(), "OOPS!") << "no video cached yet";
    platform::analytics::setClient(nullptr);
    // The game is destroyed while the fake ads network is still installed, and the network is
    // removed afterwards. In the other order the game would shut down without the network it was
    // started with.
    harness.reset();
    platform::ads::setAdsSdk(nullptr);
}

TEST_F(ScreensTest, WithoutAnAdsNetworkFreeCoinsOffersOnlyTheRatingAndGoesOnceItIsTaken) {
    startAtLevel = 3;
    restart();
    settle();
    auto analytics = std::make_shared<platform::analytics::FakeAnalyticsClient>();
    platform::analytics::setClient(analytics);
    ASSERT_TRUE(harness->stepUntil([&] { return ui().InGameScreen()->IsShown(); }, 5));
    // Two presses, because the once-a-run limit of the test above applies only where a video can
    // take over. With nothing else to offer, the rating comes up each time.
    for (int press_ = 0; press_ < 2; ++press_) {
        ASSERT_TRUE(press("FreeChipsButton")) << "press " << press_;
        settle();
        EXPECT_TRUE(ui().RatingDialog()->IsShown()) << "every press offers the rating, press " << press_;
        EXPECT_FALSE(ui().MessageDialog()->IsShown()) << "never the video's OOPS!";
        harness->back();  // rate later
        settle();
    }
    EXPECT_TRUE(analytics->events.empty()) << "no video asked for";
    ASSERT_TRUE(press("FreeChipsButton"));
    settle();
    // Read just before the rating is accepted, so that the difference at the end is the reward.
    // Only an increase is checked, not its size.
    const std::int64_t before = Quenlit::Anvil::Services::Accounts::AccountManager::LocalPlayer().Coins();
    ASSERT_TRUE(press("RATE NOW"));
    // The reward dialog doesn't follow the press at once, so the wait is longer than a usual
    // settle().
    harness->advance(2.5);
    ASSERT_TRUE(ui().BonusDialog()->IsShown()) << "the rating's reward";
    ASSERT_TRUE(press("COLLECT"));
    settle(1.5);
    EXPECT_GT(Quenlit::Anvil::Services::Accounts::AccountManager::LocalPlayer().Coins(), before);
    // The rating was the last thing the button could offer. The restart below checks that this is
    // remembered and not just a state of the running screen.
    EXPECT_FALSE(ui().m_FreeCoinsButton->activeSelf()) << "with nothing left to give, the button goes";
    // Still gone on the next level and after a restart.
    restart();
    settle();
    ASSERT_TRUE(harness->stepUntil([&] { return ui().InGameScreen()->IsShown(); }, 5));
    EXPECT_FALSE(ui().m_FreeCoinsButton->activeSelf());
    platform::analytics::setClient(nullptr);
}

TEST_F(ScreensTest, MoreGamesOpensTheConfiguredLinkAndNotThePages) {
    toMainMenu();
    ASSERT_TRUE(press("MoreGamesButton"));
    settle();
    ASSERT_EQ(plugin->openedUrls.size(), 1u);
    EXPECT_EQ(plugin->openedUrls[0], GameConfig::Config()->GameDataConfig.MoreGameLink);
    EXPECT_FALSE(ui().OtherGamesScreen()->IsShown());

    // Without the link, the pages; their downloads close the pages and open the store links.
    auto config = std::make_shared<GameConfig>(*GameConfig::Config());
    config->GameDataConfig.ShowMoreGameLink = false;
    GameConfig::SetConfig(config);
    ASSERT_TRUE(press("MoreGamesButton"));
    settle();
    ASSERT_TRUE(ui().OtherGamesScreen()->IsShown());
    ASSERT_TRUE(press("DOWNLOAD"));
    settle();
    EXPECT_FALSE(ui().OtherGamesScreen()->IsShown());
    // The list still holds the first link, so a size of 2 means that the download opened exactly
    // one more, found at index 1.
    ASSERT_EQ(plugin->openedUrls.size(), 2u);
    EXPECT_EQ(plugin->openedUrls[1], config->GameDataConfig.MarlowPromotionalLink);
}

// Without a browser a link cannot open: the player is told, and gets the address to open elsewhere.
struct UnopenedLinkCase {
    const char* name;
    std::function<void(GameFixture&)> follow;  // from the main menu
    // A function and not a string: the table is built before any game runs, while the address is
    // read from the configuration during the test.
    std::function<std::string()> address;
};

class UnopenedLinkTest : public GameFixture, public ::testing::WithParamInterface<UnopenedLinkCase> {};

TEST_P(UnopenedLinkTest, TheAddressGoesToTheClipboardAndAToastSaysSo) {
    toMainMenu();
    // From here the plugin reports that it could not open a link, as on a machine without a
    // browser.
    plugin->openResult = false;  // nothing opens links here
    GetParam().follow(*this);
    harness->advance(0.2);
    const std::string toast = "Could not open the link: copied to the clipboard";
    ASSERT_FALSE(plugin->toasts.empty());
    EXPECT_EQ(plugin->toasts.back(), toast);
    // Both ends are checked: the game asked for the toast, and its text can really be seen over
    // the screen.
    EXPECT_TRUE(visible(toast)) << "shown over the screen";
    EXPECT_EQ(harness->engine().application().clipboardText(), GetParam().address());
}

INSTANTIATE_TEST_SUITE_P(
    Links, UnopenedLinkTest,
    ::testing::Values(UnopenedLinkCase{"MoreGames",
                                       [](GameFixture& f) { ASSERT_TRUE(f.press("MoreGamesButton")); },
                                       [] { return GameConfig::Config()->GameDataConfig.MoreGameLink; }},
                      UnopenedLinkCase{"TheRatingsStorePage",
                                       [](GameFixture& f) {
                                           // Returns whether the dialog came up. It must, or there
                                           // would be no RATE NOW to press.
                                           ASSERT_TRUE(f.controller().ShowRatingDialog());
                                           f.settle();
                                           ASSERT_TRUE(f.press("RATE NOW"));
                                       },
                                       [] { return std::string(glw::build::kStoreUrl); }}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(ScreensTest, OnlyWebLinksAreHandedToTheBrowser) {
    // Each entry breaks a different rule: a scheme for local files, a script scheme, a space
    // inside an address that is otherwise fine, and http with nothing after it.
    for (const char* link : {"file:///etc/passwd", "javascript:alert(1)", "https://x.example/a b", "http:"})
        EXPECT_FALSE(platform::native::nativePlugin().openURL(link)) << link;
    EXPECT_TRUE(plugin->openedUrls.empty());
    // The scheme is compared without regard to case, and a query is no reason to refuse a link.
    EXPECT_TRUE(platform::native::nativePlugin().openURL("HTTPS://maker.example/games?id=7"));
}

TEST_F(ScreensTest, TheSettingsFacebookLabelComesFromTheMenuAndStaysFromTheOptions) {
    toMainMenu();
    ASSERT_TRUE(press("SettingsButton"));
    settle();
    EXPECT_EQ(ui().SettingsScreen()->FBButtonText(), "Login");
    // Writes a text that the next visit can be told by. Opening the settings from the menu sets
    // the label; opening them through the options of a level must leave it as it is.
    ui().SettingsScreen()->FBButtonText("Log Out");  // as the sign-in flow writes it
    harness->back();
    settle();
    ASSERT_TRUE(press("PLAY"));
    settle();
    ASSERT_TRUE(press("SettingsButton"));
    settle();
    // A caption on the options panel, which opens the same settings screen that the menu's button
    // does.
    ASSERT_TRUE(press("SETTINGS"));
    settle();
    ASSERT_TRUE(ui().SettingsScreen()->IsShown());
    EXPECT_EQ(ui().SettingsScreen()->FBButtonText(), "Log Out");
}

TEST_F(ScreensTest, ResumeOnlyClosesTheOptions) {
    startAtLevel = 2;
    restart();
    settle();
    ASSERT_TRUE(press("SettingsButton"));
    settle();
    // Resume must close nothing but the options. The checks cover each place a wrong button could
    // have led to: the menu, the level select, or out of the level.
    ASSERT_TRUE(press("RESUME"));
    settle();
    EXPECT_FALSE(ui().InGameOptiosScreen()->IsShown());
    EXPECT_TRUE(ui().InGameScreen()->IsShown());
    EXPECT_FALSE(ui().MainMenu()->IsShown());
    EXPECT_FALSE(ui().LevelSelectScreen()->IsShown());
}

TEST_F(ScreensTest, TheTutorialPagesShowOnlyTheButtonsThatLeadSomewhereAndTheLastPageEndsIt) {
    toMainMenu();
    UI::TutorialScreenUI* tutorial = ui().TutorialScreen();
    tutorial->Show();
    settle();
    // Signed, like CurrentPanel(), so that the comparisons with i and pages - 1 below don't mix
    // signed and unsigned numbers.
    const auto pages = static_cast<std::int32_t>(tutorial->m_Pages.size());
    ASSERT_EQ(pages, 5);  // the game in four pages, then the keyboard
    for (std::int32_t i = 0; i < pages; ++i) {
        EXPECT_EQ(tutorial->CurrentPanel(), i);
        // With five pages: page 0 has no previous button, page 4 has the finish button in place of
        // next, and pages 1 to 3 have both previous and next.
        EXPECT_EQ(tutorial->m_PreviousButton->activeSelf(), i != 0) << i;
        EXPECT_EQ(tutorial->m_NextButton->activeSelf(), i < pages - 1) << i;
        ASSERT_NE(tutorial->m_FinishButton, nullptr);
        EXPECT_EQ(tutorial->m_FinishButton->activeSelf(), i == pages - 1) << i;
        // Looks at all pages each time, since a page left active would be drawn together with the
        // current one.
        for (std::int32_t k = 0; k < pages; ++k)
            EXPECT_EQ(tutorial->m_Pages[std::size_t(k)]->activeSelf(), k == i);
        if (i < pages - 1) {
            ASSERT_TRUE(press("NextButton"));
        }
    }
    // Calls the method directly, because the last page shows no button for it. The page number
    // must stop at 4, as 5 would lie outside the list.
    tutorial->NextPanel();
    EXPECT_EQ(tutorial->CurrentPanel(), pages - 1) << "no page after the last";
    // The last page's own primary button ends the tutorial, as the close mark does.
    EXPECT_TRUE(visible("GOT IT"));
    // Pressed by its object name; GOT IT is the caption the player reads on it.
    ASSERT_TRUE(press("FinishButton"));
    settle();
    EXPECT_FALSE(tutorial->IsShown());
    EXPECT_TRUE(UI::BackButtonHandler::Stack().back() == ui().MainMenu()) << "the menu is on top again";
    tutorial->Show();
    EXPECT_EQ(tutorial->CurrentPanel(), 0) << "it reopens on its first page";
    // One page: neither button.
    tutorial->m_Pages.resize(1);
    tutorial->ShowPanel(0);
    EXPECT_FALSE(tutorial->m_NextButton->activeSelf());
    EXPECT_FALSE(tutorial->m_PreviousButton->activeSelf());
}

TEST_F(ScreensTest, MusicFollowsTheScreenAndTheSwitch) {
    toMainMenu();
    EXPECT_EQ(sounds.music, std::vector<std::string>{"MainMenu-Music"}) << "the splash started it";
    EXPECT_EQ(Utilities::BGMusic::Instance()->GetCurrentlyPlayingBGMusic(), "MainMenu-Music");
    sounds.music.clear();
    // Hidden and shown again with no time in between, while the tune goes on.
    ui().MainMenu()->Hide();
    ui().MainMenu()->Show();
    EXPECT_TRUE(sounds.music.empty()) << "back to the menu while its tune plays: not started again";

    // Music switched on while neither the menu nor the in-game screen is shown starts nothing.
    controller().SettingsData().Music(false);
    ui().MainMenu()->Hide();
    // The menu counts as shown until its closing animation ends, so without this wait the switch
    // would still find it there.
    settle();
    ui().SettingsScreen()->Show();
    settle();
    ASSERT_TRUE(press("MusicToggle"));
    EXPECT_TRUE(sounds.music.empty());
    EXPECT_TRUE(controller().SettingsData().Music());
    // Earlier steps may have stopped the music too, so the next check compares with the number so
    // far instead of expecting a fixed one.
    const int stops = sounds.musicStops;
    // Switching off stops the music even though none was started, and the name of the current tune
    // is empty afterwards.
    ASSERT_TRUE(press("MusicToggle"));
    EXPECT_EQ(sounds.musicStops, stops + 1);
    EXPECT_EQ(Utilities::BGMusic::Instance()->GetCurrentlyPlayingBGMusic(), "");
}

// The menu's balance counts up from the number it shows (the first count of a run started from 0 while
// the panel showed the balance), and an update to the number already shown still completes, so the
// panel that hides in that completion hides.
TEST_F(ScreensTest, TheMenuBalanceCountsFromTheNumberShownAndTheSameNumberCompletes) {
    toMainMenu();
    UI::MainMenuUI* menu = ui().MainMenu();
    menu->ShowCoinBalance(nullptr);
    EXPECT_EQ(menu->m_BalanceText->text(), "200") << "written at once";
    int done = 0;
    menu->SetCoinBalance(300, true, [&done] { ++done; });
    harness->step(1);
    // The first frame decides: a count from 0 to 300 would still be far below 200 here, while one
    // that starts at the number shown can't be.
    const long long first = std::stoll(menu->m_BalanceText->text());
    EXPECT_GE(first, 200) << "counted from the number shown";
    EXPECT_LT(first, 300);
    harness->advance(1.1);
    EXPECT_EQ(menu->m_BalanceText->text(), "300");
    EXPECT_EQ(done, 1);
    // The balance already is 300, so there is nothing to count, but a caller waiting for the end
    // must still be told. done goes from 1 to 2.
    menu->SetCoinBalance(300, true, [&done] { ++done; });
    harness->advance(1.1);
    EXPECT_EQ(done, 2) << "the same number completes too";
    EXPECT_EQ(menu->m_BalanceText->text(), "300");
    menu->HideCoinBalance();
    settle();
    EXPECT_FALSE(menu->m_CoinBalancePanel->activeSelf());
}

// The dialogs' panels end under their last button as every dialog does, whichever buttons show:
// no empty band under the options' HOME, none left where the settings' hidden Facebook button was.
struct PanelFitCase {
    const char* name;
    std::function<UI::DialogUI*(GameFixture&)> open;
};
// GoogleTest calls this to print a case in its messages. Without it the struct, which holds a
// std::function, would be printed as raw bytes.
void PrintTo(const PanelFitCase& c, std::ostream* os) {
    *os << c.name;
}
class DialogPanelFit : public GameFixture, public ::testing::WithParamInterface<PanelFitCase> {};

TEST_P(DialogPanelFit, ThePanelEndsUnderItsLastButton) {
    toMainMenu();
    UI::DialogUI* dialog = GetParam().open(*this);
    settle();
    ASSERT_TRUE(dialog->IsShown());
    // World rectangles are used throughout, so the panel and its buttons can be compared directly
    // although they sit at different depths of the tree.
    const engine::Rect face = dialog->m_MainPanel->find("Face")->transform().worldRect();
    std::vector<engine::Rect> buttons;
    // The close mark is a button as well, but it sits at the top of the panel and not in the
    // column, so it is left out; its place is checked at the end.
    for (auto* b : dialog->m_MainPanel->find("Face")->getComponentsInChildren<engine::ui::Button>())
        if (b->gameObject().name() != "CloseButton")
            buttons.push_back(b->gameObject().transform().worldRect());
    ASSERT_GE(buttons.size(), 3u);
    // Highest first, because y grows upwards. After this, back() is the lowest button, the one the
    // panel must end under.
    std::sort(buttons.begin(), buttons.end(), [](const auto& a, const auto& b) { return a.y > b.y; });
    // The gap runs from the bottom of the upper button to the top of the next: a bottom at 500 and
    // a top at 460 leave 40, which passes. A slot left empty by a hidden button would leave far
    // more than 45.
    for (std::size_t i = 1; i < buttons.size(); ++i)
        EXPECT_LE(buttons[i - 1].yMin() - buttons[i].yMax(), 45)
            << "no gap in the column before button " << i;
    const float under = buttons.back().yMin() - face.yMin();
    EXPECT_GE(under, 40) << "the last button does not sit on the panel's edge";
    EXPECT_LE(under, 90) << "no empty band under the last button";
    // The buttons must also lie within the panel sideways, without touching its edges.
    for (const engine::Rect& b : buttons) EXPECT_TRUE(face.xMin() < b.xMin() && b.xMax() < face.xMax());
    // The title and the close mark stay at the top of the panel, whatever its height.
    const engine::Rect title = dialog->m_MainPanel->find("Face/Title")->transform().worldRect();
    // Measured down from the top edge, so the number is the same for a short panel and a tall one.
    // A title placed relative to the centre would drift as the height changes.
    EXPECT_NEAR(face.yMax() - title.center().y, 90, 1);
    const engine::Rect close = dialog->m_MainPanel->find("Face/CloseButton")->transform().worldRect();
    EXPECT_NEAR(face.yMax() - close.center().y, 70, 1);
}

INSTANTIATE_TEST_SUITE_P(Dialogs, DialogPanelFit,
                         ::testing::Values(PanelFitCase{"SettingsWithoutFacebook",
                                                        [](GameFixture& f) -> UI::DialogUI* {
                                                            // Set before Show(), so that the panel opens with
                                                            // the right buttons and a height to match. The next
                                                            // case sets it to true, giving the same screen one
                                                            // button more.
                                                            f.ui().SettingsScreen()->facebookAvailable =
                                                                false;
                                                            f.ui().SettingsScreen()->Show();
                                                            return f.ui().SettingsScreen();
                                                        }},
                                           PanelFitCase{"SettingsWithFacebook",
                                                        [](GameFixture& f) -> UI::DialogUI* {
                                                            f.ui().SettingsScreen()->facebookAvailable = true;
                                                            f.ui().SettingsScreen()->Show();
                                                            return f.ui().SettingsScreen();
                                                        }},
                                           PanelFitCase{"InGameOptions",
                                                        [](GameFixture& f) -> UI::DialogUI* {
                                                            f.ui().InGameOptiosScreen()->Show();
                                                            return f.ui().InGameOptiosScreen();
                                                        }}),
                         [](const auto& info) { return std::string(info.param.name); });

// Every dialog's close mark is the same one: the same size, the same glyph of the icon font at the
// same size and colour, on the same face (the bonus-word dialogs drew a bigger, bolder cross).
TEST_F(ScreensTest, EveryDialogsCloseMarkLooksTheSame) {
    // What one close mark looks like, with its place in the tree so that a failure names the
    // dialog it belongs to.
    struct Mark {
        std::string where;
        engine::Vector2 size;
        std::string glyph;
        float glyphSize;
        engine::Color glyphColour, face;
        // True if the cross is put together from Line graphics instead of being a character of the
        // icon font.
        bool drawnLines;
    };
    std::vector<Mark> marks;
    // Searches the whole scene and doesn't ask whether an object is active, so dialogs that were
    // never opened are compared too.
    for (engine::GameObject* root : harness->scene().roots()) {
        std::vector<engine::GameObject*> open{root};
        while (!open.empty()) {
            engine::GameObject* o = open.back();
            open.pop_back();
            // The children are pushed before the name is looked at; the other way round, the
            // continue below would cut off the rest of the tree.
            for (engine::GameObject* c : o->children()) open.push_back(c);
            if (o->name() != "CloseButton") continue;
            // Names the two levels above the mark, as in "SomePanel/Face", since the mark's own
            // name is the same everywhere. The glyph, sizes and colours start empty and are filled
            // in below where the parts exist.
            Mark m{o->parent() != nullptr && o->parent()->parent() != nullptr
                       ? o->parent()->parent()->name() + "/" + o->parent()->name()
                       : o->name(),
                   o->transform().sizeDelta(),
                   "",
                   0,
                   {},
                   {},
                   false};
            if (auto* face = o->getComponent<engine::ui::Image>()) m.face = face->color();
            // A mark without an icon keeps its empty glyph, which then differs from the first
            // mark's and is reported.
            if (engine::GameObject* icon = o->find("Icon"))
                if (auto* t = icon->getComponent<engine::ui::Text>()) {
                    m.glyph = t->text();
                    m.glyphSize = t->fontSize();
                    m.glyphColour = t->color();
                }
            m.drawnLines = !o->getComponentsInChildren<engine::ui::Line>(true).empty();
            marks.push_back(m);
        }
    }
    // Guards against a search that finds next to nothing, for instance after the button is
    // renamed, which would leave little to compare.
    ASSERT_GE(marks.size(), 8u) << "the dialogs of the game have close marks";
    const Mark& first = marks.front();
    // If no mark had a glyph, all of them would be equal and the comparisons would pass, so the
    // one they are measured against must have one.
    EXPECT_FALSE(first.glyph.empty());
    // Comparing each mark with the first is enough to show that they all agree. The sizes are
    // compared exactly, as they are set values and not the result of an animation.
    for (const Mark& m : marks) {
        EXPECT_EQ(m.size, first.size) << m.where;
        EXPECT_EQ(m.glyph, first.glyph) << m.where;
        EXPECT_EQ(m.glyphSize, first.glyphSize) << m.where;
        EXPECT_EQ(m.glyphColour, first.glyphColour) << m.where;
        EXPECT_EQ(m.face, first.face) << m.where;
        EXPECT_FALSE(m.drawnLines) << m.where;
    }
}

}  // namespace
