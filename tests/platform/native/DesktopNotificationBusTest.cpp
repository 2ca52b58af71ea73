// A reminder shown through the desktop's real notification path: a private session bus
// (dbus-daemon) with a small notification service on it that records what it is sent, reached
// through libnotify exactly as the game reaches the desktop's own service.
#include <gio/gio.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "platform/native/DesktopNotifications.h"
#include "platform/native/ReminderNotice.h"

namespace {

// GDBus checks incoming calls against this description before onCall runs: an unknown method or
// wrong argument types get an error reply from the library. That is why onCall can unpack its
// parameters without checking them. An argument added here must be added there too.
const char* kIntrospection = R"(<node><interface name="org.freedesktop.Notifications">
  <method name="GetCapabilities"><arg type="as" direction="out"/></method>
  <method name="Notify">
    <arg type="s" direction="in"/><arg type="u" direction="in"/><arg type="s" direction="in"/>
    <arg type="s" direction="in"/><arg type="s" direction="in"/><arg type="as" direction="in"/>
    <arg type="a{sv}" direction="in"/><arg type="i" direction="in"/><arg type="u" direction="out"/>
  </method>
  <method name="CloseNotification"><arg type="u" direction="in"/></method>
  <method name="GetServerInformation">
    <arg type="s" direction="out"/><arg type="s" direction="out"/><arg type="s" direction="out"/>
    <arg type="s" direction="out"/>
  </method>
  <signal name="NotificationClosed"><arg type="u"/><arg type="u"/></signal>
  <signal name="ActionInvoked"><arg type="u"/><arg type="s"/></signal>
</interface></node>)";

// State shared by two threads: the worker running onCall writes the records, the test thread reads
// them and sets the answer. The mutex guards the two lists, the answer and the id counter. The
// connection is set before the worker starts and needs no lock.
struct Daemon {
    std::mutex mutex;
    std::vector<std::string> received;  // "app / summary / body"
    std::vector<std::string> actions;   // of the last notice: key, label, key, label...
    // What the player does with a notice: nothing, a click on it (its default action), or closing it.
    enum class Answer { Nothing, Click, Close } answer = Answer::Nothing;
    GDBusConnection* connection = nullptr;
    guint32 lastId = 0;  // each notice its own id, so a late signal never reaches a later notice
};

