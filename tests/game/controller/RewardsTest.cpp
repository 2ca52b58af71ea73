// The controller's rewards in the whole game scene: the daily bonus (when it is due, the reminder it
// schedules, the prize on the reels, collecting, the tutorial once, the back key), rewarded videos
// (the desktop's "OOPS!" and a fake network's whole video), the bonus dialog, the rating offer and
// the Facebook-login prompt.
#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <set>

#include "anvil/accounts/AccountManager.h"
#include "anvil/common/extensions/StringsExtensions.h"
#include "anvil/common/storage/StorageManager.h"
#include "game/controller/Game.h"
#include "game/controller/GameBehaviour.h"
#include "game/controller/LevelSession.h"
#include "game/controller/ProfileDate.h"
#include "game/scene/GameScene.h"
#include "game/services/ChartboostManager.h"
#include "game/services/NativeNotificationManager.h"
#include "game/ui/BackButtonHandler.h"
#include "game/ui/BonusDialogUI.h"
#include "game/ui/InGameScreen.h"
#include "game/ui/MainMenuUI.h"
#include "game/ui/MessageDialogUI.h"
#include "game/ui/RatingDialogUI.h"
#include "game/ui/SlotItem.h"
#include "game/ui/SlotMachineScreen.h"
#include "game/ui/TutorialScreenUI.h"
#include "game/ui/UIController.h"
#include "glw/BuildSettings.h"
#include "tests/game/controller/ControllerTestSupport.h"

using namespace Quenlit::Glyphwell;
using Quenlit::Anvil::Common::Utilities::Storage::StorageManager;
using Quenlit::Anvil::Services::Accounts::AccountManager;
using Quenlit::Anvil::Services::Accounts::AccountType;
using Quenlit::Anvil::Services::Accounts::DateTime;

