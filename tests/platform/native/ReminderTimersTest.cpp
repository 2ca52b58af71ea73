// Reminders while the game is closed: the desktop plug-in hands each reminder to the session's
// systemd user manager as a timer, through a command runner that the fake stands in for, and stops it
// again; the calendars in local time; ids and paths refused before they reach a command; the
// session without a user manager; the `--notify` mode's choices; and, where this machine has a user
// manager, a real timer made and stopped.
#include <gtest/gtest.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "platform/native/CommandRunner.h"
#include "platform/native/NativePlugin.h"
#include "platform/native/ReminderNotice.h"
#include "platform/native/ReminderTimers.h"

namespace {

using namespace platform::native;
using Commands = std::vector<std::vector<std::string>>;

// Fixes the local time zone for the test (restored afterwards).
class LocalZone {
  public:
    // The old value is copied before setenv can overwrite it, and had_ tells an unset TZ from an
    // empty one. tzset is needed for the C library to take up the change.
    explicit LocalZone(const char* zone) {
        if (const char* old = std::getenv("TZ")) saved_ = old, had_ = true;
        setenv("TZ", zone, 1);
        tzset();
    }
    // Objects of this class must end in the reverse order of their making, as scoped ones do, or
    // an older zone would be put back too early.
    ~LocalZone() {
        if (had_)
            setenv("TZ", saved_.c_str(), 1);
        else
            unsetenv("TZ");
        tzset();
    }

  private:
    std::string saved_;
    bool had_ = false;
};

// A finished command as the scripted runner reports it: exit code, standard output, standard
// error.
CommandResult answer(int code, std::string out, std::string err = {}) {
    CommandResult r;
    r.exitCode = code;
    r.output = std::move(out);
    r.error = std::move(err);
    return r;
}

// 14:05:59 UTC on Friday 9 March 2018.
constexpr std::int64_t kFire = 1520604359;

// The same texts and time for every test here. With an empty id the schedule hands out its own,
// beginning with glw-1.
LocalNotification reminder(std::string id, RepeatInterval repeat = RepeatInterval::DAY) {
    LocalNotification n;
    n.id = std::move(id);
    n.alertBody = "Your daily bonus is ready! Touch here to claim it!";
    n.android.contentTitle = "Come and get your free coins!";
    n.fireDate = kFire;
    n.repeatInterval = repeat;
    return n;
}

// A desktop plug-in with a real schedule file in a temporary folder and a fake runner that records
// commands instead of running them. The helpers build the exact argument lists expected, so a
// change to a command in ReminderTimers has to be made here as well.
class ReminderTimersTest : public ::testing::Test {
  protected:
    void SetUp() override {
        // The process id keeps test programs running side by side apart. Tests in one process
        // share the name, and since TearDown removes the folder each starts without a schedule
        // file, which the expected id glw-1 relies on.
        folder = std::filesystem::temp_directory_path() / ("glw-timers-" + std::to_string(::getpid()));
        std::filesystem::create_directories(folder);
        runner = std::make_shared<FakeCommandRunner>();
        // The probe is told that a user manager is running, and every other command succeeds
        // without output. Tests that need a session without one replace this.
        runner->setResponder([](const std::vector<std::string>& argv) {
            return argv == ReminderTimers::ProbeCommand() ? answer(0, "running\n") : answer(0, "");
        });
        plugin.notifications().setFolder(folder);
        // The bus address given here has to show up again as a --setenv argument: a unit of the
        // user manager does not inherit the game's environment, and the notice needs the bus.
        plugin.handRemindersToTheSession(runner, "/opt/glyphwell/bin/glyphwell",
                                         {{"DBUS_SESSION_BUS_ADDRESS", "unix:path=/run/user/1000/bus"}});
    }
    void TearDown() override {
        // With an error code, a failing removal does not throw out of TearDown.
        std::error_code ec;
        std::filesystem::remove_all(folder, ec);
    }
    // finish() comes first so that work still under way is in the list. The list goes back to the
    // start of the test and not to the previous call.
    Commands commands() {
        plugin.reminderTimers()->finish();
        return runner->commands();
    }
    // The expected command, one element per argument, as no shell takes it apart. The "--" ends
    // systemd-run's own options, so --notify and --data-dir reach the game. AccuracySec is set
    // because systemd may otherwise fire a timer up to a minute late.
    std::vector<std::string> timerFor(const std::string& id, const std::string& calendar) const {
        return {"systemd-run",
                "--user",
                "--quiet",
                "--collect",
                "--unit=glyphwell-reminder-" + id,
                "--description=Glyphwell reminder " + id,
                "--on-calendar=" + calendar,
                "--timer-property=AccuracySec=1s",
                "--setenv=DBUS_SESSION_BUS_ADDRESS=unix:path=/run/user/1000/bus",
                "--",
                "/opt/glyphwell/bin/glyphwell",
                "--notify",
                id,
                "--data-dir",
                folder.string()};
    }
    // Both units are named: the timer that has yet to fire, and the service, which is the notice
    // itself if it is on the screen at that moment.
    static std::vector<std::string> stopOf(const std::string& id) {
        return {"systemctl", "--user", "stop", "glyphwell-reminder-" + id + ".timer",
                "glyphwell-reminder-" + id + ".service"};
    }

