// The game's dictionary: the committed asset against the committed levels, the lazy reading, a file
// that is refused, and the rarest word of a level.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <set>
#include <sstream>

#include "game/level/LevelFile.h"
#include "game/meanings/WordMeanings.h"

using namespace Quenlit::Glyphwell;

namespace {

// Binary mode keeps line ends as they are on disk, so a carriage return reaches the parser and is
// not hidden by translation. A file that cannot be opened gives nullopt, an empty one an empty
// string.
std::optional<std::string> readFile(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) return std::nullopt;
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

// The loader owns its copy of the text but only borrows the counter, so loads must outlive the
// returned object. The counter goes up once per call of the loader, which is how the tests below
// see repeated reading.
WordMeanings fromText(std::string text, int* loads = nullptr) {
    return WordMeanings([text = std::move(text), loads](std::string&) -> std::optional<std::string> {
        if (loads != nullptr) ++*loads;
        return text;
    });
}

// The levels change (a new generator run) and the meanings must follow: the suite fails until
// `glyphwell-tool meanings build` has been run again.
TEST(CommittedMeaningsTest, HoldEveryWordOfEveryLevelAndAMeaningForEveryGridWord) {
    WordMeanings meanings([](std::string& error) {
        auto text = readFile(std::filesystem::path(GLW_ASSETS_DIR) / WordMeanings::kAssetFile);
        if (!text) error = "missing";
        return text;
    });
    ASSERT_TRUE(meanings.Load()) << meanings.Error();
    int levels = 0;
    // Sets, so a word used in many levels is reported once and the lists come out sorted.
    std::set<std::string> notListed, gridWithout;
    for (const auto& entry :
         std::filesystem::directory_iterator(std::filesystem::path(GLW_ASSETS_DIR) / "levels")) {
        if (entry.path().extension() != ".json") continue;
        std::string error;
        const auto puzzle = ParseLevelText(*readFile(entry.path()), error);
        ASSERT_TRUE(puzzle) << entry.path() << ": " << error;
        ++levels;
        // Grid words have to be listed and have a meaning. The two faults are collected apart
        // because they are reported apart.
        for (const std::string& w : puzzle->answersMain) {
            const auto m = meanings.Find(w);
            if (!m)
                notListed.insert(w);
            else if (!m->HasMeaning())
                gridWithout.insert(w);
        }
        // Bonus words only have to be listed; one without a meaning is accepted.
        for (const std::string& w : puzzle->answersBonus)
            if (!meanings.Find(w)) notListed.insert(w);
    }
    // Without this, a folder with no level files would pass, as both sets would stay empty.
    EXPECT_GT(levels, 0);
    auto join = [](const std::set<std::string>& words) {
        std::string out;
        for (const auto& w : words) out += " " + w;
        return out;
    };
    EXPECT_TRUE(notListed.empty()) << notListed.size() << " level words are not in the meanings (run "
                                   << "glyphwell-tool meanings build):" << join(notListed);
    EXPECT_TRUE(gridWithout.empty()) << "grid words without a meaning:" << join(gridWithout);
}

// Building the object reads nothing; the first Find runs the loader, and later lookups, misses
// included, use what it read.
TEST(WordMeaningsTest, ReadsTheFileOnTheFirstLookupOnly) {
    int loads = 0;
    WordMeanings meanings = fromText(
        "glyphwell-meanings 1\nsenses 1\ncat\tnoun\twordnet\tfeline mammal\n"
        "words 1\nCAT\t20\t18\t0\t=\n",
        &loads);
    EXPECT_EQ(loads, 0) << "nothing is read before a meaning is asked for";
    EXPECT_FALSE(meanings.Loaded());
    ASSERT_TRUE(meanings.Find("cat"));
    EXPECT_FALSE(meanings.Find("dog"));
    EXPECT_TRUE(meanings.Loaded());
    EXPECT_EQ(loads, 1);
}

// A failed load counts as done: the second Find gives no result without calling the loader again.
TEST(WordMeaningsTest, ARefusedFileLeavesNoMeaningsAndIsNotReadAgain) {
    int loads = 0;
    WordMeanings meanings = fromText("glyphwell-meanings 1\nsenses 1\ncat\tnoun\n", &loads);
    EXPECT_FALSE(meanings.Find("CAT"));
    EXPECT_FALSE(meanings.Find("CAT"));
    EXPECT_EQ(loads, 1);
    EXPECT_FALSE(meanings.Loaded());
    // The parser's message is prefixed with the asset's path, so the error tells which file is at
    // fault.
    EXPECT_NE(meanings.Error().find("dictionary/meanings.txt: line 3: a sense has 4 or 5 fields"),
              std::string::npos)
        << meanings.Error();

    // Here the loader itself fails, and its own message is expected unchanged, without the prefix.
    WordMeanings missing([](std::string& error) -> std::optional<std::string> {
        error = "cannot read dictionary/meanings.txt";
        return std::nullopt;
    });
    EXPECT_FALSE(missing.Find("CAT"));
    EXPECT_EQ(missing.Error(), "cannot read dictionary/meanings.txt");
}

// Ranking goes by size, larger first, then by count, smaller first, then by length, longer first,
// and last by the alphabet.
TEST(WordMeaningsTest, TheRarestWordIsTheLargestSizeThenTheLeastUsedThenTheLongest) {
    // The columns after the word are size and count. BAT, COGENCY, IRK and NAB share size 35, so
    // the later tie-breaks decide between them.
    WordMeanings meanings = fromText(
        "glyphwell-meanings 1\nsenses 1\nx\tnoun\twordnet\tsomething\nwords 8\n"
        "BAT\t35\t5\t0\t=\n"
        "CAT\t10\t0\t0\t=\n"
        "COGENCY\t35\t0\t0\t=\n"
        "DOG\t20\t9\t0\t=\n"
        "IRK\t35\t0\t0\t=\n"
        "NAB\t35\t0\t0\t=\n"
        "QUA\t50\t0\t-\t-\n"
        "ZOO\t50\t4\t0\t=\n");
    struct Case {
        std::vector<std::string> words;
        // An exclusive bound: DOG has size 20 and is not offered above 20.
        int above;
        const char* rarest;  // "" for none
    };
    // In {"IRK", "COGENCY"} both have size 35 and count 0, so seven letters beat three. QUA at
    // size 50 would beat CAT at 10, but it has no meaning and drops out before the ranking.
    const Case cases[] = {
        {{"CAT", "DOG", "BAT"}, 20, "BAT"},     // the one above the size
        {{"CAT", "DOG"}, 20, ""},               // none above it
        {{"CAT", "DOG"}, 0, "DOG"},             // a lower bar lets the larger size through
        {{"BAT", "IRK"}, 20, "IRK"},            // same size: fewer uses
        {{"IRK", "COGENCY"}, 20, "COGENCY"},    // same uses: longer
        {{"NAB", "IRK"}, 20, "IRK"},            // all alike: the first alphabetically
        {{"IRK", "ZOO"}, 20, "ZOO"},            // size before uses
        {{"QUA", "CAT"}, 5, "CAT"},             // a word without a meaning is never offered
        {{"ELK", "UNKNOWN", "CAT"}, 5, "CAT"},  // nor one the table lacks
    };
    for (const Case& c : cases) {
        const auto m = meanings.RarestWord(c.words, c.above);
        // No result is turned into an empty string, to compare with the "" of the table.
        EXPECT_EQ(m ? std::string(m->word) : std::string(), c.rarest)
            << c.words.front() << "... above " << c.above;
    }
}

}  // namespace
