// The maintainers' check of a folder of level files against the content rules and the configuration.
#pragma once

#include <cstdint>
#include <filesystem>
#include <limits>
#include <string>
#include <utility>
#include <vector>

#include "game/level/LevelContentRules.h"

namespace Quenlit::Glyphwell {

// One kind of fault, in the order the check reports them.
enum class LevelFault {
    Parse,       // missing file, not valid JSON, wrong member types
    Members,     // a member missing, or "level" not the file's number
    Letters,     // a wheel outside 3 to 8 letters, or letters other than A-Z
    Spelling,    // a word not spelled from the wheel (each letter at most as often as it stands there)
    Order,       // grid words not listed by non-decreasing length
    Counts,      // fewer than 2 or more than 16 grid words, or a word under 3 letters
    Duplicates,  // a word twice in the grid or the bonus list, or in both
    BaseWord,    // no grid word uses every letter of the wheel
    Variety,     // the same letters twice, or a grid mostly served before
    Curve,       // wheel sizes off the curve or in a cycle, grid words outside the band or all alike, a
                 // chapter that does not close on its hardest level, rarer words early
    Finales,     // too many whole-wheel words that only add an ending to another grid word
    Words,       // a word the lists do not allow where it stands, a common word left out of the grid for a
                 // rarer one, or a listed word refused
    Decency,     // a blocked word in a level, or a wheel whose letters spell one
    Repetition,  // a grid word too often or too soon again, or too many singular/plural pairs
    Config,      // LevelCount and the chapter map disagree with the files
};

const char* LevelFaultName(LevelFault fault);

struct LevelCheckIssue {
    LevelFault fault;
    std::string file;    // file name, or the configuration for Config
    std::string detail;  // what is wrong
};

struct LevelCheckSummary {
    int levels = 0;
    int minWords = 0, maxWords = 0;
    double meanWords = 0;
    int minLetters = 0, maxLetters = 0;
    double meanLetters = 0;
    std::vector<std::pair<int, int>> lettersHistogram;                // (letters, levels), by letters
    std::vector<std::pair<int, std::int32_t>> firstLevelWithLetters;  // (letters, first level), by letters
    std::vector<std::pair<std::string, int>> mostRepeated;  // grid words by levels they stand in, most first
    std::vector<LevelBandSummary> bands;                    // per band of 100 levels
    bool wordListsChecked = false;
    // Freshness: letter sets used more than once, and the largest share of a grid's words that an
    // earlier grid holds (with the two levels).
    int repeats = 0;
    double largestOverlap = 0;
    std::int32_t largestOverlapLevel = 0, largestOverlapEarlier = 0;
    std::vector<SameCountRun> longestSameCount;  // per wheel size, by size
    int inflectedFinales = 0;                    // levels whose whole-wheel words only add an ending
    std::vector<WordSizeShare> sizeShares;       // per band of 500 levels (with the word lists)
    // Listed words a wheel spells that its level refuses: of sizes up to 35 (must be 0), and rarer.
    int refusedCommon = 0, refusedRare = 0;
};

struct LevelCheckResult {
    LevelCheckSummary summary;
    std::vector<LevelCheckIssue> issues;  // every issue found, grouped by fault in enum order
};

struct ChapterEntry {
    std::int32_t chapterUpTo = 0;
    std::int32_t levels = 0;
};

struct LevelCheckRules {
    int minGridWords = 2;
    int maxGridWords = 16;
    int minLetters = 3;
    int maxLetters = 8;
    // Levels between two with the same letters (as a multiset): by default never twice in the game.
    int letterSetSpacing = std::numeric_limits<int>::max();
    double maxOverlap = 0.5;  // of a grid's words that any earlier grid may hold
    // Grid words by wheel size; a wheel size not listed only keeps the limits above.
    std::vector<LevelWordBand> bands = {{3, 2, 3}, {4, 3, 5}, {5, 4, 6}, {6, 6, 10}, {7, 8, 14}, {8, 10, 16}};
    int maxWordUses = 40;        // levels one grid word may stand in
    int minWordSpacing = 10;     // levels between two that share a grid word
    int maxPluralPairs = 1;      // singular/plural pairs in one grid
    int mostRepeatedShown = 10;  // grid words listed in the summary
    // The curve; off unless set (a handful of test levels has no curve).
    std::int32_t smallestWheelsUntil = 0;  // levels 1..N have minLetters letters, the later ones more
    std::vector<LevelCurveMilestone> milestones;
    std::int32_t wavesFrom = 0;  // from this level on (0: not checked) ...
    int wavesLetters = 6;        // ... at least `wavesShare` of the levels have this many letters or more
    double wavesShare = 0.75;
    int breatherWithin =
        10;  // ... and every run of this many holds a level with fewer letters than the one before
    double maxSizeShare = 0;  // ... and no wheel size fills more than this share of them (0: not checked)
    // No period of up to `maxCycle` levels repeats the wheel sizes over `cycleRun` levels (0: not checked).
    int maxCycle = 0;
    int cycleRun = 100;
    // In every `sameCountWindow` levels, the wheels of a size that comes at least 5 times hold differing
    // numbers of grid words (0: not checked).
    int sameCountWindow = 0;
    int layoutsPer100 = 0;  // distinct layouts in every full 100 levels, at least (from level 101)
    int chapterShapeFrom =
        0;  // from this chapter on, it closes on its hardest level and the next opens gentler
    double maxInflectedFinales = 1;  // share of levels whose whole-wheel words only add an ending
    // With the word lists: the share of the rarest common size (35) per band of 500 levels never falls
    // below the first band's, and the last band's is above it.
    bool rarerWordsLater = false;
};

// The rules the game's own levels keep: the curve 3 letters for levels 1-10, 4 from 11, 5 by 40, 6 by
// 150 and 7 by 400, then mostly 6 and 7 (and 8) letters in waves with no cycle; chapters from the fourth
// close on their hardest level; no letter set twice; rarer words later.
LevelCheckRules GameLevelCheckRules();

// Checks level-0001.json ... level-<levelCount>.json in `dir` (and refuses stray level files beyond
// levelCount), and that the chapter map covers exactly levelCount levels. With `wordLists`, also the
// rules that need the word lists (LevelContentRules.h).
LevelCheckResult CheckLevelFolder(const std::filesystem::path& dir, std::int32_t levelCount,
                                  const std::vector<ChapterEntry>& chapterMap,
                                  const LevelCheckRules& rules = {},
                                  const LevelWordLists* wordLists = nullptr);

}  // namespace Quenlit::Glyphwell
