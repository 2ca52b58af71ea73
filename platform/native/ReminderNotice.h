// `glyphwell --notify <id>`: what a reminder's session timer (ReminderTimers) runs when the reminder
// comes due, game or no game. It reads the reminder from the data folder's schedule, shows it
// through the desktop's notification service (libnotify) with an action that starts the game, and
// waits (no window, no sound) until the action is taken, the notice is closed, or a few minutes
// have passed. Taking the action starts `glyphwell --data-dir <folder> --from-notification <id>`,
// which plays the run as "launched from a notification". A reminder no longer scheduled (cancelled
// while its timer could not be stopped) shows nothing and stops its timer.
//
// Exit codes: 0 shown (or nothing to show), 1 the schedule or the notification service failed (the
// reason in `message`), 2 an id the game never gives. Main thread of its own process.
#pragma once

#include <chrono>
#include <filesystem>
#include <functional>
#include <string>

#include "platform/native/CommandRunner.h"

namespace platform::native {

class ReminderNotice {
  public:
    enum class Outcome { Opened, Closed, TimedOut, Failed };
    // Shows the notice and waits up to `wait` for it to be opened (the action) or closed; on Failed,
    // `error` says why.
    using Shower = std::function<Outcome(const std::string& title, const std::string& body,
                                         std::chrono::seconds wait, std::string& error)>;

    static constexpr std::chrono::seconds kWait{300};

    struct Request {
        std::string id;
        std::filesystem::path dataFolder;
        std::filesystem::path program;  // the game the action starts
    };
    static int Run(const Request& request, CommandRunner& runner, const Shower& shower, std::string& message);

    // The desktop's notification service through libnotify: the notice with a "Play" action (also
    // its default action, a click on it), waited for on a GLib main loop. `icon` may be empty.
    static Outcome ShowWithLibnotify(const std::string& title, const std::string& body,
                                     const std::string& icon, std::chrono::seconds wait, std::string& error);
};

}  // namespace platform::native
