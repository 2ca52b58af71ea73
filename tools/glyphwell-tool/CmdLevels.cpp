// glyphwell-tool levels check [DIR] [--config FILE]: checks the level files against the content rules
// and the built-in configuration's LevelCount and chapter map.
#include <cstdio>
#include <fstream>
#include <iostream>
#include <sstream>

#include "game/config/GameConfigDocument.h"
#include "game/level/LevelContentCheck.h"
#include "glw/BuildSettings.h"
#include "tools/glyphwell-tool/ToolCommand.h"

namespace {

using namespace Quenlit::Glyphwell;

int levelsMain(const std::vector<std::string>& args) {
    if (args.empty() || args[0] != "check") return glwtool::fail("levels", "usage: levels check [DIR] [--config FILE]");
    std::filesystem::path dir = std::filesystem::path(glw::build::kAssetsDir) / "levels";
    std::filesystem::path configPath = std::filesystem::path(glw::build::kAssetsDir) / "config" / "game-config.json";
    bool dirGiven = false;
    for (std::size_t i = 1; i < args.size(); ++i) {
        if (args[i] == "--config" && i + 1 < args.size()) configPath = args[++i];
        else if (!dirGiven && args[i].rfind("--", 0) != 0) dir = args[i], dirGiven = true;
        else return glwtool::fail("levels", "unexpected argument \"" + args[i] + "\"");
    }
    if (!std::filesystem::is_directory(dir)) return glwtool::fail("levels", dir.string() + " is not a folder");

    std::ifstream in(configPath, std::ios::binary);
    if (!in) return glwtool::fail("levels", "cannot read the configuration " + configPath.string());
    std::stringstream text;
    text << in.rdbuf();
    std::string error;
    const auto config = ParseGameConfigText(text.str(), error);
    if (!config) return glwtool::fail("levels", configPath.string() + ": " + error);

    std::vector<ChapterEntry> chapters;
    if (config->ChapterConfigData && config->ChapterConfigData->ChapterLevelMapData) {
        for (const auto& entry : *config->ChapterConfigData->ChapterLevelMapData)
            chapters.push_back({entry.ChapterUpTo, entry.Levels});
    }
    const auto result = CheckLevelFolder(dir, config->GamePlayConfigData->LevelCount, chapters);

    if (!result.issues.empty()) {
        // Only the first kind of fault: fixing it often clears the others, and the list stays readable.
        const LevelFault first = result.issues.front().fault;
        int count = 0;
        for (const auto& issue : result.issues) {
            if (issue.fault != first) break;
            std::cerr << issue.file << ": " << issue.detail << "\n";
            ++count;
        }
        return glwtool::fail("levels", std::string(LevelFaultName(first)) + " (" + std::to_string(count) +
                                           (count == 1 ? " fault)" : " faults)"));
    }
    const auto& s = result.summary;
    std::printf("%d levels in %s, all valid; LevelCount %d and the chapter map (%zu entries) agree\n", s.levels,
                dir.string().c_str(), config->GamePlayConfigData->LevelCount, chapters.size());
    std::printf("grid words per level: %d to %d, mean %.1f\n", s.minWords, s.maxWords, s.meanWords);
    std::printf("letters per level: %d to %d, mean %.1f (", s.minLetters, s.maxLetters, s.meanLetters);
    for (std::size_t i = 0; i < s.lettersHistogram.size(); ++i)
        std::printf("%s%d letters: %d", i ? ", " : "", s.lettersHistogram[i].first, s.lettersHistogram[i].second);
    std::printf(")\n");
    return 0;
}

const glwtool::ToolCommand kLevels("levels", "check [DIR] [--config FILE]",
                                   "checks the level files (default: the game's assets) against the content "
                                   "rules, LevelCount and the chapter map",
                                   levelsMain);

}  // namespace
