// The maintainers' level check: the committed levels pass, and each kind of fault is caught and named.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <algorithm>
#include <cmath>
#include <fstream>
#include <functional>
#include <nlohmann/json.hpp>
#include <sstream>

#include "game/level/LevelContentCheck.h"

namespace Quenlit::Glyphwell {
namespace {

namespace fs = std::filesystem;

// Runs the level checker over three kinds of input: the committed levels with the configured
// chapter map, a small folder of three good levels that each case spoils in one way, and level
// runs built in memory. Folder cases write or replace files and then call CheckLevelFolder. Run
// cases build puzzles with `series`, alter them, and pass them to CheckLevelSeries, which adds its
// findings to a result the caller supplies. The parameterized folder cases judge the first issue
// reported, while the run cases search the whole list for a matching fault, file name and piece of
// the detail text.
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
    // The game's own rules are passed here, while the fixture folder of three levels is checked
    // with the default rules.
    const auto result =
        CheckLevelFolder(fs::path(GLW_ASSETS_DIR) / "levels", levelCount, map, GameLevelCheckRules());
    for (const auto& issue : result.issues) ADD_FAILURE() << issue.file << ": " << issue.detail;
    EXPECT_EQ(result.summary.levels, levelCount);
    EXPECT_EQ(result.summary.minLetters, 3);
    EXPECT_EQ(result.summary.maxLetters, 8);
    EXPECT_GE(result.summary.minWords, 2);
    EXPECT_LE(result.summary.maxWords, 16);
    EXPECT_EQ(result.summary.repeats, 0);
    EXPECT_LE(result.summary.largestOverlap, 0.5);
    // Integer division rounds the limit down: 2000 levels allow 200 such finales, and 1999 allow
    // 199.
    EXPECT_LE(result.summary.inflectedFinales, levelCount / 10);
    // The curve as the README states it.
    const std::vector<std::pair<int, std::int32_t>> curve(result.summary.firstLevelWithLetters);
    // An assert rather than an expect, because the lines below index into the list. With a
    // smallest wheel of 3 and a largest of 8, six entries mean that no size between is skipped.
    ASSERT_EQ(curve.size(), 6u);
    // Each pair is a wheel size and the first level that uses it. The starts of 3 and 4 letters
    // are exact; the next three sizes have just a latest level by which they must appear.
    EXPECT_EQ(curve[0], (std::pair<int, std::int32_t>{3, 1}));
    EXPECT_EQ(curve[1], (std::pair<int, std::int32_t>{4, 11}));
    EXPECT_LE(curve[2].second, 40);
    EXPECT_LE(curve[3].second, 150);
    EXPECT_LE(curve[4].second, 400);
    ASSERT_FALSE(result.summary.mostRepeated.empty());
    EXPECT_LE(result.summary.mostRepeated.front().second, 40);
    // A band covers 100 levels and the last may be shorter, so 20 bands stand for 1901 to 2000
    // levels. A change of the level count beyond that range needs a new number here.
    EXPECT_EQ(result.summary.bands.size(), 20u);
}

// Three good levels, then one change per case.
class LevelFolderFixture : public testing::Test {
  public:
    void SetUp() override {
        // The folder is named after the running test, so tests do not share files. For a
        // parameterized test the name holds a slash, as in IsCaughtAndNamesTheFile/Fifo, so the
        // path gains one more level and needs create_directories rather than create_directory.
        dir_ = fs::path(testing::TempDir()) /
               ("levelcheck-" + std::string(testing::UnitTest::GetInstance()->current_test_info()->name()));
        // Clears what an interrupted run may have left, since a leftover file such as
        // level-0004.json would count as a stray.
        fs::remove_all(dir_);
        fs::create_directories(dir_);
        write(1,
              R"({"level": 1, "main": ["ATE", "EAT", "TEA"], "bonus": ["ETA"], "letters": ["A", "E", "T"]})");
        write(2, R"({"level": 2, "main": ["ART", "RAT"], "bonus": ["TAR"], "letters": ["T", "A", "R"]})");
        write(
            3,
            R"({"level": 3, "main": ["ITS", "SIT", "KITS"], "bonus": [], "letters": ["S", "T", "K", "I"]})");
    }
    void TearDown() override { fs::remove_all(dir_); }
    // Replaces the file if it exists, so a case can overwrite one of the good levels. The number
    // is padded to four digits, which makes level 2 level-0002.json. The stream is a temporary
    // that closes at the end of the statement, so the text is on disk before the check reads it.
    void write(int level, const std::string& text) {
        char name[32];
        std::snprintf(name, sizeof name, "level-%04d.json", level);
        std::ofstream(dir_ / name) << text;
    }
    // The default map is one chapter of three levels, matching the three files from SetUp. A test
    // that changes the level count has to change the map with it, or the map itself becomes a
    // fault.
    LevelCheckResult check(std::int32_t levelCount = 3, std::vector<ChapterEntry> map = {{1, 3}}) {
        return CheckLevelFolder(dir_, levelCount, map);
    }
    // Public, like the methods, because the case lambdas stand outside the class and work on the
    // folder directly.
    fs::path dir_;
};

TEST_F(LevelFolderFixture, GoodFolderPassesWithSummary) {
    const auto result = check();
    EXPECT_TRUE(result.issues.empty());
    EXPECT_EQ(result.summary.levels, 3);
    EXPECT_EQ(result.summary.minWords, 2);
    EXPECT_EQ(result.summary.maxWords, 3);
    // The grids hold 3, 2 and 3 words, so the mean is 8 / 3. Bonus words do not count: ETA and TAR
    // would raise it to 10 / 3.
    EXPECT_NEAR(result.summary.meanWords, 8.0 / 3, 1e-9);
    EXPECT_EQ(result.summary.lettersHistogram, (std::vector<std::pair<int, int>>{{3, 2}, {4, 1}}));
}

// One way to spoil the good folder, with the fault and file name the first issue must carry. The
// name becomes part of the test's name, so it must be unique in the list and hold just letters,
// digits or underscores.
struct FaultCase {
    const char* name;
    std::function<void(LevelFolderFixture&)> change;
    LevelFault fault;
    const char* file;
};

class LevelFaultTest : public LevelFolderFixture, public testing::WithParamInterface<FaultCase> {};

TEST_P(LevelFaultTest, IsCaughtAndNamesTheFile) {
    // SetUp has already written the three good levels, so the change starts from a folder that
    // passes.
    GetParam().change(*this);
    const auto result = check();
    ASSERT_FALSE(result.issues.empty());
    // Later issues are not looked at, since one change may break several rules. The checker's
    // reporting order is thus part of what these cases hold.
    EXPECT_EQ(result.issues.front().fault, GetParam().fault) << result.issues.front().detail;
    EXPECT_EQ(result.issues.front().file, GetParam().file);
}

void writeLevel2(LevelFolderFixture& f, const std::string& text) {
    f.write(2, text);
}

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
                      // The regular file has to go first, because mkfifo fails on a path that
                      // exists.
                      fs::remove(f.dir_ / "level-0002.json");
                      // A failed assert leaves this lambda but not the test body, which still runs
                      // the check; the test is marked as failed all the same.
                      ASSERT_EQ(::mkfifo((f.dir_ / "level-0002.json").c_str(), 0600), 0);
                  },
                  LevelFault::Parse, "level-0002.json"},
        FaultCase{"LinkToZeroDevice",
                  [](auto& f) {
                      fs::remove(f.dir_ / "level-0002.json");
                      fs::create_symlink("/dev/zero", f.dir_ / "level-0002.json");
                  },
                  LevelFault::Parse, "level-0002.json"},
        FaultCase{"Oversized", [](auto& f) { writeLevel2(f, std::string(2 << 20, ' ') + "{}"); },
                  LevelFault::Parse, "level-0002.json"},
        FaultCase{"TwoCharacterLetter",
                  [](auto& f) {
                      // Joined together, the entries give the same three letters T, A and R, so
                      // the words can still be spelled. What is wrong is that one entry holds two
                      // characters.
                      writeLevel2(
                          f, R"({"level": 2, "main": ["ART", "RAT"], "bonus": [], "letters": ["TA", "R"]})");
                  },
                  LevelFault::Parse, "level-0002.json"},
        FaultCase{"WrongNumber",
                  [](auto& f) {
                      // The text is sound apart from its number: it says 5 in a file named for
                      // level 2.
                      writeLevel2(
                          f,
                          R"({"level": 5, "main": ["ART", "RAT"], "bonus": [], "letters": ["T", "A", "R"]})");
                  },
                  LevelFault::Members, "level-0002.json"},
        FaultCase{"NoBonusMember",
                  [](auto& f) {
                      // Leaving the list out is a fault, although an empty list is accepted, as
                      // level 3 of the fixture shows.
                      writeLevel2(f, R"({"level": 2, "main": ["ART", "RAT"], "letters": ["T", "A", "R"]})");
                  },
                  LevelFault::Members, "level-0002.json"},
        FaultCase{
            "NineLetters",
            [](auto& f) {
                // STARTLERS uses all nine letters and ART comes before it, so the whole-wheel and
                // order rules are kept and the size of the wheel is what remains to be caught.
                writeLevel2(
                    f,
                    R"({"level": 2, "main": ["ART", "STARTLERS"], "bonus": [], "letters": ["S","T","A","R","T","L","E","R","S"]})");
            },
            LevelFault::Letters, "level-0002.json"},
        FaultCase{
            "LetterUsedTwice",
            [](auto& f) {
                // TART needs two Ts and the wheel has one, so each letter on the wheel counts once
                // per word.
                writeLevel2(
                    f,
                    R"({"level": 2, "main": ["ART", "RAT", "TART"], "bonus": [], "letters": ["T", "A", "R"]})");
            },
            LevelFault::Spelling, "level-0002.json"},
        FaultCase{
            "BonusNotSpelled",
            [](auto& f) {
                writeLevel2(
                    f,
                    R"({"level": 2, "main": ["ART", "RAT"], "bonus": ["CAT"], "letters": ["T", "A", "R"]})");
            },
            LevelFault::Spelling, "level-0002.json"},
        FaultCase{
            "LongerFirst",
            [](auto& f) {
                // The words and letters are those of the good level 3; just the order differs.
                // Grid words go from short to long, so KITS may not stand before ITS.
                f.write(
                    3,
                    R"({"level": 3, "main": ["KITS", "ITS", "SIT"], "bonus": [], "letters": ["S", "T", "K", "I"]})");
            },
            LevelFault::Order, "level-0003.json"},
        FaultCase{"OneGridWord",
                  [](auto& f) {
                      // ART moves to the bonus list, so the wheel and its words stay valid and the
                      // grid is left with one word, below the least of two.
                      writeLevel2(
                          f,
                          R"({"level": 2, "main": ["RAT"], "bonus": ["ART"], "letters": ["T", "A", "R"]})");
                  },
                  LevelFault::Counts, "level-0002.json"},
        FaultCase{"TwoLetterWord",
                  [](auto& f) {
                      // AT stands before RAT, which keeps the short-to-long order, so the
                      // two-letter word is caught for its length.
                      writeLevel2(
                          f,
                          R"({"level": 2, "main": ["AT", "RAT"], "bonus": [], "letters": ["T", "A", "R"]})");
                  },
                  LevelFault::Counts, "level-0002.json"},
        FaultCase{
            "InGridAndBonus",
            [](auto& f) {
                // The bonus entry is in lower case on purpose: it must still match the grid's RAT.
                writeLevel2(
                    f,
                    R"({"level": 2, "main": ["ART", "RAT"], "bonus": ["rat"], "letters": ["T", "A", "R"]})");
            },
            LevelFault::Duplicates, "level-0002.json"},
        FaultCase{"TwiceInGrid",
                  [](auto& f) {
                      writeLevel2(
                          f,
                          R"({"level": 2, "main": ["RAT", "RAT"], "bonus": [], "letters": ["T", "A", "R"]})");
                  },
                  LevelFault::Duplicates, "level-0002.json"},
        FaultCase{
            "NoWholeWheelWord",
            [](auto& f) {
                // KIT takes the place of KITS, so no grid word uses all four letters of the wheel.
                f.write(
                    3,
                    R"({"level": 3, "main": ["ITS", "SIT", "KIT"], "bonus": [], "letters": ["S", "T", "K", "I"]})");
            },
            LevelFault::BaseWord, "level-0003.json"},
        // The same letters in another order are the same puzzle, however far apart.
        FaultCase{"SameLettersAgain",
                  [](auto& f) {
                      // The wheel E, T, A equals level 1's A, E, T once sorted. ATE and TEA also
                      // stand in level 1's grid, yet the repeated wheel must be the first thing
                      // reported.
                      f.write(
                          3,
                          R"({"level": 3, "main": ["ATE", "TEA"], "bonus": [], "letters": ["E", "T", "A"]})");
                  },
                  LevelFault::Variety, "level-0003.json"},
        FaultCase{
            "TooManyWordsForTheWheel",
            [](auto& f) {
                // Level 1 passes with three grid words on three letters, so this fourth word is
                // the first beyond the limit for that wheel.
                writeLevel2(
                    f,
                    R"({"level": 2, "main": ["ART", "RAT", "TAR", "TRA"], "bonus": [], "letters": ["T", "A", "R"]})");
            },
            LevelFault::Curve, "level-0002.json"},
        FaultCase{
            "TwoPluralPairs",
            [](auto& f) {
                // ONE with ONES and TON with TONS make the two pairs. STONE uses all five letters
                // and comes last, so the whole-wheel and order rules are kept.
                f.write(
                    3,
                    R"({"level": 3, "main": ["ONE", "TON", "ONES", "TONS", "STONE"], "bonus": [], "letters": ["S", "T", "O", "N", "E"]})");
            },
            LevelFault::Repetition, "level-0003.json"},
        FaultCase{
            "GridWordAgainTooSoon",
            [](auto& f) {
                // ATE is in the grid of level 1, just one level earlier. The wheel has four
                // letters here, so it is not a repeat of level 1's wheel.
                writeLevel2(
                    f,
                    R"({"level": 2, "main": ["ATE", "RATE", "TEAR"], "bonus": [], "letters": ["T", "A", "R", "E"]})");
            },
            LevelFault::Repetition, "level-0002.json"},
        FaultCase{"StrayFile", [](auto& f) { f.write(4, "{}"); }, LevelFault::Config, "level-0004.json"}),
    [](const testing::TestParamInfo<FaultCase>& info) { return std::string(info.param.name); });

