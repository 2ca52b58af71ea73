// Builds the game's levels from a lexicon: fair grids, a difficulty curve in waves, freshness (no
// puzzle served twice) and decency.
#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "tools/levelgen/LevelCurve.h"
#include "tools/levelgen/Lexicon.h"

namespace glwlevelgen {

// The grid words of a level may not repeat too often, and no puzzle comes back.
struct VarietyRules {
    int maxUses = 40;        // levels a grid word may stand in
    int minSpacing = 10;     // levels between two that share a grid word
    int maxPluralPairs = 1;  // singular/plural pairs in one grid
    // A grid shares at most this share of its words with any earlier grid (a letter set, as a
    // multiset of letters, is never used twice, and so no whole-wheel word either).
    double maxOverlap = 0.5;
    // Levels whose whole-wheel words are all another grid word plus an ending ("appeals" beside
    // "appeal"), at most, as a share of the levels.
    double maxInflectedFinales = 0.08;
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
    // Levels per chapter, in order (the game's chapter map, chapterLengthsFromConfig); empty for one
    // chapter without shape.
    std::vector<int> chapterLengths;
    // Levels that keep a given wheel (upper case, in order), by level number; the grid and bonus words
    // come from the lexicon as for any level. The game's own are keptLevels() (data/kept-levels.txt).
    std::vector<std::pair<int, std::string>> keptWheels;
    // A plan of its own instead of the game's curve (the daily puzzles): one entry per level, in order,
    // levelCount and the chapters ignored; no waves, and every wheel from 4 letters up may stand in.
    std::vector<LevelSpec> plan;
    // Letter sets (the letters, lower case, sorted) that no level may use: those of another series.
    std::vector<std::string> excludedLetterSets;
};

// The game's generator options: the chapter map of the configuration at `configPath` and the kept
// levels. Throws std::runtime_error naming the file when it cannot be read or has no chapter map.
GeneratorOptions gameGeneratorOptions(const std::filesystem::path& configPath);

// Levels per chapter from a game configuration file's ChapterConfigData.ChapterLevelMapData.
std::vector<int> chapterLengthsFromConfig(const std::filesystem::path& configPath);

// Where the generator had to bend a rule to fill a level (empty when every rule held).
struct RuleYield {
    int level = 0;
    std::string rule;  // which rule gave way, and how
};

// Called after each level with (levels done, total).
using ProgressFn = std::function<void(int, int)>;

// Deterministic for the same lexicon and options. When no wheel keeps every rule, other wheel sizes
// are tried, then the word-repetition rules give way one at a time (each recorded in `yields`); the
// freshness rules and the chapters' shape never do. Throws std::runtime_error naming the level when
// nothing serves it.
std::vector<Level> generateLevels(const Lexicon& lexicon, const GeneratorOptions& options,
                                  const ProgressFn& progress = {}, std::vector<RuleYield>* yields = nullptr);

// The level file text: one JSON object with "level", "main", "bonus" and "letters".
std::string levelToJson(const Level& level);

// True when reading the wheel round from any slot, in either direction, spells `word`.
bool wheelSpells(const std::string& wheel, const std::string& word);

}  // namespace glwlevelgen