namespace {

// Plays the controller's reward flows through a fully built game scene, with fake plugin and
// advert services recording what reaches them. Rewards are followed along one path: a call or
// stored time opens a dialog or the slot machine, a press or back key collects, and the coin
// balance and the profile's stored keys are compared before and after. Those keys carry a reward
// across a restart, so several cases stop the game half-way, build the scene again and look for
// one payment. Stored times are set relative to the present, and frames are stepped by hand to let
// animations and delays run.
constexpr const char* kBonusKey = "acdatadaybns";

// Whole seconds, with the fraction cut off, as the reminder's fire date is compared in the same
// unit.
std::int64_t unixNow() {
    return std::chrono::duration_cast<std::chrono::seconds>(
               std::chrono::system_clock::now().time_since_epoch())
        .count();
}

// Works on ticks, so a fraction of a second in the argument counts too. secondsAgo(23 * 3600) lies
// 82800 seconds back, one hour short of a day.
DateTime secondsAgo(double seconds) {
    DateTime t = DateTime::UtcNow();
    t.ticks -= static_cast<std::int64_t>(seconds * DateTime::TICKS_PER_SECOND);
    return t;
}

// The en-US general form of a UTC time, as the phone game wrote it.
std::string usGeneral(const DateTime& t) {
    // The fields are cut out by fixed position, and stoi drops leading zeros as this form
    // requires. 2026-12-23T19:58:04 becomes "12/23/2026 7:58:04 PM". Fractions of a second are
    // lost, so the result can lie up to a second earlier than the input.
    const std::string iso = t.toISO8601();  // yyyy-MM-ddTHH:mm:ss...
    const int year = std::stoi(iso.substr(0, 4)), month = std::stoi(iso.substr(5, 2)),
              day = std::stoi(iso.substr(8, 2));
    const int hour = std::stoi(iso.substr(11, 2));
    const std::string rest = iso.substr(13, 6);  // ":mm:ss"
    // Midnight and noon both show 12: hour 0 gives 12 AM, hour 12 gives 12 PM, and hour 19 gives 7
    // PM.
    const int h12 = hour % 12 == 0 ? 12 : hour % 12;
    return std::to_string(month) + "/" + std::to_string(day) + "/" + std::to_string(year) + " " +
           std::to_string(h12) + rest + (hour < 12 ? " AM" : " PM");
}

// Keeps the scene, the controller and helpers for the profile, the reels and the reminder. Tests
// that restart the game must call build() again before using any of them.
class RewardsTest : public glwtest::ControllerTest {
  protected:
    void SetUp() override {
        ControllerTest::SetUp();
        build();
    }
    // Separate from SetUp so that a test can repeat it after restart(). The configuration comes
    // first because the scene is built from a configured game. The ASSERT macros need a void
    // function, and a failure leaves only this function, not the test that called it.
    void build() {
        ASSERT_TRUE(LevelSession::EnsureConfiguration());
        game = Scene::GameScene::Build(*engine);
        // Must be set before the first frames run, or the splash would start.
        game.controller->showSplashAtStart = false;
        controller = GameBehaviour::Instance();
        NativeNotificationManager::Instance();
        // After the start-up's own automatic sign-in, which would replace a profile signed in before it.
        frames(2);
        AccountManager::Instance()->LoginOfflineMode(AccountType::DEVICE);
        frames(1);
        ASSERT_TRUE(AccountManager::IsLoggedIn());
        // Empties the log, so a test sees only messages from its own actions.
        sink->take();
    }
    // A configuration like the built-in one with a changed game-play section.
    void setDailyBonus(std::int64_t min, std::int64_t max) {
        auto changed = std::make_shared<GameConfig>(*GameConfig::Config());
        changed->GamePlayConfigData->DailyBonus = GameConfig::BonusRange{min, max};
        GameConfig::SetConfig(changed);
    }
    UIController& ui() { return *game.controller; }
    UI::SlotMachineScreen& slots() { return *ui().SlotMachine(); }
    std::int64_t balance() { return controller->GetPlayerCoinBalance(); }
    void store(const std::string& key, const std::string& value) {
        AccountManager::Instance()->addData(key, value);
    }
    // Returns a copy, so the result stays valid when the profile's data changes later. A missing
    // key gives nullopt, which is not the same as an empty text.
    std::optional<std::string> stored(const std::string& key) {
        const std::string* v = AccountManager::LocalPlayer().Data().find(key);
        return v ? std::optional<std::string>(*v) : std::nullopt;
    }
    // Frames of one fixed step each until the reels rest.
    bool spinToRest(double maxSeconds = 15) {
        slots().OnSpinButtonClicked();
        // At 0.02 seconds a frame the default limit is 750 frames. Running out of them returns
        // false, so reels that never stop fail the test and do not hang it.
        for (double t = 0; t < maxSeconds; t += 0.02) {
            frames(1, 0.02);
            if (!slots().IsSpinning()) return true;
        }
        return false;
    }
    // The digit shown in the middle of each reel's window, read off the labels.
    std::string reelDigits() {
        // Builds the number from what the player sees and not from the prize the controller holds,
        // so a reel that stops on the wrong item is noticed.
        std::string out;
        for (UI::SlotMachineScroller* reel : slots().m_SlotMachines) {
            const engine::RectTransform& window = reel->parentPanel->transform();
            std::string best;
            float bestOffset = 1e9f;
            // A reel has two strips of items, and the one in view may be either, so both are
            // searched.
            for (engine::GameObject* strip : {reel->contentPanel, reel->contentPanelUpper})
                for (engine::GameObject* child : strip->children())
                    if (auto* item = child->getComponent<UI::SlotItem>()) {
                        // The item's centre is converted into the window's own coordinates, where
                        // 0 is the middle. With items at 40 and -3, the one at -3 is taken, as the
                        // signs are dropped for the comparison.
                        const float offset =
                            window.inverseTransformPoint(child->transform().worldRect().center()).y;
                        if (std::fabs(offset) < std::fabs(bestOffset)) {
                            bestOffset = offset;
                            best = item->Label()->text();
                        }
                    }
            // A reel without items adds nothing, so the result comes out shorter than three digits
            // and fails the comparison.
            out += best;
        }
        return out;
    }
    // The latest reminder, or null when none was scheduled. It points into the plugin's list, so
    // read it before another one is scheduled.
    const platform::native::LocalNotification* reminder() {
        return plugin->scheduled.empty() ? nullptr : &plugin->scheduled.back();
    }

