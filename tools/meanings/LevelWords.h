// The words of a folder of level files, level by level, as the meanings tool and the level check
// read them (upper case, in the files' order).
#pragma once

#include <filesystem>
#include <string>
#include <vector>

namespace glwmeanings {

struct LevelFileWords {
    std::string file;  // "level-0042.json"
    std::vector<std::string> grid, bonus;
};

// Every level-*.json of `dir` in name order; throws std::runtime_error naming a file that cannot be
// read or is not a level file.
std::vector<LevelFileWords> ReadLevelFolderWords(const std::filesystem::path& dir);

}  // namespace glwmeanings
