// Reminders while the game is closed. Where the session has a systemd user manager (the desktop's
// way of running timed jobs for a user), each scheduled reminder is also handed to it as a
// transient user timer, "glyphwell-reminder-<id>", whose service runs `glyphwell --notify <id>
// --data-dir <folder>` when the reminder comes due: a mode that shows the reminder, game or no game.
// Cancelling a reminder stops its timer (and a notice it is showing); cancelling them all stops every
// glyphwell-reminder unit. Transient timers end with the session, so every start hands the
// scheduled reminders over again (a unit that is still there is left as it is).
//
//   systemd-run --user --quiet --collect --unit=glyphwell-reminder-glw-7 --description=...
//       --on-calendar=*-*-* 14:05:00 --timer-property=AccuracySec=1s [--setenv=NAME=VALUE...]
//       -- /path/to/glyphwell --notify glw-7 --data-dir /path/to/data
//   systemctl --user stop glyphwell-reminder-glw-7.timer glyphwell-reminder-glw-7.service
//
// The calendar is the reminder's local time of day (and weekday, day or date as its repeat rule
// needs), as systemd reads calendars in local time too. Only ids the plug-in gives ("glw-" and
// digits) are handed over, and only a game and a data folder whose paths systemd takes literally
// (absolute, no '$', '%', '\' or control characters): anything else keeps the reminder in the game.
//
// Whether there is a user manager is asked once (`systemctl --user is-system-running`), before the
// first command. The commands run in order on a worker thread of their own (a call into systemd may
// take a while), through a CommandRunner: tests give a FakeCommandRunner. Main thread only, apart
// from the worker and active(), which any thread may read.
#pragma once

#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <deque>
#include <filesystem>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

#include "platform/native/CommandRunner.h"
#include "platform/native/LocalNotification.h"

namespace platform::native {

class ReminderTimers {
  public:
    static constexpr std::string_view UNIT_PREFIX = "glyphwell-reminder-";

    explicit ReminderTimers(std::shared_ptr<CommandRunner> runner);
    ~ReminderTimers();  // runs what is queued, then stops the worker
    ReminderTimers(const ReminderTimers&) = delete;
    ReminderTimers& operator=(const ReminderTimers&) = delete;

    // The game and the data folder the timers run `--notify` with (default: this program, and the
    // folder given to each call).
    void setProgram(std::filesystem::path program) { program_ = std::move(program); }
    // Environment entries the timer's service gets (the session bus and display a notice needs).
    void setEnvironment(std::vector<std::pair<std::string, std::string>> entries) {
        environment_ = std::move(entries);
    }

    // Hands the reminder to the user manager (when there is one).
    void schedule(const LocalNotification& notification, const std::filesystem::path& dataFolder);
    // Stops the reminder's timer; stops every glyphwell reminder's.
    void cancel(const std::string& id);
    void cancelAll();
    // Waits until every command asked for so far has run (tests, and the end of the run).
    void finish();

    enum class State { Unknown, Available, Unavailable };
    State state() const { return state_.load(); }
    // True once the user manager has been found: reminders are then shown by the timers.
    bool active() const { return state_.load() == State::Available; }
    // Why the reminders stay in the game (no user manager, a refused id or path); empty when none.
    std::string problem() const;
    // Called once, on the worker thread, when the user manager has been looked for.
    void setOnState(std::function<void(State, const std::string& why)> callback) {
        onState_ = std::move(callback);
    }

    // The pieces, for tests and the --notify mode.
    static bool IsReminderId(std::string_view id);
    static std::string UnitName(std::string_view id) { return std::string(UNIT_PREFIX) + std::string(id); }
    // systemd's calendar for the reminder's time and repeat rule, in local time.
    static std::string OnCalendar(std::int64_t fireDate, RepeatInterval interval);
    // Whether systemd takes the path literally (see above); the reason when not.
    static std::optional<std::string> PathProblem(const std::filesystem::path& path);
    std::vector<std::string> ScheduleCommand(const LocalNotification& n,
                                             const std::filesystem::path& dataFolder) const;
    static std::vector<std::string> StopCommand(std::string_view id);
    static std::vector<std::string> StopAllCommand();
    static std::vector<std::string> ProbeCommand();

  private:
    void enqueue(std::function<void()> job);
    void work();
    void probe();
    void setProblem(const std::string& why);

    std::shared_ptr<CommandRunner> runner_;
    std::filesystem::path program_;
    std::vector<std::pair<std::string, std::string>> environment_;
    std::function<void(State, const std::string&)> onState_;
    std::atomic<State> state_{State::Unknown};
    mutable std::mutex mutex_;
    std::condition_variable wake_, idle_;
    std::deque<std::function<void()>> jobs_;
    bool busy_ = false, stopping_ = false;
    std::string problem_;
    std::thread worker_;
};

}  // namespace platform::native
