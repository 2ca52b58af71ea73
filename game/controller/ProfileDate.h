// Dates and times kept as text in the player's profile (the last daily bonus, the last Facebook-login
// prompt). They are written in one fixed form, ISO 8601 in UTC ("2026-12-23T19:58:39.5Z"), whatever
// the machine's language. They are read in that form and also in the general form of the phone
// game's US English devices ("12/23/2026 7:58:39 PM", taken as UTC), so profiles it wrote read the
// same here. Anything else is no time at all.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "anvil/accounts/DateTime.h"

namespace Quenlit::Glyphwell {

struct ProfileDate {
    using DateTime = Anvil::Services::Accounts::DateTime;

    static std::string Format(const DateTime& utc);
    static std::optional<DateTime> Parse(std::string_view text);
    // The US English general form alone ("M/d/yyyy h:mm:ss AM"), as UTC.
    static std::optional<DateTime> ParseUsGeneral(std::string_view text);
    // Seconds from `from` to `to` (negative when `to` is earlier); zone offsets are taken into account.
    static double SecondsBetween(const DateTime& from, const DateTime& to);
};

}  // namespace Quenlit::Glyphwell
