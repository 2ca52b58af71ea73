// The profile's date-time form: ticks, zone kinds, and the texts other versions of the game write.
#include "anvil/accounts/DateTime.h"

#include <gtest/gtest.h>

namespace {

using Quenlit::Anvil::Services::Accounts::DateTime;
using Kind = DateTime::Kind;

struct TimeText {
    std::string text;
    std::int64_t ticks;
    Kind kind;
    std::int32_t offsetMinutes;
};

// Names the case in test output instead of dumping its bytes.
void PrintTo(const TimeText& c, std::ostream* os) { *os << c.text; }

// Runs the TEST_P below once for each row of the Texts list, so a new time form needs only a new
// row.
class DateTimeRoundTrip : public ::testing::TestWithParam<TimeText> {};

// Each row must be in the exact form the writer produces, because the text is compared again after
// the round trip. The ticks hold the clock time as written, not the time moved to UTC: both
// 2000-02-29 rows count from 12:00 that day (630874224000000000), whatever their offset. The
// offset is kept apart in minutes, so -05:30 gives -330.
TEST_P(DateTimeRoundTrip, ReadsToTheRightInstantAndKindAndWritesTheSameText) {
    const auto& c = GetParam();
    const auto parsed = DateTime::parseISO8601(c.text);
    ASSERT_TRUE(parsed) << c.text;
    EXPECT_EQ(parsed->ticks, c.ticks);
    EXPECT_EQ(parsed->kind, c.kind);
    EXPECT_EQ(parsed->offsetMinutes, c.offsetMinutes);
    EXPECT_EQ(parsed->toISO8601(), c.text);
}

// Tick counts are the published .NET values: 0001-01-01 is 0, the Unix epoch 621355968000000000.
INSTANTIATE_TEST_SUITE_P(
    Texts, DateTimeRoundTrip,
    ::testing::Values(TimeText{"9999-12-31T23:59:59.9999999", DateTime::MAX_TICKS, Kind::Unspecified, 0},
                      TimeText{"0001-01-01T00:00:00", 0, Kind::Unspecified, 0},
                      TimeText{"1970-01-01T00:00:00Z", 621355968000000000, Kind::Utc, 0},
                      TimeText{"1970-01-01T00:00:00.0000001Z", 621355968000000001, Kind::Utc, 0},
                      TimeText{"1970-01-01T00:00:00.5Z", 621355968005000000, Kind::Utc, 0},
                      TimeText{"2000-02-29T12:00:00+02:00", 630874224000000000, Kind::Local, 120},
                      TimeText{"2000-02-29T12:00:00.25-05:30", 630874224002500000, Kind::Local, -330}));

// The reader accepts up to seven digits of fraction, and the writer gives back the shortest form,
// so such a text does not return unchanged.
TEST(DateTime, TrailingZerosOfTheFractionAreDropped) {
    const auto parsed = DateTime::parseISO8601("2026-12-23T07:58:39.5000000Z");
    ASSERT_TRUE(parsed);
    EXPECT_EQ(parsed->toISO8601(), "2026-12-23T07:58:39.5Z");
}

// The last argument of utc counts ticks of 100 nanoseconds within the second, so 5123456 is
// written as .5123456. A date missing from the calendar gives an empty result instead of rolling
// over to 1 March.
TEST(DateTime, UtcFromFieldsMatchesTheParsedText) {
    const auto built = DateTime::utc(2026, 12, 23, 7, 58, 39, 5123456);
    ASSERT_TRUE(built);
    EXPECT_EQ(built->toISO8601(), "2026-12-23T07:58:39.5123456Z");
    EXPECT_EQ(DateTime::parseISO8601("2026-12-23T07:58:39.5123456Z"), built);
    EXPECT_FALSE(DateTime::utc(2026, 2, 29, 0, 0, 0)) << "2026 is not a leap year";
}

// Reads the real clock, so it needs a machine whose date is past the start of 2026.
TEST(DateTime, UtcNowIsUtcAndAfterTheGameWasWritten) {
    const DateTime now = DateTime::UtcNow();
    EXPECT_EQ(now.kind, Kind::Utc);
    EXPECT_GT(now.ticks, DateTime::utc(2026, 1, 1, 0, 0, 0)->ticks);
    EXPECT_EQ(now.toISO8601().back(), 'Z');
}

TEST(DateTime, RefusesTextsThatAreNotSuchATime) {
    // Nearly every text is one slip away from a valid time: a part left out, a field one past its
    // range, a fraction with no digits or with eight, a lower-case z, a trailing space, or an
    // offset that is too large or lacks its colon or a digit. Second 60 is refused too, so leap
    // seconds cannot be read.
    for (const char* text : {"", "2026-12-23", "2026-12-23T07:58", "2026-12-23 07:58:39Z", "2026-13-01T00:00:00",
                             "2026-02-30T00:00:00", "2026-12-23T24:00:00", "2026-12-23T23:60:00",
                             "2026-12-23T23:59:60", "2026-12-23T07:58:39.Z", "2026-12-23T07:58:39.12345678Z",
                             "2026-12-23T07:58:39z", "2026-12-23T07:58:39+2:00", "2026-12-23T07:58:39+15:00",
                             "2026-12-23T07:58:39Z ", "0000-01-01T00:00:00", "+2026-12-23T07:58:39Z",
                             "2026-12-23T07:58:39+0200"}) {
        EXPECT_FALSE(DateTime::parseISO8601(text)) << text;
    }
}

}  // namespace
