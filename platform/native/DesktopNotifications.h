// The desktop's local notifications. Scheduled reminders are kept in a file of the game's data
// folder ("notifications.json"), so they outlive the game and a later run can cancel them; the file
// is the truth and is read again for every operation (written atomically). A reminder that comes due
// while the game runs is shown through the desktop's notification service (freedesktop
// notifications over D-Bus, with libnotify) and then rolled to its next time by its repeat rule, or
// dropped when it does not repeat. Reminders that came due while the game was not running are rolled
// on without being shown: the game itself tells the player at start.
//
// Showing happens on a worker thread (a D-Bus call may be slow); outcomes are collected by poll() on
// the calling (main) thread. The file is read as the engine reads every file (SafeFile: a regular
// file of at most kMaxFileBytes, never a FIFO or a link out of the folder). A damaged one is kept
// aside under a time-stamped name and the schedule starts empty; one that cannot be read at all (a
// FIFO, a device, a folder, a link out, no permission) is left alone and the schedule lives in memory
// for the rest of the run. Either is said once on the console and kept in lastError().
// Main thread only, apart from the worker.
#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>
#include <future>
#include <string>
#include <vector>

#include "platform/native/LocalNotification.h"

namespace platform::native {

class DesktopNotifications {
  public:
    // Unix seconds now.
    using Clock = std::function<std::int64_t()>;
    // Shows one notification; returns an error text, empty on success. Runs on a worker thread.
    using Shower = std::function<std::string(const std::string& title, const std::string& body)>;

    static constexpr const char* FILE_NAME = "notifications.json";
    // A schedule holds a few reminders (a few hundred bytes); far more is not one.
    static constexpr std::size_t kMaxFileBytes = std::size_t(1) << 20;

    DesktopNotifications();
    ~DesktopNotifications();
    DesktopNotifications(const DesktopNotifications&) = delete;
    DesktopNotifications& operator=(const DesktopNotifications&) = delete;

    // Where the schedule file lives; empty: the running engine's data folder, and memory only when
    // there is none.
    void setFolder(std::filesystem::path folder) { _folder = std::move(folder); }
    void setClock(Clock clock) { _clock = std::move(clock); }
    void setShower(Shower shower) { _shower = std::move(shower); }

    // Gives the notification an id, keeps it and returns the id.
    std::string schedule(LocalNotification notification);
    void cancel(const std::string& id);
    void cancelAll();
    // The reminders still to come, in the order they were scheduled.
    std::vector<LocalNotification> scheduled();

    struct Outcome {
        std::vector<LocalNotification> shown;                           // came due and were sent
        std::vector<std::pair<LocalNotification, std::string>> failed;  // sending failed: why
    };
    // Sends what has come due since the last poll, and hands back the outcomes of earlier sends that
    // have finished.
    Outcome poll();

    // The last problem with the schedule file (damaged, unreadable or unwritable); empty when none.
    const std::string& lastError() const { return _lastError; }
    std::filesystem::path filePath() const;

    // The desktop's notification service through libnotify.
    static std::string showWithLibnotify(const std::string& title, const std::string& body);

  private:
    NotificationSchedule _load();
    void _store(const NotificationSchedule& schedule);
    void _report(std::string problem);

    struct Sending {
        LocalNotification notification;
        std::future<std::string> result;
    };

    std::filesystem::path _folder;
    Clock _clock;
    Shower _shower;
    NotificationSchedule _memory;  // without a data folder, or when its file cannot be read
    bool _fileUnusable = false;    // the file could not be read: memory only for this run
    std::vector<Sending> _sending;
    std::string _lastError;
    bool _polledOnce = false;
};

}  // namespace platform::native
