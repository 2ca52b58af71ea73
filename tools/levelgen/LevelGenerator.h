// Builds the game's levels from a lexicon: fair grids, a difficulty curve in waves, variety and decency.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "tools/levelgen/Lexicon.h"

namespace glwlevelgen {

// How many grid words a wheel of a given size holds: 2-3 at 3 letters, 3-5 at 4, 4-6 at 5, 6-10 at 6
// and 8-14 at 7.
struct WordBand {
    int minWords = 2;
    int maxWords = 3;
};
WordBand bandForLetters(int letters);

// What a level at a given place in the game should look like.
struct LevelSpec {
    int letters = 3;        // the wheel's size
    WordBand band;          // the grid words a wheel of that size holds
    int targetWords = 2;    // where this level sits in its band
    bool breather = false;  // a gentler level between harder ones
};

// The difficulty curve, by level number (a shorter game stops earlier on the same curve): 3 letters
// for levels 1-10, 4 from 11, the first 5 before 40, the first 6 before 150 and the first 7 before
// 400; from there mostly 6 and 7 letters with a 5-letter breather every eighth level.
LevelSpec specForLevel(int level);

// The grid words of a level may not repeat too often.
struct VarietyRules {
    int maxUses = 40;           // levels a grid word may stand in
    int minSpacing = 10;        // levels between two that share a grid word
    int maxPluralPairs = 1;     // singular/plural pairs in one grid
    int letterSetSpacing = 50;  // levels between two with the same letters
};

struct Level {
    int number = 0;
    std::string base;                // a grid word that uses every letter of the wheel
    std::vector<std::string> main;   // grid words, upper case, by length then alphabetically
    std::vector<std::string> bonus;  // bonus words, upper case, by length then alphabetically
    std::string letters;             // the wheel, upper case, mixed
};

struct GeneratorOptions {
    std::uint32_t seed = 20261223;
    int levelCount = 2000;
    VarietyRules variety;
};

// Where the generator had to bend a rule to fill a level (empty when every rule held).
struct RuleYield {
    int level = 0;
    std::string rule;  // which rule gave way, and how
};

// Called after each level with (levels done, total).
using ProgressFn = std::function<void(int, int)>;

// Deterministic for the same lexicon and options. When no wheel keeps every rule, another wheel size
// of the curve is tried, then the rules give way one at a time (each recorded in `yields`); throws
// std::runtime_error naming the level when even that fails.
std::vector<Level> generateLevels(const Lexicon& lexicon, const GeneratorOptions& options,
                                  const ProgressFn& progress = {}, std::vector<RuleYield>* yields = nullptr);

// The level file text: one JSON object with "level", "main", "bonus" and "letters".
std::string levelToJson(const Level& level);

// True when reading the wheel round from any slot, in either direction, spells `word`.
bool wheelSpells(const std::string& wheel, const std::string& word);

}  // namespace glwlevelgen
