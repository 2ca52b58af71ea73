// The content rules of the maintainers' level check that look at words and at the run of levels: the
// curve of wheel sizes, grid words per wheel size, the chapters' shape, repetition and freshness, and
// (given the word lists the levels were built from) which words a grid must hold, which may be bonus
// words, which no wheel may spell, and which a level refuses.
//
// `CheckLevelFolder` (LevelContentCheck.h) reads the files and calls `CheckLevelSeries` with every level
// it could read; the rules live here so the file reading and these rules change apart.
#pragma once

#include <cstdint>
#include <optional>
#include <set>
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
    // Every entry of the word lists (all spellings, sizes up to 50) with its smallest size, including
    // rare entries that are not accepted: a level refuses a listed word its wheel spells when the word
    // is neither a grid nor a bonus word, and must not for sizes up to 35.
    std::unordered_map<std::string, int> listed;
};

// A word of the lists up to this SCOWL size is never refused as wrong: it is a grid or a bonus word.
inline constexpr int kAlwaysAcceptedSize = 35;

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
    int layouts = 0;  // distinct grid layouts (wheel size and grid word count)
};

// The longest run of levels of one wheel size (counted among that size's levels) whose grids hold the
// same number of words.
struct SameCountRun {
    int letters = 0;
    int levels = 0;  // of that wheel size in the run
    int words = 0;
    std::int32_t from = 0, to = 0;
};

// The share of grid words of each SCOWL size over a band of levels.
struct WordSizeShare {
    std::int32_t from = 0, to = 0;
    std::vector<std::pair<int, double>> shares;  // (size, share of the band's grid words), by size
};

// Checks `levels` (entry i is level i + 1, empty when its file could not be read) against the rules,
// adding issues and the curve, repetition and band summaries to `result`. `words` may be null: then
// the word-list rules are not checked (`result.summary.wordListsChecked` says which).
// `chapterLengths` (levels per chapter, in order) shape the chapters; empty leaves their shape unchecked.
void CheckLevelSeries(const std::vector<std::optional<LevelPuzzle>>& levels, const LevelCheckRules& rules,
                      const LevelWordLists* words, LevelCheckResult& result,
                      const std::vector<std::int32_t>& chapterLengths = {});

// True when `word` is another word of `grid` plus s, es, d, ed or ing ("APPEALS" beside "APPEAL",
// "HOPING" beside "HOPE"), upper case.
bool IsGridWordPlusEnding(const std::string& word, const std::set<std::string>& grid);

// Singular/plural (or verb form) pairs among `grid` (upper case): "CAT"/"CATS", "BOX"/"BOXES",
// "CITY"/"CITIES".
int CountPluralPairs(const std::vector<std::string>& grid);

}  // namespace Quenlit::Glyphwell
