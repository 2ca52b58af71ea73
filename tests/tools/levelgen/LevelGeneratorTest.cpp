// The level generator's rules: word filtering, the blocklist, the curve, the wheel mixing, and, on the
// real word lists, fairness of every level and byte-for-byte reproduction of the committed files.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <map>
#include <nlohmann/json.hpp>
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
    for (const char* word :
         {"shit", "shits",  "bitch", "bitches", "rape",    "raped",  "nigger", "fag",    "faggots", "sex",
          "sexy", "cum",    "cums",  "whore",   "whoring", "retard", "crap",   "ass",    "clit",    "smuts",
          "kill", "murder", "slave", "drug",    "drugs",   "aids",   "suck",   "cancer", "milf"}) {
        EXPECT_TRUE(isBlocked(word)) << word;
    }
    for (const char* word :
         {"spice", "spicy", "assess", "assets", "title", "peer", "cocktail", "scrap", "grape", "drape",
          "bass", "class", "shitake", "analog", "therapist", "salve", "aid", "skill", "ground"}) {
        EXPECT_FALSE(isBlocked(word)) << word;
    }
}

TEST(LexiconTest, KeepsPlainWordsAndSortsThemIntoTiers) {
    Lexicon lexicon;
    lexicon.add("cat", 50);
    lexicon.add("cat", 10);          // listed again, more common: keeps the more common size
    lexicon.add("tarn", 50);         // rare: bonus only
    lexicon.add("ant", 35);          // common enough for the grid
    lexicon.add("hes", 10);          // odd though common: bonus only
    lexicon.add("hoc", 50);          // a piece of a phrase: not a word at all
    lexicon.add("maria", 35);        // mostly a name
    lexicon.add("can't", 10);        // contraction
    lexicon.add("Paris", 10);        // proper name
    lexicon.add("caf\xc3\xa9", 10);  // accent
    lexicon.add("at", 10);           // too short
    lexicon.add("absolutely", 10);   // longer than any wheel
    lexicon.add("shit", 20);         // blocked
    lexicon.add("murder", 10);       // blocked
    lexicon.add("hank", 50);         // rare, and a name at least as common: mostly the name
    lexicon.addProperName("Hank", 50);
    lexicon.add("ruby", 35);  // a name too, but as common a word: kept
    lexicon.addProperName("Ruby", 50);
    lexicon.add("sec", 20);  // also an abbreviation
    lexicon.addAbbreviation("sec");
    lexicon.finish();
    std::map<std::string, std::pair<Tier, int>> tiers;
    for (const auto& word : lexicon.words()) tiers[word.text] = {word.tier, word.size};
    EXPECT_EQ(tiers, (std::map<std::string, std::pair<Tier, int>>{{"ant", {Tier::Grid, 35}},
                                                                  {"cat", {Tier::Common, 10}},
                                                                  {"hes", {Tier::Bonus, 10}},
                                                                  {"ruby", {Tier::Grid, 35}},
                                                                  {"tarn", {Tier::Bonus, 50}}}));
}

TEST(LexiconTest, RecognisesSingularPluralPairs) {
    struct Case {
        const char* singular;
        const char* plural;
        bool pair;
    };
    const Case cases[] = {
        {"cat", "cats", true},  {"box", "boxes", true}, {"city", "cities", true}, {"eat", "eats", true},
        {"cat", "cast", false}, {"cat", "cat", false},  {"tea", "teas", true},    {"city", "citizen", false},
        {"ant", "anti", false}, {"bus", "buses", true}, {"sty", "sties", true},   {"toy", "toys", true},
    };
    for (const auto& c : cases)
        EXPECT_EQ(isPluralPair(c.singular, c.plural), c.pair) << c.singular << "/" << c.plural;
}

TEST(LexiconTest, RecognisesInflectionsOfListedWords) {
    const std::unordered_set<std::string> words{"boss", "bossy", "tomb", "sick",
                                                "hope", "stop",  "city", "bus"};
    struct Case {
        const char* word;
        bool inflected;
    };
    const Case cases[] = {
        {"bosses", true}, {"bossier", true},  {"bossiest", true}, {"tombed", true},    {"sicking", true},
        {"hoped", true},  {"hoping", true},   {"stopped", true},  {"cities", true},    {"sicker", true},
        {"bossa", false}, {"tombola", false}, {"hop", false},     {"business", false}, {"citizen", false},
        {"buss", true},  // "bus" + s: kept as an inflection, which only moves a rare word to the bonus list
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
        EXPECT_NE(std::string(e.what()).find("-words.10"), std::string::npos) << e.what();
    }
}