// Plays the desktop's service. GDBus calls it from the context that was thread-default when the
// object was registered, so it runs on Bus's worker thread. Each branch answers the invocation
// exactly once, since answering also gives up the reference to it.
void onCall(GDBusConnection*, const gchar*, const gchar*, const gchar*, const gchar* method,
            GVariant* parameters, GDBusMethodInvocation* invocation, gpointer data) {
    auto* daemon = static_cast<Daemon*>(data);
    const std::string name = method;
    if (name == "Notify") {
        const gchar *app = nullptr, *icon = nullptr, *summary = nullptr, *body = nullptr;
        guint32 replaces = 0;
        // "&s" lends a pointer into the parameters instead of copying, so these strings are not
        // freed and must be copied before the call ends.
        g_variant_get_child(parameters, 0, "&s", &app);
        g_variant_get_child(parameters, 1, "u", &replaces);
        g_variant_get_child(parameters, 2, "&s", &icon);
        g_variant_get_child(parameters, 3, "&s", &summary);
        g_variant_get_child(parameters, 4, "&s", &body);
        const gchar** actions = nullptr;
        // "^a&s" allocates the array but borrows the strings in it. The g_free below therefore
        // frees the array alone; g_strfreev would free memory that belongs to the parameters.
        g_variant_get_child(parameters, 5, "^a&s", &actions);
        Daemon::Answer answer;
        guint32 id = 0;
        {
            // The answer and the id are copied out under the lock, and the lock is gone before the
            // bus is written to, so a test waiting for the mutex is not held up by D-Bus.
            std::lock_guard<std::mutex> guard(daemon->mutex);
            daemon->received.push_back(std::string(app) + " / " + summary + " / " + body);
            daemon->actions.clear();
            for (const gchar** a = actions; a != nullptr && *a != nullptr; ++a)
                daemon->actions.emplace_back(*a);
            answer = daemon->answer;
            // Incremented before use, so the first id is 1; the notification protocol does not use
            // 0 as a notice's id.
            id = ++daemon->lastId;
        }
        g_free(actions);
        // The reply goes out before the signals. The client learns the id from it and could not
        // match a signal that came earlier.
        g_dbus_method_invocation_return_value(invocation, g_variant_new("(u)", id));
        // A click sends ActionInvoked and then NotificationClosed, in this order, so the waiting
        // side hears of the click before the closing. Close sends the second signal alone.
        if (answer == Daemon::Answer::Click)
            g_dbus_connection_emit_signal(daemon->connection, nullptr, "/org/freedesktop/Notifications",
                                          "org.freedesktop.Notifications", "ActionInvoked",
                                          g_variant_new("(us)", id, "default"), nullptr);
        if (answer != Daemon::Answer::Nothing)  // a clicked notice closes too (reason 2: dismissed)
            g_dbus_connection_emit_signal(daemon->connection, nullptr, "/org/freedesktop/Notifications",
                                          "org.freedesktop.Notifications", "NotificationClosed",
                                          g_variant_new("(uu)", id, 2u), nullptr);
    } else if (name == "GetCapabilities") {
        // "^as" reads up to the null entry, so the array has to end with one.
        const gchar* caps[] = {"body", "actions", nullptr};
        g_dbus_method_invocation_return_value(invocation, g_variant_new("(^as)", caps));
    } else if (name == "GetServerInformation") {
        g_dbus_method_invocation_return_value(invocation, g_variant_new("(ssss)", "test", "glw", "1", "1.2"));
    } else {
        // CloseNotification ends up here. A null value stands for an empty reply, as the method
        // has no out argument.
        g_dbus_method_invocation_return_value(invocation, nullptr);
    }
}

