/*
 * Checks the string helpers that compute digests, parse colours and look up enum values by name.
 * Digests and colours run as parameterised tables, where a new case is one more row. Malformed
 * colours must throw, whereas an unmatched enum name quietly gives back the default passed in by
 * the caller.
 */
#include <gtest/gtest.h>

#include <stdexcept>
#include <string>

#include "anvil/common/extensions/StringsExtensions.h"
#include "anvil/common/logger/LogLevel.h"
#include "anvil/common/timer/TimerManager.h"

namespace {

using Quenlit::Anvil::Common::Extensions::Color32;
using Quenlit::Anvil::Common::Extensions::StringsExtensions;
using Quenlit::Anvil::Common::Utilities::Logger::LogLevel;
using Quenlit::Anvil::Common::Utilities::Timer::TimerClock;

struct DigestCase {
    std::string input;
    std::string md5, sha1, sha256;
};

class Digests : public ::testing::TestWithParam<DigestCase> {};

// The comparison is on exact strings, so lower-case hex digits would fail even if the digest bytes
// were right.
TEST_P(Digests, AreUpperCaseHexOfTheUtf8Bytes) {
    EXPECT_EQ(StringsExtensions::ToMD5(GetParam().input), GetParam().md5);
    EXPECT_EQ(StringsExtensions::ToSHA1(GetParam().input), GetParam().sha1);
    EXPECT_EQ(StringsExtensions::ToSHA256(GetParam().input), GetParam().sha256);
}

// Published test values (RFC 1321, FIPS 180) and the store's own names.
INSTANTIATE_TEST_SUITE_P(
    StringsExtensions, Digests,
    ::testing::Values(DigestCase{"", "D41D8CD98F00B204E9800998ECF8427E",
                                 "DA39A3EE5E6B4B0D3255BFEF95601890AFD80709",
                                 "E3B0C44298FC1C149AFBF4C8996FB92427AE41E4649B934CA495991B7852B855"},
                      DigestCase{"abc", "900150983CD24FB0D6963F7D28E17F72",
                                 "A9993E364706816ABA3E25717850C26C9CD0D89D",
                                 "BA7816BF8F01CFEA414140DE5DAE2223B00361A396177A9CB410FF61F20015AD"}));

TEST(StringsExtensions, StoreNamesMatchTheirPublishedDigests) {
    EXPECT_EQ(StringsExtensions::ToMD5("local-storage"), "417C0F279433E4DDDD8B7D18869AC63E");
    EXPECT_EQ(StringsExtensions::ToSHA256("com.quenlit.glyphwell"),
              "1F30AB581904B3A37D6231361E83C1FE194919DAC5F8B2543984DC1AA01D29DC");
}

struct ColorCase {
    const char* text;
    Color32 expected;
};

class ToColor : public ::testing::TestWithParam<ColorCase> {};

TEST_P(ToColor, ParsesChannels) {
    const Color32 c = StringsExtensions::ToColor(GetParam().text);
    // The casts make a mismatch print the channels as numbers; a byte-wide channel would be
    // streamed as a character.
    EXPECT_EQ(c, GetParam().expected)
        << GetParam().text << " -> " << int(c.r) << "," << int(c.g) << "," << int(c.b) << "," << int(c.a);
}

// The prefix may be "#", "0x", "0x" followed by "#", or absent. Six digits give an opaque colour
// with alpha 255; eight digits take alpha from the last pair, so "80" becomes 8 * 16 = 128.
INSTANTIATE_TEST_SUITE_P(StringsExtensions, ToColor,
                         ::testing::Values(ColorCase{"#FF8000", {255, 128, 0, 255}},
                                           ColorCase{"#FF800080", {255, 128, 0, 128}},
                                           ColorCase{"0xFF8000", {255, 128, 0, 255}},
                                           ColorCase{"ff8000", {255, 128, 0, 255}},
                                           ColorCase{"#FF80008", {255, 128, 0, 255}},  // 7 left: no alpha
                                           ColorCase{"0x#12345678", {0x12, 0x34, 0x56, 0x78}}));

TEST(StringsExtensions, MalformedColourTextIsRefused) {
    // The last text has six characters after the prefix, so a length check alone would let it
    // through. Its middle pair is " 4", which a number parser that skips leading blanks would read
    // as 4.
    for (const char* text : {"", "#FF80", "#GG0000", "0x", "#12 456"})
        EXPECT_THROW(StringsExtensions::ToColor(text), std::invalid_argument) << text;
}

TEST(StringsExtensions, ToEnumMatchesNamesIgnoringCaseElseGivesTheDefault) {
    EXPECT_EQ(StringsExtensions::ToEnum("verbose", LogLevel::DEFAULT), LogLevel::VERBOSE);
    EXPECT_EQ(StringsExtensions::ToEnum("Quiet", LogLevel::DEFAULT), LogLevel::QUIET);
    // A second enum type shows that the lookup is not tied to LogLevel.
    EXPECT_EQ(StringsExtensions::ToEnum("REALTIME", TimerClock::GAMETIME), TimerClock::REALTIME);
    EXPECT_EQ(StringsExtensions::ToEnum("", LogLevel::ERROR), LogLevel::ERROR);
    EXPECT_EQ(StringsExtensions::ToEnum("nothing", LogLevel::ERROR), LogLevel::ERROR);
    EXPECT_EQ(StringsExtensions::ToEnum("8", LogLevel::DEBUG), LogLevel::DEBUG);  // names only
    // A name that is one letter short does not match; the whole name is needed.
    EXPECT_EQ(StringsExtensions::ToEnum("verbos", LogLevel::DEBUG), LogLevel::DEBUG);
}

}  // namespace
