/*
 * Checks the general helpers: clock readings, random strings, Unicode escapes, text compression,
 * the device identifier, and looking up and launching another app. The first tests need no set-up.
 * The others use a fixture with an engine, a collecting log sink and a fake native plugin, whose
 * fields set the answers and record the calls it received. A launch passes through a timer, so
 * those tests must step the engine before the fake sees anything.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <fstream>
#include <iterator>
#include <memory>
#include <set>
#include <string>

#include "anvil/common/core/ProcessState.h"
#include "anvil/common/storage/EntryCodec.h"
#include "anvil/common/timer/TimerManager.h"
#include "anvil/common/utilities/Helpers.h"
#include "engine/Engine.h"
#include "platform/native/NativePlugin.h"
#include "tests/anvil/common/TestLogSink.h"

namespace {

using glwtest::LogLevel;
using Quenlit::Anvil::Common::Utilities::Helpers;

// Reads in binary mode so that packet bytes arrive unchanged. A file that cannot be opened gives
// an empty string, not an error.
std::string readVector(const std::string& name) {
    std::ifstream in(std::string(GLW_TEST_DATA_DIR) + "/vectors/quicklz/" + name, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

TEST(Helpers, UnixTimesFollowTheSystemClock) {
    using namespace std::chrono;
    // The helper calls are bracketed by two clock readings, so the test needs no fixed time and
    // tolerates a slow run. It does assume that the clock is not set back meanwhile.
    const auto before = duration_cast<milliseconds>(system_clock::now().time_since_epoch()).count();
    const std::int64_t ms = Helpers::getUnixEpochTimestampMS();
    const std::int32_t s = Helpers::getUnixEpochTimestamp();
    const auto after = duration_cast<milliseconds>(system_clock::now().time_since_epoch()).count();
    EXPECT_GE(ms, before);
    EXPECT_LE(ms, after + 1);
    // The seconds value is cut, not rounded, so it is compared with the bracketing milliseconds
    // divided by 1000 in the same way.
    EXPECT_GE(s, before / 1000);
    EXPECT_LE(s, after / 1000);
}

TEST(Helpers, RandomStringsUseEveryPoolCharacterAndNothingElse) {
    EXPECT_EQ(Helpers::RandomStringPool.size(), 62u);
    EXPECT_EQ(Helpers::getRandomString(0), "");
    // A negative length is treated like zero and gives an empty string.
    EXPECT_EQ(Helpers::getRandomString(-3), "");
    const std::string text = Helpers::getRandomString(5000);
    ASSERT_EQ(text.size(), 5000u);
    const std::set<char> seen(text.begin(), text.end());
    const std::set<char> pool(Helpers::RandomStringPool.begin(), Helpers::RandomStringPool.end());
    EXPECT_EQ(seen, pool);  // 5000 draws miss one of 62 characters with probability ~1e-33
}

struct UnicodeCase {
    const char* what;
    std::string input;
    std::string expected;
};

class DecodeUnicode : public ::testing::TestWithParam<UnicodeCase> {};

// Anything that is not a backslash, a small u and four hex digits must pass through untouched,
// including incomplete escapes.
TEST_P(DecodeUnicode, ReplacesEscapesOnly) {
    EXPECT_EQ(Helpers::decodeUnicode(GetParam().input), GetParam().expected);
}

// In the pair d83d de00 the two halves combine to 10000 + F400 + 200 = 1F600 in hex, which takes
// four UTF-8 bytes. A half on its own becomes U+FFFD. That case also shows that exactly four
// digits are read: the b after d83d is kept as a letter. Its expected text is split in two
// literals because the compiler would otherwise take the b as part of the hex escape.
INSTANTIATE_TEST_SUITE_P(
    Helpers, DecodeUnicode,
    ::testing::Values(UnicodeCase{"latin", "caf\\u00e9", "caf\xC3\xA9"},
                      UnicodeCase{"upper_hex", "\\u00C9t\\u00E9", "\xC3\x89t\xC3\xA9"},
                      UnicodeCase{"ascii", "\\u0041\\u0062", "Ab"},
                      UnicodeCase{"three_bytes", "\\u20ac", "\xE2\x82\xAC"},
                      UnicodeCase{"surrogate_pair", "\\ud83d\\ude00!", "\xF0\x9F\x98\x80!"},
                      UnicodeCase{"lone_surrogate", "a\\ud83db",
                                  "a\xEF\xBF\xBD"
                                  "b"},
                      UnicodeCase{"too_few_digits", "\\u00e", "\\u00e"},
                      UnicodeCase{"not_hex", "\\u00g9", "\\u00g9"},
                      UnicodeCase{"capital_U_is_not_an_escape", "\\U00e9", "\\U00e9"},
                      UnicodeCase{"plain", "no escapes \\n here", "no escapes \\n here"}),
    [](const ::testing::TestParamInfo<UnicodeCase>& info) { return std::string(info.param.what); });

// Fixture for helpers that log, use timers or ask the native plugin. The test and the platform
// layer share the same fake, so a test can change its answers between calls.
class HelpersWithEngine : public ::testing::Test {
  protected:
    void SetUp() override {
        Quenlit::Anvil::Common::Core::resetProcessState();
        engine = std::make_unique<engine::Engine>();
        sink = glwtest::freshLogger();
        plugin = std::make_shared<platform::native::FakeNativePlugin>();
        platform::native::setNativePlugin(plugin);
    }
    void TearDown() override {
        // The fake is unregistered first, so it cannot leak into a later test.
        platform::native::setNativePlugin(nullptr);
        engine.reset();
        Quenlit::Anvil::Common::Core::resetProcessState();
    }
    std::unique_ptr<engine::Engine> engine;
    std::shared_ptr<glwtest::CollectingSink> sink;
    std::shared_ptr<platform::native::FakeNativePlugin> plugin;
};

TEST_F(HelpersWithEngine, CompressedTextIsBase64OfTheReferencePacket) {
    const std::string json = readVector("new-profile.json");
    const std::string packet = readVector("new-profile.json.qlz");
    using Quenlit::Anvil::Common::Utilities::Storage::EntryCodec;
    // Comparing with the stored packet, and not just with a round trip, pins the compressed bytes
    // themselves: a compressor that made different but readable output would fail.
    EXPECT_EQ(Helpers::compressString(json), EntryCodec::toBase64(packet));
    EXPECT_EQ(Helpers::decompressString(EntryCodec::toBase64(packet)), json);
    EXPECT_EQ(Helpers::compressString(""), "");
    EXPECT_EQ(Helpers::decompressString(""), "");
}

TEST_F(HelpersWithEngine, NonAsciiCharactersBecomeOneQuestionMarkPerUtf16Unit) {
    // é (2 bytes), € (3 bytes), an emoji beyond the Basic Multilingual Plane (4 bytes, two UTF-16
    // units) and a stray byte that is not UTF-8.
    const std::string text = "caf\xC3\xA9 \xE2\x82\xAC \xF0\x9F\x98\x80 \xFF!";
    // The round trip is therefore lossy for such text: the original characters cannot be recovered
    // from the result.
    EXPECT_EQ(Helpers::decompressString(Helpers::compressString(text)), "caf? ? ?? ?!");
}

TEST_F(HelpersWithEngine, BadCompressedTextGivesNothingAndAWarning) {
    using Quenlit::Anvil::Common::Utilities::Storage::EntryCodec;
    const std::string packet = readVector("hello.txt.qlz");
    // The inputs fail at different depths: the Base64 step, the packet header, the packet's
    // length, and last the decoding of its contents.
    const std::string cases[] = {
        "not base64!",
        "QUJD",                                                            // Base64 of "ABC": not a packet
        EntryCodec::toBase64(packet.substr(0, packet.size() - 3)),         // truncated packet
        EntryCodec::toBase64(std::string(packet).replace(13, 1, "\xFE")),  // back-reference before the start
    };
    for (const auto& text : cases) {
        EXPECT_EQ(Helpers::decompressString(text), "") << text;
        const auto logged = sink->take();
        ASSERT_EQ(logged.size(), 1u) << text;
        EXPECT_EQ(logged[0].first, LogLevel::WARNING);
        // Only the prefix is checked, as the reason after the arrow differs from case to case.
        EXPECT_TRUE(logged[0].second.starts_with("HELPERS: decompressString: Bad compressed text => "))
            << logged[0].second;
        EXPECT_EQ(logged[0].second.find(text), std::string::npos) << "the text itself must not be logged";
    }
}

TEST_F(HelpersWithEngine, DeviceIdentifierComesFromTheNativePlugin) {
    plugin->deviceId = "0123456789abcdef";
    EXPECT_EQ(Helpers::getDeviceUniqueIdentifier(), "0123456789abcdef");
}

TEST_F(HelpersWithEngine, AppCheckAnswersAndLogs) {
    plugin->installedApps = {"com.quenlit.other"};
    // An empty package name is answered with false before the plugin is asked. It logs nothing
    // either, since the three lines counted below belong to the three later calls.
    EXPECT_FALSE(Helpers::isAppInstalled("", true, 0));
    EXPECT_TRUE(plugin->queries.empty());

    EXPECT_FALSE(Helpers::isAppInstalled("com.example.none", false, 0));
    EXPECT_TRUE(Helpers::isAppInstalled("com.quenlit.other", false, 0));
    // From here the fake fails its lookup. The helper reports the app as not installed and logs
    // the failure text in place of the result, even though the app is still in the list.
    plugin->queryFailure = "package manager gone";
    EXPECT_FALSE(Helpers::isAppInstalled("com.quenlit.other", false, 0));
    const auto logged = sink->take();
    ASSERT_EQ(logged.size(), 3u);
    EXPECT_EQ(logged[0].second, "HELPERS: isAppInstalled: com.example.none: Not found!");
    EXPECT_EQ(logged[1].second, "HELPERS: isAppInstalled: com.quenlit.other: Found!");
    EXPECT_EQ(logged[2].second, "HELPERS: isAppInstalled: com.quenlit.other: package manager gone");
    for (const auto& entry : logged) EXPECT_EQ(entry.first, LogLevel::INFO);
    // The second argument was false in the calls that reached the plugin, so finding the app must
    // not start it.
    EXPECT_TRUE(plugin->launches.empty());
}

TEST_F(HelpersWithEngine, LaunchWaitsAtLeastATenthOfASecondOfFixedSteps) {
    plugin->installedApps = {"com.quenlit.other"};
    Quenlit::Anvil::Common::Utilities::Timer::TimerManager::Instance();
    // The answer is true at once, while the launch itself is left to a timer. The requested delay
    // of 0 is raised to 0.1 s.
    ASSERT_TRUE(Helpers::isAppInstalled("com.quenlit.other", true, 0));
    // The timer becomes active at the first fixed step, then counts 0.02 s per step.
    int steps = 0;
    // The limit of 50 steps ends the loop if the launch never comes, and the check after it then
    // fails.
    while (plugin->launches.empty() && steps < 50) {
        engine->step(0.02);
        ++steps;
    }
    ASSERT_EQ(plugin->launches, std::vector<std::string>{"com.quenlit.other"});
    EXPECT_GE(steps, 6);  // one step to activate, five of 0.02 s to reach 0.1 s
    // Two steps of slack, because adding 0.02 repeatedly in floating point may fall just short of
    // 0.1.
    EXPECT_LE(steps, 8);
}

TEST_F(HelpersWithEngine, AFailedLaunchIsLoggedAsAnError) {
    plugin->installedApps = {"com.quenlit.other"};
    plugin->launchFailure = "activity finished";
    // True means only that the app was found. The failure comes later, when the timer fires, and
    // can then be reported only through the log.
    ASSERT_TRUE(Helpers::isAppInstalled("com.quenlit.other", true, 0.5f));
    // Forty steps of 0.02 s make 0.8 s, well past the delay of 0.5 s and the step spent on
    // activation.
    for (int i = 0; i < 40; ++i) engine->step(0.02);
    bool found = false;
    // The lines are searched instead of indexed, because the lookup and the timer log lines of
    // their own.
    for (const auto& [level, message] : sink->take())
        if (message == "HELPERS: isAppInstalled: com.quenlit.other: Launch failed => activity finished") {
            found = true;
            EXPECT_EQ(level, LogLevel::ERROR);
        }
    EXPECT_TRUE(found);
    EXPECT_TRUE(plugin->launches.empty());
}

}  // namespace