// One bus for the whole program: libnotify and GIO keep their connection to the session bus for the
// process, so a bus that went away between tests would leave the next test a closed connection.
struct Bus {
    // Starts the daemon, reads its address, connects, registers the object, takes the service name
    // and then starts the worker. A failing ASSERT returns from this function alone, which leaves
    // ready false. It must run before anything in the process opens the session bus.
    void start() {
        int out[2];
        ASSERT_EQ(pipe(out), 0);
        daemonPid = fork();
        ASSERT_GE(daemonPid, 0);
        if (daemonPid == 0) {
            // The daemon prints its address on standard output, which is now the pipe the parent
            // reads. Its messages on standard error are dropped.
            dup2(out[1], STDOUT_FILENO);
            if (FILE* quiet = std::fopen("/dev/null", "w")) dup2(fileno(quiet), STDERR_FILENO);
            close(out[0]);
            // With --nofork the daemon keeps the process id that fork returned, so the destructor
            // can signal it and wait for it.
            execlp("dbus-daemon", "dbus-daemon", "--session", "--nofork", "--print-address", nullptr);
            // Reached when exec failed. _exit skips the exit handlers and stdio buffers copied
            // from the test program, which would otherwise run or be written twice.
            _exit(127);
        }
        // The parent has to close its copy of the write end. Otherwise the read below would wait
        // forever when the child exits without printing an address.
        close(out[1]);
        std::string address;
        char ch = 0;
        while (read(out[0], &ch, 1) == 1 && ch != '\n') address.push_back(ch);
        close(out[0]);
        if (address.empty()) return;  // no dbus-daemon: the tests skip
        // Replaces the address of the real session, so that libnotify, which connects later, finds
        // the private bus.
        setenv("DBUS_SESSION_BUS_ADDRESS", address.c_str(), 1);

        GError* error = nullptr;
        // A connection of its own, not the shared one GIO hands out for the session bus, so
        // service and client are separate peers as on a real desktop.
        connection = g_dbus_connection_new_for_address_sync(
            address.c_str(),
            GDBusConnectionFlags(G_DBUS_CONNECTION_FLAGS_AUTHENTICATION_CLIENT |
                                 G_DBUS_CONNECTION_FLAGS_MESSAGE_BUS_CONNECTION),
            nullptr, nullptr, &error);
        ASSERT_NE(connection, nullptr) << (error ? error->message : "");
        daemon.connection = connection;
        GDBusNodeInfo* info = g_dbus_node_info_new_for_xml(kIntrospection, nullptr);
        static const GDBusInterfaceVTable vtable = {onCall, nullptr, nullptr, {}};
        context = g_main_context_new();
        // Registration remembers the thread-default context. Without this push, onCall would wait
        // for the default main context instead of the one the worker iterates.
        g_main_context_push_thread_default(context);
        g_dbus_connection_register_object(connection, "/org/freedesktop/Notifications", info->interfaces[0],
                                          &vtable, &daemon, nullptr, nullptr);
        // The name is requested after the object is registered, so whoever finds the service by
        // name finds an object that can answer.
        GVariant* reply = g_dbus_connection_call_sync(
            connection, "org.freedesktop.DBus", "/org/freedesktop/DBus", "org.freedesktop.DBus",
            "RequestName", g_variant_new("(su)", "org.freedesktop.Notifications", 4u), nullptr,
            G_DBUS_CALL_FLAGS_NONE, -1, nullptr, &error);
        ASSERT_NE(reply, nullptr) << (error ? error->message : "");
        g_variant_unref(reply);
        g_main_context_pop_thread_default(context);
        g_dbus_node_info_unref(info);
        // Set as the last step before the worker starts, so every early return above leaves it
        // false and SetUp skips the tests.
        ready = true;
        // The service answers on its own thread, as a desktop's would in its own process.
        worker = std::thread([this] {
            // The iteration does not block, so stop is noticed within a few milliseconds. A
            // blocking one could sleep on with no call to wake it.
            while (!stop)
                g_main_context_iteration(context, FALSE),
                    std::this_thread::sleep_for(std::chrono::milliseconds(2));
        });
    }
    // The worker is joined first because it still uses the context and the connection. The checks
    // let this run after a start() that gave up halfway, and waitpid leaves no zombie behind.
    ~Bus() {
        stop = true;
        if (worker.joinable()) worker.join();
        if (connection) g_object_unref(connection);
        if (context) g_main_context_unref(context);
        if (daemonPid > 0) {
            kill(daemonPid, SIGTERM);
            waitpid(daemonPid, nullptr, 0);
        }
    }

    bool ready = false;
    // Stays -1 until the fork. The destructor tests for a positive value because kill() with -1
    // would signal every process it may reach.
    pid_t daemonPid = -1;
    GDBusConnection* connection = nullptr;
    GMainContext* context = nullptr;
    Daemon daemon;
    std::thread worker;
    std::atomic<bool> stop{false};
};

class NotificationBus : public ::testing::Test {
  protected:
    static void SetUpTestSuite() {
        bus = new Bus;
        bus->start();
    }
    static void TearDownTestSuite() {
        delete bus;
        bus = nullptr;
    }
    void SetUp() override {
        // The skip returns from SetUp, and the test body does not run.
        if (!bus->ready) GTEST_SKIP() << "dbus-daemon did not start";
        // The service outlives the single test, so what an earlier test left in it is cleared
        // here.
        std::lock_guard<std::mutex> guard(daemon.mutex);
        daemon.received.clear();
        daemon.actions.clear();
        daemon.answer = Daemon::Answer::Nothing;
    }
    static inline Bus* bus = nullptr;
    // Bound when the fixture is constructed, which gtest does after SetUpTestSuite has made the
    // bus.
    Daemon& daemon = bus->daemon;
};

