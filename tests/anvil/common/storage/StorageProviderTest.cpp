// The in-memory operations every provider shares: result codes, case rules, and the log lines.
#include "anvil/common/storage/StorageProvider.h"

#include <gtest/gtest.h>

#include <thread>

#include "tests/anvil/common/storage/StorageTestSupport.h"

namespace {

using namespace Quenlit::Anvil::Common::Utilities::Storage;
using storage_test::CapturedLog;
using LogLevel = CapturedLog::LogLevel;

// The base class is abstract; persistence is not what these tests look at.
class MemoryProvider : public StorageProvider {
public:
    // These three succeed without doing anything, so the codes and log lines seen in the tests
    // come from the shared operations alone.
    ReturnCode initialize() override { return ReturnCode::OK; }
    ReturnCode load() override { return ReturnCode::OK; }
    ReturnCode save() override { return ReturnCode::OK; }
};

class StorageProviderTest : public ::testing::Test {
protected:
    // Declared before the provider, so capturing is on from the provider's construction until
    // after its destruction.
    CapturedLog log;
    MemoryProvider provider;
};

TEST_F(StorageProviderTest, GetOfWhatWasNeverSetReportsWhichLevelIsMissingAndKeepsThePreset) {
    std::string value = "preset";
    EXPECT_EQ(provider.get("settings", "data", value), ReturnCode::SECTION_NOT_FOUND);
    EXPECT_EQ(value, "preset");
    // Creates the section with a different key, so that the next read gets past the section and
    // fails at the key.
    ASSERT_EQ(provider.set("settings", "other", "1"), ReturnCode::OK);
    EXPECT_EQ(provider.get("settings", "data", value), ReturnCode::KEY_NOT_FOUND);
    // A failed read leaves the caller's variable alone, which lets a caller preset a default and
    // ignore the code.
    EXPECT_EQ(value, "preset");
}

TEST_F(StorageProviderTest, SectionsAreLowerCasedKeysAreCaseSensitive) {
    ASSERT_EQ(provider.set("Accounts", "Coins", "10"), ReturnCode::OK);
    std::string value;
    EXPECT_EQ(provider.get("accounts", "Coins", value), ReturnCode::OK);
    EXPECT_EQ(value, "10");
    EXPECT_EQ(provider.get("ACCOUNTS", "Coins", value), ReturnCode::OK);
    // Only the section name is folded; "coins" and "Coins" are two different keys.
    EXPECT_EQ(provider.get("accounts", "coins", value), ReturnCode::KEY_NOT_FOUND);
    const auto store = provider.snapshot();
    // The reads in other spellings must not have added sections, and the name is held in lower
    // case, not as it was given.
    ASSERT_EQ(store._data.size(), 1u);
    EXPECT_EQ(store._data.begin()->first, "accounts");
}

TEST_F(StorageProviderTest, EmptyValueIsStoredMissingValueIsRefused) {
    EXPECT_EQ(provider.set("s", "k", ""), ReturnCode::OK);
    std::string value = "preset";
    EXPECT_EQ(provider.get("s", "k", value), ReturnCode::OK);
    EXPECT_EQ(value, "");
    // An absent value is not the same as an empty one: the empty string above is stored, while
    // nullopt is refused.
    EXPECT_EQ(provider.set("s", "k2", std::nullopt), ReturnCode::BAD_ARGUMENTS);
    // The section exists from the first call, so the missing key is reported, which shows that the
    // refused call stored nothing.
    EXPECT_EQ(provider.get("s", "k2", value), ReturnCode::KEY_NOT_FOUND);
}

TEST_F(StorageProviderTest, SetReplacesInPlace) {
    provider.set("s", "a", "1");
    provider.set("s", "b", "2");
    provider.set("s", "a", "3");
    std::string value;
    provider.get("s", "a", value);
    EXPECT_EQ(value, "3");
    // "a" was written last but keeps its first place, so a replaced value does not move to the
    // end. The text is compared from "_data" on, leaving out the time in front.
    EXPECT_EQ(provider.snapshot().toJSON().substr(provider.snapshot().toJSON().find("\"_data\"")),
              R"("_data":{"s":{"a":"3","b":"2"}}})");
}

TEST_F(StorageProviderTest, ClearKeyOfTheLastKeyLeavesAnEmptySection) {
    provider.set("s", "k", "v");
    // The capital "S" shows that clearing folds section names just as set and get do.
    EXPECT_EQ(provider.clearKey("S", "k"), ReturnCode::OK);
    std::string value;
    // Key not found, rather than section not found, proves that the emptied section is still
    // there.
    EXPECT_EQ(provider.get("s", "k", value), ReturnCode::KEY_NOT_FOUND);
    EXPECT_EQ(provider.clearKey("s", "k"), ReturnCode::KEY_NOT_FOUND);
    EXPECT_EQ(provider.clearKey("none", "k"), ReturnCode::SECTION_NOT_FOUND);
}

TEST_F(StorageProviderTest, ClearSectionAndClearAll) {
    provider.set("a", "k", "1");
    provider.set("b", "k", "2");
    EXPECT_EQ(provider.clearSection("A"), ReturnCode::OK);
    // Clearing a section removes the section itself, so a second attempt reports it missing.
    // Removing its last key would not do that.
    EXPECT_EQ(provider.clearSection("a"), ReturnCode::SECTION_NOT_FOUND);
    std::string value;
    EXPECT_EQ(provider.get("a", "k", value), ReturnCode::SECTION_NOT_FOUND);
    // The neighbouring section must be untouched by the removal.
    EXPECT_EQ(provider.get("b", "k", value), ReturnCode::OK);
    EXPECT_EQ(provider.clearAll(), ReturnCode::OK);
    EXPECT_TRUE(provider.snapshot()._data.empty());
    EXPECT_EQ(provider.clearAll(), ReturnCode::OK) << "clearing an empty store is fine";
}

// One call with bad arguments and the text its error line must contain. The call takes the base
// class, so it can reach only what every provider offers.
struct BadCall {
    const char* name;
    std::function<ReturnCode(StorageProvider&)> call;
    const char* line;
};

// Names the case in test output instead of dumping its bytes.
void PrintTo(const BadCall& c, std::ostream* os) { *os << c.name; }

class StorageProviderBadArguments : public StorageProviderTest, public ::testing::WithParamInterface<BadCall> {};

TEST_P(StorageProviderBadArguments, AreRefusedWithTheirErrorLineAndChangeNothing) {
    // Puts something into the store, so that an unwanted change or removal by the refused call
    // would be visible.
    provider.set("s", "k", "v");
    const std::string before = provider.snapshot().toJSON();
    // Drops the line written by the set above; the count below must cover the refused call alone.
    log.lines();
    EXPECT_EQ(GetParam().call(provider), ReturnCode::BAD_ARGUMENTS);
    // The whole document is compared, its time included, so a refused call may not touch that
    // either.
    EXPECT_EQ(provider.snapshot().toJSON(), before);
    const auto lines = log.lines();
    // Exactly one line: a refusal must not also log the line of a successful call.
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_EQ(lines[0].first, LogLevel::ERROR);
    EXPECT_NE(lines[0].second.find(GetParam().line), std::string::npos) << lines[0].second;
}

// "SetEmptyKey" passes "S" but expects "section=s", so the name is lower-cased before the
// arguments are checked. The missing value case names only section and key, as there is no value
// to report.
INSTANTIATE_TEST_SUITE_P(
    Calls, StorageProviderBadArguments,
    ::testing::Values(
        BadCall{"SetEmptySection", [](StorageProvider& p) { return p.set("", "k", "v"); },
                "STORAGE: PROVIDER: SET: Invalid arguments => section= key=k"},
        BadCall{"SetEmptyKey", [](StorageProvider& p) { return p.set("S", "", "v"); },
                "STORAGE: PROVIDER: SET: Invalid arguments => section=s key="},
        BadCall{"SetMissingValue", [](StorageProvider& p) { return p.set("s", "k", std::nullopt); },
                "STORAGE: PROVIDER: SET: Invalid arguments => section=s key=k"},
        BadCall{"GetEmptyKey",
                [](StorageProvider& p) {
                    std::string v;
                    return p.get("s", "", v);
                },
                "STORAGE: PROVIDER: GET: Invalid arguments => section=s key="},
        BadCall{"ClearKeyEmptySection", [](StorageProvider& p) { return p.clearKey("", "k"); },
                "STORAGE: PROVIDER: CLEAR-KEY: Invalid arguments => section= key=k"},
        BadCall{"ClearSectionEmpty", [](StorageProvider& p) { return p.clearSection(""); },
                "STORAGE: PROVIDER: CLEAR-SECTION: Invalid arguments => section="}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(StorageProviderTest, LogLinesNameSectionsAndKeysButNeverValues) {
    // An unmistakable text, so that finding it in a line can only mean that the value was logged.
    const std::string secret = "value-that-must-not-be-logged";
    // Each call from here to clearAll writes one line, in this order, and the list below follows
    // it. The two failing reads are included because they log a different text.
    provider.set("Accounts", "uid", secret);
    std::string value;
    provider.get("accounts", "uid", value);
    provider.get("accounts", "missing", value);
    provider.get("missing", "uid", value);
    provider.clearKey("accounts", "uid");
    provider.clearSection("accounts");
    provider.clearAll();
    // The levels are part of the check: a change by set and a read that finds nothing are debug
    // lines, while a successful read and the clearing calls are information.
    const std::vector<std::pair<LogLevel, std::string>> expected = {
        {LogLevel::DEBUG, "STORAGE: PROVIDER: SET: section=accounts key=uid"},
        {LogLevel::INFO, "STORAGE: PROVIDER: GET: section=accounts key=uid"},
        {LogLevel::DEBUG, "STORAGE: PROVIDER: GET: Key does not exist => key=missing"},
        {LogLevel::DEBUG, "STORAGE: PROVIDER: GET: Section does not exist => section=missing"},
        {LogLevel::INFO, "STORAGE: PROVIDER: CLEAR-KEY: section=accounts key=uid"},
        {LogLevel::INFO, "STORAGE: PROVIDER: CLEAR-SECTION: section=accounts"},
        {LogLevel::INFO, "STORAGE: PROVIDER: CLEAR-ALL: All sections cleared!"},
    };
    const auto lines = log.lines();
    // Equal counts rule out additional lines, and must be asserted before the loop because it
    // indexes both lists together.
    ASSERT_EQ(lines.size(), expected.size());
    for (std::size_t i = 0; i < lines.size(); ++i) {
        EXPECT_EQ(lines[i].first, expected[i].first) << i;
        EXPECT_NE(lines[i].second.find(expected[i].second), std::string::npos) << lines[i].second;
        EXPECT_EQ(lines[i].second.find(secret), std::string::npos) << lines[i].second;
    }
}

TEST(StorageProviderThreads, ConcurrentChangesAreAllKept) {
    MemoryProvider provider;
    // Makes 800 changes in three sections shared by all threads, so they compete both for creating
    // a section and for adding to it.
    constexpr int kThreads = 4, kKeys = 200;
    std::vector<std::thread> threads;
    // Keys begin with the thread's number and so never clash: thread 1 with k = 5 writes key "1-5"
    // into section "s2". The number is captured by value because the loop variable moves on.
    for (int t = 0; t < kThreads; ++t)
        threads.emplace_back([&, t] {
            for (int k = 0; k < kKeys; ++k)
                provider.set("s" + std::to_string(k % 3), std::to_string(t) + "-" + std::to_string(k), "v");
        });
    // All threads must have ended before the snapshot, or keys still on their way would be missing
    // from the count.
    for (auto& thread : threads) thread.join();
    std::size_t total = 0;
    for (const auto& [name, section] : provider.snapshot()._data) total += section.size();
    // As no two keys are equal, a total below 800 would mean that one thread's change had
    // overwritten another's.
    EXPECT_EQ(total, static_cast<std::size_t>(kThreads * kKeys));
}

}  // namespace