    // Declared before the plug-in, so it is in force before the plug-in is built and until after
    // it is gone. In UTC the calendars read 14:05:59, just as kFire does.
    LocalZone zone{"UTC0"};
    std::filesystem::path folder;
    std::shared_ptr<FakeCommandRunner> runner;
    DesktopNativePlugin plugin;
};

TEST_F(ReminderTimersTest, AScheduledReminderBecomesATimerAndCancellingStopsIt) {
    const std::string id = plugin.scheduleLocalNotification(reminder(""));
    ASSERT_EQ(id, "glw-1");
    plugin.cancelLocalNotification(id);
    // Replacing the daily reminder: the old one goes, the new one comes.
    const std::string next = plugin.scheduleLocalNotification(reminder(""));
    // Four commands for two reminders and one cancellation: the probe is sent once and its answer
    // is kept.
    EXPECT_EQ(commands(), (Commands{ReminderTimers::ProbeCommand(), timerFor("glw-1", "*-*-* 14:05:59"),
                                    stopOf("glw-1"), timerFor(next, "*-*-* 14:05:59")}))
        << "the user manager is asked for first, then the commands in order";
    EXPECT_EQ(plugin.closedReminders(nullptr), NativePlugin::ClosedReminders::Available);

    plugin.cancelAllLocalNotifications();
    // The asterisks arrive as they stand, since there is no shell to expand them; systemctl
    // matches them against the units it has loaded.
    EXPECT_EQ(commands().back(),
              (std::vector<std::string>{"systemctl", "--user", "stop", "glyphwell-reminder-*.timer",
                                        "glyphwell-reminder-*.service"}))
        << "every reminder's timer and notice, also ones the schedule no longer names";
}

TEST_F(ReminderTimersTest, TheRemindersStillScheduledAreHandedOverAgainAtTheStartOfARun) {
    // Scheduled in an earlier run (the session's timers ended with it).
    DesktopNotifications earlier;
    // A second schedule on the same folder writes the file the plug-in will read. It has no
    // runner, so the commands expected below all come from the plug-in.
    earlier.setFolder(folder);
    earlier.schedule(reminder(""));
    earlier.schedule(reminder("", RepeatInterval::WEEK));
    // This call is what hands the stored reminders over. The weekly one becomes "Fri" because 9
    // March 2018 was a Friday.
    plugin.registerNotificationTypes(7);
    EXPECT_EQ(commands(), (Commands{ReminderTimers::ProbeCommand(), timerFor("glw-1", "*-*-* 14:05:59"),
                                    timerFor("glw-2", "Fri *-*-* 14:05:59")}));
}

TEST(ReminderCalendar, IsTheReminderTimeInLocalTimeForEachRepeatRule) {
    // Parts of the time smaller than the repeat interval are fixed and larger ones become
    // asterisks. For 14:05:59, MINUTE keeps 59, HOUR keeps 05:59 and DAY the full time; WEEK adds
    // the weekday, MONTH the day and YEAR the month and day. NONE gives the complete date.
    struct Case {
        const char* zone;
        RepeatInterval repeat;
        const char* calendar;
    } cases[] = {
        {"UTC0", RepeatInterval::NONE, "2018-03-09 14:05:59"},
        {"UTC0", RepeatInterval::MINUTE, "*-*-* *:*:59"},
        {"UTC0", RepeatInterval::HOUR, "*-*-* *:05:59"},
        {"UTC0", RepeatInterval::DAY, "*-*-* 14:05:59"},
        {"UTC0", RepeatInterval::WEEK, "Fri *-*-* 14:05:59"},
        {"UTC0", RepeatInterval::MONTH, "*-*-09 14:05:59"},
        {"UTC0", RepeatInterval::YEAR, "*-03-09 14:05:59"},
        // The player's clock, not UTC: an hour ahead in Central Europe in March, ten behind in Hawaii
        // (the day before).
        {"CET-1CEST,M3.5.0,M10.5.0/3", RepeatInterval::DAY, "*-*-* 15:05:59"},
        {"HST10", RepeatInterval::NONE, "2018-03-09 04:05:59"},
        {"HST10", RepeatInterval::WEEK, "Fri *-*-* 04:05:59"},
        {"NZST-12NZDT,M9.5.0,M4.1.0/3", RepeatInterval::WEEK, "Sat *-*-* 03:05:59"},
    };
    for (const Case& c : cases) {
        // A new zone for each row, restored at the end of the round. The offsets in these strings
        // count westward, so CET-1 is an hour ahead of UTC: 14:05:59 becomes 15:05:59. NZST-12NZDT
        // is on summer time in March, 13 hours ahead, which makes it 03:05:59 on Saturday.
        LocalZone zone(c.zone);
        EXPECT_EQ(ReminderTimers::OnCalendar(kFire, c.repeat), c.calendar) << c.zone << " " << name(c.repeat);
    }
}

TEST_F(ReminderTimersTest, IdsAndPathsSystemdWouldReadMeaningIntoAreNeverHandedOver) {
    // The accepted form is "glw-" and a number, with nothing before or after it. The id becomes
    // part of a unit name and an argument, so a space, a newline, a slash or a capital letter
    // rules it out, as do twenty digits.
    struct Case {
        const char* id;
        bool handed;
    } ids[] = {{"glw-7", true},
               {"glw-", false},
               {"glw-7 --user", false},
               {"glw-7;reboot", false},
               {"../glw-7", false},
               {"glw-$HOME", false},
               {"GLW-7", false},
               {"glw-12345678901234567890", false},
               {"glw-7\nExecStart", false}};
    for (const Case& c : ids) EXPECT_EQ(ReminderTimers::IsReminderId(c.id), c.handed) << c.id;

    // A schedule file edited by hand: its odd entry stays in the game.
    {
        // Written by hand because the schedule would not give out such an id. The inner block
        // closes the stream, so the text is in the file before the plug-in reads it.
        std::ofstream out(folder / "notifications.json");
        out << R"({"nextId": 3, "notifications": [{"id": "glw-1;rm", "alertBody": "x", "fireDate": 1520604359,
              "repeatInterval": "DAY", "soundName": "", "userInfo": {}, "android": {"contentTitle": "T",
              "tickerText": "", "largeIcon": "", "badgeCount": 0}, "ios": {"hasAction": true, "alertAction": ""}}]})";
    }
    // The entry is loaded like any other; it is the handover that is refused. The assertion prints
    // the read error in case the hand-written JSON no longer fits the format.
    ASSERT_EQ(plugin.notifications().scheduled().size(), 1u) << plugin.notifications().lastError();
    plugin.registerNotificationTypes(7);
    // The probe may be among the commands, so the check is that no systemd-run is there, not that
    // the list is empty.
    for (const auto& argv : commands()) EXPECT_NE(argv.front(), "systemd-run");
    EXPECT_NE(plugin.reminderTimers()->problem().find("\"glw-1;rm\" is not one the game gives"),
              std::string::npos);

    // systemd gives $ and % a meaning of their own in a command line and expects an absolute
    // program path. The backslash and the newline are refused as well.
    for (const char* path : {"/home/p/$USER/glyphwell", "/home/p/100%/glyphwell", "relative/glyphwell",
                             "/home/p/back\\slash", "/home/p/new\nline"}) {
        EXPECT_TRUE(ReminderTimers::PathProblem(path).has_value()) << path;
        // A new plug-in and runner for each path, so that the problem text and the commands belong
        // to this path alone.
        DesktopNativePlugin other;
        auto quiet = std::make_shared<FakeCommandRunner>();
        other.notifications().setFolder(folder);
        other.handRemindersToTheSession(quiet, path);
        other.scheduleLocalNotification(reminder(""));
        other.reminderTimers()->finish();
        // Not even the probe is sent: a path that cannot be used is refused before the session is
        // asked.
        EXPECT_TRUE(quiet->commands().empty()) << path;
        EXPECT_NE(other.reminderTimers()->problem().find("the reminder stays in the game"), std::string::npos)
            << other.reminderTimers()->problem();
    }
    EXPECT_FALSE(ReminderTimers::PathProblem("/home/p/Spiele Ünd Mehr/glyphwell").has_value())
        << "spaces and letters beyond ASCII are taken literally";
}