TEST_F(NotificationBus, ADueReminderArrivesAtTheDesktopsNotificationService) {
    // mkdtemp writes the chosen name over the X's, so this must be a writable array and not a
    // pointer to a literal.
    char folder[] = "/tmp/glw-notify-XXXXXX";
    ASSERT_NE(mkdtemp(folder), nullptr);
    platform::native::DesktopNotifications notifications;
    notifications.setFolder(folder);
    std::int64_t now = 1'800'000'000;
    notifications.setClock([&now] { return now; });
    notifications.cancelAll();
    notifications.poll();  // the run's first look
    platform::native::LocalNotification n;
    n.android.contentTitle = "Come and get your free coins!";
    n.alertBody = "Your daily bonus is ready! Touch here to claim it!";
    n.fireDate = now + 60;
    n.repeatInterval = platform::native::RepeatInterval::DAY;
    notifications.schedule(n);
    // The reminder is due at 1,800,000,060 and the clock now reads 1,800,000,061, one second past
    // it.
    now += 61;
    auto outcome = notifications.poll();
    ASSERT_EQ(outcome.shown.size(), 1u);
    std::vector<std::string> failed;
    // Delivery is asynchronous: up to 500 rounds of 10 ms, about five seconds, and an early end
    // once the notice has arrived.
    for (int i = 0; i < 500; ++i) {
        {
            std::lock_guard<std::mutex> guard(daemon.mutex);
            if (!daemon.received.empty()) break;
        }
        // Errors can come in after the poll that showed the reminder, so polling goes on to
        // collect them. The clock stands still meanwhile, and the daily repeat is a day away.
        for (auto& [_, error] : notifications.poll().failed) failed.push_back(error);
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    // The streamed part is evaluated when the check fails, so front() is not called on an empty
    // list.
    EXPECT_TRUE(failed.empty()) << failed.front();
    std::lock_guard<std::mutex> guard(daemon.mutex);
    // Comparing the whole list also proves that the reminder was sent once.
    EXPECT_EQ(daemon.received,
              std::vector<std::string>{"Glyphwell / Come and get your free coins! / Your daily bonus "
                                       "is ready! Touch here to claim it!"});
    notifications.cancelAll();
    // rmdir removes empty folders only, so the schedule file goes first.
    std::remove((std::string(folder) + "/notifications.json").c_str());
    rmdir(folder);
}

// `glyphwell --notify`'s notice: shown with its Play action, waited for until the player clicks or
// closes it (or the wait is over).
TEST_F(NotificationBus, TheReminderNoticeWaitsForItsActionOrItsClosing) {
    using platform::native::ReminderNotice;
    struct Case {
        const char* what;
        Daemon::Answer answer;
        ReminderNotice::Outcome outcome;
    } cases[] = {{"clicked", Daemon::Answer::Click, ReminderNotice::Outcome::Opened},
                 {"closed", Daemon::Answer::Close, ReminderNotice::Outcome::Closed},
                 {"left alone", Daemon::Answer::Nothing, ReminderNotice::Outcome::TimedOut}};
    for (const Case& c : cases) {
        {
            std::lock_guard<std::mutex> guard(daemon.mutex);
            daemon.answer = c.answer;
        }
        std::string error;
        // Blocks this thread for up to a second while the worker answers. The case left alone uses
        // up the whole wait.
        const auto outcome = ReminderNotice::ShowWithLibnotify(
            "Come and get your free coins!", "Your daily bonus", "", std::chrono::seconds(1), error);
        EXPECT_EQ(outcome, c.outcome) << c.what << ": " << error;
        std::lock_guard<std::mutex> guard(daemon.mutex);
        // The list grows over the three cases, so the last entry is the one to check; the actions
        // are replaced with each notice.
        EXPECT_EQ(daemon.received.back(), "Glyphwell / Come and get your free coins! / Your daily bonus")
            << c.what;
        // Keys and labels alternate: "default" is the click on the notice itself, "play" the
        // button, and both are labelled Play.
        EXPECT_EQ(daemon.actions, (std::vector<std::string>{"default", "Play", "play", "Play"})) << c.what;
    }
}

}  // namespace
