// Small shared helpers: Unix time, the shared random generator, text compression, Unicode escapes,
// the device identifier and other installed apps. Main thread, like the rest of the game.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "anvil/common/utilities/Sfmt.h"

namespace Quenlit::Anvil::Common::Utilities {

class Helpers {
  public:
    static constexpr std::string_view RandomStringPool =
        "ABCDEFGHIJKLMNOPQRSTUVWXYZ1234567890abcdefghijklmnopqrstuvwxyz";

    // Whole seconds since 1970-01-01 00:00:00 UTC, fraction dropped.
    static std::int32_t getUnixEpochTimestamp();
    // Milliseconds since 1970-01-01 00:00:00 UTC, rounded to the nearest millisecond.
    static std::int64_t getUnixEpochTimestampMS();

    // The shared generator: SFMT-19937 seeded from the Unix time in seconds on first use. Not
    // locked: main thread only.
    static SfmtRandom& getRNG();

    // `length` characters drawn uniformly from RandomStringPool (none for length <= 0).
    static std::string getRandomString(int length);

    // Replaces every "\uXXXX" (four hex digits, either case) by that UTF-16 code unit, written in
    // UTF-8; an escaped surrogate pair becomes its one character. A lone surrogate cannot be written
    // in UTF-8 and becomes U+FFFD. Everything else stays as it is.
    static std::string decodeUnicode(std::string_view text);

    // The platform's per-device identifier (through the native plug-in).
    static std::string getDeviceUniqueIdentifier();

    // Base64 of the QuickLZ (level 3) packet of the text's ASCII form: every character outside
    // ASCII becomes one '?' per UTF-16 code unit (two for a character beyond the Basic Multilingual
    // Plane; one for a byte that is not valid UTF-8). "" gives "".
    static std::string compressString(std::string_view text);
    // The reverse. Text that is not Base64 or not a sound packet gives "" and a warning line saying
    // why; bytes outside ASCII in the packet become '?'.
    static std::string decompressString(std::string_view text);

    // Whether the platform can launch `packageId`. When it can and `launchIfFound` is set, a one-shot
    // REALTIME timer launches it after max(launchDelay, 0.1) seconds.
    static bool isAppInstalled(std::string_view packageId, bool launchIfFound, float launchDelay);

    // Forgets the shared generator (a restart makes a new one).
    static void resetForRestart();
};

}  // namespace Quenlit::Anvil::Common::Utilities
