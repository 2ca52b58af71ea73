// The committed daily puzzles (assets/daily, written by glyphwell-dailygen): how many there are and
// where each one is read from.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "game/daily/DailyDate.h"
#include "game/level/LevelFile.h"

namespace Quenlit::Glyphwell {

struct DailyPuzzles {
    // 157 weeks; a test holds the folder to this count.
    static constexpr int kPoolSize = 1099;
    // "Daily/level-0001" for pool entry 0.
    static std::string ResourcePath(int index);
    // The date's puzzle from the current engine's resources, read as the game reads a level; the
    // reason in `error` when it cannot be.
    static std::optional<LevelPuzzle> ForDate(const DailyDate& date, std::string& error);
};

}  // namespace Quenlit::Glyphwell
