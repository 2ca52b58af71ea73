// The difficulty curve of the game: for every level, the wheel's size and how many grid words it asks
// for. Deterministic, with no fixed cycle: the sizes are drawn from a mix that changes through the
// game, and each chapter climbs to a harder closing level and opens gentler than the last one closed.
#pragma once

#include <cstdint>
#include <vector>

namespace glwlevelgen {

// How many grid words a wheel of a given size holds: 2-3 at 3 letters, 3-5 at 4, 4-6 at 5, 6-10 at 6,
// 8-14 at 7 and 10-16 at 8.
struct WordBand {
    int minWords = 2;
    int maxWords = 3;
};
WordBand bandForLetters(int letters);

// What a level at a given place in the game should look like.
struct LevelSpec {
    int letters = 3;       // the wheel's size
    WordBand band;         // the grid words a wheel of that size holds
    int targetWords = 2;   // where this level sits in its band
    bool opening = false;  // the first level of a chapter that must be gentler than the level before
    bool closing = false;  // the last level of a chapter that must be its hardest
    int vocabularyOf = 0;  // the level whose vocabulary the grid draws on (0: its own number)
};

// The chapters' shape (opening and closing levels) holds from this chapter on: the first three
// chapters, levels 1-20, are the game's introduction, where the wheel grows from three letters to four.
inline constexpr int kShapedFromChapter = 4;
// From this level on every ten levels hold a smaller wheel than the one before.
inline constexpr int kWavesFrom = 400;
inline constexpr int kBreatherWithin = 10;

// The plan for levels 1..levelCount; `chapterLengths` are the levels of each chapter in order (the
// game's chapter map), and levels beyond them form one unshaped chapter.
std::vector<LevelSpec> planCurve(int levelCount, const std::vector<int>& chapterLengths);

}  // namespace glwlevelgen
