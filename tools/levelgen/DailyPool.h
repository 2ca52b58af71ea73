// The daily puzzles: a series of their own made by the level generator with the levels' rules, from
// letter sets that no level of the game uses.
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
    int weeks = 157;  // the pool holds whole weeks: entry i is the puzzle for weekday i % 7
};

// What the puzzle of a weekday (0 Monday ... 6 Sunday) asks for: the wheel grows through the week,
// from five letters on Monday to eight on Sunday, and so do the grid and the vocabulary.
LevelSpec dailySpec(int weekday);

// Entry i (numbered i + 1) is for weekday i % 7, Monday first. The days are one series of the level
// generator, day after day, with its variety rules (a grid word rests for the days after it, a grid
// shares at most half its words with any earlier day) and no letter set twice or of a level.
// Deterministic for the same lexicon and options; throws std::runtime_error when the words run out.
std::vector<Level> generateDailyPool(const Lexicon& lexicon, const DailyPoolOptions& options,
                                     const ProgressFn& progress = {},
                                     std::vector<RuleYield>* yields = nullptr);

// A level's letters, sorted: two levels with the same key share every word.
std::string letterSetKey(const Level& level);

}  // namespace glwlevelgen
