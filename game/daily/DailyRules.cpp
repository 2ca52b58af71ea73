/*
 * Decides which puzzle a day gets, whether it can still be played, and what clearing it pays. The
 * functions keep nothing themselves: progress lives in the DailyState passed in, and Clear alone
 * changes it. Preview works out the result and Clear applies that same result, so the reward shown
 * and the reward given agree for equal input.
 */
#include "game/daily/DailyRules.h"

#include <algorithm>

namespace Quenlit::Glyphwell {

int DailyRules::PuzzleIndex(const DailyDate& date, int poolSize) {
    if (poolSize <= 0) return 0;
    // Days before kFirstDay leave a negative remainder, which wraps to the pool's end: with 1099
    // puzzles, the day before gives -1 and so index 1098.
    const long offset = (date.serial() - kFirstDay.serial()) % poolSize;
    return static_cast<int>(offset < 0 ? offset + poolSize : offset);
}

bool DailyRules::IsPlayable(const DailyDate& day, const DailyDate& today) {
    const long age = today.serial() - day.serial();
    return age >= 0 && age <= kPastDaysPlayable;
}

DailyDayStatus DailyRules::Status(const DailyState& state, const DailyDate& day) {
    const auto it = state.days.find(day.serial());
    if (it == state.days.end() || it->second.empty()) return DailyDayStatus::New;
    return it->second.done ? DailyDayStatus::Done : DailyDayStatus::InProgress;
}

int DailyRules::ShownStreak(const DailyState& state, const DailyDate& today) {
    // A streak last extended yesterday still shows, since today can continue it; one from two days
    // ago shows 0.
    if (!state.streakDay || *state.streakDay < today.serial() - 1) return 0;
    return state.streak;
}

DailyClear DailyRules::Preview(const DailyState& state, const DailyDate& day, const DailyDate& today,
                               const DailyRewards& rewards) {
    DailyClear clear;
    clear.streak = ShownStreak(state, today);
    if (Status(state, day) == DailyDayStatus::Done) {
        clear.alreadyDone = true;
        return clear;
    }
    if (!IsPlayable(day, today)) return clear;
    const long serial = day.serial();
    // Only today's puzzle can extend the streak, and only if it is later than the last day
    // counted, so a clock set back cannot count a day twice.
    clear.countsForStreak = serial == today.serial() && (!state.streakDay || serial > *state.streakDay);
    if (!clear.countsForStreak) {
        clear.coins = std::max<std::int64_t>(0, rewards.pastDayCoins);
        return clear;
    }
    clear.streak = state.streakDay && *state.streakDay == serial - 1 ? state.streak + 1 : 1;
    if (!rewards.streakCoins.empty()) {
        // Streaks past the end of the list keep earning its last entry: with 3 entries, streak 2
        // reads index 1 and streak 5 reads index 2. The streak is at least 1 here, so the
        // subtraction cannot wrap.
        const std::size_t at =
            std::min<std::size_t>(static_cast<std::size_t>(clear.streak), rewards.streakCoins.size()) - 1;
        clear.coins = std::max<std::int64_t>(0, rewards.streakCoins[at]);
    }
    return clear;
}

DailyClear DailyRules::Clear(DailyState& state, const DailyDate& day, const DailyDate& today,
                             const DailyRewards& rewards) {
    const DailyClear clear = Preview(state, day, today, rewards);
    if (clear.alreadyDone || !IsPlayable(day, today)) return clear;
    // Creates the day's entry if there was none. Clearing a past day marks it done but leaves the
    // streak as it was.
    state.days[day.serial()].done = true;
    if (clear.countsForStreak) {
        state.streak = clear.streak;
        state.streakDay = day.serial();
    }
    return clear;
}

bool DailyRules::BonusWordCounts(const DailyState& state, const DailyDate& day, const std::string& word) {
    const auto it = state.days.find(day.serial());
    if (it == state.days.end()) return true;
    if (it->second.done) return false;
    return std::find(it->second.bonus.begin(), it->second.bonus.end(), word) == it->second.bonus.end();
}

}  // namespace Quenlit::Glyphwell
