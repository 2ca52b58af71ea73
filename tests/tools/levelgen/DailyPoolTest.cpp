// The daily puzzles: reproduced byte for byte from the word lists, a week rising from a gentle Monday
// to the largest wheels on Sunday, and never the letters of one of the game's levels.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <set>
#include <sstream>

#include "tools/levelgen/DailyPool.h"

namespace fs = std::filesystem;
using namespace glwlevelgen;

namespace {

const fs::path kScowl = "/usr/share/dict/scowl";

std::string fileText(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

std::string fileName(int number) {
    char name[32];
    std::snprintf(name, sizeof name, "level-%04d.json", number);
    return name;
}

TEST(DailyPoolTest, ReproducesTheCommittedPuzzlesAndKeepsTheirWeekdaysAndLetters) {
    if (!fs::exists(kScowl / "english-words.10")) GTEST_SKIP() << "SCOWL word lists not installed";
    const auto lexicon = Lexicon::loadScowl(kScowl);
    const DailyPoolOptions options;
    const auto pool = generateDailyPool(lexicon, options);
    ASSERT_EQ(pool.size(), static_cast<std::size_t>(options.weeks * 7));
    ASSERT_GE(pool.size(), 1096u);  // three years of days
    const fs::path dir = fs::path(GLW_ASSETS_DIR) / "daily";
    for (const auto& day : pool)
        ASSERT_EQ(fileText(dir / fileName(day.number)), levelToJson(day))
            << fileName(day.number) << " differs";
    EXPECT_FALSE(fs::exists(dir / fileName(static_cast<int>(pool.size()) + 1)));

    std::set<std::string> gameLetters;
    for (const auto& level : generateLevels(lexicon, options.levels)) gameLetters.insert(letterSetKey(level));
    for (std::size_t week = 0; week + 7 <= pool.size(); week += 7) {
        for (std::size_t d = 1; d < 7; ++d) {
            EXPECT_LE(pool[week + d - 1].letters.size(), pool[week + d].letters.size())
                << "day " << week + d + 1;
        }
    }
    std::size_t largest = 0, sundayLargest = 0;
    for (std::size_t i = 0; i < pool.size(); ++i) {
        EXPECT_EQ(gameLetters.count(letterSetKey(pool[i])), 0u) << "day " << i + 1 << " " << pool[i].letters;
        largest = std::max(largest, pool[i].letters.size());
        if (i % 7 == 6) sundayLargest = std::max(sundayLargest, pool[i].letters.size());
    }
    EXPECT_EQ(sundayLargest, largest);
    EXPECT_LT(pool[0].letters.size(), largest);
}

TEST(DailyPoolTest, TooFewFreshLettersIsAClearError) {
    Lexicon lexicon;
    for (const char* word : {"act", "cat", "ant", "tan", "nat"}) lexicon.add(word, 10);
    lexicon.finish();
    DailyPoolOptions options;
    options.levels.levelCount = 1;
    options.levelsPerRun = 2;
    options.runs = 1;
    options.smallestWheel = 3;
    try {
        generateDailyPool(lexicon, options);
        FAIL() << "no error";
    } catch (const std::exception& e) {
        EXPECT_NE(std::string(e.what()).find("letters of their own"), std::string::npos) << e.what();
    }
}

}  // namespace