// The fixture's levels as the word lists see them: every grid-worthy word a wheel spells is in its grid
// (level 1's grid is full, so the rarer ETA may wait in the bonus list), every other one is a bonus word.
LevelWordLists fixtureWords() {
    LevelWordLists lists;
    // The number beside a word is its size, and a larger size means a rarer word: ETA at 35 is
    // rarer than TEA at 20.
    lists.gridWords = {{"ATE", 10}, {"EAT", 10}, {"TEA", 20}, {"ETA", 35}, {"ART", 10},
                       {"RAT", 10}, {"ITS", 10}, {"SIT", 10}, {"KITS", 20}};
    lists.bonusWords = {"TAR"};
    // This blocked word needs two Ts and level 3's wheel has one, so it must not be reported
    // there. It shows that blocked words are matched by letter counts, not by letters alone.
    lists.blocked = {"TITS"};
    // TAR is carried here and accepted as a bonus word. TIS is carried but accepted nowhere, which
    // makes it a refused word on level 3's wheel.
    lists.listed = {{"TAR", 40}, {"TIS", 50}};
    // Adds the grid words to the carried ones with the same sizes. This runs after both lists are
    // filled, and emplace leaves an entry that is already there unchanged.
    for (const auto& [word, size] : lists.gridWords) lists.listed.emplace(word, size);
    return lists;
}

