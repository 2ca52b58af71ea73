// The content rules of the maintainers' level check that look at words and at the run of levels: the
// curve of wheel sizes, grid words per wheel size, repetition, and (given the word lists the levels were
// built from) which words a grid must hold, which may be bonus words, and which no wheel may spell.
//
// `CheckLevelFolder` (LevelContentCheck.h) reads the files and calls `CheckLevelSeries` with every level
// it could read; the rules live here so the file reading and these rules change apart.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "game/level/LevelFile.h"

namespace Quenlit::Glyphwell {

struct LevelCheckRules;
struct LevelCheckResult;

// The words a level may use, upper case, as the level generator sorts them from its lists.
struct LevelWordLists {
    // Words a grid holds, with the size of the list that makes them common (10, 20 or 35; smaller is
    // more common). Every one a wheel spells is in its grid while the grid has room, the more common first.
    std::unordered_map<std::string, int> gridWords;
    // Words accepted as bonus words only.
    std::unordered_set<std::string> bonusWords;
    // Words no level may hold and no wheel may spell.
    std::vector<std::string> blocked;
};

// How many grid words a wheel of `letters` letters holds.
struct LevelWordBand {
    int letters = 0;
    int minWords = 0;
    int maxWords = 0;
};

// The first level whose wheel has `letters` letters comes no later than `byLevel`.
struct LevelCurveMilestone {
    int letters = 0;
    std::int32_t byLevel = 0;
};

// Grid words per level and wheel sizes over one band of levels, for the report and the README.
struct LevelBandSummary {
    std::int32_t from = 0, to = 0;
    int minLetters = 0, maxLetters = 0;
    double meanLetters = 0;
    int minWords = 0, maxWords = 0;
    double meanWords = 0;
};

// Checks `levels` (entry i is level i + 1, empty when its file could not be read) against the rules,
// adding issues and the curve, repetition and band summaries to `result`. `words` may be null: then
// the word-list rules are not checked (`result.summary.wordListsChecked` says which).
void CheckLevelSeries(const std::vector<std::optional<LevelPuzzle>>& levels, const LevelCheckRules& rules,
                      const LevelWordLists* words, LevelCheckResult& result);

// Singular/plural (or verb form) pairs among `grid` (upper case): "CAT"/"CATS", "BOX"/"BOXES",
// "CITY"/"CITIES".
int CountPluralPairs(const std::vector<std::string>& grid);

}  // namespace Quenlit::Glyphwell
