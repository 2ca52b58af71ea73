// The notification manager over the native plug-in: the notification it builds, the plug-in's
// events turned into log lines and listener calls, and, on the desktop, the daily reminder kept in
// the data folder across a restart and gone once the notification switch is off.
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <mutex>
#include <thread>

#include "anvil/accounts/AccountManager.h"
#include "game/controller/GameBehaviour.h"
#include "game/services/NativeNotificationManager.h"
#include "platform/native/NativePlugin.h"
#include "tests/game/controller/ControllerTestSupport.h"

using namespace Quenlit::Glyphwell;
using platform::native::LocalNotification;
using platform::native::RepeatInterval;

namespace {

// Drives the notification manager over two plug-ins: a recording one whose events a test fires by
// hand, and the desktop one, which keeps its schedule in the test's data folder. A request goes
// from the manager to the plug-in as a notification, and events come back as log lines and
// listener calls. The desktop plug-in is polled as frames go by, so those tests move a clock or
// start a send and then step frames. Fire dates are whole Unix seconds; reading the time before
// and after a send gives the range a date must fall in.
std::int64_t unixNow() {
    return std::chrono::duration_cast<std::chrono::seconds>(
               std::chrono::system_clock::now().time_since_epoch())
        .count();
}

// Keeps every call in order, so a test can compare the whole sequence and not just the last event.
// The tests hand the manager a plain pointer to a local listener, so they set it back to null
// before they end; otherwise the pointer would outlive the object.
struct RecordingListener : NativeNotificationManager::IListener {
    std::vector<bool> inited;
    struct Push {
        std::string title, message;
        std::map<std::string, std::string> payload;
        bool active;
    };
    std::vector<Push> pushes;
    void onRemoteNotificationInited(bool ready) override { inited.push_back(ready); }
    void onPushRecieved(const std::string& title, const std::string& message,
                        const std::map<std::string, std::string>& payload, bool active) override {
        pushes.push_back({title, message, payload, active});
    }
};

class NotificationManagerTest : public glwtest::ControllerTest {};

TEST_F(NotificationManagerTest, StartsByRegisteringBadgeSoundAndAlert) {
    // Asking for the instance is enough to start the manager; the registration and the log line
    // need no further call.
    NativeNotificationManager::Instance();
    EXPECT_EQ(plugin->registeredTypes, std::vector<std::int32_t>{7});
    EXPECT_EQ(logged("NativeNotificationManager :: Started"), 1);
}

TEST_F(NotificationManagerTest, BuildsTheNotificationFromItsTextsDelayAndPayload) {
    auto* manager = NativeNotificationManager::Instance();
    // Lower bound for the fire date. If this reads 1000, the date must be at least 87400, while
    // the upper bound uses a second reading made after the send, so a tick of the clock in between
    // does no harm.
    const std::int64_t before = unixNow();
    const std::string id = manager->SendLocalNotification("Title", "Message", 86400, {}, RepeatInterval::DAY);
    ASSERT_EQ(plugin->scheduled.size(), 1u);
    const LocalNotification& n = plugin->scheduled[0];
    EXPECT_EQ(n.id, id);
    EXPECT_EQ(n.android.contentTitle, "Title");
    EXPECT_EQ(n.alertBody, "Message");
    EXPECT_GE(n.fireDate, before + 86400);
    EXPECT_LE(n.fireDate, unixNow() + 86400);
    EXPECT_EQ(n.repeatInterval, RepeatInterval::DAY);
    EXPECT_TRUE(n.userInfo.empty()) << "no payload, an empty user-info map";
    EXPECT_EQ(n.soundName, "");
    EXPECT_TRUE(n.ios.hasAction);
    EXPECT_EQ(n.ios.alertAction, "");
    EXPECT_EQ(n.android.tickerText, "");

    manager->SendLocalNotification("T", "M", 5, {{"b", "2"}, {"a", "1"}}, RepeatInterval::NONE);
    const NativeNotificationManager::Payload expected{{"b", "2"}, {"a", "1"}};
    EXPECT_EQ(plugin->scheduled[1].userInfo, expected) << "the payload's entries, in order";
    // The id returned by the send is the one handle for cancelling, and it must reach the plug-in
    // unchanged.
    manager->CancelLocalNotification(id);
    EXPECT_EQ(plugin->cancelled, std::vector<std::string>{id});
}

TEST_F(NotificationManagerTest, OpeningTheAppFromAReminderWithoutAListenerIsOnlyLogged) {
    NativeNotificationManager::Instance();
    // Drops the start-up lines, because the whole list of messages is compared below and one extra
    // line would fail it.
    sink->take();
    LocalNotification n;
    n.id = "fake-9";
    plugin->launchWithLocalNotification(n);
    const std::vector<std::string> expected = {
        "NativeNotificationManager :: Application did launch with local notification.",
        "NativeNotificationManager::FetchNotificationResult",
        "NativeNotificationManager::FetchNotificationResult Missing Listener"};
    EXPECT_EQ(sink->messages(), expected);
}

TEST_F(NotificationManagerTest, EachEventReachesTheListenerWithItsUserActiveFlagAndTheAddedEntries) {
    auto* manager = NativeNotificationManager::Instance();
    RecordingListener listener;
    manager->Listener = &listener;
    LocalNotification n;
    n.id = "fake-3";
    n.alertBody = "Body";
    n.android.contentTitle = "Title";
    n.android.tickerText = "Ticker";
    n.android.badgeCount = 4;
    n.userInfo = {{"k", "v"}};
    // The order of these four calls fixes the flags expected below: a launch counts as not active
    // and a receipt as active, for local and remote notifications alike.
    plugin->launchWithLocalNotification(n);
    plugin->receiveLocalNotification(n);
    plugin->launchWithRemoteNotification(n);
    plugin->receiveRemoteNotification(n);
    ASSERT_EQ(listener.pushes.size(), 4u);
    const std::vector<bool> active = {listener.pushes[0].active, listener.pushes[1].active,
                                      listener.pushes[2].active, listener.pushes[3].active};
    EXPECT_EQ(active, (std::vector<bool>{false, true, false, true}));
    // The manager adds three entries to the sender's own "k": the id, the ticker text and the
    // badge count, which is turned from the number 4 into the text "4".
    const std::map<std::string, std::string> payload = {
        {"k", "v"}, {"LocalID", "fake-3"}, {"TickerText", "Ticker"}, {"BadgeCount", "4"}};
    EXPECT_EQ(listener.pushes[0].payload, payload);
    EXPECT_EQ(listener.pushes[0].title, "Title");
    EXPECT_EQ(listener.pushes[0].message, "Body");
    manager->Listener = nullptr;
}

TEST_F(NotificationManagerTest, RemoteRegistrationKeepsTheTokenUnloggedOrLogsTheError) {
    auto* manager = NativeNotificationManager::Instance();
    RecordingListener listener;
    manager->Listener = &listener;
    sink->take();
    // An empty token with an error is a failed registration. The listener hears of it too, so it
    // gets false here and true after the second, successful attempt.
    plugin->finishRemoteRegistration("", std::string("no network"));
    EXPECT_FALSE(manager->IsRemoteNotificationInited());
    plugin->finishRemoteRegistration("secret-token", std::nullopt);
    EXPECT_TRUE(manager->IsRemoteNotificationInited());
    EXPECT_EQ(manager->Token(), "secret-token");
    EXPECT_EQ(listener.inited, (std::vector<bool>{false, true}));
    // Searches inside each line, so a token embedded in a longer message is caught as well.
    for (const auto& m : sink->messages()) EXPECT_EQ(m.find("secret-token"), std::string::npos) << m;
    manager->Listener = nullptr;
}

// The desktop plug-in, on the test's data folder.
class DesktopReminderTest : public glwtest::ControllerTest {
  protected:
    // Puts a new desktop plug-in in place of the current one. The tests call it before they first
    // ask for the manager, and again after a restart, so each run works with a plug-in of its own.
    // The member keeps the concrete type, through which the tests reach the schedule and the
    // timers.
    void useDesktop() {
        desktop = std::make_shared<platform::native::DesktopNativePlugin>();
        platform::native::setNativePlugin(desktop);
    }
    std::filesystem::path file() const { return temp->path() / "notifications.json"; }
    // Gives an empty string when the file cannot be opened, so a search in it then finds nothing.
    std::string fileText() const {
        std::ifstream in(file());
        return std::string(std::istreambuf_iterator<char>(in), {});
    }
    std::shared_ptr<platform::native::DesktopNativePlugin> desktop;
};

TEST_F(DesktopReminderTest, ADailyReminderIsKeptInTheDataFolderSurvivesARestartAndGoesWithTheSwitch) {
    useDesktop();
    const std::int64_t before = unixNow();
    const std::string id = NativeNotificationManager::Instance()->SendLocalNotification(
        "Come and get your free coins!", "Your daily bonus is ready! Touch here to claim it!", 86400, {},
        RepeatInterval::DAY);
    ASSERT_TRUE(std::filesystem::exists(file()));
    auto kept = desktop->notifications().scheduled();
    ASSERT_EQ(kept.size(), 1u);
    EXPECT_EQ(kept[0].id, id);
    EXPECT_GE(kept[0].fireDate, before + 86400);
    EXPECT_LE(kept[0].fireDate, unixNow() + 86400);
    EXPECT_EQ(kept[0].repeatInterval, RepeatInterval::DAY);
    // Looks at the raw text, so the spacing after the colon counts: a writer that formats JSON
    // differently fails here even if the data is the same.
    EXPECT_NE(fileText().find("\"repeatInterval\": \"DAY\""), std::string::npos);

    // The plug-in made after the restart has no memory of the first run, so a reminder it finds
    // can only have come from the file.
    restart();
    useDesktop();
    kept = desktop->notifications().scheduled();
    ASSERT_EQ(kept.size(), 1u) << "a new run finds the reminder";
    EXPECT_EQ(kept[0].id, id);
    NativeNotificationManager::Instance();
    frames(90);  // polled: not due yet, left alone
    EXPECT_EQ(desktop->notifications().scheduled().size(), 1u);

    GameBehaviour::Instance()->SettingsData().Notifications(false);
    EXPECT_TRUE(desktop->notifications().scheduled().empty());
    // The list was already empty in memory; another restart shows that the reminder has left the
    // file too.
    restart();
    useDesktop();
    EXPECT_TRUE(desktop->notifications().scheduled().empty()) << "cancelled for good";
}

// The daily reminder handed to the session's systemd user manager (a fake stands in for systemd):
// a timer for it, replaced with it, and stopped with the notification switch.
TEST_F(DesktopReminderTest, TheDailyReminderBecomesASessionTimerAndTheSwitchStopsIt) {
    useDesktop();
    auto systemd = std::make_shared<platform::native::FakeCommandRunner>();
    // Every command succeeds, and the probe also answers "running", which is the reply that lets
    // the reminders become session timers.
    systemd->setResponder([](const std::vector<std::string>& argv) {
        platform::native::CommandResult r;
        r.exitCode = 0;
        if (argv == platform::native::ReminderTimers::ProbeCommand()) r.output = "running\n";
        return r;
    });
    desktop->handRemindersToTheSession(systemd, "/usr/games/glyphwell");
    // Waits for the timers' outstanding work before reading the list; without that, a count could
    // be taken too early. The list is never cleared, so the expected sizes grow from 2 to 4 to 5
    // over the test.
    auto commands = [&] {
        desktop->reminderTimers()->finish();
        return systemd->commands();
    };
    // The prefix "--unit=" has 7 characters, so "--unit=abc" gives "abc". An argument list without
    // the option gives an empty string, which matches no expected unit.
    auto unitOf = [](const std::vector<std::string>& argv) {
        for (const std::string& a : argv)
            if (a.rfind("--unit=", 0) == 0) return a.substr(7);
        return std::string();
    };
    frames(2);
    ASSERT_TRUE(NativeNotificationManager::Instance()->isReady());
    // The daily bonus (and its reminder) belongs to a profile: signed in after the start-up's own.
    Quenlit::Anvil::Services::Accounts::AccountManager::Instance()->LoginOfflineMode(
        Quenlit::Anvil::Services::Accounts::AccountType::DEVICE);
    frames(1);
    ASSERT_TRUE(Quenlit::Anvil::Services::Accounts::AccountManager::IsLoggedIn());
    GameBehaviour::Instance()->SetupAndShowDailybonus();
    const auto kept = desktop->notifications().scheduled();
    ASSERT_EQ(kept.size(), 1u);
    auto ran = commands();
    ASSERT_EQ(ran.size(), 2u);
    EXPECT_EQ(ran[0], platform::native::ReminderTimers::ProbeCommand());
    EXPECT_EQ(ran[1].front(), "systemd-run");
    EXPECT_EQ(unitOf(ran[1]), "glyphwell-reminder-" + kept[0].id) << "a timer unit for the reminder";
    // The expected time is worked out from the stored fire date, so the timer and the schedule
    // file must agree on when the reminder comes.
    EXPECT_NE(std::find(ran[1].begin(), ran[1].end(),
                        "--on-calendar=" + platform::native::ReminderTimers::OnCalendar(kept[0].fireDate,
                                                                                        RepeatInterval::DAY)),
              ran[1].end())
        << "every day at the reminder's time";
    const std::vector<std::string> runs = {"--",       "/usr/games/glyphwell", "--notify",
                                           kept[0].id, "--data-dir",           temp->path().string()};
    // Comparing from the back checks that the command ends in these six arguments, whatever
    // options come before them.
    EXPECT_TRUE(std::equal(runs.rbegin(), runs.rend(), ran[1].rbegin())) << "it runs the game's notice mode";

    // The next check replaces the reminder: the old timer goes, a new one comes.
    GameBehaviour::Instance()->SetupAndShowDailybonus();
    // The earlier list is a copy, so it still holds the old id after the schedule has changed.
    // Both ids are needed: the old one for the stop command and the new one for the unit that
    // follows it.
    const std::string next = desktop->notifications().scheduled().at(0).id;
    ran = commands();
    // Two commands on top of the first two: the stop and the new timer. The probe is not asked
    // again.
    ASSERT_EQ(ran.size(), 4u);
    EXPECT_EQ(ran[2], platform::native::ReminderTimers::StopCommand(kept[0].id));
    EXPECT_EQ(unitOf(ran[3]), "glyphwell-reminder-" + next);

    GameBehaviour::Instance()->SettingsData().Notifications(false);
    ran = commands();
    ASSERT_EQ(ran.size(), 5u);
    EXPECT_EQ(ran[4], platform::native::ReminderTimers::StopAllCommand())
        << "the switch stops every reminder";
}

TEST_F(DesktopReminderTest, WithoutAUserManagerTheGameSaysSoOnceAtDebugLevel) {
    useDesktop();
    auto systemd = std::make_shared<platform::native::FakeCommandRunner>();
    // The probe fails with an exit code of 1. The error text ends in a newline, which must be gone
    // from the log line expected below.
    systemd->setResponder([](const std::vector<std::string>&) {
        platform::native::CommandResult r;
        r.exitCode = 1;
        r.error = "Failed to connect to bus: No medium found\n";
        return r;
    });
    desktop->handRemindersToTheSession(systemd, "/usr/games/glyphwell");
    // The send is still accepted without a user manager; what must not follow is a command to
    // start a timer.
    NativeNotificationManager::Instance()->SendLocalNotification("T", "B", 3600, {}, RepeatInterval::DAY);
    desktop->reminderTimers()->finish();
    EXPECT_EQ(systemd->commands().size(), 1u) << "only the question";
    sink->take();
    frames(400);  // several polls
    // Counts exact matches over all the polls, so both a repeated message and a missing one fail
    // the test.
    int said = 0;
    for (const auto& m : sink->messages())
        said +=
            m ==
            "NativeNotificationManager :: Reminders come only while the game runs: no systemd user manager "
            "(Failed to connect to bus: No medium found)";
    EXPECT_EQ(said, 1);
    EXPECT_EQ(desktop->notifications().scheduled().size(), 1u) << "kept for the game to show";
}

TEST_F(DesktopReminderTest, ADueReminderIsShownWhileTheGameRunsAndComesAgainTheNextDay) {
    useDesktop();
    std::int64_t now = unixNow();
    auto& notifications = desktop->notifications();
    // The clock reads the local variable at each call, so adding to it moves the plug-in's time
    // without any waiting.
    notifications.setClock([&now] { return now; });
    // The send runs on a worker thread, which may outlive this test's locals: what it records is
    // shared and locked.
    struct Record {
        std::mutex mutex;
        std::vector<std::string> shown;
    };
    auto record = std::make_shared<Record>();
    // The returned text is the reason for a failure, and it turns up again in the log line checked
    // at the end. The record is captured by value, so the worker shares its ownership and can
    // still write to it after the test has returned.
    notifications.setShower([record](const std::string& title, const std::string& body) {
        std::lock_guard<std::mutex> guard(record->mutex);
        record->shown.push_back(title + " / " + body);
        return std::string("no notification service");
    });
    // Returns a copy made under the lock, so the caller can compare it while the worker goes on.
    auto shownSoFar = [record] {
        std::lock_guard<std::mutex> guard(record->mutex);
        return record->shown;
    };
    auto* manager = NativeNotificationManager::Instance();
    // This poll passes before the reminder exists, so the reminder falls due in a game that is
    // already running. In the test of missed reminders, no frames run until they are overdue, and
    // there they are not shown.
    frames(70);  // the first poll of the run
    manager->SendLocalNotification("Title", "Body", 30, {}, RepeatInterval::DAY);
    const std::int64_t firstFire = notifications.scheduled().at(0).fireDate;
    sink->take();
    // The delay was 30 seconds, so 31 puts the clock just past the fire date.
    now += 31;
    frames(70);
    ASSERT_TRUE(manager->isReady());
    // Gives the worker time to run, leaving as soon as something was shown. The limit of 600
    // rounds makes a lost send fail the check below instead of hanging the test.
    for (int i = 0; i < 600 && shownSoFar().empty(); ++i) {
        frames(1);
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    EXPECT_EQ(shownSoFar(), std::vector<std::string>{"Title / Body"});
    ASSERT_EQ(notifications.scheduled().size(), 1u);
    // The next date is counted from the first fire date and not from the moment of showing, so a
    // late poll does not push the daily time back.
    EXPECT_EQ(notifications.scheduled()[0].fireDate,
              platform::native::nextFireDate(firstFire, RepeatInterval::DAY));
    // The send ran on a worker; its failure comes back at a later poll and is logged.
    std::vector<std::string> messages;
    // Gathers the log while frames go on, until the failure line turns up or the rounds run out. A
    // line gathered twice does no harm, since the checks below only ask whether it is there.
    for (int i = 0; i < 1000; ++i) {
        frames(6);
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
        for (auto& m : sink->messages()) messages.push_back(m);
        bool found = false;
        for (auto& m : messages) found = found || m.find("could not show") != std::string::npos;
        if (found) break;
    }
    EXPECT_NE(std::find(messages.begin(), messages.end(),
                        "NativeNotificationManager :: Application received local notification."),
              messages.end());
    EXPECT_NE(
        std::find(messages.begin(), messages.end(),
                  "NativeNotificationManager :: The desktop could not show the notification: no notification "
                  "service"),
        messages.end());
}

TEST_F(DesktopReminderTest, RemindersThatCameDueWhileTheGameWasNotRunningRollOnUnshown) {
    useDesktop();
    std::int64_t now = unixNow();
    auto& notifications = desktop->notifications();
    notifications.setClock([&now] { return now; });
    // Atomic because the shower can run on a worker thread, and shared so that the counter lives
    // as long as the shower that adds to it.
    auto shown = std::make_shared<std::atomic<int>>(0);
    notifications.setShower([shown](const std::string&, const std::string&) {
        ++*shown;
        return std::string();
    });
    NativeNotificationManager::Instance()->SendLocalNotification("T", "B", 60, {}, RepeatInterval::DAY);
    // Same delay as the daily one, so the repeat interval alone decides which of the two is still
    // there afterwards.
    NativeNotificationManager::Instance()->SendLocalNotification("Once", "B", 60, {}, RepeatInterval::NONE);
    // Counted from the send, the clock moves 259320 seconds. The daily reminder's times at 60,
    // 86460, 172860 and 259260 have all passed by then, so it must skip four of them and land on
    // the fifth.
    now += 3 * 86400 + 120;  // the game was closed for three days
    frames(70);
    EXPECT_EQ(shown->load(), 0);
    const auto left = notifications.scheduled();
    ASSERT_EQ(left.size(), 1u) << "the one-off reminder is gone, the daily one rolled on";
    EXPECT_GT(left[0].fireDate, now);
    // With days of 86400 seconds the next date is 345660 seconds after the send, which is 86340
    // after the new time. The additional 3600 leaves room for a day of 25 hours when the clocks
    // change.
    EXPECT_LE(left[0].fireDate, now + 86400 + 3600);
}

TEST_F(DesktopReminderTest, ADamagedScheduleFileIsReportedAndReplaced) {
    useDesktop();
    {
        // The inner scope closes the stream, so the text is on disk before the plug-in reads it.
        // The plug-in was created earlier, so the damage is noticed only because the schedule is
        // read when it is first asked for.
        std::ofstream out(file());
        // The text stops before its closing brace, so it fails as JSON before the wrong type of
        // "nextId" can matter.
        out << "{\"nextId\": \"seven\"";
    }
    EXPECT_TRUE(desktop->notifications().scheduled().empty());
    EXPECT_NE(desktop->notifications().lastError().find("not JSON"), std::string::npos);
    // After the error the schedule counts as empty, and a new reminder is stored as usual and
    // becomes its only entry.
    const std::string id =
        NativeNotificationManager::Instance()->SendLocalNotification("T", "B", 60, {}, RepeatInterval::DAY);
    EXPECT_EQ(desktop->notifications().scheduled().size(), 1u);
    EXPECT_EQ(desktop->notifications().scheduled()[0].id, id);
}

}  // namespace