// One change to a level's text, to the word lists or to both, with the issue it must give first.
// An empty `lists` function leaves the fixture's lists as they are.
struct WordCase {
    const char* name;
    int level;
    const char* text;  // replaces the level's file; null keeps the fixture
    std::function<void(LevelWordLists&)> lists;
    LevelFault fault;
    const char* detail;  // part of the first issue's detail
};

class WordRuleTest : public LevelFolderFixture, public testing::WithParamInterface<WordCase> {};

TEST_F(LevelFolderFixture, GoodFolderKeepsTheWordRules) {
    const auto lists = fixtureWords();
    const auto result = CheckLevelFolder(dir_, 3, {{1, 3}}, {}, &lists);
    for (const auto& issue : result.issues) ADD_FAILURE() << issue.file << ": " << issue.detail;
    EXPECT_TRUE(result.summary.wordListsChecked);
    // Refused words are counted by how common they are. TIS at size 50 adds to the rare count
    // without an issue, while the same word at size 35 is a fault in CommonListedWordRefused.
    EXPECT_EQ(result.summary.refusedCommon, 0);
    EXPECT_EQ(result.summary.refusedRare, 1);  // TIS, which the lists carry only at size 50
}

// A common word may wait in the bonus list behind rarer grid words while it rests: it stands in a grid
// too near to stand in this one as well.
TEST_F(LevelFolderFixture, RestingWordMayWaitBehindRarerOnes) {
    // This is the text of the case CommonWordLeftOutForARarerOne, which fails there because TEA
    // (20) waits behind ETA (35). Here level 2 takes TEA into its grid, and that makes the
    // difference.
    write(1, R"({"level": 1, "main": ["ATE", "EAT", "ETA"], "bonus": ["TEA"], "letters": ["A", "E", "T"]})");
    // Level 1's grid words ATE, EAT and ETA are spelled by this wheel as well, so they have to
    // appear as bonus words while they rest.
    write(
        2,
        R"({"level": 2, "main": ["ART", "RAT", "TEA", "RATE"], "bonus": ["ATE", "EAT", "ETA", "TAR"], "letters": ["T", "E", "A", "R"]})");
    auto lists = fixtureWords();
    // RATE is the word that uses the whole wheel of level 2, and the fixture's lists do not hold
    // it, so it would be refused in the grid without this entry.
    lists.gridWords["RATE"] = 20;
    const auto result = CheckLevelFolder(dir_, 3, {{1, 3}}, {}, &lists);
    for (const auto& issue : result.issues) ADD_FAILURE() << issue.file << ": " << issue.detail;
}

