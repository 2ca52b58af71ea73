// A level file: its resource path and the reading of its text.
//
// The text is one JSON object with "level" (number), "main" (grid words), "bonus" (bonus words) and
// "letters" (the wheel, one character per entry). Other members are ignored; a missing array reads as
// empty. Reading refuses, with a reason, anything the board could not play safely.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/SafeFile.h"

namespace Quenlit::Glyphwell {

// The parsed level. Only these four members are read, each under its JSON name.
struct LevelPuzzle {
    std::int32_t level = 0;                 // "level": carried in the file, not consulted
    std::vector<std::string> answersMain;   // "main": grid words in slot order
    std::vector<std::string> answersBonus;  // "bonus"
    std::vector<char> lettersUsed;          // "letters": the wheel, in order
};

// Which of the four members the text held (the maintainers' check requires all four; the game does not).
struct LevelFileMembers {
    bool level = false;
    bool main = false;
    bool bonus = false;
    bool letters = false;
};

// What the game's reader accepts at most (the shipped levels stay well inside: 7 letters, 14 grid words,
// 49 bonus words).
inline constexpr std::size_t kMaxLevelLetters = 12;
inline constexpr std::size_t kMaxGridWords = 32;
inline constexpr std::size_t kMaxBonusWords = 1000;

// How a level file is read (engine/SafeFile): a few hundred bytes of flat arrays, so anything far
// bigger or nested much deeper is not one.
inline constexpr std::size_t kMaxLevelFileBytes = std::size_t(1) << 20;
inline constexpr int kMaxLevelDepth = 8;
inline constexpr engine::FileKind kLevelFile{"level file", kMaxLevelFileBytes, kMaxLevelDepth};

// "Levels/level-0007" for level 7, "Levels/level-12345" for level 12345 (at least four digits).
std::string LevelResourcePath(std::int32_t level);

// Reads a level text. Refused, with the reason in `error`: text that is not a JSON object (or nests
// deeper than a level file ever does), a member of the wrong type (an array holding something other
// than strings), a "level" number outside the 32-bit range, a "letters" entry that is not exactly one
// character, an empty word, an empty "main" (a level without grid words cannot be played or cleared),
// The maintainers' check reads with this and names finer faults itself.
std::optional<LevelPuzzle> ParseLevelText(std::string_view text, std::string& error,
                                          LevelFileMembers* members = nullptr);

// Whether the board can build the level; the reason in `error` when not: more letters or words than
// the limits above, a word longer than the wheel, or a word listed twice (in the grid, the bonus list,
// or both; case is ignored).
bool LevelFitsBoard(const LevelPuzzle& puzzle, std::string& error);

// The game's reading: ParseLevelText, then LevelFitsBoard.
std::optional<LevelPuzzle> ReadLevelForBoard(std::string_view text, std::string& error);

}  // namespace Quenlit::Glyphwell
