// Dates in the profile: written as ISO 8601 in UTC, read in that form and in the phone game's US
// English general form; anything else is no time.
#include <gtest/gtest.h>

#include "game/controller/ProfileDate.h"

using Quenlit::Glyphwell::ProfileDate;
using DateTime = Quenlit::Anvil::Services::Accounts::DateTime;

namespace {

// The fields give the expected moment in UTC, whatever zone or notation the text uses. A case for
// refused text needs only year 0.
struct ReadCase {
    const char* text;
    int year, month, day, hour, minute, second;  // year 0: no time
};

class ProfileDateReadTest : public ::testing::TestWithParam<ReadCase> {};

TEST_P(ProfileDateReadTest, ReadsTheKnownFormsAndNothingElse) {
    const ReadCase& c = GetParam();
    const auto read = ProfileDate::Parse(c.text);
    if (c.year == 0) {
        EXPECT_FALSE(read) << c.text;
        return;
    }
    ASSERT_TRUE(read) << c.text;
    // The expected date is checked too, so an impossible date in the table fails here instead of
    // being read from an empty result.
    const auto expected = DateTime::utc(c.year, c.month, c.day, c.hour, c.minute, c.second);
    ASSERT_TRUE(expected);
    EXPECT_EQ(ProfileDate::SecondsBetween(*expected, *read), 0.0) << c.text;
}

// An offset is subtracted: 20:58:39+01:00 is 19:58:39 UTC. On the twelve-hour clock 12:05 AM is
// 0:05 and 12:05 PM stays 12:05. The general form needs its AM or PM, an hour that fits it and the
// month first, so 19:58:39 alone, 13:58:39 PM and month 13 are refused, as is text left over at
// the end.
INSTANTIATE_TEST_SUITE_P(Forms, ProfileDateReadTest,
                         ::testing::Values(ReadCase{"2026-12-23T19:58:39Z", 2026, 12, 23, 19, 58, 39},
                                           ReadCase{"2026-12-23T20:58:39+01:00", 2026, 12, 23, 19, 58, 39},
                                           ReadCase{"12/23/2026 7:58:39 PM", 2026, 12, 23, 19, 58, 39},
                                           ReadCase{"1/2/2027 12:05:00 AM", 2027, 1, 2, 0, 5, 0},
                                           ReadCase{"1/2/2027 12:05:00 PM", 2027, 1, 2, 12, 5, 0},
                                           ReadCase{"23.12.2026 19:58:39", 0, 0, 0, 0, 0, 0},
                                           ReadCase{"12/23/2026 19:58:39", 0, 0, 0, 0, 0, 0},
                                           ReadCase{"12/23/2026 13:58:39 PM", 0, 0, 0, 0, 0, 0},
                                           ReadCase{"13/23/2026 7:58:39 PM", 0, 0, 0, 0, 0, 0},
                                           ReadCase{"12/23/2026 7:58:39 PM trailing", 0, 0, 0, 0, 0, 0},
                                           ReadCase{"", 0, 0, 0, 0, 0, 0}));

// Uses the current time, so the value differs on each run. The difference must be exactly zero:
// writing may not lose any part of the time that SecondsBetween can see.
TEST(ProfileDateWrite, IsIsoInUtcAndReadsBack) {
    const DateTime now = DateTime::UtcNow();
    const std::string text = ProfileDate::Format(now);
    EXPECT_EQ(text.back(), 'Z');
    const auto back = ProfileDate::Parse(text);
    ASSERT_TRUE(back);
    EXPECT_EQ(ProfileDate::SecondsBetween(now, *back), 0.0);
}

}  // namespace
