/*
 * Turns the notification schedule into JSON text and back, and works out when a repeating reminder
 * is next due. writeSchedule() and readSchedule() must agree on each key, because the reader
 * demands all the fields that the writer puts out. The interval table serves both directions, so a
 * rule is written and recognised by the same name. Reading is strict: the first thing wrong ends
 * it with an error text, and no partial schedule is returned.
 */
#include "platform/native/LocalNotification.h"

#include <ctime>
#include <limits>
#include <nlohmann/json.hpp>

namespace platform::native {

namespace {

using Json = nlohmann::ordered_json;

// These names are stored in the file. Changing one makes readSchedule() refuse files that already
// hold the old name.
constexpr std::pair<RepeatInterval, const char*> kIntervals[] = {
    {RepeatInterval::NONE, "NONE"}, {RepeatInterval::MINUTE, "MINUTE"}, {RepeatInterval::HOUR, "HOUR"},
    {RepeatInterval::DAY, "DAY"},   {RepeatInterval::WEEK, "WEEK"},     {RepeatInterval::MONTH, "MONTH"},
    {RepeatInterval::YEAR, "YEAR"},
};

// Fire times are kept within what the C library's calendar functions handle everywhere.
constexpr std::int64_t kLatestFireDate = 253402300799;  // 9999-12-31T23:59:59Z
// Ids are counted up from 1; this many cannot be used up.
constexpr std::int64_t kLargestId = 1'000'000'000'000'000;

}  // namespace

std::string_view name(RepeatInterval interval) {
    for (const auto& [value, text] : kIntervals)
        if (value == interval) return text;
    return "NONE";
}

// The match is exact, so "day" is not found.
std::optional<RepeatInterval> repeatIntervalNamed(std::string_view text) {
    for (const auto& [value, name] : kIntervals)
        if (text == name) return value;
    return std::nullopt;
}

// Steps once from fireDate, not from the current time, so a caller that is far behind has to
// repeat the call. Minutes and hours are fixed numbers of seconds; the longer intervals go through
// the local time zone, where a day can last 23 or 25 hours when the clocks change.
std::int64_t nextFireDate(std::int64_t fireDate, RepeatInterval interval) {
    switch (interval) {
        case RepeatInterval::NONE:
            return fireDate;
        case RepeatInterval::MINUTE:
            return fireDate + 60;
        case RepeatInterval::HOUR:
            return fireDate + 3600;
        default:
            break;
    }
    // Days, weeks, months and years are steps of the local calendar: the same time of day.
    const std::time_t at = static_cast<std::time_t>(fireDate);
    std::tm local{};
    if (localtime_r(&at, &local) == nullptr) return fireDate + 86400;
    switch (interval) {
        case RepeatInterval::DAY:
            local.tm_mday += 1;
            break;
        case RepeatInterval::WEEK:
            local.tm_mday += 7;
            // The field may run past the end of the month, because mktime() puts it right: 28
            // January plus 7 is day 35, which becomes 4 February.
            break;
        case RepeatInterval::MONTH:
            local.tm_mon += 1;
            // December gives month 12, which mktime() reads as January of the next year. A day
            // that the new month lacks runs over: 31 January becomes 3 March, or 2 March in a leap
            // year.
            break;
        case RepeatInterval::YEAR:
            local.tm_year += 1;
            break;
        default:
            break;
    }
    local.tm_isdst = -1;  // let the calendar say whether summer time is in force on the new day
    const std::time_t next = std::mktime(&local);
    // Covers both a failed conversion and a result that is not later than the start. Falling back
    // to 86400 seconds keeps the date moving forward, which the catch-up loop in
    // DesktopNotifications::poll() relies on.
    if (next == static_cast<std::time_t>(-1) || next <= at) return fireDate + 86400;
    return static_cast<std::int64_t>(next);
}

std::string writeSchedule(const NotificationSchedule& schedule) {
    Json list = Json::array();
    for (const LocalNotification& n : schedule.notifications) {
        Json info = Json::object();
        // userInfo is a list of pairs but is written as an object, so when a key occurs twice the
        // last value wins.
        for (const auto& [key, value] : n.userInfo) info[key] = value;
        // A braced list made up of pairs that start with a text becomes a JSON object, and the
        // ordered type writes the keys in the order given here.
        list.push_back(Json{{"id", n.id},
                            {"alertBody", n.alertBody},
                            {"fireDate", n.fireDate},
                            {"repeatInterval", name(n.repeatInterval)},
                            {"soundName", n.soundName},
                            {"userInfo", info},
                            {"android",
                             {{"contentTitle", n.android.contentTitle},
                              {"tickerText", n.android.tickerText},
                              {"largeIcon", n.android.largeIcon},
                              {"badgeCount", n.android.badgeCount}}},
                            {"ios", {{"hasAction", n.ios.hasAction}, {"alertAction", n.ios.alertAction}}}});
    }
    return Json{{"nextId", schedule.nextId}, {"notifications", list}}.dump(2);
}

// One bad entry refuses the whole text. error is set only on failure, and keys that are not known
// here are ignored.
std::optional<NotificationSchedule> readSchedule(std::string_view text, std::string& error) {
    // With exceptions off, broken text gives a discarded value, which has to be tested before
    // anything else is asked of the document.
    const Json doc = Json::parse(text, nullptr, /*allow_exceptions=*/false);
    if (doc.is_discarded()) {
        error = "not JSON";
        return std::nullopt;
    }
    if (!doc.is_object()) {
        error = "not a JSON object";
        return std::nullopt;
    }
    NotificationSchedule out;
    const auto nextId = doc.find("nextId");
    // The type is tested before the value is fetched, as get() throws on a wrong type. A number
    // such as 1.0 is stored as floating point and is refused.
    if (nextId == doc.end() || !nextId->is_number_integer() || nextId->get<std::int64_t>() < 1 ||
        nextId->get<std::int64_t>() > kLargestId) {
        error = "\"nextId\" is not a whole number from 1 to " + std::to_string(kLargestId);
        return std::nullopt;
    }
    out.nextId = nextId->get<std::int64_t>();
    const auto list = doc.find("notifications");
    if (list == doc.end() || !list->is_array()) {
        error = "\"notifications\" is not a list";
        return std::nullopt;
    }
    // Returns false and leaves the field alone when the key is absent or not a string. An empty
    // string is accepted, which is why "id" gets a further test for emptiness.
    auto text_of = [](const Json& o, const char* key, std::string& field) {
        const auto it = o.find(key);
        if (it == o.end() || !it->is_string()) return false;
        field = it->get<std::string>();
        return true;
    };
    std::size_t index = 0;
    for (const Json& item : *list) {
        // Counted from 0, so the second entry is reported as "notification 1: ".
        const std::string where = "notification " + std::to_string(index++) + ": ";
        if (!item.is_object()) {
            error = where + "not an object";
            return std::nullopt;
        }
        LocalNotification n;
        std::string repeat;
        if (!text_of(item, "id", n.id) || n.id.empty()) {
            error = where + "no \"id\"";
            return std::nullopt;
        }
        if (!text_of(item, "alertBody", n.alertBody) || !text_of(item, "soundName", n.soundName)) {
            error = where + "\"alertBody\" or \"soundName\" is not text";
            return std::nullopt;
        }
        const auto fire = item.find("fireDate");
        // The upper limit keeps later calendar steps within range; 0 is still accepted as a time.
        if (fire == item.end() || !fire->is_number_integer() || fire->get<std::int64_t>() < 0 ||
            fire->get<std::int64_t>() > kLatestFireDate) {
            error = where + "\"fireDate\" is not a time";
            return std::nullopt;
        }
        n.fireDate = fire->get<std::int64_t>();
        if (!text_of(item, "repeatInterval", repeat) || !repeatIntervalNamed(repeat)) {
            error = where + "\"repeatInterval\" is not a repeat rule";
            return std::nullopt;
        }
        // The name was looked up successfully just above, so the optional holds a value here.
        n.repeatInterval = *repeatIntervalNamed(repeat);
        const auto info = item.find("userInfo");
        if (info == item.end() || !info->is_object()) {
            error = where + "\"userInfo\" is not an object";
            return std::nullopt;
        }
        for (const auto& [key, value] : info->items()) {
            if (!value.is_string()) {
                error = where + "\"userInfo\" holds a value that is not text";
                return std::nullopt;
            }
            n.userInfo.emplace_back(key, value.get<std::string>());
        }
        const auto android = item.find("android");
        const auto ios = item.find("ios");
        if (android == item.end() || !android->is_object() || ios == item.end() || !ios->is_object()) {
            error = where + "\"android\" or \"ios\" is not an object";
            return std::nullopt;
        }
        const auto badge = android->find("badgeCount");
        const auto hasAction = ios->find("hasAction");
        // The order matters: each iterator is compared with end() before it is used. badgeCount is
        // checked as 64 bits, so 3000000000 is refused instead of being cut down to a wrong 32-bit
        // number.
        if (!text_of(*android, "contentTitle", n.android.contentTitle) ||
            !text_of(*android, "tickerText", n.android.tickerText) ||
            !text_of(*android, "largeIcon", n.android.largeIcon) || badge == android->end() ||
            !badge->is_number_integer() ||
            badge->get<std::int64_t>() < std::numeric_limits<std::int32_t>::min() ||
            badge->get<std::int64_t>() > std::numeric_limits<std::int32_t>::max() ||
            hasAction == ios->end() || !hasAction->is_boolean() ||
            !text_of(*ios, "alertAction", n.ios.alertAction)) {
            error = where + "a platform property is missing or of the wrong kind";
            return std::nullopt;
        }
        n.android.badgeCount = static_cast<std::int32_t>(badge->get<std::int64_t>());
        n.ios.hasAction = hasAction->get<bool>();
        // An entry joins the result only after all its fields have passed, in the order of the
        // file.
        out.notifications.push_back(std::move(n));
    }
    return out;
}

}  // namespace platform::native
