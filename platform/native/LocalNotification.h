// A local notification as the native plug-in schedules it, and the schedule file the desktop keeps
// of them. Times are Unix seconds (UTC); the repeat rule follows the device's local calendar, so a
// daily reminder comes at the same time of day across daylight-saving changes.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace platform::native {

// The kinds of notification the game registers (a bit set).
enum NotificationType : std::int32_t { NotificationBadge = 1, NotificationSound = 2, NotificationAlert = 4 };

enum class RepeatInterval : std::int32_t {
    NONE = 0,
    MINUTE = 1,
    HOUR = 2,
    DAY = 3,
    WEEK = 4,
    MONTH = 5,
    YEAR = 6
};
std::string_view name(RepeatInterval interval);
std::optional<RepeatInterval> repeatIntervalNamed(std::string_view text);

struct LocalNotification {
    std::string id;  // given by the plug-in when it is scheduled
    std::string alertBody;
    std::int64_t fireDate = 0;  // Unix seconds
    RepeatInterval repeatInterval = RepeatInterval::NONE;
    std::string soundName;  // empty: the default sound
    std::vector<std::pair<std::string, std::string>> userInfo;
    struct Android {
        std::string contentTitle;
        std::string tickerText;
        std::string largeIcon;
        std::int32_t badgeCount = 0;
        bool operator==(const Android&) const = default;
    } android;
    struct IOS {
        bool hasAction = true;
        std::string alertAction;
        bool operator==(const IOS&) const = default;
    } ios;
    bool operator==(const LocalNotification&) const = default;
};

// The first fire time after `fireDate` by the repeat rule, counted in local time; fireDate itself
// for NONE.
std::int64_t nextFireDate(std::int64_t fireDate, RepeatInterval interval);

// The desktop's schedule file: the reminders still to come and the next id to give out.
struct NotificationSchedule {
    std::int64_t nextId = 1;
    std::vector<LocalNotification> notifications;
    bool operator==(const NotificationSchedule&) const = default;
};
// JSON text of the schedule, and its reading: a text that is not such a schedule gives nothing and
// the reason in `error`.
std::string writeSchedule(const NotificationSchedule& schedule);
std::optional<NotificationSchedule> readSchedule(std::string_view text, std::string& error);

}  // namespace platform::native