TEST(WheelTest, SpellsAWordReadFromAnySlotInEitherDirection) {
    struct Case {
        const char* wheel;
        const char* word;
        bool spells;
    };
    const Case cases[] = {
        {"TCA", "CAT", true},        // rotation
        {"ACT", "ACT", true},        // as written
        {"TAC", "CAT", true},        // backwards
        {"RETSAM", "MASTER", true},  // backwards from the last slot
        {"MSATER", "MASTER", false},
        {"CAT", "CATS", false},  // lengths differ
        {"", "", false},
    };
    for (const auto& c : cases) EXPECT_EQ(wheelSpells(c.wheel, c.word), c.spells) << c.wheel << " " << c.word;
}

TEST(CurveTest, ClimbsToSevenLettersByLevel400ThenMovesInWaves) {
    std::map<int, int> first;  // letters -> first level
    int large = 0, breathers = 0, sinceGentler = 0, longestPlateau = 0;
    for (int level = 1; level <= 2000; ++level) {
        const auto plan = specForLevel(level);
        first.emplace(plan.letters, level);
        EXPECT_EQ(plan.letters == 3, level <= 10) << level;
        EXPECT_GE(plan.targetWords, plan.band.minWords) << level;
        EXPECT_LE(plan.targetWords, plan.band.maxWords) << level;
        if (level > 400) {
            if (plan.letters >= 6) ++large;
            if (plan.breather) ++breathers;
            sinceGentler = plan.letters < specForLevel(level - 1).letters ? 0 : sinceGentler + 1;
            longestPlateau = std::max(longestPlateau, sinceGentler);
        }
    }
    EXPECT_EQ(first[4], 11);
    EXPECT_LE(first[5], 40);
    EXPECT_LE(first[6], 150);
    EXPECT_LE(first[7], 400);
    EXPECT_GE(large, 1600 * 3 / 4);  // mostly 6 and 7 letters ...
    EXPECT_GE(breathers, 100);       // ... with a gentler level every few
    EXPECT_LT(longestPlateau, 10);
    // The grid grows with the wheel: the band of each size, and a later level of one size asks for at
    // least as many words as an early one.
    EXPECT_EQ(bandForLetters(3).minWords, 2);
    EXPECT_EQ(bandForLetters(3).maxWords, 3);
    EXPECT_EQ(bandForLetters(7).minWords, 8);
    EXPECT_EQ(bandForLetters(7).maxWords, 14);
    EXPECT_LT(specForLevel(409).targetWords, specForLevel(1993).targetWords);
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

// The rules are checked on the committed files, which the first test proves are what the generator
// writes; reading them is much quicker than generating again in every test process.
class GeneratedLevelsTest : public testing::Test {
  protected:
    static void SetUpTestSuite() {
        if (!fs::exists(kScowl / "english-words.10")) return;
        lexicon_ = new Lexicon(Lexicon::loadScowl(kScowl));
        levels_ = new std::vector<Level>();
        for (int number = 1; number <= GeneratorOptions{}.levelCount; ++number) {
            char name[32];
            std::snprintf(name, sizeof name, "level-%04d.json", number);
            std::ifstream in(fs::path(GLW_ASSETS_DIR) / "levels" / name, std::ios::binary);
            const auto json = nlohmann::json::parse(in);
            Level level;
            level.number = json.at("level").get<int>();
            level.main = json.at("main").get<std::vector<std::string>>();
            level.bonus = json.at("bonus").get<std::vector<std::string>>();
            for (const auto& letter : json.at("letters")) level.letters += letter.get<std::string>();
            levels_->push_back(std::move(level));
        }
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
    static std::vector<Level>* levels_;  // as committed
};
Lexicon* GeneratedLevelsTest::lexicon_ = nullptr;
std::vector<Level>* GeneratedLevelsTest::levels_ = nullptr;

std::string lower(std::string text) {
    for (char& c : text) c = static_cast<char>(c - 'A' + 'a');
    return text;
}

TEST_F(GeneratedLevelsTest, ReproducesTheCommittedFilesExactly) {
    const auto generated = generateLevels(*lexicon_, GeneratorOptions{});
    ASSERT_EQ(generated.size(), 2000u);
    for (const auto& level : generated) {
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
    for (const auto& level : *levels_) {
        SCOPED_TRACE("level " + std::to_string(level.number));
        const int letters = static_cast<int>(level.letters.size());
        const WordBand band = bandForLetters(letters);
        const int count = static_cast<int>(level.main.size());
        EXPECT_GE(count, band.minWords);
        EXPECT_LE(count, band.maxWords);
        // A grid word uses the whole wheel, and (beyond 3 letters) one such word cannot be read round it.
        EXPECT_TRUE(std::any_of(level.main.begin(), level.main.end(), [&](const std::string& w) {
            return static_cast<int>(w.size()) == letters && (letters == 3 || !wheelSpells(level.letters, w));
        })) << level.letters;
        const std::set<std::string> grid(level.main.begin(), level.main.end());
        int rarestInGrid = 0;
        for (const auto& word : level.main) {
            const auto it = byText.find(lower(word));
            ASSERT_NE(it, byText.end()) << word;
            EXPECT_TRUE(it->second->gridWorthy()) << word << " is too rare or odd for the grid";
            rarestInGrid = std::max(rarestInGrid, it->second->size);
        }
        for (const auto& word : level.bonus) EXPECT_EQ(grid.count(word), 0u) << word;
        // Every grid-worthy word the wheel spells is in the grid, unless the grid is full of words at
        // least as common; every other word it spells is a bonus word.
        const std::set<std::string> bonus(level.bonus.begin(), level.bonus.end());
        const auto pool = letterCounts(lower(level.letters));
        const std::uint32_t wheelMask = letterMask(lower(level.letters));
        for (const auto& word : lexicon_->words()) {
            if ((word.mask & ~wheelMask) != 0 || word.text.size() > level.letters.size() ||
                !spelledFrom(word.counts, pool))
                continue;
            std::string upper = word.text;
            for (char& c : upper) c = static_cast<char>(c - 'a' + 'A');
            if (grid.count(upper)) continue;
            EXPECT_EQ(bonus.count(upper), 1u) << word.text << " is spelled but neither grid nor bonus";
            if (word.gridWorthy()) {
                EXPECT_EQ(count, band.maxWords) << word.text << " is left out while the grid has room";
                EXPECT_GE(word.size, rarestInGrid) << word.text << " is left out for a rarer word";
            }
        }
        // No wheel spells a blocked word.
        for (std::string_view blocked : blockedWords()) {
            EXPECT_FALSE(blocked.size() <= level.letters.size() && spelledFrom(letterCounts(blocked), pool))
                << level.letters << " spells " << blocked;
        }
    }
}

TEST_F(GeneratedLevelsTest, GridWordsVaryAndPairsStayRare) {
    const VarietyRules rules;
    std::map<std::string, std::vector<int>> uses;
    for (const auto& level : *levels_) {
        int pairs = 0;
        for (const auto& a : level.main) {
            for (const auto& b : level.main) pairs += isPluralPair(lower(a), lower(b)) ? 1 : 0;
            uses[a].push_back(level.number);
        }
        EXPECT_LE(pairs, rules.maxPluralPairs) << "level " << level.number;
    }
    for (const auto& [word, where] : uses) {
        EXPECT_LE(static_cast<int>(where.size()), rules.maxUses) << word;
        for (std::size_t i = 1; i < where.size(); ++i)
            EXPECT_GE(where[i] - where[i - 1], rules.minSpacing) << word << " at " << where[i];
    }
}

TEST_F(GeneratedLevelsTest, NothingBlockedOrOddAnywhere) {
    for (const auto& level : *levels_) {
        for (const auto* list : {&level.main, &level.bonus}) {
            for (const auto& word : *list) {
                EXPECT_FALSE(isBlocked(lower(word))) << level.number << " " << word;
                EXPECT_FALSE(isNotAWord(lower(word))) << level.number << " " << word;
            }
        }
        for (const auto& word : level.main)
            EXPECT_FALSE(isUnfitForGrid(lower(word))) << level.number << " " << word;
    }
}

TEST(GeneratorTest, ARuleGivesWayOnlyWhenNoWheelKeepsItAndSaysWhere) {
    Lexicon lexicon;
    for (const char* word : {"act", "cat", "ant", "tan", "nat"}) lexicon.add(word, 10);
    lexicon.finish();
    GeneratorOptions options;
    options.levelCount = 3;
    options.variety.letterSetSpacing = 2;  // level 3 may bring back level 1's letters ...
    options.variety.minSpacing = 4;        // ... but not its words, until that rule gives way
    std::vector<RuleYield> yields;
    const auto levels = generateLevels(lexicon, options, {}, &yields);
    ASSERT_EQ(levels.size(), 3u);
    EXPECT_EQ(levels[0].main, levels[2].main);
    ASSERT_EQ(yields.size(), 1u);
    EXPECT_EQ(yields[0].level, 3);
    EXPECT_NE(yields[0].rule.find("repeated sooner"), std::string::npos) << yields[0].rule;

    // With the usual spacing of letters nothing serves level 3: a clear error naming it.
    options.variety = {};
    try {
        generateLevels(lexicon, options);
        FAIL() << "no error";
    } catch (const std::runtime_error& e) {
        EXPECT_NE(std::string(e.what()).find("level 3"), std::string::npos) << e.what();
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
