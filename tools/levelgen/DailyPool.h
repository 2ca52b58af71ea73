// The daily puzzles: made by the level generator with the levels' own rules, keeping only letter sets
// that no level of the game uses.
#pragma once

#include <set>
#include <string>
#include <vector>

#include "glw/BuildSettings.h"
#include "tools/levelgen/LevelGenerator.h"

namespace glwlevelgen {

struct DailyPoolOptions {
    // The game's levels, as generated for assets/levels (the chapter map and the kept wheels of the
    // game's configuration), so the pool leaves out exactly their letter sets.
    GeneratorOptions levels =
        gameGeneratorOptions(std::filesystem::path(glw::build::kAssetsDir) / "config" / "game-config.json");
    int weeks = 157;          // the pool holds whole weeks: entry i is the puzzle for weekday i % 7
    // The pool is drawn from runs of the generator with seeds of their own, keeping the letter sets no
    // level of the game uses (with these word lists a few hundred; a puzzle comes back once its
    // weekday's band has gone round, more than a year later).
    int runs = 10;
    int levelsPerRun = 3000;
    int smallestWheel = 4;
};

// Entry i (numbered i + 1) is for weekday i % 7, Monday first. A week's seven puzzles rise in size:
// the candidates are ranked by wheel size, then grid words, and cut into seven bands, the gentlest
// for Mondays and the largest wheels for Sundays. Deterministic for the same lexicon and options;
// throws std::runtime_error when the candidates are too few.
std::vector<Level> generateDailyPool(const Lexicon& lexicon, const DailyPoolOptions& options,
                                     const ProgressFn& progress = {},
                                     std::vector<RuleYield>* yields = nullptr);

// A level's letters, sorted: two levels with the same key share every word.
std::string letterSetKey(const Level& level);

}  // namespace glwlevelgen
