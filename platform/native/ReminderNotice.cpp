/*
 * Shows one due reminder as a desktop notification and starts the game if the player clicks it.
 * Run looks the reminder up in the schedule of the data folder, has `shower` present it, and turns
 * the outcome into an exit code. ShowWithLibnotify blocks in a GLib main loop until a click, a
 * close or the timeout ends it.
 */
#include "platform/native/ReminderNotice.h"

#include <libnotify/notify.h>

#include <optional>

#include "platform/native/DesktopNotifications.h"
#include "platform/native/ReminderTimers.h"

namespace platform::native {

namespace {

constexpr std::chrono::milliseconds kStopTimeout{10000};

// Lives on the stack of ShowWithLibnotify and is shared by its callbacks through a raw pointer, so
// no callback may run after that function returns.
struct Waiting {
    GMainLoop* loop = nullptr;
    ReminderNotice::Outcome outcome = ReminderNotice::Outcome::TimedOut;
    bool done = false;
};

void finish(Waiting& w, ReminderNotice::Outcome outcome) {
    // The first outcome wins: a "closed" signal that follows a click must not turn Opened into
    // Closed.
    if (w.done) return;
    w.done = true;
    w.outcome = outcome;
    g_main_loop_quit(w.loop);
}

void onAction(NotifyNotification*, char*, gpointer data) {
    finish(*static_cast<Waiting*>(data), ReminderNotice::Outcome::Opened);
}

void onClosed(NotifyNotification*, gpointer data) {
    finish(*static_cast<Waiting*>(data), ReminderNotice::Outcome::Closed);
}

gboolean onTimeout(gpointer data) {
    finish(*static_cast<Waiting*>(data), ReminderNotice::Outcome::TimedOut);
    return G_SOURCE_REMOVE;
}

}  // namespace

// Returns 2 for an id that is not a reminder's, 1 when reading, showing or starting fails, and 0
// otherwise, which includes a notice that was closed or timed out. `message` is set only with a
// nonzero result.
int ReminderNotice::Run(const Request& request, CommandRunner& runner, const Shower& shower,
                        std::string& message) {
    // Checked first because the id becomes part of a systemd unit name and of the game's command
    // line below.
    if (!ReminderTimers::IsReminderId(request.id)) {
        message = "--notify: \"" + request.id + "\" is not a reminder of the game";
        return 2;
    }
    DesktopNotifications schedule;
    schedule.setFolder(request.dataFolder);
    std::optional<LocalNotification> reminder;
    for (const LocalNotification& n : schedule.scheduled())
        if (n.id == request.id) reminder = n;
    // Must come before the test for a missing reminder: an unreadable schedule would otherwise
    // pass for a cancelled reminder, and its timer would be stopped.
    if (!schedule.lastError().empty()) {
        message = "the reminders cannot be read: " + schedule.lastError();
        return 1;
    }
    if (!reminder) {
        // Cancelled while its timer could not be stopped: the timer goes now (only the timer: this
        // is its service running).
        runner.run({"systemctl", "--user", "stop", ReminderTimers::UnitName(request.id) + ".timer"},
                   kStopTimeout);
        return 0;
    }
    std::string error;
    const Outcome outcome = shower(reminder->android.contentTitle, reminder->alertBody, kWait, error);
    if (outcome == Outcome::Failed) {
        message = "the desktop's notification service did not show the reminder: " + error;
        return 1;
    }
    if (outcome != Outcome::Opened) return 0;
    // The game gets the same data folder and the reminder's id, so it can tell which reminder it
    // was opened from.
    if (!runner.start({request.program.string(), "--data-dir", request.dataFolder.string(),
                       "--from-notification", request.id},
                      error)) {
        message = "the game could not be started: " + error;
        return 1;
    }
    return 0;
}

ReminderNotice::Outcome ReminderNotice::ShowWithLibnotify(const std::string& title, const std::string& body,
                                                          const std::string& icon, std::chrono::seconds wait,
                                                          std::string& error) {
    if (!notify_is_initted() && !notify_init("Glyphwell")) {
        error = "the desktop's notification library did not start";
        return Outcome::Failed;
    }
    NotifyNotification* n =
        notify_notification_new(title.c_str(), body.c_str(), icon.empty() ? nullptr : icon.c_str());
    if (n == nullptr) {
        error = "the notification could not be made";
        return Outcome::Failed;
    }
    Waiting w;
    // A null context means the default one, where g_timeout_add_seconds also puts its timer.
    w.loop = g_main_loop_new(nullptr, FALSE);
    // A click on the notice is its default action; a service that shows buttons shows "Play".
    notify_notification_add_action(n, "default", "Play", NOTIFY_ACTION_CALLBACK(onAction), &w, nullptr);
    notify_notification_add_action(n, "play", "Play", NOTIFY_ACTION_CALLBACK(onAction), &w, nullptr);
    const gulong closed = g_signal_connect(n, "closed", G_CALLBACK(onClosed), &w);
    GError* problem = nullptr;
    Outcome outcome = Outcome::Failed;
    if (!notify_notification_show(n, &problem)) {
        error =
            problem != nullptr && problem->message != nullptr ? problem->message : "no notification service";
    } else {
        const guint timer = g_timeout_add_seconds(static_cast<guint>(wait.count()), onTimeout, &w);
        g_main_loop_run(w.loop);
        // A timer that fired has already removed itself through G_SOURCE_REMOVE, and GLib
        // complains when asked to remove an id that is gone.
        if (w.outcome != Outcome::TimedOut) g_source_remove(timer);
        outcome = w.outcome;
    }
    if (problem != nullptr) g_error_free(problem);
    // The handler holds the address of `w`, so it is disconnected explicitly in case something
    // else still keeps the notification alive after the unref.
    g_signal_handler_disconnect(n, closed);
    g_object_unref(G_OBJECT(n));
    g_main_loop_unref(w.loop);
    return outcome;
}

}  // namespace platform::native
