// The daily puzzles: a week rising from a gentle Monday to the largest wheels on Sunday, never the
// letters of one of the game's levels nor of another day, and reproduced byte for byte from the word
// lists.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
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

// A level file as the generator writes it, read back into a Level (letters and grid words are enough).
Level readLevel(const fs::path& path) {
    const auto json = nlohmann::json::parse(fileText(path));
    Level level;
    level.number = json.at("level").get<int>();
    level.main = json.at("main").get<std::vector<std::string>>();
    for (const auto& letter : json.at("letters")) level.letters += letter.get<std::string>();
    return level;
}

TEST(DailyPoolTest, TheCommittedWeeksRiseToSundayAndUseNoLettersOfALevel) {
    const fs::path dir = fs::path(GLW_ASSETS_DIR) / "daily";
    const DailyPoolOptions options;
    std::vector<Level> pool;
    for (int day = 1; fs::exists(dir / fileName(day)); ++day) pool.push_back(readLevel(dir / fileName(day)));
    ASSERT_EQ(pool.size(), static_cast<std::size_t>(options.weeks * 7));
    ASSERT_GE(pool.size(), 1096u);  // three years of days
    std::set<std::string> gameLetters, dailyLetters;
    for (int number = 1; number <= options.levels.levelCount; ++number)
        gameLetters.insert(letterSetKey(readLevel(fs::path(GLW_ASSETS_DIR) / "levels" / fileName(number))));

    for (std::size_t week = 0; week + 7 <= pool.size(); week += 7) {
        for (std::size_t d = 1; d < 7; ++d)
            EXPECT_LE(pool[week + d - 1].letters.size(), pool[week + d].letters.size())
                << "day " << week + d + 1;
    }
    std::size_t largest = 0, sundayLargest = 0;
    for (std::size_t i = 0; i < pool.size(); ++i) {
        EXPECT_EQ(pool[i].number, static_cast<int>(i) + 1);
        EXPECT_EQ(gameLetters.count(letterSetKey(pool[i])), 0u) << "day " << i + 1 << " " << pool[i].letters;
        EXPECT_TRUE(dailyLetters.insert(letterSetKey(pool[i])).second)
            << "day " << i + 1 << " repeats the letters " << pool[i].letters;
        largest = std::max(largest, pool[i].letters.size());
        if (i % 7 == 6) sundayLargest = std::max(sundayLargest, pool[i].letters.size());
    }
    EXPECT_EQ(sundayLargest, largest);
    EXPECT_LT(pool[0].letters.size(), largest);
}

TEST(DailyPoolTest, ReproducesTheCommittedPuzzlesByteForByte) {
#ifdef GLW_SANITIZED_BUILD
    GTEST_SKIP() << "slow under the sanitizers; the Release suite reproduces them";
#endif
    if (!fs::exists(kScowl / "english-words.10")) GTEST_SKIP() << "SCOWL word lists not installed";
    const auto lexicon = Lexicon::loadScowl(kScowl);
    const auto pool = generateDailyPool(lexicon, DailyPoolOptions{});
    const fs::path dir = fs::path(GLW_ASSETS_DIR) / "daily";
    for (const auto& day : pool)
        ASSERT_EQ(fileText(dir / fileName(day.number)), levelToJson(day))
            << fileName(day.number) << " differs";
    EXPECT_FALSE(fs::exists(dir / fileName(static_cast<int>(pool.size()) + 1)));
}

TEST(DailyPoolTest, TooFewFreshLettersIsAClearError) {
    Lexicon lexicon;
    for (const char* word : {"acts", "cast", "cats", "scat", "act", "cat", "sat", "tan"})
        lexicon.add(word, 10);
    lexicon.finish();
    DailyPoolOptions options;
    options.levels = GeneratorOptions{};  // this lexicon has none of the game's kept wheels
    options.levels.levelCount = 1;
    options.weeks = 1;
    try {
        generateDailyPool(lexicon, options);
        FAIL() << "no error";
    } catch (const std::exception& e) {
        EXPECT_NE(std::string(e.what()).find("cannot supply level"), std::string::npos) << e.what();
    }
}

}  // namespace
