// Builds the game's levels from a lexicon: fair grids, a difficulty curve, and variety.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "tools/levelgen/Lexicon.h"

namespace glwlevelgen {

// What a level at a given place in the game should look like.
struct LevelSpec {
    int minLetters = 3;
    int maxLetters = 3;
    int minWords = 2;       // grid words
    int maxWords = 3;
    int targetWords = 2;    // where this level sits between minWords and maxWords
    int maxGridTierWords = 0;  // how many less common (Tier::Grid) words the grid may hold
};

// The difficulty curve: 3 letters and 2 or 3 words at the start, 7 letters and up to 16 words at
// the end. `levelCount` stretches the curve, so a shorter game climbs the same way.
LevelSpec specForLevel(int level, int levelCount);

struct Level {
    int number = 0;
    std::string base;                // the word whose letters make the wheel
    std::vector<std::string> main;   // grid words, upper case, by length then alphabetically
    std::vector<std::string> bonus;  // bonus words, upper case, by length then alphabetically
    std::string letters;             // the wheel, upper case, mixed
};

struct GeneratorOptions {
    std::uint32_t seed = 20261223;
    int levelCount = 2000;
    int letterSetSpacing = 50;  // levels with the same letters stand at least this far apart
};

// Called after each level with (levels done, total).
using ProgressFn = std::function<void(int, int)>;

// Deterministic for the same lexicon and options. Throws std::runtime_error when the lexicon cannot
// supply a level that keeps the rules (naming the level).
std::vector<Level> generateLevels(const Lexicon& lexicon, const GeneratorOptions& options,
                                  const ProgressFn& progress = {});

// The level file text: one JSON object with "level", "main", "bonus" and "letters".
std::string levelToJson(const Level& level);

// True when reading the wheel round from any slot, in either direction, spells `word`.
bool wheelSpells(const std::string& wheel, const std::string& word);

}  // namespace glwlevelgen
