// GameLevelLoader: reading through the resources with a cache, refusing damaged files, the star-word
// draw, the chapter map, and the "all bonus words found" record.
#include <gtest/gtest.h>

#include <map>
#include <memory>

#include "anvil/common/logger/Log.h"
#include "engine/Engine.h"
#include "engine/Resources.h"
#include "game/config/GameConfig.h"
#include "game/level/GameLevelLoader.h"

namespace Quenlit::Glyphwell {
namespace {

using Anvil::Common::Utilities::Logger::Log;

// Counts reads per path, so caching is visible.
struct FakeFiles {
    // Content by resource path; a path that is not in the map acts as a missing file.
    std::map<std::string, std::string> texts;
    // Counts requests, including those for missing files, because the count goes up before the
    // lookup.
    std::map<std::string, int> reads;
    // The returned function keeps a pointer to this object, so the object must outlive the
    // loader's use of it. Texts added later are seen by the next read.
    GameLevelLoader::TextSource source() {
        return [this](std::string_view path) -> std::optional<std::string> {
            ++reads[std::string(path)];
            const auto it = texts.find(std::string(path));
            if (it == texts.end()) return std::nullopt;
            return it->second;
        };
    }
};

// Installs a fresh configuration. No value leaves a list absent, while an empty vector makes it
// present but empty; the loader has to cope with both.
void setConfig(std::optional<std::vector<std::int32_t>> starWords,
               std::optional<std::vector<GameConfig::ChapterLevelMap>> chapters, std::int32_t levelCount = 2000) {
    auto config = std::make_shared<GameConfig>();
    // The sections are optional, so each one must be created before its fields are set.
    config->GamePlayConfigData.emplace();
    config->GamePlayConfigData->BonusStarWord = std::move(starWords);
    config->GamePlayConfigData->LevelCount = levelCount;
    config->BonusWordConfigData.emplace();
    config->ChapterConfigData.emplace();
    config->ChapterConfigData->ChapterLevelMapData = std::move(chapters);
    GameConfig::SetConfig(config);
}

// Searches the text of the buffered log entries and does not look at the other half of the pair,
// so it cannot tell an error from another kind of entry.
bool errorLogged(const std::string& fragment) {
    for (const auto& entry : Log::bufferedEntries()) {
        if (entry.second.find(fragment) != std::string::npos) return true;
    }
    return false;
}

class GameLevelLoaderTest : public testing::Test {
protected:
    void SetUp() override {
        // The configuration is shared by the whole process. Clearing it here and in TearDown keeps
        // one test's chapters and star amounts out of the next.
        GameConfig::SetConfig(nullptr);
        Log::Flush();
        loader.SetTextSource(files.source());
        files.texts["Levels/level-0001"] =
            R"({"level": 1, "main": ["ATE", "EAT", "TEA"], "bonus": ["ETA"], "letters": ["A", "E", "T"]})";
        // Has no "bonus" member and differs in its number of words and letters, which level 1 does
        // not.
        files.texts["Levels/level-0003"] = R"({"level": 3, "main": ["ART", "RATS"], "letters": ["S", "T", "A", "R"]})";
    }
    void TearDown() override { GameConfig::SetConfig(nullptr); }
    // Declared before the loader and so destroyed after it, which keeps the loader's text source
    // valid.
    FakeFiles files;
    GameLevelLoader loader;
};

TEST_F(GameLevelLoaderTest, ReadsTheRecordOnceAndHandsOutTheCachedLists) {
    const auto* first = loader.GetPuzzle(1);
    ASSERT_NE(first, nullptr);
    // The same address shows that the second call returned the cached record and not an equal
    // copy.
    EXPECT_EQ(loader.GetPuzzle(1), first);
    EXPECT_EQ(loader.GetWords(1), &first->answersMain);
    EXPECT_EQ(loader.GetBonusWords(1), &first->answersBonus);
    EXPECT_EQ(loader.GetLettersToShow(1), &first->lettersUsed);
    // The six calls above for level 1 cost one read between them.
    EXPECT_EQ(files.reads["Levels/level-0001"], 1);
    EXPECT_EQ(first->answersMain, (std::vector<std::string>{"ATE", "EAT", "TEA"}));
    EXPECT_EQ(loader.GetBonusLetterLine(1), 3);
    EXPECT_EQ(loader.GetBonusLetters(1), 3);
    // Level 1 has three words and three letters, so it cannot tell the two values apart. Level 3
    // can: two words give 2, four letters give 4.
    EXPECT_EQ(loader.GetBonusLetterLine(3), 2);
    EXPECT_EQ(loader.GetBonusLetters(3), 4);
    EXPECT_TRUE(loader.GetBonusWords(3)->empty());  // no "bonus" member
}

TEST_F(GameLevelLoaderTest, FilesTheLevelUnderTheNumberAskedFor) {
    files.texts["Levels/level-0005"] = R"({"level": 99, "main": ["ART", "RAT"], "letters": ["T", "A", "R"]})";
    ASSERT_NE(loader.GetPuzzle(5), nullptr);
    // The record is cached under 5, the number in the path, and its own 99 changes nothing.
    EXPECT_EQ(loader.GetPuzzle(5)->level, 99);  // carried, not consulted
    EXPECT_EQ(files.reads["Levels/level-0005"], 1);
}

TEST_F(GameLevelLoaderTest, ReadsPathsOfFiveDigits) {
    // Level numbers are padded to four digits, so 1 becomes 0001; 10000 needs five and must not be
    // cut.
    files.texts["Levels/level-10000"] = R"({"main": ["ART", "RAT"], "letters": ["T", "A", "R"]})";
    EXPECT_NE(loader.GetPuzzle(10000), nullptr);
}

struct BadFileCase {
    const char* name;
    const char* text;  // nullptr: no such resource
};

class GameLevelLoaderBadFileTest : public GameLevelLoaderTest, public testing::WithParamInterface<BadFileCase> {};

TEST_P(GameLevelLoaderBadFileTest, ReadsAsMissingIsLoggedAndRetried) {
    // A null text adds no file, which makes the missing resource one more case of the same test.
    if (GetParam().text) files.texts["Levels/level-0008"] = GetParam().text;
    EXPECT_EQ(loader.GetPuzzle(8), nullptr);
    EXPECT_TRUE(errorLogged("Levels/level-0008"));
    EXPECT_EQ(loader.GetWords(8), nullptr);
    EXPECT_EQ(loader.GetBonusWords(8), nullptr);
    EXPECT_EQ(loader.GetLettersToShow(8), nullptr);
    EXPECT_EQ(loader.GetBonusLetterLine(8), -1);
    EXPECT_EQ(loader.GetBonusLetters(8), -1);
    // A level that cannot be read counts as having no bonus words, so an empty found list
    // completes it.
    EXPECT_TRUE(loader.IsAllBonusWordCollected(8, {}));
    EXPECT_GE(files.reads["Levels/level-0008"], 2);  // nothing cached: every request reads again

    // Once the file is repaired, the next request picks it up.
    files.texts["Levels/level-0008"] = R"({"main": ["ART", "RAT"], "letters": ["T", "A", "R"]})";
    EXPECT_NE(loader.GetPuzzle(8), nullptr);
}

// The cases fail at different stages: no file, text cut off in the middle, a letter entry of two
// characters, and a grid without words. In the last two the JSON itself is valid, so the content
// must be checked after parsing.
INSTANTIATE_TEST_SUITE_P(
    Files, GameLevelLoaderBadFileTest,
    testing::Values(BadFileCase{"Missing", nullptr}, BadFileCase{"NotJson", "{\"main\": [\"ART\""},
                    BadFileCase{"TwoCharacterLetters", R"({"main": ["ART"], "letters": ["AR", "T"]})"},
                    BadFileCase{"EmptyGrid", R"({"main": [], "letters": ["A", "R", "T"]})"}),
    [](const testing::TestParamInfo<BadFileCase>& info) { return std::string(info.param.name); });

TEST_F(GameLevelLoaderTest, MissingFileLogsTheGamesErrorLine) {
    EXPECT_EQ(loader.GetPuzzle(4), nullptr);
    // The bad-file cases look only for the path; this one fixes the wording of the whole line.
    EXPECT_TRUE(errorLogged("GameLevelLoader::getPuzzle Game config file not found - Levels/level-0004"));
}

TEST_F(GameLevelLoaderTest, ReadsTheCommittedLevelsThroughTheResources) {
    engine::Resources resources(GLW_ASSETS_DIR);
    // The lambda refers to the local resources object, so the loader may read through it only
    // while this test body runs.
    loader.SetTextSource([&](std::string_view path) { return resources.loadText(path); });
    for (std::int32_t level : {1, 2000}) {
        const auto* puzzle = loader.GetPuzzle(level);
        ASSERT_NE(puzzle, nullptr) << level;
        EXPECT_EQ(puzzle->level, level);
        EXPECT_GE(puzzle->answersMain.size(), 2u);
    }
    // One past the last level is simply a missing file.
    EXPECT_EQ(loader.GetPuzzle(2001), nullptr);
}

TEST(GameLevelLoaderInstanceTest, SharedInstanceReadsThroughTheEnginesResources) {
    // The engine has to exist before the shared loader is asked for, because the loader reads
    // through its resources.
    engine::Engine engine;
    GameLevelLoader* loader = GameLevelLoader::Instance();
    ASSERT_NE(loader, nullptr);
    EXPECT_EQ(GameLevelLoader::Instance(), loader);
    EXPECT_TRUE(loader->isReady());
    EXPECT_EQ(loader->gameObject().name(), "SINGLETON-GameLevelLoader");
    const auto* words = loader->GetWords(1);
    ASSERT_NE(words, nullptr);
    EXPECT_GE(words->size(), 2u);
    EXPECT_EQ(loader->GetLettersToShow(1)->size(), 3u);  // the first level has a three-letter wheel
}

// A scripted draw sequence, to check which amount each draw picks.
struct DrawCase {
    std::vector<std::int32_t> amounts;
    // Values handed out in order; the test also checks that they were used up.
    std::vector<double> draws;
    std::int64_t expected;
};

// A draw above one half stops at the current amount, otherwise the next index is tried. With 10,
// 20, 40 the draws 0.5 and 0.7 move past 10 and stop at 20. Draws 0.1 and 0.3 reach the last
// index, which pays 10 instead of 40. A single amount needs no draw.
TEST_F(GameLevelLoaderTest, StarBonusFollowsTheDraws) {
    const DrawCase cases[] = {
        {{25}, {}, 25},
        {{25, 50}, {0.9}, 25},
        {{25, 50}, {0.2}, 25},  // the last index pays the first amount
        {{10, 20, 40}, {0.51}, 10},
        {{10, 20, 40}, {0.5, 0.7}, 20},  // exactly one half moves on
        {{10, 20, 40}, {0.1, 0.3}, 10},
    };
    for (const auto& c : cases) {
        setConfig(c.amounts, std::nullopt);
        std::size_t next = 0;
        // After the script runs out the source gives 0.0, which means "move on", and next stays
        // where it is.
        loader.SetRandomSource([&] { return next < c.draws.size() ? c.draws[next++] : 0.0; });
        EXPECT_EQ(loader.GetBonus(1), c.expected) << c.amounts.size() << " amounts";
        EXPECT_EQ(next, c.draws.size()) << "draws used";
    }
}

TEST_F(GameLevelLoaderTest, NoStarBonusForEvenLevelsEmptyListsOrMissingFiles) {
    files.texts["Levels/level-0004"] = R"({"main": ["ART", "RAT"], "letters": ["T", "A", "R"]})";
    setConfig(std::vector<std::int32_t>{25, 50}, std::nullopt);
    // The file for level 4 is good, so the even number alone is the reason for -1. Level 7 is odd
    // and fails for want of a file.
    EXPECT_EQ(loader.GetBonus(4), -1);
    EXPECT_EQ(loader.GetBonus(7), -1);  // no file
    setConfig(std::vector<std::int32_t>{}, std::nullopt);
    EXPECT_EQ(loader.GetBonus(1), -1);
    // An absent list and a missing configuration give the same -1 as an empty list.
    setConfig(std::nullopt, std::nullopt);
    EXPECT_EQ(loader.GetBonus(1), -1);
    GameConfig::SetConfig(nullptr);
    EXPECT_EQ(loader.GetBonus(1), -1);
}

TEST_F(GameLevelLoaderTest, StarBonusDistributionHalvesPerAmount) {
    // The shared generator: 10 three times in four, 20 one time in four, 40 never.
    setConfig(std::vector<std::int32_t>{10, 20, 40}, std::nullopt);
    std::map<std::int64_t, int> seen;
    const int draws = 40000;
    for (int i = 0; i < draws; ++i) ++seen[loader.GetBonus(1)];
    EXPECT_EQ(seen.size(), 2u);
    // With 40000 draws the standard deviation of the share is about 0.002, so a tolerance of 0.02
    // leaves chance failures out of reach.
    EXPECT_NEAR(seen[10] / double(draws), 0.75, 0.02);
    EXPECT_NEAR(seen[20] / double(draws), 0.25, 0.02);
    EXPECT_EQ(seen.count(40), 0u);

    setConfig(std::vector<std::int32_t>{25, 50}, std::nullopt);
    // With two amounts both outcomes of the draw lead to the first one, so 50 is not paid.
    for (int i = 0; i < 100; ++i) ASSERT_EQ(loader.GetBonus(3), 25);

    setConfig(std::vector<std::int32_t>{25}, std::nullopt);
    for (int i = 0; i < 100; ++i) ASSERT_EQ(loader.GetBonus(3), 25);
}

TEST_F(GameLevelLoaderTest, ChapterMapFromTheConfiguration) {
    setConfig(std::nullopt, std::vector<GameConfig::ChapterLevelMap>{{2, 5}, {4, 10}});
    // An entry gives the last chapter it covers and the levels in each of them: chapters 1 and 2
    // have 5 levels, 3 and 4 have 10. Index 0 is a filler, so a chapter number can be used as the
    // index.
    EXPECT_EQ(loader.ChapterLevelMapData(), (std::vector<std::int32_t>{0, 5, 5, 10, 10}));
    EXPECT_EQ(loader.GetTotalChapters(), 4);
    // Adding up the map gives the chapter ends 5, 10, 20 and 30. Other numbers, including zero,
    // negatives and 31 beyond the end, give -1.
    const std::pair<std::int32_t, std::int32_t> lastLevels[] = {{5, 1}, {10, 2}, {20, 3}, {30, 4}, {6, -1},
                                                                {31, -1}, {0, -1}, {-5, -1}, {1, -1}};
    for (const auto& [level, chapter] : lastLevels) EXPECT_EQ(loader.IsLastLevelOfChapter(level), chapter) << level;

    // Built once: a later configuration does not change it within the run.
    setConfig(std::nullopt, std::vector<GameConfig::ChapterLevelMap>{{1, 3}});
    // The second configuration would give a map of two elements; five shows the first one is still
    // in use.
    EXPECT_EQ(loader.ChapterLevelMapData().size(), 5u);
}

TEST_F(GameLevelLoaderTest, NoChapterEntries) {
    setConfig(std::nullopt, std::vector<GameConfig::ChapterLevelMap>{});
    EXPECT_EQ(loader.GetTotalChapters(), -1);
    // The filler at index 0 remains even without chapters, so there is no level that ends one.
    EXPECT_EQ(loader.ChapterLevelMapData(), (std::vector<std::int32_t>{0}));
    for (std::int32_t level : {0, 1, 5, 2000}) EXPECT_EQ(loader.IsLastLevelOfChapter(level), -1);
}

TEST_F(GameLevelLoaderTest, BuiltInChapterMapCoversTheGame) {
    // The shipped chapters end exactly at the last level.
    setConfig(std::nullopt, std::vector<GameConfig::ChapterLevelMap>{{2, 5}, {6, 10}, {16, 15}, {106, 20}});
    EXPECT_EQ(loader.IsLastLevelOfChapter(2000), 106);
    EXPECT_EQ(loader.IsLastLevelOfChapter(1999), -1);
    EXPECT_EQ(loader.LastLevel(), 2000);
}

TEST_F(GameLevelLoaderTest, MapIsNotKeptWhileNoConfigurationIsPresent) {
    // This first request comes before any configuration. Were its result kept, the later request
    // would still see no chapters.
    EXPECT_EQ(loader.ChapterLevelMapData(), (std::vector<std::int32_t>{0}));
    EXPECT_EQ(loader.LastLevel(), 0);
    setConfig(std::nullopt, std::vector<GameConfig::ChapterLevelMap>{{1, 4}});
    EXPECT_EQ(loader.ChapterLevelMapData(), (std::vector<std::int32_t>{0, 4}));
}

TEST_F(GameLevelLoaderTest, AllBonusWordsCollectedComparesCounts) {
    EXPECT_FALSE(loader.IsAllBonusWordCollected(1, {}));
    EXPECT_TRUE(loader.IsAllBonusWordCollected(1, {"XYZ"}));  // which words is not looked at
    // Level 1 has one bonus word, so two found words do not match: the counts must be equal, not
    // merely reached.
    EXPECT_FALSE(loader.IsAllBonusWordCollected(1, {"ETA", "TAE"}));
    EXPECT_TRUE(loader.IsAllBonusWordCollected(3, {}));  // no bonus words at all
}

TEST_F(GameLevelLoaderTest, AllBonusWordsRecordInThePlayerData) {
    // The lookup captures this by reference, so each new value below is what the next question
    // reads. An answer remembered from an earlier call would fail these checks.
    std::optional<std::string> stored;
    std::string askedKey;
    loader.SetPlayerDataLookup([&](std::string_view key) {
        askedKey = std::string(key);
        return stored;
    });
    EXPECT_FALSE(loader.IsAllBonusWordCollectedForLevel(7));
    stored = "[3,7]";
    EXPECT_TRUE(loader.IsAllBonusWordCollectedForLevel(7));
    EXPECT_TRUE(loader.IsAllBonusWordCollectedForLevel(3));
    EXPECT_FALSE(loader.IsAllBonusWordCollectedForLevel(4));
    EXPECT_EQ(askedKey, "abw");
    // Empty text, a list cut short, an object, a bare number and a list holding "7" as text: none
    // of them lists level 7.
    for (const char* damaged : {"", "[3,", "{\"7\":1}", "7", "[\"7\"]"}) {
        stored = damaged;
        EXPECT_FALSE(loader.IsAllBonusWordCollectedForLevel(7)) << damaged;
    }
    // Numbers outside the 32-bit range never wrap onto a level.
    stored = "[18446744073709551615, 4294967303, -4294967289]";
    for (std::int32_t level : {-1, 7, -7}) EXPECT_FALSE(loader.IsAllBonusWordCollectedForLevel(level)) << level;
    stored = "[-1]";
    // A real -1 is found, so the refusal above depends on the range and not on the sign.
    EXPECT_TRUE(loader.IsAllBonusWordCollectedForLevel(-1));
}

}  // namespace
}  // namespace Quenlit::Glyphwell
