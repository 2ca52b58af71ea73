// The level generator's rules: word filtering, the blocklist, the curve, the wheel mixing, and, on the
// real word lists, fairness of every level and byte-for-byte reproduction of the committed files.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <set>
#include <sstream>
#include <unordered_set>

#include "tools/levelgen/Blocklist.h"
#include "tools/levelgen/GridExclusions.h"
#include "tools/levelgen/LevelGenerator.h"
#include "tools/levelgen/Lexicon.h"

namespace glwlevelgen {
namespace {

namespace fs = std::filesystem;

TEST(BlocklistTest, BlocksOffensiveFormsButNotLookAlikes) {
    for (const char* word : {"shit", "shits", "bitch", "bitches", "rape", "raped", "nigger", "fag", "faggots",
                             "sex", "sexy", "cum", "cums", "whore", "whoring", "retard", "crap", "ass", "clit", "smuts"}) {
        EXPECT_TRUE(isBlocked(word)) << word;
    }
    for (const char* word : {"spice", "spicy", "assess", "assets", "title", "peer", "cocktail", "scrap",
                             "grape", "drape", "bass", "class", "shitake", "analog", "therapist"}) {
        EXPECT_FALSE(isBlocked(word)) << word;
    }
}

TEST(LexiconTest, KeepsPlainWordsAndSortsThemIntoTiers) {
    Lexicon lexicon;
    lexicon.add("cat", 10);
    lexicon.add("cat", 50);       // listed again, rarer: keeps the common tier
    lexicon.add("tarn", 50);      // rare: bonus only
    lexicon.add("ant", 35);       // common enough for the grid
    lexicon.add("hes", 10);       // odd though common: bonus only
    lexicon.add("can't", 10);     // contraction
    lexicon.add("Paris", 10);     // proper name
    lexicon.add("caf\xc3\xa9", 10);  // accent
    lexicon.add("at", 10);        // too short
    lexicon.add("absolutely", 10);  // longer than any wheel
    lexicon.add("shit", 20);      // blocked
    lexicon.finish();
    std::map<std::string, Tier> tiers;
    for (const auto& word : lexicon.words()) tiers[word.text] = word.tier;
    EXPECT_EQ(tiers, (std::map<std::string, Tier>{
                         {"ant", Tier::Grid}, {"cat", Tier::Common}, {"hes", Tier::Bonus}, {"tarn", Tier::Bonus}}));
}

TEST(LexiconTest, RecognisesInflectionsOfListedWords) {
    const std::unordered_set<std::string> words{"boss", "bossy", "tomb", "sick", "hope", "stop", "city", "bus"};
    struct Case {
        const char* word;
        bool inflected;
    };
    const Case cases[] = {
        {"bosses", true},  {"bossier", true}, {"bossiest", true}, {"tombed", true}, {"sicking", true},
        {"hoped", true},   {"hoping", true},  {"stopped", true},  {"cities", true}, {"sicker", true},
        {"bossa", false},  {"tombola", false}, {"hop", false},     {"business", false}, {"citizen", false},
        {"buss", true},    // "bus" + s: kept as an inflection, which only moves a rare word to the bonus list
    };
    for (const auto& c : cases) EXPECT_EQ(isInflectionOf(c.word, words), c.inflected) << c.word;
}

TEST(LexiconTest, LessCommonInflectionsStayOutOfTheGrid) {
    Lexicon lexicon;
    lexicon.add("tomb", 20);
    lexicon.add("tombed", 35);  // an inflection in the less common list: bonus only
    lexicon.add("tombs", 20);   // a common inflection stays common
    lexicon.add("shrimp", 35);  // not an inflection: may be in the grid
    lexicon.finish();
    std::map<std::string, Tier> tiers;
    for (const auto& word : lexicon.words()) tiers[word.text] = word.tier;
    EXPECT_EQ(tiers["tombed"], Tier::Bonus);
    EXPECT_EQ(tiers["tombs"], Tier::Common);
    EXPECT_EQ(tiers["shrimp"], Tier::Grid);
}

TEST(LexiconTest, MissingListIsAClearError) {
    try {
        Lexicon::loadScowl("/nonexistent/word/lists");
        FAIL() << "no error";
    } catch (const std::runtime_error& e) {
        EXPECT_NE(std::string(e.what()).find("english-words.10"), std::string::npos) << e.what();
    }
}

TEST(WheelTest, SpellsAWordReadFromAnySlotInEitherDirection) {
    struct Case {
        const char* wheel;
        const char* word;
        bool spells;
    };
    const Case cases[] = {
        {"TCA", "CAT", true},      // rotation
        {"ACT", "ACT", true},      // as written
        {"TAC", "CAT", true},      // backwards
        {"RETSAM", "MASTER", true},  // backwards from the last slot
        {"MSATER", "MASTER", false},
        {"CAT", "CATS", false},    // lengths differ
        {"", "", false},
    };
    for (const auto& c : cases) EXPECT_EQ(wheelSpells(c.wheel, c.word), c.spells) << c.wheel << " " << c.word;
}

TEST(CurveTest, ClimbsFromThreeLettersToSeven) {
    const auto first = specForLevel(1, 2000);
    EXPECT_EQ(first.minLetters, 3);
    EXPECT_EQ(first.maxLetters, 3);
    EXPECT_GE(first.minWords, 2);
    EXPECT_LE(first.maxWords, 3);
    const auto last = specForLevel(2000, 2000);
    EXPECT_EQ(last.maxLetters, 7);
    EXPECT_LE(last.maxWords, 16);
    EXPECT_GE(last.maxWords, 12);
    int previousLetters = 0, previousMax = 0;
    for (int level = 1; level <= 2000; ++level) {
        const auto plan = specForLevel(level, 2000);
        EXPECT_GE(plan.minLetters, previousLetters) << level;
        EXPECT_GE(plan.maxWords, previousMax) << level;
        EXPECT_GE(plan.minWords, 2);
        EXPECT_LE(plan.maxWords, 16);
        EXPECT_GE(plan.targetWords, plan.minWords);
        EXPECT_LE(plan.targetWords, plan.maxWords);
        previousLetters = plan.minLetters;
        previousMax = plan.maxWords;
    }
    // A shorter game climbs the same way: its middle looks like the middle of the long one.
    EXPECT_EQ(specForLevel(100, 200).minLetters, specForLevel(1000, 2000).minLetters);
}

TEST(LevelJsonTest, WritesTheFourMembers) {
    Level level;
    level.number = 7;
    level.main = {"CAT", "ACT"};
    level.letters = "TCA";
    EXPECT_EQ(levelToJson(level),
              "{\n  \"level\": 7,\n  \"main\": [\"CAT\", \"ACT\"],\n  \"bonus\": [],\n"
              "  \"letters\": [\"T\", \"C\", \"A\"]\n}\n");
}

// The rest needs the SCOWL lists (installed by scripts/setup.sh).
const fs::path kScowl = "/usr/share/dict/scowl";

class GeneratedLevelsTest : public testing::Test {
protected:
    static void SetUpTestSuite() {
        if (!fs::exists(kScowl / "english-words.10")) return;
        lexicon_ = new Lexicon(Lexicon::loadScowl(kScowl));
        levels_ = new std::vector<Level>(generateLevels(*lexicon_, GeneratorOptions{}));
    }
    static void TearDownTestSuite() {
        delete levels_;
        delete lexicon_;
        levels_ = nullptr;
        lexicon_ = nullptr;
    }
    void SetUp() override {
        if (!levels_) GTEST_SKIP() << "SCOWL word lists not installed";
    }
    static Lexicon* lexicon_;
    static std::vector<Level>* levels_;
};
Lexicon* GeneratedLevelsTest::lexicon_ = nullptr;
std::vector<Level>* GeneratedLevelsTest::levels_ = nullptr;

std::string lower(std::string text) {
    for (char& c : text) c = static_cast<char>(c - 'A' + 'a');
    return text;
}

TEST_F(GeneratedLevelsTest, ReproducesTheCommittedFilesExactly) {
    ASSERT_EQ(levels_->size(), 2000u);
    for (const auto& level : *levels_) {
        char name[32];
        std::snprintf(name, sizeof name, "level-%04d.json", level.number);
        std::ifstream in(fs::path(GLW_ASSETS_DIR) / "levels" / name, std::ios::binary);
        std::stringstream text;
        text << in.rdbuf();
        ASSERT_EQ(text.str(), levelToJson(level)) << name << " differs from a fresh run";
    }
}

TEST_F(GeneratedLevelsTest, EveryLevelIsFair) {
    std::map<std::string, const Word*> byText;
    for (const auto& word : lexicon_->words()) byText[word.text] = &word;
    std::set<std::string> bases;
    for (const auto& level : *levels_) {
        SCOPED_TRACE("level " + std::to_string(level.number));
        EXPECT_TRUE(bases.insert(level.base).second) << level.base << " is a base word twice";
        EXPECT_NE(std::find(level.main.begin(), level.main.end(), level.base), level.main.end());
        EXPECT_FALSE(wheelSpells(level.letters, level.base) && level.letters.size() > 3)
            << level.letters << " reads " << level.base;
        const std::set<std::string> grid(level.main.begin(), level.main.end());
        for (const auto& word : level.main) {
            const auto it = byText.find(lower(word));
            ASSERT_NE(it, byText.end()) << word;
            EXPECT_NE(it->second->tier, Tier::Bonus) << word << " is too rare or odd for the grid";
        }
        for (const auto& word : level.bonus) EXPECT_EQ(grid.count(word), 0u) << word;
        // Every common word the wheel spells is in the grid.
        const auto pool = letterCounts(lower(level.letters));
        for (const auto& word : lexicon_->words()) {
            if (word.tier == Tier::Common && word.text.size() <= level.letters.size() &&
                spelledFrom(word.counts, pool)) {
                std::string upper = word.text;
                for (char& c : upper) c = static_cast<char>(c - 'a' + 'A');
                EXPECT_EQ(grid.count(upper), 1u)
                    << word.text << " is common but left out of the grid";
            }
        }
        // Nor does it spell a very common word that no grid may hold (blocked, or too odd): that
        // word would be left out of the grid, or found and refused.
        for (const auto& word : lexicon_->awkwardCommonWords()) {
            EXPECT_FALSE(word.text.size() <= level.letters.size() && spelledFrom(word.counts, pool))
                << level.letters << " spells " << word.text;
        }
    }
}

TEST_F(GeneratedLevelsTest, NothingBlockedOrOddAnywhere) {
    for (const auto& level : *levels_) {
        for (const auto* list : {&level.main, &level.bonus}) {
            for (const auto& word : *list) EXPECT_FALSE(isBlocked(lower(word))) << level.number << " " << word;
        }
        for (const auto& word : level.main) EXPECT_FALSE(isUnfitForGrid(lower(word))) << level.number << " " << word;
    }
}

TEST_F(GeneratedLevelsTest, SameSeedSameLevelsOtherSeedOtherLevels) {
    GeneratorOptions options;
    options.levelCount = 300;
    const auto a = generateLevels(*lexicon_, options);
    const auto b = generateLevels(*lexicon_, options);
    options.seed += 1;
    const auto c = generateLevels(*lexicon_, options);
    int differing = 0;
    for (std::size_t i = 0; i < a.size(); ++i) {
        EXPECT_EQ(levelToJson(a[i]), levelToJson(b[i]));
        if (levelToJson(a[i]) != levelToJson(c[i])) ++differing;
    }
    EXPECT_GT(differing, 150);
}

}  // namespace
}  // namespace glwlevelgen
