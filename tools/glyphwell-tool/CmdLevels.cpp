// glyphwell-tool levels check [DIR] [--config FILE] [--words DIR] [--meanings FILE]: checks the level files
// against the content rules, the word lists they were built from, the built-in configuration's
// LevelCount and chapter map and the word meanings (every level word listed, every grid word with a
// meaning), and reports the curve, the most repeated grid words, the content per 100 levels and the
// bonus words without a meaning.
#include <cstdio>
#include <fstream>
#include <iostream>
#include <map>
#include <sstream>

#include "game/config/GameConfigDocument.h"
#include "game/level/LevelContentCheck.h"
#include "game/meanings/MeaningsTable.h"
#include "glw/BuildSettings.h"
#include "tools/glyphwell-tool/ToolCommand.h"
#include "tools/levelgen/Blocklist.h"
#include "tools/levelgen/Lexicon.h"
#include "tools/meanings/LevelMeaningsCheck.h"

namespace {

using namespace Quenlit::Glyphwell;

std::string upper(std::string text) {
    for (char& c : text) c = static_cast<char>(c - 'a' + 'A');
    return text;
}

// The words as the level generator sorts them, so the check holds the files to the generator's rules.
LevelWordLists wordListsFrom(const glwlevelgen::Lexicon& lexicon) {
    LevelWordLists lists;
    for (const auto& word : lexicon.words()) {
        if (word.gridWorthy())
            lists.gridWords.emplace(upper(word.text), word.size);
        else
            lists.bonusWords.insert(upper(word.text));
    }
    for (std::string_view word : glwlevelgen::blockedWords())
        lists.blocked.push_back(upper(std::string(word)));
    return lists;
}

int levelsMain(const std::vector<std::string>& args) {
    if (args.empty() || args[0] != "check")
        return glwtool::fail("levels",
                             "usage: levels check [DIR] [--config FILE] [--words DIR] [--meanings FILE]");
    std::filesystem::path wordsDir = "/usr/share/dict/scowl";
    std::filesystem::path dir = std::filesystem::path(glw::build::kAssetsDir) / "levels";
    std::filesystem::path configPath =
        std::filesystem::path(glw::build::kAssetsDir) / "config" / "game-config.json";
    std::filesystem::path meaningsPath =
        std::filesystem::path(glw::build::kAssetsDir) / "dictionary" / "meanings.txt";
    bool dirGiven = false;
    for (std::size_t i = 1; i < args.size(); ++i) {
        if (args[i] == "--config" && i + 1 < args.size())
            configPath = args[++i];
        else if (args[i] == "--meanings" && i + 1 < args.size())
            meaningsPath = args[++i];
        else if (args[i] == "--words" && i + 1 < args.size())
            wordsDir = args[++i];
        else if (!dirGiven && args[i].rfind("--", 0) != 0)
            dir = args[i], dirGiven = true;
        else
            return glwtool::fail("levels", "unexpected argument \"" + args[i] + "\"");
    }
    if (!std::filesystem::is_directory(dir))
        return glwtool::fail("levels", dir.string() + " is not a folder");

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
    LevelWordLists words;
    try {
        words = wordListsFrom(glwlevelgen::Lexicon::loadScowl(wordsDir));
    } catch (const std::exception& e) {
        return glwtool::fail("levels",
                             std::string(e.what()) + " (the SCOWL lists, Debian package scowl; --words DIR)");
    }
    const auto result = CheckLevelFolder(dir, config->GamePlayConfigData->LevelCount, chapters,
                                         GameLevelCheckRules(), &words);

    if (!result.issues.empty()) {
        // The details of the first kind of fault only: fixing it often clears the others, and the list
        // stays readable. The count of every kind follows.
        const LevelFault first = result.issues.front().fault;
        std::map<LevelFault, int> counts;
        for (const auto& issue : result.issues) {
            if (issue.fault == first) std::cerr << issue.file << ": " << issue.detail << "\n";
            ++counts[issue.fault];
        }
        std::string kinds;
        for (const auto& [fault, count] : counts)
            kinds += std::string(kinds.empty() ? "" : "; ") + LevelFaultName(fault) + " (" +
                     std::to_string(count) + (count == 1 ? " fault)" : " faults)");
        return glwtool::fail("levels", kinds);
    }
    // Every level word in the meanings file, every grid word with a meaning.
    std::ifstream meaningsIn(meaningsPath, std::ios::binary);
    std::stringstream meaningsText;
    meaningsText << meaningsIn.rdbuf();
    if (!meaningsIn) return glwtool::fail("levels", "cannot read the meanings " + meaningsPath.string());
    const auto meanings = MeaningsTable::Parse(meaningsText.str(), error);
    if (!meanings) return glwtool::fail("levels", meaningsPath.string() + ": " + error);
    const auto meaningsReport =
        glwmeanings::CheckLevelMeanings(glwmeanings::ReadLevelFolderWords(dir), *meanings);
    if (!meaningsReport.faults.empty()) {
        for (std::size_t i = 0; i < meaningsReport.faults.size() && i < 20; ++i)
            std::cerr << meaningsReport.faults[i] << "\n";
        return glwtool::fail("levels", std::to_string(meaningsReport.faults.size()) +
                                           " level words lack a meaning or are not in " +
                                           meaningsPath.string() +
                                           " (glyphwell-tool meanings build; grid words WordNet lacks go in "
                                           "tools/meanings/ListedMeanings.cpp)");
    }
    const auto& s = result.summary;
    std::printf("%d levels in %s, all valid; LevelCount %d and the chapter map (%zu entries) agree\n",
                s.levels, dir.string().c_str(), config->GamePlayConfigData->LevelCount, chapters.size());
    std::printf("grid words per level: %d to %d, mean %.1f\n", s.minWords, s.maxWords, s.meanWords);
    std::printf("letters per level: %d to %d, mean %.1f (", s.minLetters, s.maxLetters, s.meanLetters);
    for (std::size_t i = 0; i < s.lettersHistogram.size(); ++i)
        std::printf("%s%d letters: %d", i ? ", " : "", s.lettersHistogram[i].first,
                    s.lettersHistogram[i].second);
    std::printf(")\n");
    std::printf("word lists: %s\n", wordsDir.string().c_str());
    std::printf("curve: first level with");
    for (const auto& [letters, level] : s.firstLevelWithLetters)
        std::printf(" %d letters: %d;", letters, level);
    std::printf("\nmost repeated grid words:");
    for (const auto& [word, uses] : s.mostRepeated) std::printf(" %s %d,", word.c_str(), uses);
    std::printf("\n\n| levels | letters | mean | grid words | mean |\n|---|---|---|---|---|\n");
    for (const auto& b : s.bands)
        std::printf("| %d-%d | %d-%d | %.1f | %d-%d | %.1f |\n", b.from, b.to, b.minLetters, b.maxLetters,
                    b.meanLetters, b.minWords, b.maxWords, b.meanWords);
    std::printf(
        "\nmeanings: %zu level words in %s, %zu from WordNet, %zu from the reviewed list; %zu bonus words "
        "without a meaning:",
        meaningsReport.words, meaningsPath.string().c_str(), meaningsReport.fromWordNet,
        meaningsReport.fromList, meaningsReport.bonusWithout.size());
    for (const std::string& w : meaningsReport.bonusWithout) std::printf(" %s", w.c_str());
    std::printf("\n");
    return 0;
}

const glwtool::ToolCommand kLevels(
    "levels", "check [DIR] [--config FILE] [--words DIR] [--meanings FILE]",
    "checks the level files (default: the game's assets) against the content "
    "rules, the SCOWL word lists, LevelCount, the chapter map and the word meanings",
    levelsMain);

}  // namespace