TEST_F(ReminderTimersTest, WithoutAUserManagerTheReminderStaysInTheGameAndIsShownThere) {
    // Replaces the answer from SetUp before anything has been scheduled, so the first probe
    // already meets a session without a manager.
    runner->setResponder([](const std::vector<std::string>&) {
        return answer(1, "offline\n", "Failed to connect to bus: No medium found\n");
    });
    std::int64_t now = kFire - 120;
    plugin.notifications().setClock([&now] { return now; });
    int shown = 0;
    // An empty string means shown without an error. It also keeps the test from putting a notice
    // on the real desktop.
    plugin.notifications().setShower([](const std::string&, const std::string&) { return std::string(); });
    NativePlugin::NotificationHandlers handlers;
    handlers.didReceiveLocalNotification = [&shown](const LocalNotification&) { ++shown; };
    plugin.setNotificationHandlers(handlers);
    plugin.pollNotifications();  // the run's first look
    LocalNotification n = reminder("");
    // The clock starts at kFire - 120 and the reminder is due at kFire - 60. The later step of 61
    // seconds takes the clock to kFire - 59, one second past it.
    n.fireDate = now + 60;
    plugin.scheduleLocalNotification(n);
    EXPECT_EQ(commands(), (Commands{ReminderTimers::ProbeCommand()})) << "nothing handed over";
    std::string why;
    EXPECT_EQ(plugin.closedReminders(&why), NativePlugin::ClosedReminders::Unavailable);
    // The reason quotes what the probe wrote to standard error, without its newline.
    EXPECT_EQ(why, "no systemd user manager (Failed to connect to bus: No medium found)");
    now += 61;
    plugin.pollNotifications();
    EXPECT_EQ(shown, 1) << "the game shows it while it runs, as before";
}

