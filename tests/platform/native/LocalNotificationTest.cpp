// The desktop's schedule file and repeat rule, and showing through the desktop's notification
// service: refused files say why, a written schedule reads back the same, a daily reminder keeps its
// time of day, and without a notification service the send reports the reason.
#include <gtest/gtest.h>

#include <cstdlib>
#include <ctime>

#include "platform/native/DesktopNotifications.h"
#include "platform/native/LocalNotification.h"

using namespace platform::native;

namespace {

// The name becomes part of the test's name, so it may hold only letters and digits. The reason is
// a piece of text that must occur somewhere in the error, not the whole message.
struct BadSchedule {
    const char* name;
    const char* text;
    const char* reason;
};

class BadScheduleTest : public ::testing::TestWithParam<BadSchedule> {};

// An entry with its fields filled in, including the android and ios parts; ScheduleFile wraps it
// in a list to check that hand-written text is accepted.
const char* kOne =
    R"({"id":"glw-1","alertBody":"B","fireDate":100,"repeatInterval":"DAY","soundName":"","userInfo":{},)"
    R"("android":{"contentTitle":"T","tickerText":"","largeIcon":"","badgeCount":0},)"
    R"("ios":{"hasAction":true,"alertAction":""}})";

TEST_P(BadScheduleTest, IsRefusedWithItsReason) {
    std::string error;
    EXPECT_FALSE(readSchedule(GetParam().text, error));
    EXPECT_NE(error.find(GetParam().reason), std::string::npos) << error;
}

// In the later cases the fields before the faulty one are present, so the refusal can be pinned to
// that field. HugeNextId is the largest signed 64-bit value: it fits the type but is still
// refused, as zero is.
INSTANTIATE_TEST_SUITE_P(
    Files, BadScheduleTest,
    ::testing::Values(
        BadSchedule{"NotJson", "{", "not JSON"}, BadSchedule{"NotAnObject", "[]", "not a JSON object"},
        BadSchedule{"NoNextId", R"({"notifications":[]})", "nextId"},
        BadSchedule{"ZeroNextId", R"({"nextId":0,"notifications":[]})", "nextId"},
        BadSchedule{"HugeNextId", R"({"nextId":9223372036854775807,"notifications":[]})", "nextId"},
        BadSchedule{"ListMissing", R"({"nextId":1})", "notifications"},
        BadSchedule{"EntryNotObject", R"({"nextId":1,"notifications":[3]})", "not an object"},
        BadSchedule{"NoId", R"({"nextId":1,"notifications":[{"alertBody":"B"}]})", "no \"id\""},
        BadSchedule{
            "NegativeTime",
            R"({"nextId":1,"notifications":[{"id":"a","alertBody":"","soundName":"","fireDate":-1}]})",
            "fireDate"},
        BadSchedule{
            "UnknownRepeat",
            R"({"nextId":1,"notifications":[{"id":"a","alertBody":"","soundName":"","fireDate":1,"repeatInterval":"FORTNIGHT"}]})",
            "repeat"},
        BadSchedule{
            "UserInfoNotText",
            R"({"nextId":1,"notifications":[{"id":"a","alertBody":"","soundName":"","fireDate":1,"repeatInterval":"DAY","userInfo":{"k":1}}]})",
            "userInfo"}),
    [](const auto& info) { return std::string(info.param.name); });

// Writes a schedule, reads it back and compares the whole value, so a field lost by either side
// shows up. The negative badge count and the false hasAction must survive too.
TEST(ScheduleFile, AWrittenScheduleReadsBackTheSame) {
    NotificationSchedule schedule;
    schedule.nextId = 4;
    LocalNotification n;
    n.id = "glw-3";
    n.alertBody = "Your daily bonus is ready!";
    n.fireDate = 1'800'000'000;
    n.repeatInterval = RepeatInterval::WEEK;
    n.userInfo = {{"b", "2"}, {"a", "1"}};
    n.android.contentTitle = "Come and get your free coins!";
    n.android.badgeCount = -3;
    n.ios.hasAction = false;
    // The ids run glw-3, then glw-2, so a reader that sorted the entries by id would fail the
    // comparison.
    schedule.notifications = {n, n};
    schedule.notifications[1].id = "glw-2";
    std::string error;
    const auto back = readSchedule(writeSchedule(schedule), error);
    ASSERT_TRUE(back) << error;
    EXPECT_EQ(*back, schedule);
    std::string text = std::string("{\"nextId\":2,\"notifications\":[") + kOne + "]}";
    ASSERT_TRUE(readSchedule(text, error)) << error;
}

TEST(RepeatRule, ADailyReminderComesAtTheSameTimeOfDayAcrossASummerTimeChange) {
    const char* old = std::getenv("TZ");
    // The text is copied because setenv may invalidate the pointer from getenv. Afterwards old
    // only tells whether the variable was set, so that an unset one is unset again and not left
    // empty.
    const std::string saved = old ? old : "";
    setenv("TZ", "Europe/Berlin", 1);
    tzset();
    // 2026-03-28 09:00 local (UTC+1); the clocks go forward that night.
    std::tm local{};
    // tm_year counts from 1900 and tm_mon from zero, so 126 and 2 mean March 2026.
    local.tm_year = 126;
    local.tm_mon = 2;
    local.tm_mday = 28;
    local.tm_hour = 9;
    // A negative value lets mktime work out for itself whether summer time applies.
    local.tm_isdst = -1;
    const std::int64_t before = std::mktime(&local);
    const std::int64_t next = nextFireDate(before, RepeatInterval::DAY);
    // 09:00 on the 28th is 08:00 UTC, and 09:00 on the 29th, now at UTC+2, is 07:00 UTC. That
    // makes 23 hours, or 82,800 seconds; adding a flat 86,400 would give 10:00.
    EXPECT_EQ(next - before, 23 * 3600) << "a 23-hour day";
    std::time_t at = static_cast<std::time_t>(next);
    std::tm after{};
    localtime_r(&at, &after);
    EXPECT_EQ(after.tm_hour, 9);
    EXPECT_EQ(after.tm_mday, 29);
    // An hourly repeat is plain elapsed time, and without a repeat the date comes back unchanged.
    EXPECT_EQ(nextFireDate(before, RepeatInterval::HOUR) - before, 3600);
    EXPECT_EQ(nextFireDate(before, RepeatInterval::NONE), before);
    if (old)
        setenv("TZ", saved.c_str(), 1);
    else
        unsetenv("TZ");
    // Makes the C library take up the restored zone, so later tests in this process do not run on
    // Berlin time.
    tzset();
}

TEST(DesktopNotificationService, WithoutASessionBusTheSendReportsWhy) {
    const char* old = std::getenv("DBUS_SESSION_BUS_ADDRESS");
    const std::string saved = old ? old : "";
    // No socket exists at this path, so the connection fails at once and the user's real desktop
    // shows nothing.
    setenv("DBUS_SESSION_BUS_ADDRESS", "unix:path=/nonexistent/glyphwell-test-bus", 1);
    const std::string error = DesktopNotifications::showWithLibnotify("Title", "Body");
    EXPECT_FALSE(error.empty());
    if (old)
        setenv("DBUS_SESSION_BUS_ADDRESS", saved.c_str(), 1);
    else
        unsetenv("DBUS_SESSION_BUS_ADDRESS");
}

}  // namespace
