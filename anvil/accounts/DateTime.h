// A point in time as the profile keeps it: 100-nanosecond ticks counted from 0001-01-01T00:00:00 on
// the proleptic Gregorian calendar, with the zone kind the time was written in. Profiles written by
// earlier versions of the game hold this form, including the "largest date-time" that marks a player
// who never signed in, so its range and its seven fraction digits are kept exactly.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace Quenlit::Anvil::Services::Accounts {

struct DateTime {
    enum class Kind : std::uint8_t { Unspecified, Utc, Local };

    static constexpr std::int64_t TICKS_PER_SECOND = 10'000'000;
    // 9999-12-31T23:59:59.9999999
    static constexpr std::int64_t MAX_TICKS = 3'155'378'975'999'999'999;

    std::int64_t ticks = 0;  // wall-clock ticks in the time's own zone
    Kind kind = Kind::Unspecified;
    std::int32_t offsetMinutes = 0;  // Local only: the zone's offset from UTC (+60 for UTC+01:00)

    static DateTime MaxValue() { return {MAX_TICKS, Kind::Unspecified, 0}; }
    static DateTime UtcNow();
    // Builds a UTC time from calendar fields; nothing when a field is out of range.
    static std::optional<DateTime> utc(int year, int month, int day, int hour, int minute, int second,
                                       std::int64_t fractionTicks = 0);

    // ISO 8601: yyyy-MM-ddTHH:mm:ss, up to seven fraction digits without trailing zeros, then "Z" for
    // UTC, nothing for an unspecified zone, or the offset (+HH:MM) for a local time.
    std::string toISO8601() const;
    // Reads the same form back, keeping the zone kind; nothing for a text that is not such a time.
    static std::optional<DateTime> parseISO8601(std::string_view text);

    bool operator==(const DateTime&) const = default;
};

}  // namespace Quenlit::Anvil::Services::Accounts
