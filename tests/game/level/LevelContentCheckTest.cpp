// The maintainers' level check: the committed levels pass, and each kind of fault is caught and named.
#include <gtest/gtest.h>

#include <fstream>
#include <functional>
#include <nlohmann/json.hpp>
#include <sstream>

#include <sys/stat.h>

#include "game/level/LevelContentCheck.h"

namespace Quenlit::Glyphwell {
namespace {

namespace fs = std::filesystem;

std::vector<ChapterEntry> builtInChapterMap(std::int32_t& levelCount) {
    std::ifstream in(fs::path(GLW_ASSETS_DIR) / "config" / "game-config.json");
    const auto config = nlohmann::json::parse(in);
    levelCount = config.at("GamePlayConfigData").at("LevelCount").get<std::int32_t>();
    std::vector<ChapterEntry> map;
    for (const auto& entry : config.at("ChapterConfigData").at("ChapterLevelMapData"))
        map.push_back({entry.at("ChapterUpTo").get<std::int32_t>(), entry.at("Levels").get<std::int32_t>()});
    return map;
}

TEST(LevelContentCheckTest, CommittedLevelsKeepEveryRule) {
    std::int32_t levelCount = 0;
    const auto map = builtInChapterMap(levelCount);
    const auto result = CheckLevelFolder(fs::path(GLW_ASSETS_DIR) / "levels", levelCount, map);
    for (const auto& issue : result.issues) ADD_FAILURE() << issue.file << ": " << issue.detail;
    EXPECT_EQ(result.summary.levels, levelCount);
    EXPECT_EQ(result.summary.minLetters, 3);
    EXPECT_EQ(result.summary.maxLetters, 7);
    EXPECT_GE(result.summary.minWords, 2);
    EXPECT_LE(result.summary.maxWords, 16);
}

// Three good levels, then one change per case.
class LevelFolderFixture : public testing::Test {
public:
    void SetUp() override {
        dir_ = fs::path(testing::TempDir()) /
               ("levelcheck-" + std::string(testing::UnitTest::GetInstance()->current_test_info()->name()));
        fs::remove_all(dir_);
        fs::create_directories(dir_);
        write(1, R"({"level": 1, "main": ["ATE", "EAT", "TEA"], "bonus": ["ETA"], "letters": ["A", "E", "T"]})");
        write(2, R"({"level": 2, "main": ["ART", "RAT"], "bonus": ["TAR"], "letters": ["T", "A", "R"]})");
        write(3, R"({"level": 3, "main": ["ITS", "SIT", "KITS"], "bonus": [], "letters": ["S", "T", "K", "I"]})");
    }
    void TearDown() override { fs::remove_all(dir_); }
    void write(int level, const std::string& text) {
        char name[32];
        std::snprintf(name, sizeof name, "level-%04d.json", level);
        std::ofstream(dir_ / name) << text;
    }
    LevelCheckResult check(std::int32_t levelCount = 3, std::vector<ChapterEntry> map = {{1, 3}}) {
        return CheckLevelFolder(dir_, levelCount, map);
    }
    fs::path dir_;
};

TEST_F(LevelFolderFixture, GoodFolderPassesWithSummary) {
    const auto result = check();
    EXPECT_TRUE(result.issues.empty());
    EXPECT_EQ(result.summary.levels, 3);
    EXPECT_EQ(result.summary.minWords, 2);
    EXPECT_EQ(result.summary.maxWords, 3);
    EXPECT_NEAR(result.summary.meanWords, 8.0 / 3, 1e-9);
    EXPECT_EQ(result.summary.lettersHistogram, (std::vector<std::pair<int, int>>{{3, 2}, {4, 1}}));
}

struct FaultCase {
    const char* name;
    std::function<void(LevelFolderFixture&)> change;
    LevelFault fault;
    const char* file;
};

class LevelFaultTest : public LevelFolderFixture, public testing::WithParamInterface<FaultCase> {};

TEST_P(LevelFaultTest, IsCaughtAndNamesTheFile) {
    GetParam().change(*this);
    const auto result = check();
    ASSERT_FALSE(result.issues.empty());
    EXPECT_EQ(result.issues.front().fault, GetParam().fault) << result.issues.front().detail;
    EXPECT_EQ(result.issues.front().file, GetParam().file);
}

void writeLevel2(LevelFolderFixture& f, const std::string& text) { f.write(2, text); }

INSTANTIATE_TEST_SUITE_P(
    Faults, LevelFaultTest,
    testing::Values(
        FaultCase{"MissingFile", [](auto& f) { fs::remove(f.dir_ / "level-0002.json"); }, LevelFault::Parse,
                  "level-0002.json"},
        FaultCase{"NotJson", [](auto& f) { writeLevel2(f, "{"); }, LevelFault::Parse, "level-0002.json"},
        // Only regular files of a level file's size are read: a FIFO would hang the check and a link
        // to the zero device would feed it without end.
        FaultCase{"Fifo",
                  [](auto& f) {
                      fs::remove(f.dir_ / "level-0002.json");
                      ASSERT_EQ(::mkfifo((f.dir_ / "level-0002.json").c_str(), 0600), 0);
                  },
                  LevelFault::Parse, "level-0002.json"},
        FaultCase{"LinkToZeroDevice",
                  [](auto& f) {
                      fs::remove(f.dir_ / "level-0002.json");
                      fs::create_symlink("/dev/zero", f.dir_ / "level-0002.json");
                  },
                  LevelFault::Parse, "level-0002.json"},
        FaultCase{"Oversized", [](auto& f) { writeLevel2(f, std::string(2 << 20, ' ') + "{}"); }, LevelFault::Parse,
                  "level-0002.json"},
        FaultCase{"TwoCharacterLetter",
                  [](auto& f) { writeLevel2(f, R"({"level": 2, "main": ["ART", "RAT"], "bonus": [], "letters": ["TA", "R"]})"); },
                  LevelFault::Parse, "level-0002.json"},
        FaultCase{"WrongNumber",
                  [](auto& f) { writeLevel2(f, R"({"level": 5, "main": ["ART", "RAT"], "bonus": [], "letters": ["T", "A", "R"]})"); },
                  LevelFault::Members, "level-0002.json"},
        FaultCase{"NoBonusMember",
                  [](auto& f) { writeLevel2(f, R"({"level": 2, "main": ["ART", "RAT"], "letters": ["T", "A", "R"]})"); },
                  LevelFault::Members, "level-0002.json"},
        FaultCase{"EightLetters",
                  [](auto& f) { writeLevel2(f, R"({"level": 2, "main": ["ART", "RATTLERS"], "bonus": [], "letters": ["R","A","T","T","L","E","R","S"]})"); },
                  LevelFault::Letters, "level-0002.json"},
        FaultCase{"LetterUsedTwice",
                  [](auto& f) { writeLevel2(f, R"({"level": 2, "main": ["ART", "RAT", "TART"], "bonus": [], "letters": ["T", "A", "R"]})"); },
                  LevelFault::Spelling, "level-0002.json"},
        FaultCase{"BonusNotSpelled",
                  [](auto& f) { writeLevel2(f, R"({"level": 2, "main": ["ART", "RAT"], "bonus": ["CAT"], "letters": ["T", "A", "R"]})"); },
                  LevelFault::Spelling, "level-0002.json"},
        FaultCase{"LongerFirst",
                  [](auto& f) { f.write(3, R"({"level": 3, "main": ["KITS", "ITS", "SIT"], "bonus": [], "letters": ["S", "T", "K", "I"]})"); },
                  LevelFault::Order, "level-0003.json"},
        FaultCase{"OneGridWord",
                  [](auto& f) { writeLevel2(f, R"({"level": 2, "main": ["RAT"], "bonus": ["ART"], "letters": ["T", "A", "R"]})"); },
                  LevelFault::Counts, "level-0002.json"},
        FaultCase{"TwoLetterWord",
                  [](auto& f) { writeLevel2(f, R"({"level": 2, "main": ["AT", "RAT"], "bonus": [], "letters": ["T", "A", "R"]})"); },
                  LevelFault::Counts, "level-0002.json"},
        FaultCase{"InGridAndBonus",
                  [](auto& f) { writeLevel2(f, R"({"level": 2, "main": ["ART", "RAT"], "bonus": ["rat"], "letters": ["T", "A", "R"]})"); },
                  LevelFault::Duplicates, "level-0002.json"},
        FaultCase{"TwiceInGrid",
                  [](auto& f) { writeLevel2(f, R"({"level": 2, "main": ["RAT", "RAT"], "bonus": [], "letters": ["T", "A", "R"]})"); },
                  LevelFault::Duplicates, "level-0002.json"},
        FaultCase{"NoWholeWheelWord",
                  [](auto& f) { f.write(3, R"({"level": 3, "main": ["ITS", "SIT", "KIT"], "bonus": [], "letters": ["S", "T", "K", "I"]})"); },
                  LevelFault::BaseWord, "level-0003.json"},
        FaultCase{"SameLettersSoon",
                  [](auto& f) { writeLevel2(f, R"({"level": 2, "main": ["ATE", "TEA"], "bonus": [], "letters": ["E", "T", "A"]})"); },
                  LevelFault::Variety, "level-0002.json"},
        FaultCase{"StrayFile", [](auto& f) { f.write(4, "{}"); }, LevelFault::Config, "level-0004.json"}),
    [](const testing::TestParamInfo<FaultCase>& info) { return std::string(info.param.name); });

TEST_F(LevelFolderFixture, ChapterMapMustHoldExactlyTheLevels) {
    struct Case {
        std::int32_t levelCount;
        std::vector<ChapterEntry> map;
        bool ok;
    };
    const Case cases[] = {
        {3, {{1, 3}}, true},
        {3, {{1, 1}, {2, 2}}, true},
        {3, {{1, 2}}, false},          // one level in no chapter
        {3, {{2, 2}}, false},          // a chapter with no levels
        {3, {}, false},                // no chapters at all
        {3, {{2, 1}, {1, 1}}, false},  // out of order
        {3, {{1, 0}, {2, 3}}, false},  // an empty chapter
    };
    for (const auto& c : cases) {
        const auto result = check(c.levelCount, c.map);
        const bool configFault = std::any_of(result.issues.begin(), result.issues.end(),
                                             [](const auto& i) { return i.fault == LevelFault::Config; });
        EXPECT_EQ(!configFault, c.ok) << "map of " << c.map.size() << " entries";
    }
}

TEST_F(LevelFolderFixture, FewerLevelsThanFilesIsAStrayFile) {
    const auto result = check(2, {{1, 2}});
    ASSERT_EQ(result.issues.size(), 1u);
    EXPECT_EQ(result.issues[0].file, "level-0003.json");
}

}  // namespace
}  // namespace Quenlit::Glyphwell
