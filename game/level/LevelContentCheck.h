// The maintainers' check of a folder of level files against the content rules and the configuration.
#pragma once

#include <cstdint>
#include <filesystem>
#include <string>
#include <utility>
#include <vector>

#include "game/level/LevelContentRules.h"

namespace Quenlit::Glyphwell {

// One kind of fault, in the order the check reports them.
enum class LevelFault {
    Parse,       // missing file, not valid JSON, wrong member types
    Members,     // a member missing, or "level" not the file's number
    Letters,     // a wheel outside 3 to 7 letters, or letters other than A-Z
    Spelling,    // a word not spelled from the wheel (each letter at most as often as it stands there)
    Order,       // grid words not listed by non-decreasing length
    Counts,      // fewer than 2 or more than 16 grid words, or a word under 3 letters
    Duplicates,  // a word twice in the grid or the bonus list, or in both
    BaseWord,    // no grid word uses every letter of the wheel
    Variety,     // the same letters within 50 levels
    Curve,       // wheel sizes off the curve, or grid words outside the band of the wheel's size
    Words,       // a word the lists do not allow where it stands, or a common word left out of the grid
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
    std::vector<std::pair<int, int>> lettersHistogram;  // (letters, levels), by letters
    std::vector<std::pair<int, std::int32_t>> firstLevelWithLetters;  // (letters, first level), by letters
    std::vector<std::pair<std::string, int>> mostRepeated;  // grid words by levels they stand in, most first
    std::vector<LevelBandSummary> bands;                    // per band of 100 levels
    bool wordListsChecked = false;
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
    int maxLetters = 7;
    int letterSetSpacing = 50;
    // Grid words by wheel size; a wheel size not listed only keeps the limits above.
    std::vector<LevelWordBand> bands = {{3, 2, 3}, {4, 3, 5}, {5, 4, 6}, {6, 6, 10}, {7, 8, 14}};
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
    int breatherWithin = 10;  // ... and every run of this many holds a level with fewer letters than the one before
};

// The rules the game's own levels keep: the curve 3 letters for levels 1-10, 4 from 11, 5 by 40, 6 by
// 150 and 7 by 400, then mostly 6 and 7 in waves.
LevelCheckRules GameLevelCheckRules();

// Checks level-0001.json ... level-<levelCount>.json in `dir` (and refuses stray level files beyond
// levelCount), and that the chapter map covers exactly levelCount levels. With `wordLists`, also the
// rules that need the word lists (LevelContentRules.h).
LevelCheckResult CheckLevelFolder(const std::filesystem::path& dir, std::int32_t levelCount,
                                  const std::vector<ChapterEntry>& chapterMap, const LevelCheckRules& rules = {},
                                  const LevelWordLists* wordLists = nullptr);

}  // namespace Quenlit::Glyphwell