TEST_F(ReminderTimersTest, WithAUserManagerADueReminderIsLeftToItsTimer) {
    std::int64_t now = kFire - 120;
    plugin.notifications().setClock([&now] { return now; });
    int shown = 0;
    NativePlugin::NotificationHandlers handlers;
    handlers.didReceiveLocalNotification = [&shown](const LocalNotification&) { ++shown; };
    plugin.setNotificationHandlers(handlers);
    plugin.pollNotifications();
    LocalNotification n = reminder("");
    n.fireDate = now + 60;
    plugin.scheduleLocalNotification(n);
    // Called for its wait and not for its result: the probe must have been answered before the
    // clock moves, or the poll could not know that a timer has the reminder.
    commands();  // the user manager has been found
    now += 61;
    plugin.pollNotifications();
    EXPECT_EQ(shown, 0) << "its timer shows it; twice would be once too many";
    // Has to be an ASSERT, as the next line reads the first entry.
    ASSERT_EQ(plugin.notifications().scheduled().size(), 1u);
    // It was due at kFire - 60, so the daily repeat puts it at least to kFire + 86,340, well after
    // the clock's kFire - 59.
    EXPECT_GT(plugin.notifications().scheduled()[0].fireDate, now) << "rolled on to tomorrow";
}

TEST_F(ReminderTimersTest, AGameStartedFromTheNoticeReportsTheLaunchWithTheReminder) {
    plugin.scheduleLocalNotification(reminder(""));
    // Stores just the id. The reminder is looked up in the schedule and reported when the
    // notification types are registered, so the handlers can still be set after this.
    plugin.setLaunchNotification("glw-1");
    std::vector<LocalNotification> launched;
    NativePlugin::NotificationHandlers handlers;
    handlers.didLaunchWithLocalNotification = [&launched](const LocalNotification& n) {
        launched.push_back(n);
    };
    plugin.setNotificationHandlers(handlers);
    plugin.registerNotificationTypes(7);
    ASSERT_EQ(launched.size(), 1u);
    EXPECT_EQ(launched[0].id, "glw-1");
    EXPECT_EQ(launched[0].android.contentTitle, "Come and get your free coins!");
    plugin.registerNotificationTypes(7);
    EXPECT_EQ(launched.size(), 1u) << "once a run";
}

