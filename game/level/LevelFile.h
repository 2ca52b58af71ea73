// A level file: its resource path and the reading of its text.
//
// The text is one JSON object with "level" (number), "main" (grid words), "bonus" (bonus words) and
// "letters" (the wheel, one character per entry). Other members are ignored; a missing array reads as
// empty. Reading refuses, with a reason, anything the board could not play safely.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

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

// "Levels/level-0007" for level 7, "Levels/level-12345" for level 12345 (at least four digits).
std::string LevelResourcePath(std::int32_t level);

// Reads a level text. Refused, with the reason in `error`: text that is not a JSON object (or nests
// deeper than a level file ever does), a member of the wrong type ("level" not a 32-bit integer, an
// array holding something other than strings), a "letters" entry that is not exactly one character,
// an empty word, or an empty "main" (a level without grid words cannot be played or cleared).
std::optional<LevelPuzzle> ParseLevelText(std::string_view text, std::string& error,
                                          LevelFileMembers* members = nullptr);

}  // namespace Quenlit::Glyphwell