    // Filled by build() and replaced by it after a restart; the accessors above go through it each
    // time, so they reach the current scene.
    Scene::GameSceneObjects game;
    GameBehaviour* controller = nullptr;
};

// Daily bonus ------------------------------------------------------------------------------------

TEST_F(RewardsTest, TheReminderAfterTodaysDailyPuzzleNamesTheStreakItKeeps) {
    // A fixed date makes the stored days below mean "today" and "yesterday", whenever the test
    // runs.
    controller->dailyClock = [] { return Quenlit::Glyphwell::DailyDate{2027, 1, 5}; };
    // Done today on a 3-day streak: the reminder (for a later day) asks to keep it; not done, it does not.
    struct Case {
        const char* state;
        const char* body;
    };
    // Both states hold a streak of 3. In the first, its day is the clock's 5 January and that day
    // is done, so the text names the streak. In the second, the streak ends on 4 January with
    // nothing done today, so the streak is left out.
    for (const Case& c : {Case{R"({"streak":3,"streakDay":"2027-01-05","days":{"2027-01-05":{"done":true}}})",
                               "Your daily bonus is ready, and a new daily puzzle to keep your 3-day streak! "
                               "Touch here to play."},
                          Case{R"({"streak":3,"streakDay":"2027-01-04","days":{}})",
                               "Your daily bonus is ready, and a new daily puzzle! Touch here to play."}}) {
        store("gmdatadaily", c.state);
        EXPECT_EQ(controller->DailyReminderMessage(), c.body) << c.state;
    }
}

TEST_F(RewardsTest, FirstStartOpensTheSlotMachineRecordsTheTimeAndSchedulesTheReminderADayAhead) {
    // Taken before the call, so that the fire date can be held between two readings of the clock,
    // each plus 86400 seconds.
    const std::int64_t before = unixNow();
    controller->CheckForDailyBonus();
    EXPECT_TRUE(slots().IsShown());
    ASSERT_TRUE(stored(kBonusKey));
    // The time is parsed back with the same code the game reads it with. The allowance of 5
    // seconds covers the running time of the call.
    const auto when = ProfileDate::Parse(*stored(kBonusKey));
    ASSERT_TRUE(when) << *stored(kBonusKey);
    EXPECT_LT(std::fabs(ProfileDate::SecondsBetween(*when, DateTime::UtcNow())), 5.0);
    EXPECT_EQ(stored(kBonusKey)->back(), 'Z') << "written as ISO 8601 in UTC";

    ASSERT_EQ(plugin->scheduled.size(), 1u);
    const auto& n = *reminder();
    EXPECT_EQ(n.android.contentTitle, "Come and get your free coins!");
    EXPECT_EQ(n.alertBody, "Your daily bonus is ready, and a new daily puzzle! Touch here to play.");
    EXPECT_EQ(n.repeatInterval, platform::native::RepeatInterval::DAY);
    EXPECT_TRUE(n.userInfo.empty());
    EXPECT_GE(n.fireDate, before + 86400);
    EXPECT_LE(n.fireDate, unixNow() + 86400);
    // The reminder's id has to be stored, since the next check needs it to cancel this reminder
    // before scheduling another.
    std::string id;
    StorageManager::Local().get("appdata", "ntfdaily", id);
    EXPECT_EQ(id, n.id);
}

struct StoredTimeCase {
    const char* name;
    // A function and not a text, because the suite's values are made before the tests run. A time
    // worked out then would be older than intended by the time its case started.
    std::function<std::string()> value;
    bool due;
    std::int64_t reminderIn;  // seconds, when not due
};

class StoredTimeTest : public RewardsTest, public ::testing::WithParamInterface<StoredTimeCase> {};

TEST_P(StoredTimeTest, DueOrRescheduled) {
    const StoredTimeCase& c = GetParam();
    store(kBonusKey, c.value());
    // Stands for a reminder left by an earlier run, which must be cancelled whether or not the
    // bonus is due.
    StorageManager::Local().set("appdata", "ntfdaily", "fake-earlier");
    const std::int64_t before = unixNow();
    controller->CheckForDailyBonus();
    EXPECT_EQ(slots().IsShown(), c.due);
    EXPECT_EQ(plugin->cancelled, std::vector<std::string>{"fake-earlier"})
        << "the earlier reminder goes first";
    ASSERT_EQ(plugin->scheduled.size(), 1u);
    const std::int64_t in = reminder()->fireDate - before;
    // A due bonus starts a new period of 86400 seconds. One that is not due gets a reminder for
    // what remains: after 23 hours that is 86400 - 82800 = 3600.
    const std::int64_t expected = c.due ? 86400 : c.reminderIn;
    EXPECT_NEAR(double(in), double(expected), 3.0);
    EXPECT_EQ(reminder()->repeatInterval, platform::native::RepeatInterval::DAY);
    // Only a bonus that opens moves the stored time. This also repairs a value that could not be
    // read, as the new one parses.
    if (c.due) {
        const auto rewritten = ProfileDate::Parse(*stored(kBonusKey));
        ASSERT_TRUE(rewritten) << "the next bonus is counted from now, in a readable form";
        EXPECT_LT(std::fabs(ProfileDate::SecondsBetween(*rewritten, DateTime::UtcNow())), 5.0);
    }
}

// Exactly 86400 seconds counts as due, so the limit belongs to the due side. The general form
// loses its fraction when written, and its due case lies one second past the limit. A day-first
// date cannot be read and is treated like a first start.
INSTANTIATE_TEST_SUITE_P(
    Cases, StoredTimeTest,
    ::testing::Values(
        StoredTimeCase{"TwentyThreeHoursAgo", [] { return secondsAgo(23 * 3600).toISO8601(); }, false, 3600},
        StoredTimeCase{"ExactlyOnePeriodAgo", [] { return secondsAgo(86400).toISO8601(); }, true, 0},
        StoredTimeCase{"TwoDaysAgo", [] { return secondsAgo(2 * 86400).toISO8601(); }, true, 0},
        StoredTimeCase{"UsGeneralFormTwentyThreeHoursAgo", [] { return usGeneral(secondsAgo(23 * 3600)); },
                       false, 3600},
        StoredTimeCase{"UsGeneralFormADayAgo", [] { return usGeneral(secondsAgo(86401)); }, true, 0},
        StoredTimeCase{"UnreadableCountsAsNoTime", [] { return std::string("23.12.2026 19:58"); }, true, 0}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(RewardsTest, UnreadableTimeIsLoggedWithoutItsValue) {
    store(kBonusKey, "not a time at all");
    // Clears the log after the value is stored, so the search covers the check alone.
    sink->take();
    controller->CheckForDailyBonus();
    bool warned = false;
    for (const auto& [level, message] : sink->take()) {
        EXPECT_EQ(message.find("not a time"), std::string::npos) << "no stored value in a log line";
        // Keeps the result once it is true, so the loop still examines the remaining messages for
        // the stored value.
        warned = warned ||
                 (level == glwtest::LogLevel::WARNING && message.find("unreadable") != std::string::npos);
    }
    EXPECT_TRUE(warned);
}

TEST_F(RewardsTest, WithNotificationsOffNoReminderIsScheduled) {
    // Switched off before the check, since that is when the reminder would be scheduled. The bonus
    // itself opens all the same.
    controller->SettingsData().Notifications(false);
    controller->CheckForDailyBonus();
    EXPECT_TRUE(slots().IsShown());
    EXPECT_TRUE(plugin->scheduled.empty());
}

// A prize range, the three digits the reels must stop on, and the coins paid, which may be more
// than three digits can show.
struct PrizeCase {
    std::int64_t min, max;
    const char* digits;
    std::int64_t paid;
};

class PrizeTest : public RewardsTest, public ::testing::WithParamInterface<PrizeCase> {};

TEST_P(PrizeTest, TheReelsShowThePrizeAndCollectingPaysIt) {
    const PrizeCase& c = GetParam();
    // The range must be set before the bonus opens, because the prize is fixed at that moment.
    setDailyBonus(c.min, c.max);
    const std::int64_t start = balance();
    controller->CheckForDailyBonus();
    // Lets the machine finish appearing before its spin starts.
    frames(20);
    ASSERT_TRUE(spinToRest()) << "the reels stop within 3 s plus their slowing down";
    EXPECT_EQ(reelDigits(), c.digits);
    EXPECT_EQ(balance(), start) << "nothing is paid before collecting";
    ASSERT_TRUE(slots().m_CollectButton->click());
    EXPECT_EQ(balance(), start + c.paid) << "paid at once when collected";
}

// The upper end is excluded, so 75 to 76 can give only 75, shown padded as "075". With equal ends
// the prize is that number. For 1234 the reels have room for "234" alone, yet the full 1234 is
// paid.
INSTANTIATE_TEST_SUITE_P(Prizes, PrizeTest,
                         ::testing::Values(PrizeCase{75, 76, "075", 75}, PrizeCase{100, 100, "100", 100},
                                           PrizeCase{1234, 1234, "234", 1234}));

TEST_F(RewardsTest, PrizesOfARangeLieFromMinUpToButNotIncludingMax) {
    setDailyBonus(50, 150);
    std::set<std::int64_t> seen;
    for (int i = 0; i < 40; ++i) {
        const std::int64_t start = balance();
        // Opens the machine directly, because CheckForDailyBonus would find the bonus not due from
        // the second round on.
        controller->SetupAndShowDailybonus();
        // Pays without a spin, which keeps the 40 rounds short; the balance is read straight after
        // it.
        slots().OnCollectButtonClickedCallback();
        const std::int64_t prize = balance() - start;
        EXPECT_GE(prize, 50);
        EXPECT_LT(prize, 150);
        seen.insert(prize);
    }
    // 40 draws from 100 possible values practically always give far more than 10 different ones,
    // so this catches a prize that barely varies without failing by chance.
    EXPECT_GT(seen.size(), 10u);
}

TEST_F(RewardsTest, CollectIsNotPressableWhileTheReelsSpin) {
    controller->CheckForDailyBonus();
    frames(20);
    const std::int64_t start = balance();
    slots().OnSpinButtonClicked();
    // 30 frames of 0.02 seconds are 0.6 seconds, well before the reels come to rest.
    frames(30, 0.02);
    EXPECT_TRUE(slots().IsSpinning());
    EXPECT_FALSE(slots().m_CollectButton->click()) << "pressing collect does nothing while the reels spin";
    EXPECT_EQ(balance(), start);
    EXPECT_TRUE(slots().IsShown());
}

// The prize owed from the machine's opening until it is collected.
constexpr const char* kPrizeKey = "acdatadaybnsprz";

TEST_F(RewardsTest, TheBackKeySpinsTheMachineAndCollectsOnceTheReelsRestNeverHidingItUnpaid) {
    controller->CheckForDailyBonus();
    frames(20);
    const std::int64_t start = balance();
    const std::string openedAt = *stored(kBonusKey);
    ASSERT_TRUE(stored(kPrizeKey)) << "owed from the opening, in the write of its time";
    // Read before collecting, as the key is gone afterwards. The prize is random here, so the
    // payment can only be checked against this value.
    const std::int64_t prize = std::stoll(*stored(kPrizeKey));

    EXPECT_TRUE(UI::BackButtonHandler::ProcessBackKey());
    EXPECT_TRUE(slots().IsSpinning()) << "the first back key spins";
    frames(30, 0.02);
    // The key is reported as handled although it changes nothing. Otherwise it could pass on to
    // something behind the machine.
    EXPECT_TRUE(UI::BackButtonHandler::ProcessBackKey());
    EXPECT_TRUE(slots().IsShown()) << "a back key while the reels run changes nothing";
    EXPECT_EQ(balance(), start);
    // Bounded at 15 seconds of game time; the assertion after it tells a normal stop from running
    // out of time.
    for (double t = 0; t < 15 && slots().IsSpinning(); t += 0.02) frames(1, 0.02);
    ASSERT_FALSE(slots().IsSpinning());

    EXPECT_TRUE(UI::BackButtonHandler::ProcessBackKey());
    frames(30);
    EXPECT_FALSE(slots().IsShown());
    EXPECT_EQ(balance(), start + prize) << "collected by the back key once the reels rest";
    EXPECT_FALSE(stored(kPrizeKey)) << "no longer owed";
    // Collecting must not move the time. If it did, the next bonus would be counted from the
    // collecting and not from the opening.
    EXPECT_EQ(*stored(kBonusKey), openedAt);
    controller->CheckForDailyBonus();
    EXPECT_FALSE(slots().IsShown()) << "not due again until a period after the opening";
}

TEST_F(RewardsTest, AnOpenedBonusLeftUncollectedComesBackAtTheNextStartWithinItsPeriodOnly) {
    controller->CheckForDailyBonus();
    // Both values are copied before the restart, to compare with what the next start finds in the
    // stored profile.
    const std::int64_t prize = std::stoll(*stored(kPrizeKey));
    const std::string openedAt = *stored(kBonusKey);

    // The game stops with the machine up; the next start offers the same prize.
    restart();
    build();
    // Read from the rebuilt game, since the offer returning must add nothing before it is
    // collected.
    const std::int64_t start = balance();
    controller->CheckForDailyBonus();
    ASSERT_TRUE(slots().IsShown());
    EXPECT_EQ(*stored(kBonusKey), openedAt) << "still counted from the first opening";
    ASSERT_TRUE(spinToRest());
    // The reels show the last three digits, and stoll drops their padding: a prize of 75 shows as
    // "075" and compares as 75.
    EXPECT_EQ(std::stoll(reelDigits()), prize % 1000);
    ASSERT_TRUE(slots().m_CollectButton->click());
    slots().m_CollectButton->click();  // pressed again while the machine hides
    frames(30);
    EXPECT_EQ(balance(), start + prize) << "one payment for one prize";
    EXPECT_FALSE(stored(kPrizeKey));

    // One opened a period ago and never collected has lapsed: a new bonus is due instead.
    store(kBonusKey, secondsAgo(86400).toISO8601());
    // A marker for the lapsed prize. Its time lies a full period back, so the check must open a
    // new bonus and overwrite this amount.
    store(kPrizeKey, "999");
    controller->CheckForDailyBonus();
    ASSERT_TRUE(slots().IsShown());
    EXPECT_NE(*stored(kBonusKey), secondsAgo(86400).toISO8601());
    EXPECT_NE(stored(kPrizeKey), "999") << "the lapsed prize is replaced by the new one";
}

TEST_F(RewardsTest, TheTutorialOpensAfterTheFirstDailyBonusOnTheDeviceOnly) {
    // This reference belongs to the scene built first. After the restart the tutorial is looked up
    // again through ui().
    UI::TutorialScreenUI& tutorial = *ui().TutorialScreen();
    controller->SetupAndShowDailybonus();
    slots().OnCollectButtonClicked();
    EXPECT_TRUE(tutorial.IsShown());
    std::string flag;
    // The flag is kept in the device's storage and not among the profile's data, which is why it
    // applies to the device.
    StorageManager::Local().get("acdata", "tutorialshown", flag);
    EXPECT_EQ(flag, "true");
    tutorial.Hide();
    frames(30);

    restart();
    build();
    controller->SetupAndShowDailybonus();
    ui().SlotMachine()->OnCollectButtonClicked();
    EXPECT_FALSE(ui().TutorialScreen()->IsShown()) << "once per device, across restarts";
}

TEST_F(RewardsTest, CollectingAtTheMainMenuShowsTheBalancePanelAndCountsUp) {
    // The menu must be up before the prize is collected, since its balance panel is what shows the
    // coins arriving.
    ui().MainMenu()->Show();
    // Equal ends fix the prize at 100, so the target of the count-up is known.
    setDailyBonus(100, 100);
    controller->CheckForDailyBonus();
    frames(20);
    const std::int64_t start = balance();
    slots().OnCollectButtonClicked();
    EXPECT_EQ(balance(), start + 100) << "the stored balance includes the prize before the coins land";
    EXPECT_TRUE(ui().MainMenu()->m_CoinBalancePanel->activeSelf());
    // Runs the coins' flight and the count-up. The menu's number only follows the balance, which
    // already holds the prize.
    advance(4);
    EXPECT_EQ(ui().MainMenu()->CoinBalanceTarget(), start + 100);
    advance(2);
    EXPECT_FALSE(ui().MainMenu()->m_CoinBalancePanel->activeSelf()) << "hidden a second after the count-up";
}

// Rewarded videos ----------------------------------------------------------------------------------

TEST_F(RewardsTest, TheAdvertServicesStartOnceWhenTheSdkStartsAndTheDeviceComesOnline) {
    // The start is reported twice, with a change to online in between. The services must set
    // themselves up on the first report only, so the success line is counted once.
    ads->didInitialize.invoke(true);
    Game::Instance()->NetworkConnectivityChangedEvent(true);
    ads->didInitialize.invoke(true);
    EXPECT_EQ(logged("ChartboostManager: Initialization successful"), 1);
    EXPECT_TRUE(ads->autoCache);
    // The expected digest is computed here from the plugin's device id and put in lower case, the
    // form the advert service must receive.
    std::string digest = Quenlit::Anvil::Common::Extensions::StringsExtensions::ToSHA1(plugin->deviceId);
    // tolower is undefined for negative values other than EOF, so each character goes through
    // unsigned char first.
    for (char& ch : digest) ch = static_cast<char>(std::tolower(static_cast<unsigned char>(ch)));
    EXPECT_EQ(ads->customId, digest) << "the network knows the player by a digest of the device id";
    // One of each at the start; coming online with nothing ready asks once more for each.
    EXPECT_EQ(ads->countCacheRequests("rewarded"), 2);
    EXPECT_EQ(ads->countCacheRequests("interstitial"), 2);
}

TEST_F(RewardsTest, WithoutAVideoFreeCoinsSaysOopsAndAsksForOneThenPlaysItAndPaysItsReward) {
    controller->InitializeAdServices();
    sink->take();
    // The services already ask for a video at the start, so later counts are compared with this
    // number and not with zero.
    const int requests = ads->countCacheRequests("rewarded");
    controller->ShowV4VCAdIfAvailable();
    UI::MessageDialogUI& message = *ui().MessageDialog();
    EXPECT_TRUE(message.IsShown());
    EXPECT_EQ(message.Title(), "OOPS!");
    EXPECT_EQ(message.Message(), "Free coins are not available right now. Please try again later");
    EXPECT_EQ(message.Button1Text(), "OK");
    EXPECT_EQ(message.Button2Text(), "");
    EXPECT_EQ(ads->countCacheRequests("rewarded"), requests + 1);
    message.OnButton1Clicked();
    frames(30);

    // Reports the requested video as loaded, which turns the next press from the message into a
    // video.
    ads->finishRewardedVideoCaching(platform::ads::DEFAULT_LOCATION, true);
    const std::int64_t start = balance();
    controller->ShowV4VCAdIfAvailable();
    EXPECT_EQ(ads->shownVideos.size(), 1u);
    frames(2);  // the network reports the end of the video
    UI::BonusDialogUI& bonus = *ui().BonusDialog();
    ASSERT_TRUE(bonus.IsShown());
    EXPECT_EQ(bonus.m_TitleText->text(), "FREE COINS!");
    EXPECT_EQ(bonus.m_ValueText->text(), "25");
    // One request came from the press that found no video, the other after the video was used up.
    // The player therefore does not have to press in vain again to get the next one.
    EXPECT_EQ(ads->countCacheRequests("rewarded"), requests + 2) << "a new video is asked for at once";
    // The end of the video only opens the dialog. The 25 coins are added when it is collected.
    EXPECT_EQ(balance(), start);
    EXPECT_TRUE(UI::BackButtonHandler::ProcessBackKey()) << "the back key collects";
    EXPECT_EQ(balance(), start + 25);
}

TEST_F(RewardsTest, OnTheDesktopNoVideoIsEverThereAndEveryRequestFailsWithNoAdFound) {
    // Replaces the fixture's fake network with the desktop's own implementation, so the manager
    // has to be initialized by hand against it.
    platform::ads::setAdsSdk(std::make_shared<platform::ads::DesktopAdsSdk>());
    Services::Ads::ChartboostManager::Instance()->initializeSDK(
        "id", {Services::Ads::ChartboostManager::AdvertType::RewardedVideo},
        {platform::ads::DEFAULT_LOCATION});
    sink->take();
    controller->ShowV4VCAdIfAvailable();
    // The failures arrive through later frames, so they are not in the log until these have run.
    frames(2);
    EXPECT_EQ(ui().MessageDialog()->Title(), "OOPS!");
    // The request made at the start and the one made by the press.
    EXPECT_EQ(logged("ChartboostManager: Caching Rewarded Video for location Default failed, use the "
                     "SetFailedCacheRewardedVideoCallback method to subscribe to this event no ad found"),
              2);
}

TEST_F(RewardsTest, AVideoClosedEarlyPaysNothingAndTheInterstitialStepGoesStraightOn) {
    controller->InitializeAdServices();
    // Must be set before the video is shown, so that it closes without having been watched to the
    // end.
    ads->closeVideosEarly = true;
    ads->finishRewardedVideoCaching(platform::ads::DEFAULT_LOCATION, true);
    controller->ShowV4VCAdIfAvailable();
    frames(2);
    EXPECT_FALSE(ui().BonusDialog()->IsShown());
    bool went = false;
    // The callback writes to a local variable by reference, which works because it runs before the
    // call returns. With no interstitial to show, the game must not wait for one.
    controller->ShowInterstitialAdIfAvailable([&went] { went = true; });
    EXPECT_TRUE(went) << "before it returns";
    EXPECT_TRUE(ads->shownInterstitials.empty());
    EXPECT_FALSE(Services::Ads::ChartboostManager::Instance()->IsAdvertAvailable(
        Services::Ads::ChartboostManager::AdvertType::None));
}

// Bonus dialog, rating, Facebook prompt -------------------------------------------------------------

TEST_F(RewardsTest, ABonusDialogOpenedAgainReplacesTheFirstWhoseAmountIsNotPaid) {
    const std::int64_t start = balance();
    // The dialog holds one amount at a time. The second call replaces the 10 with 30, so
    // collecting adds 30 and not 40.
    controller->SetupAndShowBonusDialog("FIRST", 10);
    controller->SetupAndShowBonusDialog("SECOND", 30);
    EXPECT_EQ(ui().BonusDialog()->m_TitleText->text(), "SECOND");
    ui().BonusDialog()->OnCollectButtonClicked();
    EXPECT_EQ(balance(), start + 30);
}

TEST_F(RewardsTest, TheRatingOfferOpensTheStorePageAndPaysTwoSecondsOfGameTimeLater) {
    EXPECT_TRUE(controller->ShowRatingDialog());
    UI::RatingDialogUI& rating = *ui().RatingDialog();
    EXPECT_TRUE(rating.IsShown());
    EXPECT_EQ(rating.Message(), GameConfig::Config()->GameDataConfig.RatingDialogText);
    const std::int64_t start = balance();
    rating.OnRateNowButtonClicked();
    EXPECT_EQ(plugin->openedUrls, std::vector<std::string>{glw::build::kStoreUrl});
    // The delay is tested from both sides: at 1.9 seconds nothing is recorded, and after another
    // 0.2, at 2.1 seconds, the flag and the dialog are there.
    advance(1.9);
    EXPECT_FALSE(stored("acdatarated"));
    advance(0.2);
    EXPECT_EQ(stored("acdatarated"), "true");
    EXPECT_TRUE(ui().BonusDialog()->IsShown());
    EXPECT_EQ(ui().BonusDialog()->m_TitleText->text(), "RATING BONUS");
    ui().BonusDialog()->OnCollectButtonClicked();
    // The reward comes from the configuration, so a changed amount there needs no change here.
    EXPECT_EQ(balance(), start + GameConfig::Config()->GameDataConfig.RatingCoinReward);
    frames(30);
    EXPECT_FALSE(controller->ShowRatingDialog()) << "never again once rated";
}

TEST_F(RewardsTest, ARatingRewardLeftUncollectedComesBackAtTheNextStartAndIsPaidOnce) {
    constexpr const char* kOwedKey = "acdataratebnsprz";
    const std::int64_t reward = GameConfig::Config()->GameDataConfig.RatingCoinReward;
    const std::int64_t start = balance();
    ASSERT_TRUE(controller->ShowRatingDialog());
    ui().RatingDialog()->OnRateNowButtonClicked();
    // The second press must not start a second reward; the balance at the end would show it.
    ui().RatingDialog()->OnRateNowButtonClicked();  // pressed twice before it closed
    advance(2.1);
    ASSERT_TRUE(ui().BonusDialog()->IsShown());
    EXPECT_EQ(stored("acdatarated"), "true");
    // The rated flag and the owed amount exist together before anything is paid. With the flag
    // alone, a game stopped at this point would lose the reward, as the offer does not return.
    EXPECT_EQ(stored(kOwedKey), std::to_string(reward)) << "owed from the moment it is earned";
    EXPECT_EQ(balance(), start);

    // The game stops with the dialog up: the next start offers it again, once.
    restart();
    build();
    EXPECT_FALSE(controller->ShowRatingDialog()) << "the offer itself does not come back";
    // The main menu is where an owed reward is offered again. Showing it twice must not lead to
    // two payments.
    controller->ShowMainMenu();
    controller->ShowMainMenu();
    frames(2);
    UI::BonusDialogUI& dialog = *ui().BonusDialog();
    ASSERT_TRUE(dialog.IsShown());
    EXPECT_EQ(dialog.m_TitleText->text(), "RATING BONUS");
    EXPECT_EQ(dialog.m_ValueText->text(), std::to_string(reward));
    // Taken with the dialog up, so it also covers a payment wrongly made when the offer came back.
    const std::int64_t before = balance();
    dialog.OnCollectButtonClicked();
    dialog.OnCollectButtonClicked();  // pressed again while it hides
    frames(30);
    EXPECT_EQ(balance(), before + reward) << "one payment for one reward";
    EXPECT_FALSE(stored(kOwedKey));

    // A second restart reads the profile afresh, which shows that the payment and the removal of
    // the owed amount were both saved.
    restart();
    build();
    controller->ShowMainMenu();
    frames(2);
    EXPECT_FALSE(ui().BonusDialog()->IsShown()) << "collected: not offered again";
    EXPECT_EQ(balance(), before + reward);
}

TEST_F(RewardsTest, ARatedFlagInAnyLetterCaseStopsTheOffer) {
    // The game itself writes "true", so this capitalised form checks that the comparison ignores
    // case.
    store("acdatarated", "True");
    EXPECT_FALSE(controller->ShowRatingDialog());
    EXPECT_FALSE(ui().RatingDialog()->IsShown());
}

TEST(RatingOffer, ComesAfterEveryNthLevelAndNeverWithZero) {
    struct Case {
        std::int32_t level, interval;
        bool due;
    };
    // The offer is due when the level divides evenly by the interval: 30 by 15 leaves 0, 16 by 15
    // leaves 1. A negative interval works the same, as 30 % -15 is also 0. An interval of 0 must
    // be caught before the division, which would otherwise be undefined, and means no offer.
    for (const Case& c : {Case{15, 15, true}, Case{30, 15, true}, Case{45, 15, true}, Case{14, 15, false},
                          Case{16, 15, false}, Case{30, -15, true}, Case{15, 0, false}, Case{0, 0, false}})
        EXPECT_EQ(GameBehaviour::IsRatingOfferDueAfterLevel(c.level, c.interval), c.due)
            << c.level << " / " << c.interval;
}

TEST_F(RewardsTest, TheFacebookPromptFollowsOnlyAStoredEarlierPromptOldEnough) {
    // Without a stored time the prompt stays away, so some other step has to store the first one.
    controller->CheckForFacebookLoginPrompt();
    EXPECT_FALSE(ui().MessageDialog()->IsShown()) << "no earlier prompt, no prompt";

    store("acdatafbloginprm", usGeneral(secondsAgo(3600)));
    controller->CheckForFacebookLoginPrompt();
    EXPECT_FALSE(ui().MessageDialog()->IsShown()) << "too recent";

    // A day and 60 seconds, so the case lies clearly past the limit even though the written form
    // drops fractions of a second.
    store("acdatafbloginprm", usGeneral(secondsAgo(86400 + 60)));
    controller->CheckForFacebookLoginPrompt();
    UI::MessageDialogUI& message = *ui().MessageDialog();
    ASSERT_TRUE(message.IsShown());
    EXPECT_EQ(message.Title(), "FACEBOOK");
    EXPECT_EQ(message.Message(), "Login your Faebook account and claim your 500 free gift coins!");
    EXPECT_EQ(message.Button1Text(), "Not Now");
    EXPECT_EQ(message.Button2Text(), "Login");
    // Showing the prompt renews its time, so the next one is counted from now. The old value was
    // in the US form, and the new one must be readable as well.
    const auto rewritten = ProfileDate::Parse(*stored("acdatafbloginprm"));
    ASSERT_TRUE(rewritten);
    EXPECT_LT(std::fabs(ProfileDate::SecondsBetween(*rewritten, DateTime::UtcNow())), 5.0);
}

TEST_F(RewardsTest, ANewDevicePlayerGetsTheWelcomeDepositWithoutADialog) {
    const std::int64_t start = balance();
    // Calls directly what runs for a newly created profile. The deposit is added at once and
    // leaves nothing for the player to collect.
    controller->NewlyCreatedCallback();
    EXPECT_EQ(balance(), start + GameConfig::Config()->GamePlayConfigData->InitialCoinDeposite);
    EXPECT_FALSE(ui().BonusDialog()->IsShown());
}

}  // namespace
