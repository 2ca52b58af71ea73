/*
 * Keeps the reminders and sends those that come due. Each operation loads the whole schedule,
 * changes it and stores it again, either in the file or, once the file proves unusable, in
 * _memory. poll() collects finished sends, starts a worker for each reminder now due and rolls
 * repeating ones forward. Workers get copies of what they need, so the schedule and the other
 * members stay with the calling thread.
 */
#include "platform/native/DesktopNotifications.h"

#include <libnotify/notify.h>

#include <chrono>
#include <mutex>

#include "engine/Console.h"
#include "engine/Engine.h"
#include "engine/SafeFile.h"

namespace platform::native {

namespace {

std::int64_t systemNow() {
    return std::chrono::duration_cast<std::chrono::seconds>(
               std::chrono::system_clock::now().time_since_epoch())
        .count();
}

}  // namespace

DesktopNotifications::DesktopNotifications() : _clock(systemNow), _shower(showWithLibnotify) {}

DesktopNotifications::~DesktopNotifications() {
    // Sends still running are waited for by their futures.
    _sending.clear();
}

// Worked out anew on each call: a folder that was set wins over the engine's. An empty path makes
// _load and _store use _memory.
std::filesystem::path DesktopNotifications::filePath() const {
    std::filesystem::path folder = _folder;
    if (folder.empty())
        if (engine::Engine* running = engine::Engine::current())
            folder = running->application().persistentDataPath();
    return folder.empty() ? std::filesystem::path() : folder / FILE_NAME;
}

NotificationSchedule DesktopNotifications::_load() {
    const std::filesystem::path path = filePath();
    if (path.empty() || _fileUnusable) return _memory;
    static constexpr engine::FileKind kScheduleFile{"reminders schedule", kMaxFileBytes, 8};
    const engine::FileRead read = engine::SafeFile::read(path, kScheduleFile);
    // Must be told apart from unreadable: a missing file is the normal first run, and the next
    // store creates it.
    if (read.missing()) return {};  // nothing scheduled yet
    if (read.unreadable()) {
        // It may be fine and only out of reach: left as it is, and this run keeps reminders in memory.
        _fileUnusable = true;
        _memory = {};
        _report(path.string() + " " + read.reason + "; reminders are kept in memory for this run");
        return _memory;
    }
    std::string error;
    std::optional<NotificationSchedule> schedule;
    // A read that failed in some other way leaves `schedule` empty too, and is handled like a
    // damaged file with read.reason as the text.
    if (read.ok()) schedule = readSchedule(read.bytes, error);
    if (!schedule) {
        // Only the game writes this file: a damaged one holds nothing usable. It is kept aside (the
        // player's own data is never thrown away) and the next write starts a new one.
        const std::string what =
            path.string() + " " + (read.ok() ? "is damaged (" + error + ")" : read.reason);
        std::string why;
        const auto kept = engine::SafeFile::keepAside(path, &why);
        if (kept) {
            _report(what + "; kept as " + kept->filename().string() + ", starting with no reminders");
        } else {
            // The damaged file is still in place, and the next store would overwrite it. The flag
            // turns all later loads and stores to _memory.
            _fileUnusable = true;
            _memory = {};
            _report(what + "; it cannot be kept aside (" + why +
                    "), reminders are kept in memory for this run");
        }
        return {};
    }
    return *schedule;
}

void DesktopNotifications::_store(const NotificationSchedule& schedule) {
    const std::filesystem::path path = filePath();
    if (path.empty() || _fileUnusable) {
        _memory = schedule;
        return;
    }
    std::string error;
    if (!engine::writeFileAtomically(path, writeSchedule(schedule), &error)) {
        // Kept in memory too, so the reminders of this run are not lost with the write.
        _memory = schedule;
        // Nothing in this class clears the flag, so later loads return this newer schedule and not
        // the older one on disk.
        _fileUnusable = true;
        _report("cannot write " + path.string() + ": " + error +
                "; reminders are kept in memory for this run");
    }
}

// Every operation loads the file, so a lasting problem would come up again at each poll. Only a
// text that differs from the last one is printed.
void DesktopNotifications::_report(std::string problem) {
    if (problem == _lastError) return;
    engine::Console::warning("NOTIFICATIONS: " + problem);
    _lastError = std::move(problem);
}

std::string DesktopNotifications::schedule(LocalNotification notification) {
    NotificationSchedule schedule = _load();
    // With nextId 7 the reminder becomes "glw-7" and 8 is stored. The counter is saved with the
    // list and cancelling leaves it alone, so a cancelled id is not handed out again from the same
    // schedule.
    notification.id = "glw-" + std::to_string(schedule.nextId++);
    const std::string id = notification.id;
    schedule.notifications.push_back(std::move(notification));
    _store(schedule);
    return id;
}

void DesktopNotifications::cancel(const std::string& id) {
    NotificationSchedule schedule = _load();
    std::erase_if(schedule.notifications, [&id](const LocalNotification& n) { return n.id == id; });
    _store(schedule);
}

void DesktopNotifications::cancelAll() {
    NotificationSchedule schedule = _load();
    schedule.notifications.clear();
    _store(schedule);
}

std::vector<LocalNotification> DesktopNotifications::scheduled() {
    return _load().notifications;
}

DesktopNotifications::Outcome DesktopNotifications::poll() {
    Outcome outcome;
    // Finished sends first.
    for (auto it = _sending.begin(); it != _sending.end();) {
        // A wait of zero only asks whether the worker is done, so a slow send never holds up the
        // caller.
        if (it->result.wait_for(std::chrono::seconds(0)) != std::future_status::ready) {
            ++it;
            continue;
        }
        std::string error = it->result.get();
        if (!error.empty()) outcome.failed.emplace_back(it->notification, std::move(error));
        it = _sending.erase(it);
    }

    const std::int64_t now = _clock();
    NotificationSchedule schedule = _load();
    bool changed = false;
    // Read before the flag is set, so it is true for the first poll alone. What is due then is
    // rolled on or dropped but not sent.
    const bool missedOnly = !_polledOnce;  // due before this run: not shown now
    _polledOnce = true;
    std::vector<LocalNotification> keep;
    for (LocalNotification& n : schedule.notifications) {
        if (n.fireDate > now) {
            keep.push_back(std::move(n));
            continue;
        }
        changed = true;
        if (!missedOnly) {
            outcome.shown.push_back(n);
            // The worker owns copies of the shower and both texts, because `n` is moved or
            // destroyed while it may still be running.
            Shower shower = _shower;
            const std::string title = n.android.contentTitle, body = n.alertBody;
            _sending.push_back(
                {n, std::async(std::launch::async, [shower, title, body] { return shower(title, body); })});
        }
        if (n.repeatInterval == RepeatInterval::NONE) continue;
        // Skips every missed turn, so a long pause gives one notification and not a burst. Taking
        // a minute's step as 60, a fireDate of 1000 with now at 1130 goes to 1060, 1120 and 1180.
        while (n.fireDate <= now) {
            const std::int64_t next = nextFireDate(n.fireDate, n.repeatInterval);
            // A rule that does not advance would loop for ever; the reminder is then still due and
            // is dropped below.
            if (next <= n.fireDate) break;
            n.fireDate = next;
        }
        if (n.fireDate > now) keep.push_back(std::move(n));
    }
    // Polls that find nothing due leave the file unwritten.
    if (changed) {
        schedule.notifications = std::move(keep);
        _store(schedule);
    }
    return outcome;
}

std::string DesktopNotifications::showWithLibnotify(const std::string& title, const std::string& body) {
    // libnotify keeps process-wide state: one caller at a time.
    static std::mutex mutex;
    std::lock_guard<std::mutex> guard(mutex);
    if (!notify_is_initted() && !notify_init("Glyphwell"))
        return "the desktop's notification library did not start";
    NotifyNotification* notification = notify_notification_new(title.c_str(), body.c_str(), nullptr);
    if (notification == nullptr) return "the notification could not be made";
    GError* error = nullptr;
    const gboolean shown = notify_notification_show(notification, &error);
    // The message belongs to the GError, so it is copied before that is freed. Both objects are
    // released whether or not the show succeeded.
    std::string problem;
    if (!shown)
        problem = error != nullptr && error->message != nullptr ? error->message : "no notification service";
    if (error != nullptr) g_error_free(error);
    g_object_unref(G_OBJECT(notification));
    return problem;
}

}  // namespace platform::native