TEST_P(WordRuleTest, IsCaughtWithTheReason) {
    // Building a string from a null pointer is undefined, so the test for null has to come first.
    if (GetParam().text) write(GetParam().level, GetParam().text);
    auto lists = fixtureWords();
    // Calling an empty std::function throws, so cases without a change to the lists skip this
    // step.
    if (GetParam().lists) GetParam().lists(lists);
    const auto result = CheckLevelFolder(dir_, 3, {{1, 3}}, {}, &lists);
    ASSERT_FALSE(result.issues.empty());
    const auto& issue = result.issues.front();
    EXPECT_EQ(issue.fault, GetParam().fault) << issue.detail;
    char name[32];
    std::snprintf(name, sizeof name, "level-%04d.json", GetParam().level);
    EXPECT_EQ(issue.file, name);
    EXPECT_NE(issue.detail.find(GetParam().detail), std::string::npos) << issue.detail;
}

INSTANTIATE_TEST_SUITE_P(
    Words, WordRuleTest,
    testing::Values(
        WordCase{"RareWordInTheGrid",
                 2,
                 R"({"level": 2, "main": ["ART", "RAT", "TAR"], "bonus": [], "letters": ["T", "A", "R"]})",
                 {},
                 LevelFault::Words,
                 "\"TAR\" is not a grid word"},
        // A word of the common sizes that the lists carry but do not accept is refused as wrong.
        WordCase{"CommonListedWordRefused", 3, nullptr, [](LevelWordLists& l) { l.listed["TIS"] = 35; },
                 LevelFault::Words, "\"TIS\" (size 35) is spelled by the wheel but refused as wrong"},
        WordCase{
            "CommonWordLeftOutForARarerOne",
            1,
            R"({"level": 1, "main": ["ATE", "EAT", "ETA"], "bonus": ["TEA"], "letters": ["A", "E", "T"]})",
            {},
            LevelFault::Words,
            "\"TEA\" (size 20) is left out while the grid holds the rarer \"ETA\" (size 35)"},
        WordCase{"SpelledWordMissingFromTheBonusList",
                 2,
                 R"({"level": 2, "main": ["ART", "RAT"], "bonus": [], "letters": ["T", "A", "R"]})",
                 {},
                 LevelFault::Words,
                 "\"TAR\" is spelled by the wheel but is not a bonus word"},
        WordCase{
            "BonusWordTheListsDoNotHold",
            2,
            R"({"level": 2, "main": ["ART", "RAT"], "bonus": ["TAR", "TRA"], "letters": ["T", "A", "R"]})",
            {},
            LevelFault::Words,
            "\"TRA\" is not a word the lists accept"},
        WordCase{"WheelSpellsABlockedWord", 3, nullptr,
                 [](LevelWordLists& l) { l.blocked.push_back("SKIT"); }, LevelFault::Decency,
                 "the wheel spells the blocked word \"SKIT\""},
        WordCase{"BlockedBonusWord", 2, nullptr,
                 [](LevelWordLists& l) {
                     // TAR is taken off the accepted words as it becomes blocked. Level 2 still
                     // lists it as a bonus word, and the first issue must give the block as the
                     // reason rather than a word the lists do not accept.
                     l.bonusWords.clear();
                     l.blocked.push_back("TAR");
                 },
                 LevelFault::Decency, "\"TAR\" is blocked"}),
    [](const testing::TestParamInfo<WordCase>& info) { return std::string(info.param.name); });

