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
#include "tools/levelgen/ReviewedList.h"

namespace glwlevelgen {
namespace {

namespace fs = std::filesystem;

TEST(BlocklistTest, BlocksEachCategoryButNotLookAlikes) {
    struct Case {
        const char* word;
        const char* category;  // empty: not blocked
    };
    const Case cases[] = {
        {"shit", "bodily functions and fluids"},
        {"urine", "bodily functions and fluids"},
        {"phlegm", "bodily functions and fluids"},
        {"typhus", "disease"},
        {"malaria", "disease"},
        {"aids", "disease"},
        {"gunman", "violence"},
        {"gunmen", "violence"},
        {"murder", "violence"},
        {"suicide", "death and suicide"},
        {"corpse", "death and suicide"},
        {"terrorist", "terror"},
        {"grope", "sexual connotation"},
        {"groping", "sexual connotation"},
        {"sexy", "sexual connotation"},
        {"cocaine", "drugs"},
        {"nigger", "slurs"},
        {"retard", "slurs"},
        {"swastika", "hate symbols"},
        {"hell", "mild oaths"},
        {"bitch", "profanity and insults"},
        // Innocent words that merely start or end alike.
        {"spice", ""},
        {"spicy", ""},
        {"assess", ""},
        {"assets", ""},
        {"title", ""},
        {"peer", ""},
        {"cocktail", ""},
        {"scrap", ""},
        {"grape", ""},
        {"drape", ""},
        {"bass", ""},
        {"class", ""},
        {"shitake", ""},
        {"analog", ""},
        {"therapist", ""},
        {"salve", ""},
        {"aid", ""},
        {"skill", ""},
        {"ground", ""},
        {"hello", ""},
        {"shell", ""},
        {"gun", ""},
        {"deathly", "death and suicide"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(isBlocked(c.word), *c.category != 0) << c.word;
        EXPECT_EQ(blockedCategory(c.word), c.category) << c.word;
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
    lexicon.add("sec", 20);  // also an abbreviation: a common one is accepted, as a bonus word
    lexicon.addAbbreviation("sec");
    lexicon.add("mpg", 50);  // a rare abbreviation: left out
    lexicon.addAbbreviation("mpg");
    lexicon.add("brr", 35);  // a sound, but listed among the common words: accepted as a bonus word
    lexicon.finish();
    std::map<std::string, std::pair<Tier, int>> tiers;
    for (const auto& word : lexicon.words()) {
        if (!word.variant) tiers[word.text] = {word.tier, word.size};  // not the clippings added on their own
    }
    EXPECT_EQ(tiers, (std::map<std::string, std::pair<Tier, int>>{{"ant", {Tier::Grid, 35}},
                                                                  {"brr", {Tier::Bonus, 35}},
                                                                  {"cat", {Tier::Common, 10}},
                                                                  {"hes", {Tier::Bonus, 10}},
                                                                  {"maria", {Tier::Bonus, 35}},
                                                                  {"ruby", {Tier::Grid, 35}},
                                                                  {"sec", {Tier::Bonus, 20}},
                                                                  {"tarn", {Tier::Bonus, 50}}}));
    // Every plain entry is listed, the rare ones left out too, so the check can count what a level refuses.
    EXPECT_EQ(lexicon.listed().count("hoc"), 1u);
    EXPECT_EQ(lexicon.listed().count("shit"), 0u);
}

// Every real word is accepted: other spellings and everyday clippings as bonus words, never in the grid.
TEST(LexiconTest, OtherSpellingsAndClippingsAreBonusWords) {
    Lexicon lexicon;
    lexicon.add("color", 10);
    lexicon.add("colour", 10, true);  // british
    lexicon.add("gray", 10);
    lexicon.add("grey", 10, true);
    lexicon.add("grey", 35);  // also in a main list, though rarer there: a main word of that size
    lexicon.add("distil", 35, true);
    lexicon.add("distill", 35);
    lexicon.add("tad", 40);     // a word, though also a name
    lexicon.add("dunno", 35);   // slang: bonus
    lexicon.add("uteri", 35);   // a Latin plural: bonus
    lexicon.add("hobbit", 35);  // a coinage: bonus
    lexicon.add("ire", 35);     // crossword-only: bonus
    lexicon.add("whisky", 35);
    lexicon.add("whiskys", 35);  // beside "whiskies": the other spelling, bonus
    lexicon.add("whiskies", 35);
    lexicon.add("toy", 10);
    lexicon.add("toys", 10);  // a vowel before the y: the plural
    lexicon.finish();
    std::map<std::string, const Word*> byText;
    for (const auto& word : lexicon.words()) byText[word.text] = &word;
    struct Case {
        const char* word;
        Tier tier;
        bool variant;
    };
    const Case cases[] = {
        {"color", Tier::Common, false}, {"colour", Tier::Bonus, true}, {"gray", Tier::Common, false},
        {"grey", Tier::Grid, false},    {"distil", Tier::Bonus, true}, {"distill", Tier::Grid, false},
        {"tad", Tier::Bonus, false},    {"dunno", Tier::Bonus, false}, {"uteri", Tier::Bonus, false},
        {"hobbit", Tier::Bonus, false}, {"ire", Tier::Bonus, false},   {"whiskys", Tier::Bonus, false},
        {"toys", Tier::Common, false},  {"app", Tier::Bonus, true},    {"tech", Tier::Bonus, true},
    };
    for (const auto& c : cases) {
        const auto it = byText.find(c.word);
        ASSERT_NE(it, byText.end()) << c.word;
        EXPECT_EQ(it->second->tier, c.tier) << c.word;
        EXPECT_EQ(it->second->variant, c.variant) << c.word;
    }
}

// Decency covers forms and compounds: a blocked word's forms are blocked, a kept-out word's forms and
// compounds stay out of the grid, and look-alikes are left alone.
TEST(LexiconTest, FormsAndCompoundsFollowTheirWord) {
    Lexicon lexicon;
    for (const char* word : {"gun", "gunner", "guns", "gunboat", "boat", "cam", "campus", "pus", "slaving",
                             "salving", "booties", "peer", "dead", "deadline", "line", "deadwood", "wood"})
        lexicon.add(word, 20);
    lexicon.finish();
    std::map<std::string, Tier> tiers;
    for (const auto& word : lexicon.words()) tiers[word.text] = word.tier;
    const std::vector<std::string>& blocked = lexicon.blocked();
    EXPECT_NE(std::find(blocked.begin(), blocked.end(), "slaving"), blocked.end());  // of "slave"
    EXPECT_EQ(tiers.count("slaving"), 0u);
    struct Case {
        const char* word;
        Tier tier;
    };
    const Case cases[] = {
        {"gun", Tier::Bonus},      {"gunner", Tier::Bonus},    {"guns", Tier::Bonus},
        {"gunboat", Tier::Bonus},  {"deadwood", Tier::Bonus},  {"boat", Tier::Common},
        {"campus", Tier::Common},  {"deadline", Tier::Common}, {"salving", Tier::Common},
        {"booties", Tier::Common}, {"peer", Tier::Common},
    };
    for (const auto& c : cases) EXPECT_EQ(tiers[c.word], c.tier) << c.word;
}

TEST(LexiconTest, TellsAWordPlusAnEndingFromABaseForm) {
    const std::unordered_set<std::string> grid{"appeal", "hope", "stop", "city", "sing", "box", "carry"};
    struct Case {
        const char* word;
        bool plusEnding;
    };
    const Case cases[] = {
        {"appeals", true},  {"hoped", true},   {"hoping", true},    {"stopped", true}, {"stopping", true},
        {"cities", true},   {"singing", true}, {"boxes", true},     {"carried", true}, {"appease", false},
        {"hopeful", false}, {"single", false}, {"stoppage", false},
    };
    for (const auto& c : cases) EXPECT_EQ(isWordPlusEnding(c.word, grid), c.plusEnding) << c.word;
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

std::vector<int> gameChapters() {
    return chapterLengthsFromConfig(fs::path(GLW_ASSETS_DIR) / "config" / "game-config.json");
}

TEST(CurveTest, ClimbsToEightLettersThenMovesInWavesWithoutACycle) {
    const auto chapters = gameChapters();
    const auto plan = planCurve(2000, chapters);
    ASSERT_EQ(plan.size(), 2000u);
    auto at = [&](int level) -> const LevelSpec& { return plan[static_cast<std::size_t>(level - 1)]; };
    std::map<int, int> first;  // letters -> first level
    std::map<int, int> late;   // letters -> levels after 400
    int sinceGentler = 0, longestPlateau = 0;
    for (int level = 1; level <= 2000; ++level) {
        const auto& spec = at(level);
        first.emplace(spec.letters, level);
        EXPECT_EQ(spec.letters == 3, level <= 10) << level;
        EXPECT_GE(spec.targetWords, spec.band.minWords) << level;
        EXPECT_LE(spec.targetWords, spec.band.maxWords) << level;
        if (level > 400) {
            ++late[spec.letters];
            sinceGentler = spec.letters < at(level - 1).letters ? 0 : sinceGentler + 1;
            longestPlateau = std::max(longestPlateau, sinceGentler);
        }
    }
    EXPECT_EQ(first[4], 11);
    EXPECT_LE(first[5], 40);
    EXPECT_LE(first[6], 150);
    EXPECT_LE(first[7], 400);
    EXPECT_GT(first[8], 400);
    EXPECT_LT(longestPlateau, 9);
    for (const auto& [letters, n] : late) EXPECT_LE(n, 1600 * 9 / 10) << letters << " letters";
    EXPECT_GE(late[6] + late[7] + late[8], 1600 * 3 / 4);
    // No period of up to 50 levels repeats the sizes over 100 levels.
    for (int period = 1; period <= 50; ++period) {
        int run = 0, longest = 0;
        for (int level = 26; level + period <= 2000; ++level) {
            run = at(level).letters == at(level + period).letters ? run + 1 : 0;
            longest = std::max(longest, run);
        }
        EXPECT_LT(longest, 100) << "period " << period;
    }
}

TEST(CurveTest, ChaptersCloseOnTheirHardestLevelAndOpenGentler) {
    const auto chapters = gameChapters();
    const auto plan = planCurve(2000, chapters);
    int firstLevel = 1, closings = 0;
    for (std::size_t c = 0; c < chapters.size() && firstLevel <= 2000; ++c) {
        const int last = std::min(2000, firstLevel + chapters[c] - 1);
        const auto& closing = plan[static_cast<std::size_t>(last - 1)];
        if (static_cast<int>(c) + 1 >= kShapedFromChapter) {
            ++closings;
            EXPECT_TRUE(closing.closing) << last;
            EXPECT_EQ(closing.targetWords, closing.band.maxWords) << last;
            for (int level = firstLevel; level < last; ++level) {
                const auto& spec = plan[static_cast<std::size_t>(level - 1)];
                EXPECT_LE(spec.letters, closing.letters) << level;
                if (spec.letters == closing.letters) {
                    EXPECT_LT(spec.targetWords, closing.targetWords) << level;
                }
            }
            if (last < 2000) {
                const auto& opening = plan[static_cast<std::size_t>(last)];
                EXPECT_TRUE(opening.opening) << last + 1;
                EXPECT_TRUE(opening.letters < closing.letters || opening.targetWords < closing.targetWords)
                    << last + 1;
            }
        } else {
            EXPECT_FALSE(closing.closing) << last;
        }
        firstLevel = last + 1;
    }
    EXPECT_EQ(closings, 103);
}

TEST(CurveTest, GridSizesVaryWithinEachWheelSize) {
    const auto plan = planCurve(2000, gameChapters());
    // In every 100 levels, the wheels of a size that comes often ask for differing numbers of words.
    for (int from = 1; from + 99 <= 2000; from += 50) {
        std::map<int, std::set<int>> targets;
        std::map<int, int> seen;
        for (int level = from; level < from + 100; ++level) {
            const auto& spec = plan[static_cast<std::size_t>(level - 1)];
            targets[spec.letters].insert(spec.targetWords);
            ++seen[spec.letters];
        }
        for (const auto& [letters, n] : seen) {
            if (n >= 5) {
                EXPECT_GT(targets[letters].size(), 1u) << letters << " letters from level " << from;
            }
        }
    }
    // Later grids of a size ask for more words on average than early ones.
    auto mean = [&](int letters, int from, int to) {
        double sum = 0;
        int n = 0;
        for (int level = from; level <= to; ++level) {
            const auto& spec = plan[static_cast<std::size_t>(level - 1)];
            if (spec.letters == letters) sum += spec.targetWords, ++n;
        }
        return n ? sum / n : 0.0;
    };
    EXPECT_LT(mean(7, 251, 700), mean(7, 1500, 2000));
    EXPECT_LT(mean(6, 101, 500), mean(6, 1500, 2000));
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

GeneratorOptions gameOptions() {
    return gameGeneratorOptions(fs::path(GLW_ASSETS_DIR) / "config" / "game-config.json");
}

TEST_F(GeneratedLevelsTest, ReproducesTheCommittedFilesExactly) {
    const auto generated = generateLevels(*lexicon_, gameOptions());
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
    std::map<std::string, std::vector<int>> gridUses;
    for (const auto& level : *levels_) {
        for (const auto& word : level.main) gridUses[word].push_back(level.number);
    }
    // A word rests at a level when it stands in a grid too near, or in as many grids as the rules allow.
    const VarietyRules rules;
    auto rests = [&](const std::string& word, int number) {
        const auto it = gridUses.find(word);
        if (it == gridUses.end()) return false;
        if (static_cast<int>(it->second.size()) >= rules.maxUses) return true;
        return std::any_of(it->second.begin(), it->second.end(),
                           [&](int at) { return at != number && std::abs(at - number) < rules.minSpacing; });
    };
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
        // Every word the wheel spells is a grid or a bonus word; a grid-worthy one waits in the bonus
        // list only behind grid words at least as common, or while it rests.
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
            if (word.gridWorthy() && !rests(upper, level.number)) {
                EXPECT_GE(word.size, rarestInGrid) << word.text << " is left out for a rarer word";
            }
        }
        // No wheel spells a blocked word, nor a form of one.
        for (const std::string& blocked : lexicon_->blocked()) {
            EXPECT_FALSE(blocked.size() <= level.letters.size() && spelledFrom(letterCounts(blocked), pool))
                << level.letters << " spells " << blocked;
        }
    }
}

TEST_F(GeneratedLevelsTest, KeptLevelsKeepTheirWheels) {
    ASSERT_FALSE(keptLevels().empty());
    for (const auto& [number, wheel] : keptLevels())
        EXPECT_EQ((*levels_)[static_cast<std::size_t>(number - 1)].letters, wheel) << "level " << number;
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
            }
        }
        for (const auto& word : level.main)
            EXPECT_FALSE(isUnfitForGrid(lower(word))) << level.number << " " << word;
    }
}

// No puzzle is served twice: when the letter sets run out the generator says which level it cannot
// fill rather than bring one back.
TEST(GeneratorTest, NeverServesALetterSetTwiceAndSaysWhereItRunsOut) {
    Lexicon lexicon;
    for (const char* word : {"act", "cat", "ant", "tan", "nat"}) lexicon.add(word, 10);
    lexicon.finish();
    GeneratorOptions options;
    options.levelCount = 2;
    const auto levels = generateLevels(lexicon, options);
    ASSERT_EQ(levels.size(), 2u);
    std::string a = levels[0].letters, b = levels[1].letters;
    std::sort(a.begin(), a.end());
    std::sort(b.begin(), b.end());
    EXPECT_NE(a, b);

    options.levelCount = 3;
    try {
        generateLevels(lexicon, options);
        FAIL() << "no error";
    } catch (const std::runtime_error& e) {
        EXPECT_NE(std::string(e.what()).find("level 3"), std::string::npos) << e.what();
    }
}

TEST(GeneratorTest, KeptWheelsStayAsTheyAreAndTheirLettersServeNoOtherLevel) {
    Lexicon lexicon;
    for (const char* word : {"act", "cat", "ant", "tan", "ate", "eat", "tea"}) lexicon.add(word, 10);
    lexicon.finish();
    GeneratorOptions options;
    options.levelCount = 3;
    options.keptWheels = {{3, "TCA"}};
    const auto levels = generateLevels(lexicon, options);
    ASSERT_EQ(levels.size(), 3u);
    EXPECT_EQ(levels[2].letters, "TCA");
    EXPECT_EQ(levels[2].main, (std::vector<std::string>{"ACT", "CAT"}));
    for (int i = 0; i < 2; ++i) {
        std::string key = levels[static_cast<std::size_t>(i)].letters;
        std::sort(key.begin(), key.end());
        EXPECT_NE(key, "ACT") << "level " << i + 1;
    }

    options.keptWheels = {{2, "XYZ"}};
    try {
        generateLevels(lexicon, options);
        FAIL() << "no error";
    } catch (const std::runtime_error& e) {
        EXPECT_NE(std::string(e.what()).find("level 2"), std::string::npos) << e.what();
    }
}

TEST_F(GeneratedLevelsTest, SameSeedSameLevelsOtherSeedOtherLevels) {
    GeneratorOptions options = gameOptions();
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
