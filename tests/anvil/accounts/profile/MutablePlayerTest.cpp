// The player profile: its exact JSON, what stamps last-modified, and what the reader refuses.
#include "anvil/accounts/MutablePlayer.h"

#include <gtest/gtest.h>

#include <fstream>
#include <functional>
#include <memory>
#include <sstream>

#include "anvil/common/extensions/StringsExtensions.h"
#include "anvil/common/logger/Log.h"

namespace {

using namespace Quenlit::Anvil::Services::Accounts;
using Quenlit::Anvil::Common::Utilities::Logger::ILoggerSink;
using Quenlit::Anvil::Common::Utilities::Logger::Log;
using Quenlit::Anvil::Common::Utilities::Logger::LogEntry;
using Quenlit::Anvil::Common::Utilities::Logger::LogLevel;

// Opened as binary so that line ends are not translated and comparisons stay byte for byte. A file
// that cannot be opened gives an empty string, which fromJSON refuses, so the test using it fails
// rather than passing unnoticed.
std::string readVector(const std::string& name) {
    std::ifstream in(std::string(GLW_TEST_DATA_DIR) + "/vectors/quicklz/" + name, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

// The order of the members matters, as the whole text is compared. The last login starts at the
// largest date-time, with no zone letter because its kind is Unspecified.
constexpr const char* kNewProfile =
    R"({"_version":0,"_lastModified":0,"_accountType":0,"_id":"","_lastLoginTime":"9999-12-31T23:59:59.9999999",)"
    R"("_displayName":"","_avatarURL":"","_data":{},"_coins":0,"_stats":{}})";

// A profile whose last-modified is a known old value, so any stamp is visible.
MutablePlayer stampedAtOne() {
    // Loading takes _lastModified from the text and does not stamp it, which is why this goes
    // through fromJSON and not the setters. The tests also rely on the id p1, which appears in log
    // lines, and on the single data key a.
    MutablePlayer player;
    EXPECT_TRUE(player.fromJSON(R"({"_lastModified":1,"_id":"p1","_data":{"a":"1"}})"));
    return player;
}

// Keeps each entry as a pair of level and text, so tests can check both.
class CapturingSink : public ILoggerSink {
public:
    const std::string& Name() const override { return _name; }
    void Push(const std::vector<LogEntry>& entries) override { lines.insert(lines.end(), entries.begin(), entries.end()); }
    std::vector<LogEntry> lines;

private:
    // Held as a member because Name() returns a reference, which must outlive the call.
    std::string _name = "PROFILE-TEST";
};

// For tests that count log lines. The logger is reached through static calls and so shared by the
// whole process; it is reset before and after each test.
class MutablePlayerLog : public ::testing::Test {
protected:
    void SetUp() override {
        Log::resetForRestart();
        Log::enableStackTrace(false);
        Log::addSink("PROFILE-TEST", sink);
        Log::setLogLevel(LogLevel::VERBOSE);
        // Pushes out whatever the setup itself may have logged and then drops it, so a test counts
        // only its own lines.
        Log::Flush();
        sink->lines.clear();
    }
    void TearDown() override { Log::resetForRestart(); }
    // Flushes first, since entries reach the sink in batches, then empties the sink. Each call
    // therefore returns only what was logged since the one before, which lets a loop check its
    // passes one by one.
    std::vector<LogEntry> lines() {
        Log::Flush();
        return std::exchange(sink->lines, {});
    }
    std::shared_ptr<CapturingSink> sink = std::make_shared<CapturingSink>();
};

TEST(MutablePlayer, NewProfileSerialisesWithEveryInitialValue) {
    EXPECT_EQ(MutablePlayer().toJSON(), kNewProfile);
    EXPECT_EQ(MutablePlayer().ToString(), readVector("new-profile.json"));
}

// The stored text must already be in the writer's own form: any change to member order, spacing or
// number format breaks the last check, even if every value is read correctly.
TEST(MutablePlayer, StoredProfileReadsAndWritesBackByteForByte) {
    const std::string text = readVector("profile-level-40.json");
    MutablePlayer player;
    ASSERT_TRUE(player.fromJSON(text));
    EXPECT_EQ(player.AccountType(), AccountType::GOOGLEPLAY);
    EXPECT_EQ(player.Id(), "g1234567890123456789");
    EXPECT_EQ(player.Coins(), 57426);
    EXPECT_EQ(player.LastModified(), 1766476800123);
    EXPECT_EQ(player.LastLoginTime().kind, DateTime::Kind::Utc);
    EXPECT_EQ(player.levelFromData("gmdatalvl"), 40);
    EXPECT_EQ(player.toJSON(), text);
}

TEST(MutablePlayer, RoundTripKeepsEveryFieldAndTheUtcKind) {
    MutablePlayer player;
    // Version and statistics are loaded from JSON and the rest is set on top. The order matters,
    // as fromJSON would put every member missing from its text back to its initial value.
    ASSERT_TRUE(player.fromJSON(R"({"_version":3,"_stats":{"wins":7,"losses":-2}})"));
    player.setAccountType(AccountType::FACEBOOK);
    player.setId("fb-42");
    // The single tick at the end is the smallest fraction there is, so any rounding on the way
    // through JSON would show up.
    player.setLastLoginTime(*DateTime::utc(2026, 12, 23, 9, 30, 0, 1));
    player.setDisplayName("Zo\xC3\xAB");
    player.setAvatar("https://example.invalid/a.png");
    player.setCoins(-5);  // the account manager may take the balance below zero
    player.setData("zeta", "1");
    player.setData("alpha", "[\"CAT\",\"ACT\"]");

    MutablePlayer back;
    ASSERT_TRUE(back.fromJSON(player.toJSON()));
    EXPECT_EQ(back.toJSON(), player.toJSON());
    EXPECT_EQ(back.Version(), 3);
    EXPECT_EQ(back.LastModified(), player.LastModified());
    EXPECT_EQ(back.AccountType(), AccountType::FACEBOOK);
    EXPECT_EQ(back.LastLoginTime(), player.LastLoginTime());
    EXPECT_EQ(back.LastLoginTime().kind, DateTime::Kind::Utc);
    EXPECT_EQ(back.DisplayName(), "Zo\xC3\xAB");
    EXPECT_EQ(back.Coins(), -5);
    EXPECT_EQ(*back.Stats().find("losses"), -2);
    EXPECT_EQ(back.Data().begin()->first, "zeta") << "data keeps insertion order";
}

// Setting z again changes its value in place, while removing a and setting it again moves it to
// the end. So z, a, m becomes z, m, a.
TEST(MutablePlayer, DataMapKeepsInsertionOrderAndAReplacedKeyKeepsItsPlace) {
    MutablePlayer player;
    player.setData("z", "1");
    player.setData("a", "2");
    player.setData("m", "3");
    player.setData("z", "4");
    player.unsetData("a");
    player.setData("a", "5");
    const std::string json = player.toJSON();
    EXPECT_NE(json.find(R"("_data":{"z":"4","m":"3","a":"5"})"), std::string::npos) << json;
}

struct Change {
    // Also used as the test's name by the generator at the end of the list, so it must be unique
    // and hold only letters and digits.
    const char* name;
    std::function<void(MutablePlayer&)> apply;
    bool stampsLastModified;
};

// Names the case in test output instead of dumping its bytes.
void PrintTo(const Change& c, std::ostream* os) { *os << c.name; }

class MutablePlayerChange : public ::testing::TestWithParam<Change> {};

// Starts from a last-modified of 1, so a stamp cannot be confused with the old value. The limit of
// 1.7 million million milliseconds falls in November 2023: a stamp in seconds would stay far below
// it and fail.
TEST_P(MutablePlayerChange, StampsLastModifiedOnlyForProgressChanges) {
    MutablePlayer player = stampedAtOne();
    GetParam().apply(player);
    if (GetParam().stampsLastModified) {
        EXPECT_GT(player.LastModified(), 1'700'000'000'000) << "stamped with now, in milliseconds";
    } else {
        EXPECT_EQ(player.LastModified(), 1);
    }
}

// Account type, id and last login time describe the sign-in and leave the stamp alone. A refused
// setData and the removal of an absent key change nothing, so they do not stamp either, although
// the removal still returns true. The case unsetDataPresent needs the key a from stampedAtOne.
INSTANTIATE_TEST_SUITE_P(
    Operations, MutablePlayerChange,
    ::testing::Values(
        Change{"setAccountType", [](MutablePlayer& p) { p.setAccountType(AccountType::DEVICE); }, false},
        Change{"setId", [](MutablePlayer& p) { p.setId("other"); }, false},
        Change{"setLastLoginTime", [](MutablePlayer& p) { p.setLastLoginTime(DateTime::UtcNow()); }, false},
        Change{"setDisplayName", [](MutablePlayer& p) { p.setDisplayName("n"); }, true},
        Change{"setAvatar", [](MutablePlayer& p) { p.setAvatar("l"); }, true},
        Change{"setCoins", [](MutablePlayer& p) { p.setCoins(10); }, true},
        Change{"setData", [](MutablePlayer& p) { p.setData("k", "v"); }, true},
        Change{"setDataRefused", [](MutablePlayer& p) { EXPECT_FALSE(p.setData("k", "")); }, false},
        Change{"unsetDataPresent", [](MutablePlayer& p) { EXPECT_TRUE(p.unsetData("a")); }, true},
        Change{"unsetDataAbsent", [](MutablePlayer& p) { EXPECT_TRUE(p.unsetData("absent")); }, false}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(MutablePlayerLog, RefusedSetDataChangesNothingAndLogsNoValue) {
    struct Refused {
        // Optional, so that a missing argument and an empty one are tested separately.
        std::optional<std::string_view> key, value;
    };
    // The two cases with a bad key carry a recognisable value, which the last check in the loop
    // searches for in the log line.
    for (const Refused& c : {Refused{"k", ""}, Refused{"k", std::nullopt}, Refused{"", "secret-value-1"},
                             Refused{std::nullopt, "secret-value-2"}}) {
        MutablePlayer player = stampedAtOne();
        const std::string before = player.toJSON();
        EXPECT_FALSE(player.setData(c.key, c.value));
        EXPECT_EQ(player.toJSON(), before);
        const auto logged = lines();
        // Exactly one line for each refusal; lines() has already removed those of earlier passes.
        ASSERT_EQ(logged.size(), 1u);
        EXPECT_EQ(logged[0].first, LogLevel::ERROR);
        EXPECT_NE(logged[0].second.find("ACCOUNTS: PLAYER: SetData: p1: Invalid arguments => key="), std::string::npos)
            << logged[0].second;
        EXPECT_EQ(logged[0].second.find("secret-value"), std::string::npos) << "a value reached the log";
    }
}

// A missing or empty key is an error, unlike a proper key that is simply absent, for which
// unsetData returns true and changes nothing.
TEST_F(MutablePlayerLog, UnsetDataWithoutKeyIsRefusedAndLogged) {
    MutablePlayer player = stampedAtOne();
    EXPECT_FALSE(player.unsetData(""));
    EXPECT_FALSE(player.unsetData(std::nullopt));
    EXPECT_EQ(player.Data().size(), 1u);
    const auto logged = lines();
    ASSERT_EQ(logged.size(), 2u);
    EXPECT_NE(logged[0].second.find("ACCOUNTS: PLAYER: UnsetData: p1: Invalid argument => key="), std::string::npos);
}

// The new map shares only b with the old one and is shorter, so a merge would show up as a wrong
// size or a surviving a, and a kept old value as a wrong b.
TEST(MutablePlayer, FromJSONReplacesTheDataMapWhole) {
    MutablePlayer player;
    for (const char* key : {"a", "b", "c", "d", "e"}) player.setData(key, "old");
    ASSERT_TRUE(player.fromJSON(R"({"_data":{"x":"1","b":"2","y":"3"}})"));
    ASSERT_EQ(player.Data().size(), 3u);
    EXPECT_EQ(*player.Data().find("b"), "2");
    EXPECT_FALSE(player.Data().contains("a"));
}

// setCoins stamps last-modified with the current time, and the load must take that back to 0 as
// well. The expected profile can be built with setId because that setter does not stamp.
TEST(MutablePlayer, MissingMembersTakeTheNewProfilesValuesNotTheCurrentOnes) {
    MutablePlayer player = stampedAtOne();
    player.setCoins(99);
    player.setAccountType(AccountType::FACEBOOK);
    ASSERT_TRUE(player.fromJSON(R"({"_id":"only-id"})"));
    MutablePlayer expected;
    expected.setId("only-id");
    EXPECT_EQ(player.toJSON(), expected.toJSON());
}

TEST(MutablePlayer, TextThatIsNotAProfileLeavesTheProfileAsItWas) {
    MutablePlayer player = stampedAtOne();
    player.setCoins(12);
    const std::string before = player.toJSON();
    // Covers empty and cut-off text, JSON that is not an object, members of the wrong type, and
    // numbers out of range: 4294967296 is 2^32, too large for a 32-bit version, and 2147483648 is
    // one above the largest signed 32-bit value. The byte FF can never occur in UTF-8.
    for (const char* text :
         {"", "null", "[]", "42", "\"profile\"", "{", R"({"_coins":"12"})", R"({"_coins":1.5})",
          R"({"_coins":18446744073709551615})", R"({"_version":4294967296})", R"({"_accountType":"FACEBOOK"})",
          R"({"_id":5})", R"({"_lastLoginTime":"yesterday"})", R"({"_lastLoginTime":0})", R"({"_data":[]})",
          R"({"_data":{"k":1}})", R"({"_stats":{"k":"1"}})", R"({"_stats":{"k":2147483648}})",
          "{\"_id\":\"\xFF\"}"}) {
        EXPECT_FALSE(player.fromJSON(text)) << text;
        // One profile serves for all the texts, so a reader that stored some members before
        // finding the bad one would be caught here.
        EXPECT_EQ(player.toJSON(), before) << text;
    }
}

// The second load replaces the first completely, so reset starts from the statistics {"games":3}.
// Everything else, last-modified included, must return to the values of a new profile.
TEST(MutablePlayer, ResetKeepsOnlyTheStatistics) {
    MutablePlayer player;
    ASSERT_TRUE(player.fromJSON(readVector("profile-level-40.json")));
    ASSERT_TRUE(player.fromJSON(R"({"_coins":5,"_id":"x","_data":{"k":"v"},"_stats":{"games":3}})"));
    player.reset();
    MutablePlayer expected;
    ASSERT_TRUE(expected.fromJSON(R"({"_stats":{"games":3}})"));
    EXPECT_EQ(player.toJSON(), expected.toJSON());
}

// A null source counts as success and leaves the target untouched, so callers cannot tell from the
// result whether anything was copied.
TEST(MutablePlayer, CopyFromCopiesEverythingAndAMissingProfileChangesNothing) {
    MutablePlayer source;
    ASSERT_TRUE(source.fromJSON(readVector("profile-level-40.json")));
    MutablePlayer copy;
    EXPECT_TRUE(copy.copyFrom(&source));
    EXPECT_EQ(copy.toJSON(), source.toJSON());
    copy.setData("gmdatalvl", "41");
    EXPECT_EQ(source.levelFromData("gmdatalvl"), 40) << "the copy has its own map";

    const std::string before = copy.toJSON();
    EXPECT_TRUE(copy.copyFrom(nullptr));
    EXPECT_EQ(copy.toJSON(), before);
}

// The default of 1 stands for text that is not a whole 32-bit number, not for a lower limit: -3
// stays -3. 2147483648 overflows and gives 1, while -2147483648 just fits.
TEST(MutablePlayer, LevelFromDataDefaultsToOne) {
    MutablePlayer player;
    // As the platform's integer parse: white space around the number and a leading sign are allowed.
    const std::pair<const char*, std::int32_t> cases[] = {
        {"", 1},      {"17", 17},    {"2000", 2000}, {"x", 1},        {"12x", 1},          {" 5", 5},
        {"+5", 5},    {"5 ", 5},     {"\\t7\\n", 7}, {"-3", -3},       {"+-5", 1},          {"++5", 1},
        {"+", 1},     {" ", 1},      {"5 5", 1},     {"2147483648", 1}, {"-2147483648", -2147483648}};
    EXPECT_EQ(player.levelFromData("lvl"), 1) << "absent key";
    for (const auto& [text, level] : cases) {
        // Loaded through JSON because setData would refuse the empty text. The doubled backslashes
        // in the table reach the reader as JSON escapes, which turn into a real tab and line feed.
        ASSERT_TRUE(player.fromJSON(std::string(R"({"_data":{"lvl":")") + text + "\"}}"));
        EXPECT_EQ(player.levelFromData("lvl"), level) << text;
    }
}

}  // namespace

namespace {

using Quenlit::Anvil::Common::Extensions::StringsExtensions;

// The game keeps the last sign-in's type as its member name and reads it back ignoring case.
TEST(AccountType, NamesReadBackIgnoringCase) {
    for (AccountType type : enumMembers(AccountType::UNKNOWN)) {
        // The second argument is the result for a name that matches no member, as the empty and
        // "twitter" cases below show with DEVICE.
        EXPECT_EQ(StringsExtensions::ToEnum(toString(type), AccountType::UNKNOWN), type);
    }
    EXPECT_EQ(StringsExtensions::ToEnum("facebook", AccountType::UNKNOWN), AccountType::FACEBOOK);
    EXPECT_EQ(StringsExtensions::ToEnum("GooglePlay", AccountType::UNKNOWN), AccountType::GOOGLEPLAY);
    EXPECT_EQ(StringsExtensions::ToEnum("", AccountType::DEVICE), AccountType::DEVICE);
    EXPECT_EQ(StringsExtensions::ToEnum("twitter", AccountType::DEVICE), AccountType::DEVICE);
    // A value outside the enum is written as its number, so toString gives a usable text for it as
    // well.
    EXPECT_EQ(toString(static_cast<AccountType>(9)), "9");
}

}  // namespace