// A grid word count within the band of a wheel of `n` letters, in a spread that does not repeat.
int spreadCount(std::int32_t level, int n) {
    // The least count grows with the wheel, and the remainder adds 0 to 1, 0 to 2 or 0 to 4 words.
    // Level 100 with 6 letters gives (700 + 33) % 5 = 3, so 6 + 3 = 9 words. The `level / 3` term
    // adds a step at each third level, which keeps the counts from cycling every five levels.
    const int least = n == 3 ? 2 : n == 4 ? 3 : n == 5 ? 4 : n == 6 ? 6 : n == 7 ? 8 : 10;
    const int spread = n <= 3 ? 2 : n <= 5 ? 3 : 5;
    return least + (level * 7 + level / 3) % spread;
}

// A run of levels with words no two levels share; `letters` and `words` give each level's wheel size
// and grid word count.
std::vector<std::optional<LevelPuzzle>> series(std::int32_t count,
                                               const std::function<int(std::int32_t)>& letters,
                                               const std::function<int(std::int32_t)>& words = {}) {
    std::vector<std::optional<LevelPuzzle>> levels;
    for (std::int32_t level = 1; level <= count; ++level) {
        LevelPuzzle p;
        p.level = level;
        const int n = letters(level);
        // The wheel is n copies of one letter: its size is what matters in these runs, and the
        // words below are not spelled from it.
        p.lettersUsed.assign(static_cast<std::size_t>(n), 'A');
        // This count is the level's number of grid words and hides the parameter of the same name,
        // which the outer loop still tests.
        const int count = words ? words(level) : spreadCount(level, n);
        for (int i = 0; i < count; ++i) {
            std::string word;
            // Writes level * 20 + i in base 26, lowest digit first: level 2, word 0 is 40, which
            // gives 14 and 1, so "OB". Words stay distinct as long as a level has at most 20 of
            // them; a larger grid would run into the next level's numbers.
            for (int code = level * 20 + i; code > 0; code /= 26) word += static_cast<char>('A' + code % 26);
            p.answersMain.push_back(word);
        }
        levels.push_back(p);
    }
    return levels;
}

// The curve's milestones, then two sizes at a time in an order without a period (a Fibonacci word).
int gameCurve(std::int32_t level) {
    if (level <= 10) return 3;
    if (level < 30) return 4;
    if (level < 100) return 5;
    const double phi = 1.6180339887498949;
    const auto at = [&](std::int32_t n) { return static_cast<int>(std::floor(n / phi)); };
    // The difference is 0 or 1. Level 101 gives 63 - 63 = 0 and so 5 letters; level 102 gives 64 -
    // 63 = 1 and so 6.
    const int larger = at(level + 2) - at(level + 1);
    if (level == 100) return 6;
    if (level < 300) return 5 + larger;
    return 6 + larger;
}

