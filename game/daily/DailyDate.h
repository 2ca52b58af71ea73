// A calendar date with no time or zone: the day the daily puzzle belongs to. Days are counted from
// 1970-01-01 (proleptic Gregorian), so the rules on them are plain integer arithmetic.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace Quenlit::Glyphwell {

struct DailyDate {
    int year = 1970;
    int month = 1;  // 1-12
    int day = 1;    // 1-31

    // Days since 1970-01-01 (negative before it).
    long serial() const;
    static DailyDate FromSerial(long serial);
    // 0 = Monday ... 6 = Sunday.
    int weekday() const;
    static int DaysInMonth(int year, int month);

    // "YYYY-MM-DD"; Parse takes only that form, and only a date that exists.
    std::string format() const;
    static std::optional<DailyDate> Parse(std::string_view text);

    // The player's local date now, from the machine's clock and zone.
    static DailyDate LocalToday();

    friend bool operator==(const DailyDate&, const DailyDate&) = default;
};

}  // namespace Quenlit::Glyphwell
