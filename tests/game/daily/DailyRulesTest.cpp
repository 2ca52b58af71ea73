// The daily puzzle's rules on dates: which puzzle a date shows, which days play, the streak and its
// payments, and the days that must never pay twice.
#include <gtest/gtest.h>

#include "game/daily/DailyRules.h"

using namespace Quenlit::Glyphwell;

namespace {

// On text that doesn't parse, records a failure naming the text and returns a default date, so the
// calling test goes on to its other cases instead of reading an empty optional.
DailyDate d(const char* text) {
    const auto date = DailyDate::Parse(text);
    EXPECT_TRUE(date) << text;
    return date.value_or(DailyDate{});
}

TEST(DailyDateTest, CountsDaysAcrossMonthsLeapYearsAndEras) {
    struct Case {
        const char* text;
        long serial;
        int weekday;  // 0 = Monday
    };
    // 1970-01-01 is serial 0 and a Thursday, so the weekday follows from (serial + 3) modulo 7:
    // 11016 + 3 = 11019, which leaves 1, a Tuesday. The other cases sit on the edges: a serial
    // below zero, the leap day of 2000, both sides of the leap day of 2028, and March 2100, which
    // follows a February of 28 days.
    for (const Case& c : {Case{"1970-01-01", 0, 3}, Case{"1969-12-31", -1, 2}, Case{"2000-02-29", 11016, 1},
                          Case{"2027-01-04", 20822, 0}, Case{"2028-02-29", 21243, 1},
                          Case{"2028-03-01", 21244, 2}, Case{"2100-03-01", 47541, 0}}) {
        const DailyDate date = d(c.text);
        EXPECT_EQ(date.serial(), c.serial) << c.text;
        EXPECT_EQ(date.weekday(), c.weekday) << c.text;
        EXPECT_EQ(DailyDate::FromSerial(c.serial), date) << c.text;
        EXPECT_EQ(date.format(), c.text);
    }
    // The sweep covers about 2190 years either side of 1970, more than ten of the calendar's
    // 400-year cycles. The step of 997 is not a multiple of 7, so the samples fall on changing
    // weekdays as well as changing months. ASSERT stops at the first mismatch instead of reporting
    // hundreds.
    for (long serial = -800000; serial < 800000; serial += 997)
        ASSERT_EQ(DailyDate::FromSerial(serial).serial(), serial);
}

TEST(DailyDateTest, ReadsOnlyRealDatesInTheOneForm) {
    // Some of these have the right shape but name no real day: 2100 divides by 100 but not by 400,
    // so it has no 29 February. The others name a day in another form, with a one-digit month,
    // slashes or a time after the date, or hold no date at all.
    for (const char* bad : {"2027-02-29", "2100-02-29", "2027-13-01", "2027-00-10", "2027-04-31", "2027-1-04",
                            "2027/01/04", "2027-01-04T00:00", "", "abcd-ef-gh"})
        EXPECT_FALSE(DailyDate::Parse(bad)) << bad;
    // The counterpart to the refusals above: a parser that turned down every 29 February would
    // pass them all.
    EXPECT_TRUE(DailyDate::Parse("2028-02-29"));
}

TEST(DailyRulesTest, TheDatePicksThePuzzleAndWrapsPastThePoolOnItsWeekday) {
    // The pool must be a whole number of weeks, 157 * 7 = 1099. With 1100 entries the first wrap
    // would put a Monday's puzzle on a Tuesday.
    constexpr int kPool = 1099;  // 157 weeks
    struct Case {
        const char* date;
        int index;
    };
    // The expected index is the number of days since 2027-01-04, a Monday, modulo the pool.
    // 2030-01-06 is day 1098, the last entry, and the day after starts again at 0. Earlier dates
    // count back from the end: 2027-01-03 is day -1 and gives 1098, 2026-12-28 is day -7 and gives
    // 1092, so a plain remainder, which is negative there, would not do.
    for (const Case& c :
         {Case{"2027-01-04", 0}, Case{"2027-01-05", 1}, Case{"2027-01-10", 6}, Case{"2030-01-06", 1098},
          Case{"2030-01-07", 0}, Case{"2030-01-08", 1}, Case{"2027-01-03", 1098}, Case{"2026-12-28", 1092}}) {
        const int index = DailyRules::PuzzleIndex(d(c.date), kPool);
        EXPECT_EQ(index, c.index) << c.date;
        // Entry i is made for weekday i % 7: the wrap keeps every date on its weekday's puzzle.
        EXPECT_EQ(index % 7, d(c.date).weekday()) << c.date;
    }
    // Every player sees the same puzzle on the same date; consecutive dates never repeat within the pool.
    EXPECT_EQ(DailyRules::PuzzleIndex(d("2028-06-15"), kPool),
              DailyRules::PuzzleIndex(d("2028-06-15"), kPool));
    EXPECT_NE(DailyRules::PuzzleIndex(d("2028-06-15"), kPool),
              DailyRules::PuzzleIndex(d("2028-06-16"), kPool));
}

TEST(DailyRulesTest, TodayAndTheThirtyDaysBeforeArePlayableNothingElse) {
    const DailyDate today = d("2027-03-01");
    struct Case {
        const char* day;
        bool playable;
    };
    // Counting back from 1 March 2027, 30 January is exactly 30 days before and still plays, while
    // 29 January is 31 and does not. Tomorrow is refused, and so is the same day and month a year
    // later.
    for (const Case& c : {Case{"2027-03-01", true}, Case{"2027-02-28", true}, Case{"2027-01-30", true},
                          Case{"2027-01-29", false}, Case{"2027-03-02", false}, Case{"2028-03-01", false}})
        EXPECT_EQ(DailyRules::IsPlayable(d(c.day), today), c.playable) << c.day;
}

// A sequence of clears, each with the player's clock at the time, and what each must pay.
struct Step {
    const char* today;  // the player's clock
    const char* day;    // the puzzle cleared
    std::int64_t coins;
    int streak;  // after the clear
    // True when the clear moved the streak; a past day, a repeat or a day out of reach leaves it
    // false.
    bool counts;
};

// The steps run in order on one state, so the result of a step depends on those before it. The
// name becomes the end of the test's name, so it must be unique and made of letters, digits or
// underscores.
struct Story {
    const char* name;
    std::vector<Step> steps;
};

class DailyStreakTest : public ::testing::TestWithParam<Story> {};

TEST_P(DailyStreakTest, PaysWhatTheStreakEarnsAndNeverTwice) {
    DailyRewards rewards;
    // The four amounts differ, so the coins paid tell which rule applied. Three entries are enough
    // to see the fourth day in a row still paying 70.
    rewards.streakCoins = {50, 60, 70};
    rewards.pastDayCoins = 20;
    DailyState state;
    for (const Step& step : GetParam().steps) {
        SCOPED_TRACE(std::string(step.today) + " clearing " + step.day);
        // The preview has to come before the clear, since afterwards the day is done and worth 0.
        // It must also leave the state alone: if it marked the day, the clear that follows would
        // pay nothing and the two amounts would differ.
        const DailyClear preview = DailyRules::Preview(state, d(step.day), d(step.today), rewards);
        const DailyClear clear = DailyRules::Clear(state, d(step.day), d(step.today), rewards);
        EXPECT_EQ(preview.coins, clear.coins);
        EXPECT_EQ(clear.coins, step.coins);
        EXPECT_EQ(clear.streak, step.streak);
        EXPECT_EQ(clear.countsForStreak, step.counts);
    }
    // Replaying every day afterwards, on any clock, pays nothing more.
    for (const Step& step : GetParam().steps) {
        EXPECT_EQ(DailyRules::Clear(state, d(step.day), d(step.today), rewards).coins, 0) << step.day;
        // A day refused at its step was not recorded by the clear, so it must still read as New,
        // not Done.
        const bool played = DailyRules::IsPlayable(d(step.day), d(step.today));
        EXPECT_EQ(DailyRules::Status(state, d(step.day)), played ? DailyDayStatus::Done : DailyDayStatus::New)
            << step.day;
    }
}

// The fields of a step are clock, day cleared, coins, streak after it, and whether it counts. In
// the past-day story, clearing the 5th on the 6th pays 20 and shows 0, because the 5th was missed;
// the 6th then starts again at 50. In the future-date story, 10 February becomes the streak's last
// day, so 5 January, cleared after the clock goes back, pays only 20, and the streak goes on from
// 11 February with 60.
INSTANTIATE_TEST_SUITE_P(Stories, DailyStreakTest,
                         ::testing::Values(Story{"ConsecutiveDaysGrowThenHoldAtTheLastEntry",
                                                 {{"2027-01-04", "2027-01-04", 50, 1, true},
                                                  {"2027-01-05", "2027-01-05", 60, 2, true},
                                                  {"2027-01-06", "2027-01-06", 70, 3, true},
                                                  {"2027-01-07", "2027-01-07", 70, 4, true}}},
                                           Story{"AMissedDayStartsAgain",
                                                 {{"2027-01-04", "2027-01-04", 50, 1, true},
                                                  {"2027-01-05", "2027-01-05", 60, 2, true},
                                                  {"2027-01-07", "2027-01-07", 50, 1, true}}},
                                           Story{"ADayPlayedTwiceOnTheSameDayPaysOnce",
                                                 {{"2027-01-04", "2027-01-04", 50, 1, true},
                                                  {"2027-01-04", "2027-01-04", 0, 1, false}}},
                                           Story{"APastDayPaysLessAndNeitherMendsNorBreaksTheStreak",
                                                 {{"2027-01-04", "2027-01-04", 50, 1, true},
                                                  {"2027-01-06", "2027-01-05", 20, 0, false},
                                                  {"2027-01-06", "2027-01-06", 50, 1, true},
                                                  {"2027-01-07", "2027-01-02", 20, 1, false},
                                                  {"2027-01-07", "2027-01-07", 60, 2, true}}},
                                           Story{"TheClockMovedBackEarnsOnlyThePastDayReward",
                                                 {{"2027-01-04", "2027-01-04", 50, 1, true},
                                                  {"2027-01-05", "2027-01-05", 60, 2, true},
                                                  {"2027-01-03", "2027-01-03", 20, 2, false},
                                                  {"2027-01-05", "2027-01-05", 0, 2, false},
                                                  {"2027-01-06", "2027-01-06", 70, 3, true}}},
                                           Story{"ADateEditedIntoTheFutureThenBack",
                                                 {{"2027-01-04", "2027-01-04", 50, 1, true},
                                                  {"2027-02-10", "2027-02-10", 50, 1, true},
                                                  {"2027-01-05", "2027-01-05", 20, 1, false},
                                                  {"2027-02-10", "2027-02-10", 0, 1, false},
                                                  {"2027-02-11", "2027-02-11", 60, 2, true}}},
                                           Story{"DaysOutOfReachPayNothing",
                                                 {{"2027-03-01", "2027-01-01", 0, 0, false},
                                                  {"2027-03-01", "2027-03-02", 0, 0, false}}}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(DailyRulesTest, TheShownStreakBreaksAfterAWholeDayMissed) {
    DailyState state;
    const DailyRewards rewards;
    DailyRules::Clear(state, d("2027-01-04"), d("2027-01-04"), rewards);
    DailyRules::Clear(state, d("2027-01-05"), d("2027-01-05"), rewards);
    struct Case {
        const char* today;
        int streak;
    };
    // The last clear is on the 5th. The streak still shows on the 6th, which can yet be played,
    // and drops to 0 on the 7th. A clock behind the last clear, here on the 4th, keeps it at 2.
    for (const Case& c :
         {Case{"2027-01-05", 2}, Case{"2027-01-06", 2}, Case{"2027-01-07", 0}, Case{"2027-01-04", 2}})
        EXPECT_EQ(DailyRules::ShownStreak(state, d(c.today)), c.streak) << c.today;
}

TEST(DailyRulesTest, BonusWordsCountOnceAndNeverOnADayDone) {
    DailyState state;
    const DailyDate day = d("2027-01-04");
    EXPECT_TRUE(DailyRules::BonusWordCounts(state, day, "ACT"));
    // Asking whether a word counts records nothing, so the test stores it by hand. The entry is
    // keyed by the day's serial, and its presence without the done mark is what makes the day
    // InProgress.
    state.days[day.serial()].bonus.push_back("ACT");
    EXPECT_EQ(DailyRules::Status(state, day), DailyDayStatus::InProgress);
    EXPECT_FALSE(DailyRules::BonusWordCounts(state, day, "ACT"));
    EXPECT_TRUE(DailyRules::BonusWordCounts(state, day, "TAN"));
    // TAN counted a moment ago and was not found since; only the day being done turns it down.
    DailyRules::Clear(state, day, day, DailyRewards{});
    EXPECT_FALSE(DailyRules::BonusWordCounts(state, day, "TAN"));
}

TEST(DailyStateTest, RoundTripsAndReadsDamageAsAFreshState) {
    DailyState state;
    DailyRules::Clear(state, d("2027-01-04"), d("2027-01-04"), DailyRewards{});
    // A half-played day next to a cleared one, so that words, hints with their numbers and both
    // values of the done mark go through the round trip.
    state.days[d("2027-01-05").serial()] = {{"CAT"}, {"ACT"}, {{"TACK", 2}}, false};
    EXPECT_EQ(DailyState::FromJson(state.toJson()), state);

    // All of these are valid JSON with the wrong contents. A streak of 4 without its day is
    // dropped too, since nothing tells whether it still runs, and so are days keyed by an
    // impossible date or by no date.
    for (const char* text : {"null", "[]", "\"x\"", R"({"streak": "five"})", R"({"streak": 4})",
                             R"({"days": {"2027-02-30": {"done": true}, "x": 1}})"}) {
        const DailyState read = DailyState::FromJson(nlohmann::json::parse(text));
        EXPECT_EQ(read, DailyState{}) << text;
    }
    // A streak no calendar allows is held to the most the rules count with (one more never overflows).
    EXPECT_EQ(
        DailyState::FromJson(nlohmann::json::parse(R"({"streak": 99999999999, "streakDay": "2027-01-05"})"))
            .streak,
        DailyState::kMaxStreak);
    // A stray value inside a day is dropped, the rest of the day kept.
    const DailyState mixed = DailyState::FromJson(nlohmann::json::parse(
        R"({"streak": 2, "streakDay": "2027-01-05", "days": {"2027-01-05": {"found": ["CAT", 7], "hints": [["TACK", 1], ["CAT", -2], "x"], "done": true}}})"));
    EXPECT_EQ(mixed.streak, 2);
    // ASSERT, because the checks below read the first entry, which an empty map doesn't have.
    ASSERT_EQ(mixed.days.size(), 1u);
    EXPECT_EQ(mixed.days.begin()->second.found, std::vector<std::string>{"CAT"});
    // The hint with -2 is dropped like the bare string: a pair of the right types is not enough,
    // the number must also be in range.
    EXPECT_EQ(mixed.days.begin()->second.hints, (std::vector<std::pair<std::string, int>>{{"TACK", 1}}));
    EXPECT_TRUE(mixed.days.begin()->second.done);
}

}  // namespace