TEST(LevelSeriesTest, TheCurveIsHeldToItsMilestonesAndWaves) {
    struct Case {
        const char* name;
        std::function<int(std::int32_t)> letters;
        std::int32_t level;  // of the first issue; 0 for none
        const char* detail;
    };
    // Each fault bends the game's curve in one stretch. The plateau is named at 427 because levels
    // 418 and 419 already have 7 letters in the plain curve, which makes 427 the tenth in a row.
    // In the fixed cycle, level 301 takes digit 301 % 8 = 5 of the string, a 1, so 6 letters.
    const Case cases[] = {
        {"the game's curve", gameCurve, 0, ""},
        {"four letters too early", [](std::int32_t l) { return l == 5 ? 4 : gameCurve(l); }, 5,
         "3 letters for levels 1-10 only"},
        {"three letters too late", [](std::int32_t l) { return l == 12 ? 3 : gameCurve(l); }, 12,
         "3 letters for levels 1-10 only"},
        {"seven letters too late",
         [](std::int32_t l) { return l <= 400 ? std::min(gameCurve(l), 6) : gameCurve(l); }, 401,
         "the first wheel of 7 letters should come by level 400"},
        {"a long plateau", [](std::int32_t l) { return l >= 420 && l < 440 ? 7 : gameCurve(l); }, 427,
         "no gentler level"},
        {"too few large wheels", [](std::int32_t l) { return l > 400 && l % 2 ? 5 : gameCurve(l); }, 400,
         "have 6 letters or more"},
        {"a fixed cycle of sizes",
         [](std::int32_t l) { return l > 300 ? 5 + "12122120"[l % 8] - '0' : gameCurve(l); }, 301,
         "repeat every 8 levels"},
        {"one size nearly everywhere",
         [](std::int32_t l) { return l > 400 && (l * l) % 23 != 1 ? 7 : gameCurve(l); }, 401,
         "have 7 letters"},
    };
    for (const auto& c : cases) {
        LevelCheckResult result;
        // No word lists are given, so the invented words are not held against any list.
        CheckLevelSeries(series(600, c.letters), GameLevelCheckRules(), nullptr, result);
        if (c.level == 0) {
            for (const auto& issue : result.issues)
                ADD_FAILURE() << c.name << ": " << issue.file << ": " << issue.detail;
            continue;
        }
        ASSERT_FALSE(result.issues.empty()) << c.name;
        char name[32];
        std::snprintf(name, sizeof name, "level-%04d.json", c.level);
        // The expected issue may stand anywhere in the list, because a bent curve can break more
        // than one rule.
        const bool found =
            std::any_of(result.issues.begin(), result.issues.end(), [&](const LevelCheckIssue& i) {
                return i.fault == LevelFault::Curve && i.file == name &&
                       i.detail.find(c.detail) != std::string::npos;
            });
        EXPECT_TRUE(found) << c.name << ": first issue " << result.issues.front().file << ": "
                           << result.issues.front().detail;
    }
}

TEST(LevelSeriesTest, ReportsTheCurveTheMostRepeatedWordsAndTheBands) {
    auto levels = series(250, gameCurve);
    // ECHO cannot clash with the built words: 250 levels reach code 5019 at most, which takes
    // three letters. Its uses lie 20 levels apart, and the game's rules accept that.
    for (std::int32_t level : {20, 40, 60})
        levels[static_cast<std::size_t>(level - 1)]->answersMain[0] = "ECHO";
    LevelCheckResult result;
    CheckLevelSeries(levels, GameLevelCheckRules(), nullptr, result);
    for (const auto& issue : result.issues) ADD_FAILURE() << issue.file << ": " << issue.detail;
    EXPECT_EQ(result.summary.firstLevelWithLetters,
              (std::vector<std::pair<int, std::int32_t>>{{3, 1}, {4, 11}, {5, 30}, {6, 100}}));
    ASSERT_FALSE(result.summary.mostRepeated.empty());
    EXPECT_EQ(result.summary.mostRepeated.front(), (std::pair<std::string, int>{"ECHO", 3}));
    ASSERT_EQ(result.summary.bands.size(), 3u);
    EXPECT_EQ(result.summary.bands[2].from, 201);
    EXPECT_EQ(result.summary.bands[2].to, 250);
    EXPECT_EQ(result.summary.bands[0].minLetters, 3);
    // Level 100 belongs to the first band and has the first wheel of 6 letters, which is why the
    // largest wheel there is 6 and not 5.
    EXPECT_EQ(result.summary.bands[0].maxLetters, 6);
    EXPECT_EQ(result.summary.bands[2].minLetters, 5);
    EXPECT_EQ(result.summary.bands[2].maxLetters, 6);

    // A word in more levels than the rules allow is named at the first level beyond the limit.
    LevelCheckRules strict = GameLevelCheckRules();
    strict.maxWordUses = 2;
    LevelCheckResult limited;
    CheckLevelSeries(levels, strict, nullptr, limited);
    // Levels 20 and 40 use up the limit of 2, so level 60 holds the third use. The other words
    // appear once each and add no issue.
    ASSERT_EQ(limited.issues.size(), 1u);
    EXPECT_EQ(limited.issues[0].fault, LevelFault::Repetition);
    EXPECT_EQ(limited.issues[0].file, "level-0060.json");
}

TEST(LevelSeriesTest, CountsSingularPluralPairs) {
    // The three pairs cover the plain S, the ES after X, and Y turning into IES.
    EXPECT_EQ(CountPluralPairs({"CAT", "CATS", "BOX", "BOXES", "CITY", "CITIES"}), 3);
    // ACTS and CAST have the letters of CATS in another order, but neither is CAT with an ending.
    EXPECT_EQ(CountPluralPairs({"CAT", "ACTS", "CAST"}), 0);
    EXPECT_EQ(CountPluralPairs({"ONE", "ones"}), 1);  // case is free in the files
}

