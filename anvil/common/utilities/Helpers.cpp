/*
 * Implements the static helpers for time, random text, Unicode escapes, text compression and app
 * lookup. The one piece of state held here is the random generator, made on first use by getRNG,
 * drawn on by getRandomString and dropped by resetForRestart. compressString reduces text to
 * ASCII, packs it and encodes it as Base64, and decompressString undoes the last two steps.
 * isAppInstalled asks the native plug-in and leaves a delayed launch to the TimerManager, so the
 * launch happens after the call has returned.
 */
#include "anvil/common/utilities/Helpers.h"

#include <chrono>
#include <memory>
#include <span>
#include <stdexcept>
#include <vector>

#include "anvil/common/logger/Log.h"
#include "anvil/common/storage/EntryCodec.h"
#include "anvil/common/timer/TimerManager.h"
#include "anvil/common/utilities/QuickLz.h"
#include "engine/Utf8.h"
#include "platform/native/NativePlugin.h"

namespace Quenlit::Anvil::Common::Utilities {

using Logger::Log;

namespace {

// Hands out the owning pointer itself by reference, so that getRNG can fill it and resetForRestart
// can empty it.
std::unique_ptr<SfmtRandom>& sharedRng() {
    static std::unique_ptr<SfmtRandom> rng;
    return rng;
}

using engine::appendUtf8;

int hexValue(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

// The code unit of "\uXXXX" at `at`, or -1.
int escapeAt(std::string_view text, std::size_t at) {
    // The length test comes first, so a position at or near the end of the text gives -1 without
    // reading past it. decodeUnicode relies on this when it looks for a second escape after the
    // first.
    if (at + 6 > text.size() || text[at] != '\\' || text[at + 1] != 'u') return -1;
    int value = 0;
    for (std::size_t i = at + 2; i < at + 6; ++i) {
        const int h = hexValue(text[i]);
        if (h < 0) return -1;
        value = value * 16 + h;
    }
    return value;
}

// Length of the UTF-8 sequence starting at `at` if it is well formed, else 0.
std::size_t utf8SequenceLength(std::string_view text, std::size_t at) {
    const auto lead = static_cast<unsigned char>(text[at]);
    std::size_t n;
    std::uint32_t cp;
    // C0 and C1 could only begin overlong two-byte forms, and F5 and above would exceed U+10FFFF,
    // so neither range counts as a lead byte.
    if (lead >= 0xC2 && lead <= 0xDF) {
        n = 2;
        cp = lead & 0x1F;
    } else if (lead >= 0xE0 && lead <= 0xEF) {
        n = 3;
        cp = lead & 0x0F;
    } else if (lead >= 0xF0 && lead <= 0xF4) {
        n = 4;
        cp = lead & 0x07;
    } else {
        return 0;
    }
    if (at + n > text.size()) return 0;
    for (std::size_t i = 1; i < n; ++i) {
        const auto c = static_cast<unsigned char>(text[at + i]);
        if ((c & 0xC0) != 0x80) return 0;
        cp = (cp << 6) | (c & 0x3F);
    }
    // Refuses what the lead byte alone does not reveal: overlong forms, encoded surrogates and
    // values above U+10FFFF. E0 80 80, for example, decodes to 0, which is below 0x800, and gives
    // 0.
    if ((n == 3 && (cp < 0x800 || (cp >= 0xD800 && cp <= 0xDFFF))) ||
        (n == 4 && (cp < 0x10000 || cp > 0x10FFFF)))
        return 0;
    return n;
}

}  // namespace

std::int32_t Helpers::getUnixEpochTimestamp() {
    using namespace std::chrono;
    return static_cast<std::int32_t>(duration_cast<seconds>(system_clock::now().time_since_epoch()).count());
}

std::int64_t Helpers::getUnixEpochTimestampMS() {
    using namespace std::chrono;
    // Reads microseconds so that adding 500 before the division rounds to the nearest millisecond:
    // 1499 gives 1 and 1500 gives 2.
    const auto us = duration_cast<microseconds>(system_clock::now().time_since_epoch()).count();
    return (us + 500) / 1000;
}

// The reference is valid only until resetForRestart destroys the generator, so callers should
// fetch it again and not store it.
SfmtRandom& Helpers::getRNG() {
    auto& rng = sharedRng();
    if (!rng) rng = std::make_unique<SfmtRandom>(static_cast<std::uint32_t>(getUnixEpochTimestamp()));
    return *rng;
}

// Draws from the shared generator, so each call moves the sequence on for its other users. A
// length of zero or less returns before the generator is touched or created.
std::string Helpers::getRandomString(int length) {
    std::string out;
    if (length <= 0) return out;
    out.reserve(static_cast<std::size_t>(length));
    SfmtRandom& rng = getRNG();
    for (int i = 0; i < length; ++i)
        out.push_back(RandomStringPool[static_cast<std::size_t>(
            rng.next(static_cast<std::int32_t>(RandomStringPool.size())))]);
    return out;
}

std::string Helpers::decodeUnicode(std::string_view text) {
    std::string out;
    // The input size is enough: a six-byte escape becomes at most three bytes, and a twelve-byte
    // surrogate pair becomes four.
    out.reserve(text.size());
    std::size_t i = 0;
    while (i < text.size()) {
        const int unit = escapeAt(text, i);
        if (unit < 0) {
            out.push_back(text[i++]);
            continue;
        }
        i += 6;
        if (unit >= 0xD800 && unit <= 0xDBFF) {
            // If no escape follows, low is -1 and fails the range test, so the high surrogate is
            // treated as a lone one.
            const int low = escapeAt(text, i);
            if (low >= 0xDC00 && low <= 0xDFFF) {
                // Each surrogate carries ten bits. D83D and DE00 give 0x10000 + 0xF400 + 0x200,
                // which is U+1F600.
                appendUtf8(out, 0x10000 + ((static_cast<std::uint32_t>(unit) - 0xD800) << 10) +
                                    (static_cast<std::uint32_t>(low) - 0xDC00));
                i += 6;
                continue;
            }
            // Only the high surrogate has been consumed, so an escape that follows it is decoded
            // on its own in the next turn.
            appendUtf8(out, 0xFFFD);
        } else if (unit >= 0xDC00 && unit <= 0xDFFF) {
            appendUtf8(out, 0xFFFD);
        } else {
            appendUtf8(out, static_cast<std::uint32_t>(unit));
        }
    }
    return out;
}

std::string Helpers::getDeviceUniqueIdentifier() {
    return platform::native::nativePlugin().deviceUniqueIdentifier();
}

std::string Helpers::compressString(std::string_view text) {
    if (text.empty()) return {};
    std::string ascii;
    ascii.reserve(text.size());
    for (std::size_t i = 0; i < text.size();) {
        const auto c = static_cast<unsigned char>(text[i]);
        if (c < 0x80) {
            ascii.push_back(static_cast<char>(c));
            ++i;
            continue;
        }
        const std::size_t n = utf8SequenceLength(text, i);
        // One '?' per UTF-16 code unit, as the platform's ASCII encoder writes: a character beyond
        // the Basic Multilingual Plane (a 4-byte sequence) is two units, a surrogate pair.
        ascii.append(n == 4 ? "??" : "?");
        // An invalid byte advances by one only, so that a well-formed sequence right after it is
        // still recognised.
        i += n == 0 ? 1 : n;
    }
    const auto packet = QuickLz::compress(
        std::span<const std::uint8_t>(reinterpret_cast<const std::uint8_t*>(ascii.data()), ascii.size()));
    return Storage::EntryCodec::toBase64(
        std::string_view(reinterpret_cast<const char*>(packet.data()), packet.size()));
}

// Failures that throw a standard exception end in the one handler below, so the caller gets ""
// both for bad input and for empty input; only the warning line tells them apart.
std::string Helpers::decompressString(std::string_view text) {
    if (text.empty()) return {};
    try {
        std::string packet;
        if (!Storage::EntryCodec::fromBase64(text, packet)) throw std::invalid_argument("not Base64");
        if (packet.empty()) throw QuickLz::QuickLzError("QuickLZ: empty packet");
        const auto data = QuickLz::decompress(std::span<const std::uint8_t>(
            reinterpret_cast<const std::uint8_t*>(packet.data()), packet.size()));
        std::string out(data.begin(), data.end());
        for (char& c : out)
            if (static_cast<unsigned char>(c) >= 0x80) c = '?';
        return out;
    } catch (const std::exception& e) {
        // The reason only: the text itself may be a stored value.
        Log::Warning("HELPERS: decompressString: Bad compressed text => {0}", e.what());
        return {};
    }
}

bool Helpers::isAppInstalled(std::string_view packageId, bool launchIfFound, float launchDelay) {
    if (packageId.empty()) return false;
    bool found = false;
    try {
        platform::native::NativePlugin& plugin = platform::native::nativePlugin();
        if (!plugin.hasLaunchIntent(packageId)) {
            Log::Info("HELPERS: isAppInstalled: {0}: Not found!", packageId);
            return false;
        }
        // Set before the launch is scheduled, so an exception from the steps below still reports
        // the app as found.
        found = true;
        Log::Info("HELPERS: isAppInstalled: {0}: Found!", packageId);
        if (launchIfFound) {
            // Written so that a NaN delay also falls back to 0.1, since the comparison is then
            // false. addTimer would refuse a NaN or non-positive interval.
            const float delay = launchDelay > 0.1f ? launchDelay : 0.1f;
            Timer::TimerManager::Instance()->addTimer(
                Timer::TimerType::ONESHOT, Timer::TimerClock::REALTIME, delay, {},
                [id = std::string(packageId)](std::int32_t, const std::any&) {
                    // The outer handler is no longer active when the timer fires. An exception
                    // leaving this callback would propagate out of TimerManager::Update before the
                    // timer is reset and queued for removal, so it would fire again at the next
                    // update. The id is captured as a string because the caller's view may be gone
                    // by then.
                    try {
                        platform::native::nativePlugin().launchApp(id);
                    } catch (const std::exception& e) {
                        Log::Error("HELPERS: isAppInstalled: {0}: Launch failed => {1}", id, e.what());
                    }
                });
        }
    } catch (const std::exception& e) {
        Log::Info("HELPERS: isAppInstalled: {0}: {1}", packageId, e.what());
    }
    return found;
}

// The next getRNG call makes a new generator with a seed from the time of that call.
void Helpers::resetForRestart() {
    sharedRng().reset();
}

}  // namespace Quenlit::Anvil::Common::Utilities
