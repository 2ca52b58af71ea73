/*
 * Turns a date into a pool index through DailyRules, the index into a resource path, and the file
 * there into a puzzle for the board. The same date gives the same path while the pool size stays
 * unchanged.
 */
#include "game/daily/DailyPuzzles.h"

#include <cstdio>

#include "engine/Engine.h"
#include "game/daily/DailyRules.h"

namespace Quenlit::Glyphwell {

std::string DailyPuzzles::ResourcePath(int index) {
    char path[32];
    std::snprintf(path, sizeof path, "Daily/level-%04d", index + 1);
    return path;
}

std::optional<LevelPuzzle> DailyPuzzles::ForDate(const DailyDate& date, std::string& error) {
    engine::Engine* current = engine::Engine::current();
    if (current == nullptr) {
        error = "no engine";
        return std::nullopt;
    }
    const std::string path = ResourcePath(DailyRules::PuzzleIndex(date, kPoolSize));
    const engine::FileRead read = current->resources().readText(path, kLevelFile);
    if (!read.ok()) {
        error = path + ": " + (read.missing() ? std::string("missing") : read.reason);
        return std::nullopt;
    }
    auto puzzle = ReadLevelForBoard(read.bytes, error);
    // Puts the path before the reader's own reason, so the message names the file that failed.
    if (!puzzle) error = path + ": " + error;
    return puzzle;
}

}  // namespace Quenlit::Glyphwell