TEST(LevelSeriesTest, FreshnessGridSizesChaptersAndFinalesAreHeld) {
    struct Case {
        const char* name;
        std::function<void(std::vector<std::optional<LevelPuzzle>>&)> change;
        LevelFault fault;
        std::int32_t level;
        const char* detail;
    };
    // The return type is written out because a lambda would otherwise return a copy of the list,
    // and the cases' changes would be lost.
    auto grid = [](std::vector<std::optional<LevelPuzzle>>& l,
                   std::int32_t level) -> std::vector<std::string>& {
        return l[static_cast<std::size_t>(level - 1)]->answersMain;
    };
    const Case cases[] = {
        {"a grid mostly served before",
         [&](auto& l) {
             auto& g = grid(l, 350);
             const auto& earlier = grid(l, 320);
             for (std::size_t i = 0; i < g.size() && i < earlier.size(); ++i) g[i] = earlier[i];
         },
         LevelFault::Variety, 350, "grid words are the grid of level-0320.json too"},
        {"every 7-letter grid alike",
         [&](auto& l) {
             // Wheels of 7 letters have at least 8 words here, so resize cuts words off and never
             // adds empty ones. Level 498 has 7 letters and keeps its 10 words, and level 499 has
             // 6 letters, so the uniform stretch starts at 499.
             for (std::int32_t level = 500; level < 620; ++level) {
                 if (l[static_cast<std::size_t>(level - 1)]->lettersUsed.size() == 7)
                     grid(l, level).resize(8);
             }
         },
         LevelFault::Curve, 499, "every 7-letter grid of the 100 levels from here holds 8 words"},
        {"a chapter closing on an easy level",
         [&](auto& l) {
             // Level 520 normally closes its chapter with 8 letters and 10 + 520 % 7 = 12 words;
             // it drops to 6 of each.
             grid(l, 520).resize(6);
             l[519]->lettersUsed.resize(6);
         },
         LevelFault::Curve, 520, "closes chapter 32"},
        {"a chapter opening as hard as the last closed",
         [&](auto& l) {
             // Index 520 is level 521. It takes over the wheel size and word count of level 520,
             // and the added Q keeps its words different, so the grid is as hard without being a
             // repeat.
             l[520]->lettersUsed = l[519]->lettersUsed;
             grid(l, 521) = grid(l, 520);
             for (auto& w : grid(l, 521)) w += "Q";
         },
         LevelFault::Curve, 521, "opens chapter 33"},
        {"finales that only add an ending",
         [&](auto& l) {
             for (std::int32_t level = 301; level <= 600; ++level) {
                 auto& g = grid(l, level);
                 const std::size_t n = l[static_cast<std::size_t>(level - 1)]->lettersUsed.size();
                 // Builds a word one letter short of the wheel, then the same word with an S.
                 // Level 301 has 6 letters and starts with "OXI", so it gets "OXIZZ" and "OXIZZS".
                 // Two old words are erased for the two added, which keeps the word count.
                 std::string base = g[0].substr(0, std::min(g[0].size(), n - 1));
                 while (base.size() < n - 1) base += 'Z';
                 g.push_back(base);
                 g.push_back(base + "S");
                 g.erase(g.begin(), g.begin() + 2);
             }
         },
         LevelFault::Finales, 700, "300 levels' whole-wheel words only add an ending"},
    };
    // Chapters as the game's map has them: 5, 5, four of 10, ten of 15, then 20s.
    std::vector<std::int32_t> chapters{5, 5, 10, 10, 10, 10};
    for (int c = 0; c < 10; ++c) chapters.push_back(15);
    // The first 16 chapters end at level 200, so level 520 closes chapter 16 + 320 / 20 = 32 and
    // level 521 opens chapter 33.
    for (int c = 0; c < 90; ++c) chapters.push_back(20);
    // A shaped run: each chapter from the fourth ends on its largest wheel with the most words, and the
    // next opens on a smaller wheel.
    auto letters = [&](std::int32_t level) {
        // Walks the chapters until it finds the one holding the level. `c` counts from 0, so
        // closings are shaped from chapter 4, which ends at level 30, and openings from chapter 5.
        // Other levels fall through to the plain curve.
        std::int32_t first = 1;
        for (std::size_t c = 0; c < chapters.size(); ++c) {
            const std::int32_t last = first + chapters[c] - 1;
            if (level == last && c >= 3) return level < 300 ? 7 : 8;
            if (level == first && c >= 4) return level < 300 ? 5 : 6;
            if (level <= last) break;
            first = last + 1;
        }
        return gameCurve(level);
    };
    auto words = [&](std::int32_t level) {
        const int n = letters(level);
        // Below level 300 a wheel of 7 letters comes just from chapter closings, whose levels are
        // multiples of 5. The level is divided by 5 first, since its plain remainder would be 0
        // each time: level 65 gives 10 + 13 % 5 = 13 words.
        return n == 8 ? 10 + level % 7 : n == 7 && level < 300 ? 10 + (level / 5) % 5 : spreadCount(level, n);
    };
    LevelCheckResult plain;
    auto base = series(700, letters, words);
    // The unchanged run must pass first; otherwise a case below could find an issue that its own
    // change did not cause.
    CheckLevelSeries(base, GameLevelCheckRules(), nullptr, plain, chapters);
    for (const auto& issue : plain.issues)
        ADD_FAILURE() << "the shaped run: " << issue.file << ": " << issue.detail;
    for (const auto& c : cases) {
        // Built anew for each case, because the change works on the levels in place.
        auto levels = series(700, letters, words);
        c.change(levels);
        LevelCheckResult result;
        CheckLevelSeries(levels, GameLevelCheckRules(), nullptr, result, chapters);
        char name[32];
        std::snprintf(name, sizeof name, "level-%04d.json", c.level);
        const bool found =
            std::any_of(result.issues.begin(), result.issues.end(), [&](const LevelCheckIssue& i) {
                return i.fault == c.fault && i.file == name && i.detail.find(c.detail) != std::string::npos;
            });
        EXPECT_TRUE(found) << c.name << ": "
                           << (result.issues.empty()
                                   ? std::string("no issue")
                                   : result.issues.front().file + ": " + result.issues.front().detail);
    }
}

