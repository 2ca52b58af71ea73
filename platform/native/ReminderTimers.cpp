/*
 * Turns each reminder into systemd command lines and runs them one at a time on a worker thread.
 * Callers check ids and paths and build the arguments on their own thread, then queue a job; the
 * worker asks once for a user manager before the first job, and each job looks at that answer
 * before running its command. One mutex guards the queue, the flags and the problem text, while
 * the found state is atomic. Queue order is command order, so a cancel asked for after a schedule
 * also runs after it.
 */
#include "platform/native/ReminderTimers.h"

#include <ctime>
#include <system_error>

namespace platform::native {

namespace {

constexpr std::chrono::milliseconds kCommandTimeout{10000};

// Command output ends in a newline, so "running\n" becomes "running" before it is compared;
// blank-only text becomes empty.
std::string trimmed(std::string s) {
    const auto b = s.find_first_not_of(" \t\r\n");
    if (b == std::string::npos) return {};
    const auto e = s.find_last_not_of(" \t\r\n");
    return s.substr(b, e - b + 1);
}

bool hasControl(std::string_view s) {
    // Bytes are read unsigned so that UTF-8 bytes from 0x80 up do not count as negative and pass
    // for control characters.
    for (unsigned char c : s)
        if (c < 0x20 || c == 0x7F) return true;
    return false;
}

std::string two(int v) {
    return (v < 10 ? "0" : "") + std::to_string(v);
}

// An unreadable link gives an empty path, which PathProblem then refuses as not absolute.
std::filesystem::path thisProgram() {
    std::error_code ec;
    std::filesystem::path p = std::filesystem::read_symlink("/proc/self/exe", ec);
    return ec ? std::filesystem::path() : p;
}

}  // namespace

ReminderTimers::ReminderTimers(std::shared_ptr<CommandRunner> runner)
    : runner_(runner ? std::move(runner) : std::make_shared<SystemCommandRunner>()) {}

ReminderTimers::~ReminderTimers() {
    {
        // Set under the mutex so the worker cannot miss it between testing its condition and going
        // to sleep. The lock is released before the join, since the worker needs it to drain the
        // queue.
        std::lock_guard<std::mutex> guard(mutex_);
        stopping_ = true;
    }
    wake_.notify_all();
    if (worker_.joinable()) worker_.join();
}

bool ReminderTimers::IsReminderId(std::string_view id) {
    constexpr std::string_view prefix = "glw-";
    // One to 18 digits must follow the prefix, which fits a signed 64-bit number: "glw-7" passes,
    // "glw-" does not. The id becomes part of a unit name, so nothing but digits may get through.
    if (id.size() <= prefix.size() || id.size() > prefix.size() + 18 || id.substr(0, prefix.size()) != prefix)
        return false;
    for (char c : id.substr(prefix.size()))
        if (c < '0' || c > '9') return false;
    return true;
}

std::optional<std::string> ReminderTimers::PathProblem(const std::filesystem::path& path) {
    const std::string text = path.string();
    if (text.empty() || !path.is_absolute()) return "\"" + text + "\" is not an absolute path";
    // systemd reads "$NAME" and "%x" in a unit's command line, and a backslash as an escape.
    if (hasControl(text) || text.find_first_of("$%\\") != std::string::npos)
        return "the path \"" + text + "\" holds characters systemd would not take literally";
    return std::nullopt;
}

std::string ReminderTimers::OnCalendar(std::int64_t fireDate, RepeatInterval interval) {
    // The date counts seconds since the Unix epoch. For Monday 2 March 2026 at 14:05:09 local
    // time, no repeat gives "2026-03-02 14:05:09", hourly "*-*-* *:05:09", weekly "Mon *-*-*
    // 14:05:09" and yearly "*-03-02 14:05:09".
    const std::time_t t = static_cast<std::time_t>(fireDate);
    std::tm local{};
    localtime_r(&t, &local);
    const std::string hms = two(local.tm_hour) + ":" + two(local.tm_min) + ":" + two(local.tm_sec);
    const std::string ms = two(local.tm_min) + ":" + two(local.tm_sec);
    static const char* kDays[] = {"Sun", "Mon", "Tue", "Wed", "Thu", "Fri", "Sat"};
    switch (interval) {
        case RepeatInterval::NONE:
            // tm_year counts from 1900 and tm_mon from 0, hence the two additions.
            return std::to_string(local.tm_year + 1900) + "-" + two(local.tm_mon + 1) + "-" +
                   two(local.tm_mday) + " " + hms;
        case RepeatInterval::MINUTE:
            return "*-*-* *:*:" + two(local.tm_sec);
        case RepeatInterval::HOUR:
            return "*-*-* *:" + ms;
        case RepeatInterval::DAY:
            return "*-*-* " + hms;
        case RepeatInterval::WEEK:
            return std::string(kDays[local.tm_wday % 7]) + " *-*-* " + hms;
        case RepeatInterval::MONTH:
            return "*-*-" + two(local.tm_mday) + " " + hms;
        case RepeatInterval::YEAR:
            return "*-" + two(local.tm_mon + 1) + "-" + two(local.tm_mday) + " " + hms;
    }
    return "*-*-* " + hms;
}

std::vector<std::string> ReminderTimers::ProbeCommand() {
    return {"systemctl", "--user", "is-system-running"};
}

std::vector<std::string> ReminderTimers::ScheduleCommand(const LocalNotification& n,
                                                         const std::filesystem::path& dataFolder) const {
    const std::filesystem::path program = program_.empty() ? thisProgram() : program_;
    // --collect unloads the unit even after a failure, which frees its name for a later reminder.
    // AccuracySec replaces systemd's default of one minute, which could show the reminder late.
    std::vector<std::string> argv = {"systemd-run",
                                     "--user",
                                     "--quiet",
                                     "--collect",
                                     "--unit=" + UnitName(n.id),
                                     "--description=Glyphwell reminder " + n.id,
                                     "--on-calendar=" + OnCalendar(n.fireDate, n.repeatInterval),
                                     "--timer-property=AccuracySec=1s"};
    // An entry is left out, without failing the reminder, when its name is empty or holds '=', or
    // when either part holds a control character. A value may hold '=', as the first one ends the
    // name.
    for (const auto& [name, value] : environment_)
        if (!name.empty() && !hasControl(name) && !hasControl(value) && name.find('=') == std::string::npos)
            argv.push_back("--setenv=" + name + "=" + value);
    // After "--" systemd-run reads no more options of its own, so --notify and --data-dir reach
    // the game.
    argv.insert(argv.end(), {"--", program.string(), "--notify", n.id, "--data-dir", dataFolder.string()});
    return argv;
}

std::vector<std::string> ReminderTimers::StopCommand(std::string_view id) {
    // Both units are named: stopping the timer alone would leave a service that is already showing
    // its notice running.
    return {"systemctl", "--user", "stop", UnitName(id) + ".timer", UnitName(id) + ".service"};
}

std::vector<std::string> ReminderTimers::StopAllCommand() {
    // systemctl matches the patterns itself, among the units it has loaded.
    return {"systemctl", "--user", "stop", std::string(UNIT_PREFIX) + "*.timer",
            std::string(UNIT_PREFIX) + "*.service"};
}

std::string ReminderTimers::problem() const {
    // Locked because the worker writes this text too, from probe().
    std::lock_guard<std::mutex> guard(mutex_);
    return problem_;
}

void ReminderTimers::setProblem(const std::string& why) {
    std::lock_guard<std::mutex> guard(mutex_);
    problem_ = why;
}

void ReminderTimers::schedule(const LocalNotification& notification,
                              const std::filesystem::path& dataFolder) {
    // The checks run before anything is queued, so a refusal can be read from problem() as soon as
    // this returns.
    if (!IsReminderId(notification.id)) {
        setProblem("the reminder id \"" + notification.id +
                   "\" is not one the game gives; it is not handed over");
        return;
    }
    const std::filesystem::path program = program_.empty() ? thisProgram() : program_;
    for (const std::filesystem::path* p : {&program, &dataFolder})
        if (auto why = PathProblem(*p)) {
            setProblem(*why + "; the reminder stays in the game");
            return;
        }
    // Built here and not in the job, so the worker never reads program_ or environment_, which the
    // setters change without a lock.
    std::vector<std::string> argv = ScheduleCommand(notification, dataFolder);
    enqueue([this, argv = std::move(argv)] {
        // Tested inside the job because the state may still be Unknown when the job is queued; the
        // worker probes before it runs the first one.
        if (!active()) return;
        // A unit of that name still there (handed over earlier this session) fails the command,
        // and is the same reminder: nothing to do.
        runner_->run(argv, kCommandTimeout);
    });
}

void ReminderTimers::cancel(const std::string& id) {
    if (!IsReminderId(id)) return;
    enqueue([this, argv = StopCommand(id)] {
        if (active()) runner_->run(argv, kCommandTimeout);
    });
}

void ReminderTimers::cancelAll() {
    enqueue([this] {
        if (active()) runner_->run(StopAllCommand(), kCommandTimeout);
    });
}

void ReminderTimers::enqueue(std::function<void()> job) {
    {
        std::lock_guard<std::mutex> guard(mutex_);
        // Once destruction has begun new jobs are dropped; those queued earlier still run.
        if (stopping_) return;
        jobs_.push_back(std::move(job));
        // The thread starts with the first job, so a run without reminders never starts it or
        // calls systemctl. The mutex keeps two callers from starting two.
        if (!worker_.joinable()) worker_ = std::thread([this] { work(); });
    }
    wake_.notify_one();
}

void ReminderTimers::finish() {
    std::unique_lock<std::mutex> lock(mutex_);
    // An empty queue is not enough: the last job leaves it before it runs, and busy_ covers that
    // time. Calling this from a job would wait forever, since the job itself keeps busy_ set.
    idle_.wait(lock, [this] { return jobs_.empty() && !busy_; });
}

void ReminderTimers::probe() {
    const CommandResult r = runner_->run(ProbeCommand(), kCommandTimeout);
    // The printed word decides, not the exit code, since systemctl reports failure for a manager
    // that is merely degraded.
    const std::string stateText = trimmed(r.output);
    // Any answer from a manager means one is there, degraded or not.
    static const char* kStates[] = {"running",      "degraded",    "starting",
                                    "initializing", "maintenance", "stopping"};
    bool found = false;
    for (const char* s : kStates) found = found || stateText == s;
    std::string why;
    if (!found) {
        why = trimmed(r.error);
        if (why.empty())
            why = stateText.empty() ? "systemctl --user gave no state" : "systemd says " + stateText;
        // The error output is preferred as the reason, then the unexpected state: "offline" with
        // no error text gives "no systemd user manager (systemd says offline)".
        why = "no systemd user manager (" + why + ")";
        setProblem(why);
    }
    // Stored after the problem text, so a reader that sees Unavailable also finds the reason. The
    // callback runs without the mutex held and may call problem().
    state_ = found ? State::Available : State::Unavailable;
    if (onState_) onState_(state_.load(), why);
}

void ReminderTimers::work() {
    bool probed = false;
    std::unique_lock<std::mutex> lock(mutex_);
    while (true) {
        wake_.wait(lock, [this] { return stopping_ || !jobs_.empty(); });
        if (jobs_.empty()) break;  // stopping, and nothing left
        std::function<void()> job = std::move(jobs_.front());
        jobs_.pop_front();
        busy_ = true;
        // Jobs and the probe run unlocked: a command may take up to the timeout, and callers must
        // be able to queue meanwhile. probe() also takes this mutex through setProblem() and would
        // deadlock.
        lock.unlock();
        if (!probed) {
            probe();
            probed = true;
        }
        job();
        lock.lock();
        busy_ = false;
        if (jobs_.empty()) idle_.notify_all();
    }
    busy_ = false;
    idle_.notify_all();
}

}  // namespace platform::native