// `glyphwell --notify`: what it shows, starts and stops.
TEST_F(ReminderTimersTest, TheNoticeModeShowsTheReminderAndStartsTheGameOnlyWhenOpened) {
    plugin.scheduleLocalNotification(reminder(""));
    // started holds programs launched and left running, ran those whose end was waited for. An id
    // that is well formed but no longer scheduled ends with code 0 and stops its timer alone,
    // because the matching service is the unit the notice itself runs in. A malformed id ends with
    // code 2 before any command.
    struct Case {
        const char* what;
        std::string id;
        ReminderNotice::Outcome outcome;
        int code;
        Commands started;
        Commands ran;
        const char* message;
    } cases[] = {
        {"opened",
         "glw-1",
         ReminderNotice::Outcome::Opened,
         0,
         {{"/opt/glyphwell/bin/glyphwell", "--data-dir", folder.string(), "--from-notification", "glw-1"}},
         {},
         ""},
        {"closed", "glw-1", ReminderNotice::Outcome::Closed, 0, {}, {}, ""},
        {"left", "glw-1", ReminderNotice::Outcome::TimedOut, 0, {}, {}, ""},
        {"no service",
         "glw-1",
         ReminderNotice::Outcome::Failed,
         1,
         {},
         {},
         "the desktop's notification service did not show the reminder: no bus"},
        {"cancelled meanwhile",
         "glw-9",
         ReminderNotice::Outcome::Opened,
         0,
         {},
         {{"systemctl", "--user", "stop", "glyphwell-reminder-glw-9.timer"}},
         ""},
        {"not an id of the game",
         "glw-1 --user",
         ReminderNotice::Outcome::Opened,
         2,
         {},
         {},
         "--notify: \"glw-1 --user\" is not a reminder of the game"},
    };
    for (const Case& c : cases) {
        // New for each case, so the commands of one do not count for the next.
        FakeCommandRunner notifyRunner;
        std::vector<std::string> shownTexts;
        std::string message;
        // The lambda takes the place of libnotify and returns the outcome at once; the 300 seconds
        // are checked as an argument and not waited for.
        const int code = ReminderNotice::Run(
            {c.id, folder, "/opt/glyphwell/bin/glyphwell"}, notifyRunner,
            [&](const std::string& title, const std::string& body, std::chrono::seconds wait,
                std::string& error) {
                shownTexts.push_back(title + " / " + body);
                EXPECT_EQ(wait, std::chrono::seconds(300));
                // Set in every case, but it may reach the message only when the outcome is Failed.
                // The empty messages expected for the other outcomes check that.
                error = "no bus";
                return c.outcome;
            },
            message);
        EXPECT_EQ(code, c.code) << c.what;
        EXPECT_EQ(notifyRunner.started(), c.started) << c.what;
        EXPECT_EQ(notifyRunner.commands(), c.ran) << c.what;
        EXPECT_EQ(message, c.message) << c.what;
        const std::vector<std::string> expected = {
            "Come and get your free coins! / Your daily bonus is ready! Touch here to claim it!"};
        // Of the ids used, glw-1 alone is in the schedule. For the others the player must see
        // nothing, even though the outcome they carry is Opened.
        if (c.id == "glw-1") {
            EXPECT_EQ(shownTexts, expected) << c.what;
        } else {
            EXPECT_TRUE(shownTexts.empty()) << c.what;
        }
    }
}

