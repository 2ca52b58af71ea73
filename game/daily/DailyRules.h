// The rules of the daily puzzle, on dates alone (no clock is read here): which puzzle a date shows,
// which days can be played, how the streak runs and what a clear pays.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "game/daily/DailyDate.h"
#include "game/daily/DailyState.h"

namespace Quenlit::Glyphwell {

enum class DailyDayStatus { New, InProgress, Done };

// What clearing a day paid, and what it did to the streak.
struct DailyClear {
    std::int64_t coins = 0;
    int streak = 0;                // the streak after this clear
    bool countsForStreak = false;  // cleared on its own day, after every day that counted before
    bool alreadyDone = false;      // the day was done before: nothing is paid
};

struct DailyRewards {
    // Coins for a clear that counts for the streak: entry n-1 for a streak of n days, the last entry
    // for every longer streak.
    std::vector<std::int64_t> streakCoins{50, 60, 70, 80, 90, 100, 125};
    std::int64_t pastDayCoins = 25;  // a past day played late (no streak)
};

class DailyRules {
  public:
    // The pool's first entry is the puzzle of this Monday; pool entry i is made for weekday i % 7, and
    // a pool of whole weeks keeps every date on a puzzle made for its weekday when it wraps.
    static constexpr DailyDate kFirstDay{2027, 1, 4};
    static constexpr int kPastDaysPlayable = 30;

    // The pool entry (0-based) for a date; dates before the first day wrap backwards the same way.
    static int PuzzleIndex(const DailyDate& date, int poolSize);

    // Today and the 30 days before it; never a day after today.
    static bool IsPlayable(const DailyDate& day, const DailyDate& today);

    static DailyDayStatus Status(const DailyState& state, const DailyDate& day);

    // The streak as the player sees it today: 0 once a whole day has passed without a clear that
    // counted (the streak is broken, and the next clear starts it again at 1).
    static int ShownStreak(const DailyState& state, const DailyDate& today);

    // The coins a clear of `day` would pay today, with the streak it would make.
    static DailyClear Preview(const DailyState& state, const DailyDate& day, const DailyDate& today,
                              const DailyRewards& rewards);
    // Marks `day` done and moves the streak; returns what to pay. A day that is not playable today
    // changes nothing and pays nothing. Today counts for the streak only when it comes after the last
    // day that did: a clock moved back (or a date played ahead of the real one) earns the past-day
    // reward, and no day ever pays twice.
    static DailyClear Clear(DailyState& state, const DailyDate& day, const DailyDate& today,
                            const DailyRewards& rewards);

    // A bonus word found on `day` counts toward the bonus-word reward once, and never on a day done.
    static bool BonusWordCounts(const DailyState& state, const DailyDate& day, const std::string& word);
};

}  // namespace Quenlit::Glyphwell
