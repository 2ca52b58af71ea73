// The maintainers' check of a folder of level files against the content rules and the configuration.
#pragma once

#include <cstdint>
#include <filesystem>
#include <string>
#include <utility>
#include <vector>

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
};

// Checks level-0001.json ... level-<levelCount>.json in `dir` (and refuses stray level files beyond
// levelCount), and that the chapter map covers exactly levelCount levels.
LevelCheckResult CheckLevelFolder(const std::filesystem::path& dir, std::int32_t levelCount,
                                  const std::vector<ChapterEntry>& chapterMap, const LevelCheckRules& rules = {});

}  // namespace Quenlit::Glyphwell