TEST(SystemCommandRunner, RunsAProgramWithItsArgumentsAsTheyStand) {
    SystemCommandRunner runner;
    // printf repeats its format for each further argument, so every argument comes back with a bar
    // after it. The bars show where one argument ends: "a b" is still one.
    const CommandResult echo =
        runner.run({"printf", "%s|", "a b", "$HOME", "; echo no"}, std::chrono::seconds(5));
    EXPECT_EQ(echo.exitCode, 0) << echo.error;
    EXPECT_EQ(echo.output, "a b|$HOME|; echo no|") << "no shell split or expanded anything";
    // Here a shell is named as the program, to get text on standard error and an exit code other
    // than 0; the two streams are kept apart.
    const CommandResult failing = runner.run({"sh", "-c", "echo oops >&2; exit 3"}, std::chrono::seconds(5));
    EXPECT_EQ(failing.exitCode, 3);
    EXPECT_EQ(failing.error, "oops\n");
    // A program that cannot be started gives -1, a code no program can return itself, and an error
    // that names it.
    const CommandResult missing = runner.run({"glyphwell-no-such-program"}, std::chrono::seconds(5));
    EXPECT_EQ(missing.exitCode, -1);
    EXPECT_NE(missing.error.find("glyphwell-no-such-program"), std::string::npos);
    const auto began = std::chrono::steady_clock::now();
    // The program would take 30 seconds and is allowed 200 ms. The limit of ten seconds below
    // leaves room for a slow machine and still proves that the runner did not wait for the end.
    const CommandResult slow = runner.run({"sleep", "30"}, std::chrono::milliseconds(200));
    EXPECT_EQ(slow.exitCode, -1);
    EXPECT_LT(std::chrono::steady_clock::now() - began, std::chrono::seconds(10)) << "killed at its deadline";
    std::string error;
    // start() does not wait for the program, yet a missing one has to be noticed: false comes back
    // at once with the name in the error.
    EXPECT_FALSE(runner.start({"glyphwell-no-such-program"}, error));
    EXPECT_NE(error.find("glyphwell-no-such-program"), std::string::npos);
}

// Only where this machine's session has a systemd user manager: a real timer, then gone.
TEST(RealUserManager, AReminderBecomesAUserTimerAndCancellingRemovesIt) {
    SystemCommandRunner system;
    const CommandResult state = system.run(ReminderTimers::ProbeCommand(), std::chrono::seconds(5));
    // The first line without its newline. If there is none, find returns npos and substr takes the
    // whole output.
    const std::string s = state.output.substr(0, state.output.find('\n'));
    // A degraded manager has a failed unit somewhere but still runs timers, so it will do. The
    // skip comes before the folder and the timer are made and leaves nothing to clear away.
    if (s != "running" && s != "degraded") GTEST_SKIP() << "no systemd user manager here: " << state.error;
    const auto folder =
        std::filesystem::temp_directory_path() / ("glw-real-timer-" + std::to_string(::getpid()));
    std::filesystem::create_directories(folder);
    DesktopNativePlugin plugin;
    plugin.notifications().setFolder(folder);
    // An absolute path, as PathProblem demands, to a program that does nothing should it be run
    // after all.
    plugin.handRemindersToTheSession(std::make_shared<SystemCommandRunner>(), "/bin/true");
    LocalNotification n = reminder("");
    // 400 days ahead, or 34,560,000 seconds. With no repeat the calendar names one full date, so
    // the timer has no earlier moment to match.
    n.fireDate = std::time(nullptr) + 400 * 86400;  // never due during the test
    n.repeatInterval = RepeatInterval::NONE;
    const std::string id = plugin.scheduleLocalNotification(n);
    // Waits until systemd-run has ended; asking for the unit sooner could find no timer yet. The
    // cancellation below is waited for in the same way.
    plugin.reminderTimers()->finish();
    const std::string unit = ReminderTimers::UnitName(id) + ".timer";
    EXPECT_EQ(system.run({"systemctl", "--user", "is-active", unit}, std::chrono::seconds(5)).output,
              "active\n");
    plugin.cancelLocalNotification(id);
    plugin.reminderTimers()->finish();
    // Compared with "active" and not with one particular word, as it matters only that the timer
    // no longer runs.
    EXPECT_NE(system.run({"systemctl", "--user", "is-active", unit}, std::chrono::seconds(5)).output,
              "active\n");
    std::error_code ec;
    std::filesystem::remove_all(folder, ec);
}

}  // namespace