TEST(LevelSeriesTest, ReportsFreshnessRunsAndLayouts) {
    auto levels = series(400, gameCurve);
    // Level 200 shares 2 of its grid words with level 150.
    levels[199]->answersMain[0] = levels[149]->answersMain[0];
    levels[199]->answersMain[1] = levels[149]->answersMain[1];
    LevelCheckResult result;
    CheckLevelSeries(levels, GameLevelCheckRules(), nullptr, result);
    EXPECT_EQ(result.summary.largestOverlapLevel, 200);
    EXPECT_EQ(result.summary.largestOverlapEarlier, 150);
    // The overlap is a share of the later grid. Level 200 has 5 letters and 4 + 1466 % 3 = 6
    // words, so two shared words make 2 / 6.
    EXPECT_NEAR(result.summary.largestOverlap, 2.0 / static_cast<double>(levels[199]->answersMain.size()),
                1e-9);
    // One entry for each wheel size in the run, and the curve uses 3 to 7 letters within 400
    // levels.
    ASSERT_EQ(result.summary.longestSameCount.size(), 5u);
    EXPECT_EQ(result.summary.longestSameCount[0].letters, 3);
    EXPECT_GE(result.summary.bands[3].layouts, 8);
}

TEST(LevelSeriesTest, RarerWordsComeLater) {
    struct Case {
        const char* name;
        int earlySize, lateSize;
        bool fault;
    };
    const Case cases[] = {{"rarer words later", 20, 35, false}, {"rarer words early", 35, 20, true}};
    for (const auto& c : cases) {
        const auto levels = series(1000, gameCurve);
        LevelWordLists lists;
        for (const auto& p : levels) {
            // Gives each word a size by the half of the run it stands in. Words are not shared
            // between levels, so a later level does not overwrite an earlier one's size.
            for (const auto& w : p->answersMain)
                lists.gridWords[w] = p->level <= 500 ? c.earlySize : c.lateSize;
        }
        LevelCheckResult result;
        CheckLevelSeries(levels, GameLevelCheckRules(), &lists, result);
        ASSERT_EQ(result.summary.sizeShares.size(), 2u) << c.name;
        // Looks for this one message alone, as the lists hold nothing but grid words and other
        // issues do not decide the case.
        const bool found =
            std::any_of(result.issues.begin(), result.issues.end(), [](const LevelCheckIssue& i) {
                return i.detail.find("the rarest common words fill") != std::string::npos;
            });
        EXPECT_EQ(found, c.fault) << c.name;
    }
}

TEST(LevelSeriesTest, TellsAGridWordPlusAnEnding) {
    const std::set<std::string> grid{"APPEAL", "HOPE", "STOP", "CITY", "BOX"};
    // Covers a plain S, a D after E, a dropped E before ING, a doubled last consonant, Y turning
    // into IES, and ES after X.
    for (const char* w : {"APPEALS", "HOPED", "HOPING", "STOPPED", "STOPPING", "CITIES", "BOXES"})
        EXPECT_TRUE(IsGridWordPlusEnding(w, grid)) << w;
    // A shared beginning is not enough: FUL, GAP and ER do not count as endings here, and APPEASE
    // does not contain APPEAL.
    for (const char* w : {"APPEASE", "HOPEFUL", "STOPGAP", "BOXER"})
        EXPECT_FALSE(IsGridWordPlusEnding(w, grid)) << w;
}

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
        // The three files stay good in each case, so the map is what varies, and just faults of
        // the Config kind decide. The map {1, 1}, {2, 2} passes because 1 + 2 = 3.
        const bool configFault = std::any_of(result.issues.begin(), result.issues.end(),
                                             [](const auto& i) { return i.fault == LevelFault::Config; });
        EXPECT_EQ(!configFault, c.ok) << "map of " << c.map.size() << " entries";
    }
}

TEST_F(LevelFolderFixture, FewerLevelsThanFilesIsAStrayFile) {
    // The map shrinks along with the count, so it still fits and the file of level 3 is the single
    // thing left over.
    const auto result = check(2, {{1, 2}});
    ASSERT_EQ(result.issues.size(), 1u);
    EXPECT_EQ(result.issues[0].file, "level-0003.json");
}

}  // namespace
}  // namespace Quenlit::Glyphwell
