/*
 * Converts between calendar fields, ISO 8601 text and the profile's tick count. Building a UTC
 * time and parsing a text both end in ticksOf, which checks the fields and does the calendar
 * arithmetic; printing runs the same arithmetic backwards. Ticks hold the wall-clock time of the
 * written zone, so the offset is kept beside them and is not added or subtracted on the way in or
 * out.
 */
#include "anvil/accounts/DateTime.h"

#include <chrono>
#include <cstdio>

namespace Quenlit::Anvil::Services::Accounts {

namespace {

using namespace std::chrono;

// Days from 0001-01-01 to 1970-01-01.
constexpr std::int64_t EPOCH_DAYS = 719'162;
constexpr std::int64_t TICKS_PER_DAY = 86'400LL * DateTime::TICKS_PER_SECOND;

// Gives nothing for a field out of range. The year limits keep the result between 0 and MAX_TICKS,
// and a leap second written as 60 is refused.
std::optional<std::int64_t> ticksOf(int year, int month, int day, int hour, int minute, int second,
                                    std::int64_t fraction) {
    if (year < 1 || year > 9999 || hour < 0 || hour > 23 || minute < 0 || minute > 59 || second < 0 ||
        second > 59 || fraction < 0 || fraction >= DateTime::TICKS_PER_SECOND)
        return std::nullopt;
    const year_month_day date{std::chrono::year{year}, std::chrono::month{static_cast<unsigned>(month)},
                              std::chrono::day{static_cast<unsigned>(day)}};
    // Catches days the month does not have, such as 29 February 2023, before sys_days would turn
    // them into some other day.
    if (!date.ok()) return std::nullopt;
    const std::int64_t days = sys_days{date}.time_since_epoch().count() + EPOCH_DAYS;
    // One second past the Unix epoch gives 719162 * 864000000000 + 10000000 = 621355968010000000.
    return days * TICKS_PER_DAY + ((hour * 60LL + minute) * 60 + second) * DateTime::TICKS_PER_SECOND + fraction;
}

// Reads exactly `count` decimal digits at `pos`.
bool digits(std::string_view text, std::size_t pos, std::size_t count, int& value) {
    // Checked before any character is read, so a short text fails instead of being read past its
    // end.
    if (pos + count > text.size()) return false;
    value = 0;
    for (std::size_t i = pos; i < pos + count; ++i) {
        if (text[i] < '0' || text[i] > '9') return false;
        value = value * 10 + (text[i] - '0');
    }
    return true;
}

}  // namespace

DateTime DateTime::UtcNow() {
    const auto now = time_point_cast<duration<std::int64_t, std::ratio<1, TICKS_PER_SECOND>>>(system_clock::now());
    return {now.time_since_epoch().count() + EPOCH_DAYS * TICKS_PER_DAY, Kind::Utc, 0};
}

std::optional<DateTime> DateTime::utc(int year, int month, int day, int hour, int minute, int second,
                                      std::int64_t fractionTicks) {
    const auto ticks = ticksOf(year, month, day, hour, minute, second, fractionTicks);
    if (!ticks) return std::nullopt;
    return DateTime{*ticks, Kind::Utc, 0};
}

std::string DateTime::toISO8601() const {
    // Ticks outside the calendar range are pulled to its nearest end, which keeps the year at four
    // digits.
    const std::int64_t clamped = ticks < 0 ? 0 : (ticks > MAX_TICKS ? MAX_TICKS : ticks);
    const std::int64_t days = clamped / TICKS_PER_DAY;
    const std::int64_t inDay = clamped % TICKS_PER_DAY;
    const year_month_day date{sys_days{std::chrono::days{days - EPOCH_DAYS}}};
    const std::int64_t seconds = inDay / TICKS_PER_SECOND;
    std::int64_t fraction = inDay % TICKS_PER_SECOND;

    char buffer[48];
    int length = std::snprintf(buffer, sizeof buffer, "%04d-%02u-%02uT%02d:%02d:%02d", static_cast<int>(date.year()),
                               static_cast<unsigned>(date.month()), static_cast<unsigned>(date.day()),
                               static_cast<int>(seconds / 3600), static_cast<int>(seconds / 60 % 60),
                               static_cast<int>(seconds % 60));
    std::string text(buffer, static_cast<std::size_t>(length));
    // Seven padded digits lose their trailing zeros: 5000000 ticks become ".5000000" and then
    // ".5". A non-zero fraction has a non-zero digit, so the loop stops before the dot.
    if (fraction != 0) {
        std::snprintf(buffer, sizeof buffer, ".%07lld", static_cast<long long>(fraction));
        std::string digitsText(buffer);
        while (digitsText.back() == '0') digitsText.pop_back();
        text += digitsText;
    }
    switch (kind) {
        case Kind::Utc:
            text += 'Z';
            break;
        case Kind::Local: {
            // The sign is written separately because -30 / 60 is 0 and would lose it; -30 prints
            // as "-00:30".
            const int magnitude = offsetMinutes < 0 ? -offsetMinutes : offsetMinutes;
            std::snprintf(buffer, sizeof buffer, "%c%02d:%02d", offsetMinutes < 0 ? '-' : '+', magnitude / 60,
                          magnitude % 60);
            text += buffer;
            break;
        }
        case Kind::Unspecified:
            break;
    }
    return text;
}

std::optional<DateTime> DateTime::parseISO8601(std::string_view text) {
    int year, month, day, hour, minute, second;
    // The length test comes before the fixed positions are indexed; 19 characters cover everything
    // up to the seconds.
    if (!digits(text, 0, 4, year) || text.size() < 19 || text[4] != '-' || !digits(text, 5, 2, month) ||
        text[7] != '-' || !digits(text, 8, 2, day) || text[10] != 'T' || !digits(text, 11, 2, hour) ||
        text[13] != ':' || !digits(text, 14, 2, minute) || text[16] != ':' || !digits(text, 17, 2, second))
        return std::nullopt;

    std::size_t pos = 19;
    std::int64_t fraction = 0;
    if (pos < text.size() && text[pos] == '.') {
        ++pos;
        std::size_t count = 0;
        while (pos < text.size() && text[pos] >= '0' && text[pos] <= '9') {
            // An eighth digit is finer than a tick and is refused, not rounded.
            if (++count > 7) return std::nullopt;
            fraction = fraction * 10 + (text[pos++] - '0');
        }
        if (count == 0) return std::nullopt;
        // Scales to ticks by filling up to seven digits: ".25" reads as 25 and becomes 2500000.
        for (; count < 7; ++count) fraction *= 10;
    }

    DateTime result;
    if (pos == text.size()) {
        result.kind = Kind::Unspecified;
    } else if (text[pos] == 'Z' && pos + 1 == text.size()) {
        result.kind = Kind::Utc;
    } else if ((text[pos] == '+' || text[pos] == '-') && pos + 6 == text.size() && text[pos + 3] == ':') {
        // "-01:30" gives -90. "+00:00" stays Local with offset 0, so it prints back as it was
        // written.
        int offsetHours, offsetMinutes;
        if (!digits(text, pos + 1, 2, offsetHours) || !digits(text, pos + 4, 2, offsetMinutes) || offsetHours > 14 ||
            offsetMinutes > 59)
            return std::nullopt;
        result.kind = Kind::Local;
        result.offsetMinutes = (offsetHours * 60 + offsetMinutes) * (text[pos] == '-' ? -1 : 1);
    } else {
        return std::nullopt;
    }

    const auto ticks = ticksOf(year, month, day, hour, minute, second, fraction);
    if (!ticks) return std::nullopt;
    result.ticks = *ticks;
    return result;
}

}  // namespace Quenlit::Anvil::Services::Accounts
