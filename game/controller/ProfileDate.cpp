/*
 * Converts profile dates between text and DateTime and measures the time between two of them.
 * Parse() tries ISO 8601 first and falls back to the US form, which digits() and literal() read
 * from left to right through one shared position. The first mismatch ends that attempt with no
 * value.
 */
#include "game/controller/ProfileDate.h"

#include <cctype>

namespace Quenlit::Glyphwell {

namespace {

using DateTime = ProfileDate::DateTime;

// Reads 1 to `maxDigits` digits at `at`; nothing when there is no digit.
std::optional<int> digits(std::string_view text, std::size_t& at, std::size_t minDigits,
                          std::size_t maxDigits) {
    std::size_t n = 0;
    int value = 0;
    // The cast is needed because isdigit is undefined for negative char values other than EOF.
    while (at < text.size() && n < maxDigits && std::isdigit(static_cast<unsigned char>(text[at]))) {
        value = value * 10 + (text[at] - '0');
        ++at;
        ++n;
    }
    if (n < minDigits) return std::nullopt;
    return value;
}

bool literal(std::string_view text, std::size_t& at, char c) {
    if (at >= text.size() || text[at] != c) return false;
    ++at;
    return true;
}

std::int64_t utcTicks(const DateTime& t) {
    // Local ticks hold wall-clock time: 15:00 at an offset of 120 minutes becomes 13:00.
    if (t.kind == DateTime::Kind::Local)
        return t.ticks - static_cast<std::int64_t>(t.offsetMinutes) * 60 * DateTime::TICKS_PER_SECOND;
    return t.ticks;
}

}  // namespace

std::string ProfileDate::Format(const DateTime& utc) {
    return utc.toISO8601();
}

std::optional<DateTime> ProfileDate::Parse(std::string_view text) {
    if (auto iso = DateTime::parseISO8601(text)) return iso;
    return ParseUsGeneral(text);
}

std::optional<DateTime> ProfileDate::ParseUsGeneral(std::string_view text) {
    std::size_t at = 0;
    const auto month = digits(text, at, 1, 2);
    if (!month || !literal(text, at, '/')) return std::nullopt;
    const auto day = digits(text, at, 1, 2);
    if (!day || !literal(text, at, '/')) return std::nullopt;
    // Exactly four digits: a fifth would stay unread and fail the space that must follow.
    const auto year = digits(text, at, 4, 4);
    if (!year || !literal(text, at, ' ')) return std::nullopt;
    const auto hour = digits(text, at, 1, 2);
    if (!hour || !literal(text, at, ':')) return std::nullopt;
    const auto minute = digits(text, at, 2, 2);
    if (!minute || !literal(text, at, ':')) return std::nullopt;
    const auto second = digits(text, at, 2, 2);
    if (!second || !literal(text, at, ' ')) return std::nullopt;
    const std::string_view marker = text.substr(at);
    // The whole rest has to be the marker, so trailing text is refused.
    if ((marker != "AM" && marker != "PM") || *hour < 1 || *hour > 12) return std::nullopt;
    // The remainder turns hour 12 into 0: 12 AM gives 0, 12 PM gives 12 and 7 PM gives 19.
    const int hour24 = (*hour % 12) + (marker == "PM" ? 12 : 0);
    return DateTime::utc(*year, *month, *day, hour24, *minute, *second);
}

double ProfileDate::SecondsBetween(const DateTime& from, const DateTime& to) {
    // Subtracting as integers first keeps large tick counts from losing precision as doubles.
    return static_cast<double>(utcTicks(to) - utcTicks(from)) /
           static_cast<double>(DateTime::TICKS_PER_SECOND);
}

}  // namespace Quenlit::Glyphwell
