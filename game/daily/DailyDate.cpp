/*
 * Converts dates to day numbers and back, and reads and writes them as text. Both conversions
 * count years from 1 March, which puts the leap day at the end of the year, so month lengths
 * follow one formula. FromSerial undoes serial step by step, and weekday builds on serial.
 */
#include "game/daily/DailyDate.h"

#include <cstdio>
#include <ctime>

namespace Quenlit::Glyphwell {

// Days from and to the civil calendar, by eras of 400 years (the well-known public-domain algorithm
// of H. Hinnant), exact for every date an int year holds.
long DailyDate::serial() const {
    // January and February belong to the year before. For 2000-03-01, y is 2000, era 5 and the day
    // of the era 0, giving 5 * 146097 - 719468 = 11017.
    const long y = static_cast<long>(year) - (month <= 2 ? 1 : 0);
    // Integer division truncates toward zero, so negative years are shifted first to round down:
    // year -1 falls in era -1, not 0.
    const long era = (y >= 0 ? y : y - 399) / 400;
    const long yoe = y - era * 400;
    const long mp = (month + 9) % 12;
    const long doy = (153 * mp + 2) / 5 + day - 1;
    const long doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
    return era * 146097 + doe - 719468;
}

DailyDate DailyDate::FromSerial(long serial) {
    const long z = serial + 719468;
    const long era = (z >= 0 ? z : z - 146096) / 146097;
    const long doe = z - era * 146097;
    const long yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
    const long doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
    const long mp = (5 * doy + 2) / 153;
    DailyDate d;
    d.day = static_cast<int>(doy - (153 * mp + 2) / 5 + 1);
    // mp counts from March as 0, so 10 and 11 are January and February, which the next line moves
    // into the following year.
    d.month = static_cast<int>(mp < 10 ? mp + 3 : mp - 9);
    d.year = static_cast<int>(yoe + era * 400 + (d.month <= 2 ? 1 : 0));
    return d;
}

int DailyDate::weekday() const {
    // 1970-01-01 was a Thursday (3 counting from Monday).
    const long w = (serial() + 3) % 7;
    // The remainder is negative before 1970: serial -4 gives -1, which becomes 6, a Sunday.
    return static_cast<int>(w < 0 ? w + 7 : w);
}

int DailyDate::DaysInMonth(int year, int month) {
    static constexpr int kDays[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    if (month < 1 || month > 12) return 0;
    const bool leap = (year % 4 == 0 && year % 100 != 0) || year % 400 == 0;
    return kDays[month - 1] + (month == 2 && leap ? 1 : 0);
}

std::string DailyDate::format() const {
    char text[16];
    std::snprintf(text, sizeof text, "%04d-%02d-%02d", year, month, day);
    return text;
}

std::optional<DailyDate> DailyDate::Parse(std::string_view text) {
    if (text.size() != 10 || text[4] != '-' || text[7] != '-') return std::nullopt;
    // Gives -1 for a non-digit, which the range checks below reject for year, month and day alike.
    auto digits = [&](std::size_t from, std::size_t count) {
        int value = 0;
        for (std::size_t i = from; i < from + count; ++i) {
            if (text[i] < '0' || text[i] > '9') return -1;
            value = value * 10 + (text[i] - '0');
        }
        return value;
    };
    DailyDate d{digits(0, 4), digits(5, 2), digits(8, 2)};
    if (d.year < 0 || d.month < 1 || d.month > 12 || d.day < 1 || d.day > DaysInMonth(d.year, d.month))
        return std::nullopt;
    return d;
}

DailyDate DailyDate::LocalToday() {
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    // tm counts years from 1900 and months from 0.
    return {local.tm_year + 1900, local.tm_mon + 1, local.tm_mday};
}

}  // namespace Quenlit::Glyphwell
