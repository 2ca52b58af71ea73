// What the player has done with the daily puzzles: the streak and, per day, the words found and
// whether the day is done. Kept in the profile (and so in the cloud copy) as one JSON object.
#pragma once

#include <map>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace Quenlit::Glyphwell {

struct DailyDayRecord {
    std::vector<std::string> found;                  // grid words found, in the order found
    std::vector<std::string> bonus;                  // bonus words found
    std::vector<std::pair<std::string, int>> hints;  // letters shown by hints, per grid word not found yet
    bool done = false;

    bool empty() const { return found.empty() && bonus.empty() && hints.empty() && !done; }
};

struct DailyState {
    static constexpr int kMaxStreak = 1000000;
    int streak = 0;                 // consecutive days cleared on their own day
    std::optional<long> streakDay;  // the last day that counted for the streak (a DailyDate serial)
    std::map<long, DailyDayRecord> days;

    // Days older than this many days before `today` are dropped: they can no longer be played, and
    // the calendar shows only the current month.
    void forgetBefore(long oldestKept);

    nlohmann::json toJson() const;
    // A damaged or foreign value reads as a fresh state (never throws); unknown members are ignored.
    static DailyState FromJson(const nlohmann::json& json);

    friend bool operator==(const DailyState&, const DailyState&) = default;
};

inline bool operator==(const DailyDayRecord& a, const DailyDayRecord& b) {
    return a.found == b.found && a.bonus == b.bonus && a.hints == b.hints && a.done == b.done;
}

}  // namespace Quenlit::Glyphwell
