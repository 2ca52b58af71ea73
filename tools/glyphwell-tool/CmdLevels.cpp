// glyphwell-tool levels check [DIR] [--config FILE] [--words DIR] [--meanings FILE] [--daily DIR]: checks
// the level files against the content rules, the word lists they were built from, the built-in
// configuration's LevelCount and chapter map and the word meanings (every level word listed, every grid
// word with a meaning), and reports the curve, the most repeated grid words, freshness, the vocabulary
// per 500 levels, refused words, the content per 100 levels and the bonus words without a meaning; then
// the daily puzzles.
#include <algorithm>
#include <cstdio>
#include <fstream>
#include <iostream>
#include <map>
#include <set>
#include <sstream>

#include "game/config/GameConfigDocument.h"
#include "game/level/LevelContentCheck.h"
#include "game/level/LevelFile.h"
#include "game/meanings/MeaningsTable.h"
#include "glw/BuildSettings.h"
#include "tools/glyphwell-tool/ToolCommand.h"
#include "tools/levelgen/Lexicon.h"
#include "tools/meanings/LevelMeaningsCheck.h"

namespace {

using namespace Quenlit::Glyphwell;

// Expects lower-case letters a to z only. The shift is applied to every character without a test,
// so a capital, digit or apostrophe would turn into some other character.
std::string upper(std::string text) {
    for (char& c : text) c = static_cast<char>(c - 'a' + 'A');
    return text;
}

// The words as the level generator sorts them, so the check holds the files to the generator's rules.
LevelWordLists wordListsFrom(const glwlevelgen::Lexicon& lexicon) {
    LevelWordLists lists;
    // Each lexicon word goes to exactly one side: grid-worthy words keep their size, the others
    // are stored as bonus words by text alone. Everything is put in upper case, here and below, so
    // that all four lists compare alike.
    for (const auto& word : lexicon.words()) {
        if (word.gridWorthy())
            lists.gridWords.emplace(upper(word.text), word.size);
        else
            lists.bonusWords.insert(upper(word.text));
    }
    for (const auto& word : lexicon.blocked()) lists.blocked.push_back(upper(word));
    for (const auto& [word, size] : lexicon.listed()) lists.listed.emplace(upper(word), size);
    return lists;
}

// The longest result, a negative ten-digit number, takes 18 bytes with its terminator, so the
// 32-byte buffer cannot cut it short.
std::string levelName(std::int32_t level) {
    char name[32];
    std::snprintf(name, sizeof name, "level %d", level);
    return name;
}

// The report: the curve, repetition, freshness, vocabulary and refused words, and the table per 100 levels.
void printSummary(const LevelCheckSummary& s, const std::filesystem::path& dir,
                  const std::filesystem::path& wordsDir, const char* verdict, std::int32_t levelCount,
                  std::size_t chapterEntries) {
    // The word " agree" depends on the verdict's exact text. If the caller's "all valid" is
    // reworded, this comparison must change with it, or the line loses its ending without any
    // error.
    std::printf("%d levels in %s, %s; LevelCount %d and the chapter map (%zu entries)%s\n", s.levels,
                dir.string().c_str(), verdict, levelCount, chapterEntries,
                std::string(verdict) == "all valid" ? " agree" : "");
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
    // The overlap is held as a fraction and printed as a percentage: 0.25 appears as 25%. The size
    // shares further down are scaled the same way.
    std::printf("\nrepeats: %d letter sets used twice; largest grid overlap: %.0f%% (%s with %s)\n",
                s.repeats, s.largestOverlap * 100, levelName(s.largestOverlapLevel).c_str(),
                levelName(s.largestOverlapEarlier).c_str());
    std::printf("longest run of same-size grids:");
    for (const auto& r : s.longestSameCount)
        std::printf(" %d letters: %d grids of %d words (levels %d-%d);", r.letters, r.levels, r.words, r.from,
                    r.to);
    std::printf("\nfinales that only add an ending to a grid word: %d levels\n", s.inflectedFinales);
    std::printf("grid words by SCOWL size:");
    for (const auto& b : s.sizeShares) {
        std::printf(" levels %d-%d", b.from, b.to);
        for (const auto& [size, share] : b.shares) std::printf(" %d: %.0f%%", size, share * 100);
        std::printf(";");
    }
    std::printf(
        "\nrefused words: %d of sizes up to %d, %d rarer (entries the lists carry at sizes 40-50 that are "
        "not words a level accepts)\n",
        s.refusedCommon, kAlwaysAcceptedSize, s.refusedRare);
    // The bands are printed as a Markdown table, so the heading, the separator row and the row
    // format below must keep the same six columns.
    std::printf("\n| levels | letters | mean | grid words | mean | layouts |\n|---|---|---|---|---|---|\n");
    for (const auto& b : s.bands)
        std::printf("| %d-%d | %d-%d | %.1f | %d-%d | %.1f | %d |\n", b.from, b.to, b.minLetters,
                    b.maxLetters, b.meanLetters, b.minWords, b.maxWords, b.meanWords, b.layouts);
}

// Pads to at least four digits: day 7 gives level-0007.json and 12345 gives level-12345.json.
// Level files follow the same pattern, which is why CheckDailyPool also uses this to find the
// levels.
std::string dailyFileName(std::int32_t day) {
    char name[32];
    std::snprintf(name, sizeof name, "level-%04d.json", static_cast<int>(day));
    return name;
}

// An unreadable file and one that does not parse both come back as nullopt, and the parser's error
// text is dropped. Callers can only tell that there is no puzzle.
std::optional<LevelPuzzle> readPuzzle(const std::filesystem::path& path) {
    const engine::FileRead read = engine::SafeFile::read(path, kLevelFile);
    std::string error;
    return read.ok() ? ParseLevelText(read.bytes, error) : std::nullopt;
}

// Sorting makes the key independent of the order of the letters, while repeated letters stay in
// it: T, A, C, A gives "AACT", which differs from the "ACT" of C, A, T.
std::string letterKey(const std::vector<char>& letters) {
    std::string key(letters.begin(), letters.end());
    std::sort(key.begin(), key.end());
    return key;
}

// The daily puzzles keep the levels' rules (but the curve, which is the weekday's), use no letters of
// a level, and come in whole weeks. Prints a line and returns "" when they do; else the fault.
std::string CheckDailyPool(const std::filesystem::path& dailyDir, const std::filesystem::path& levelsDir,
                           std::int32_t levelCount, const LevelWordLists& words) {
    if (!std::filesystem::is_directory(dailyDir))
        return "daily puzzles: " + dailyDir.string() + " is not a folder";
    // Counts up from day 1 and stops at the first gap. With files 1 to 14 and 16 the pool is 14
    // days, and file 16 is neither counted nor checked.
    std::int32_t days = 0;
    while (std::filesystem::exists(dailyDir / dailyFileName(days + 1))) ++days;
    // Zero needs its own test because 0 % 7 is also 0, and an empty folder would otherwise pass as
    // whole weeks.
    if (days == 0 || days % 7 != 0)
        return "daily puzzles: " + std::to_string(days) + " in " + dailyDir.string() + ", not whole weeks";
    // The days are passed as a single chapter entry spanning the whole pool, with
    // default-constructed rules where levelsMain passes GameLevelCheckRules() for the levels. The
    // word lists are the same ones.
    const auto result = CheckLevelFolder(dailyDir, days, {{1, days}}, LevelCheckRules{}, &words);
    if (!result.issues.empty()) {
        // Every fault is written to stderr here, since the returned text carries only their
        // number.
        for (const auto& issue : result.issues)
            std::cerr << "daily " << issue.file << ": " << issue.detail << "\n";
        return "daily puzzles: " + std::to_string(result.issues.size()) + " faults";
    }
    // Letter keys of all the levels are gathered once, so each day needs a single lookup. A level
    // that yields no puzzle is skipped without a message; levelsMain gets this far only after the
    // level folder has passed its own check with the same count.
    std::set<std::string> levelKeys;
    for (std::int32_t level = 1; level <= levelCount; ++level) {
        const auto puzzle = readPuzzle(levelsDir / dailyFileName(level));
        if (puzzle) levelKeys.insert(letterKey(puzzle->lettersUsed));
    }
    for (std::int32_t day = 1; day <= days; ++day) {
        const auto puzzle = readPuzzle(dailyDir / dailyFileName(day));
        if (!puzzle) return "daily puzzles: " + dailyFileName(day) + " cannot be read";
        if (levelKeys.count(letterKey(puzzle->lettersUsed)))
            return "daily puzzles: " + dailyFileName(day) + " has the letters of a level";
    }
    std::printf("%d daily puzzles in %s, all valid; %d weeks, no letters of a level\n", days,
                dailyDir.string().c_str(), days / 7);
    return "";
}

// The words of the levels and of the daily puzzles (their files named "daily level-NNNN.json").
std::vector<glwmeanings::LevelFileWords> levelAndDailyWords(const std::filesystem::path& dir,
                                                            const std::filesystem::path& dailyDir) {
    auto files = glwmeanings::ReadLevelFolderWords(dir);
    // An empty path means the daily puzzles were switched off. A path that is not a folder is
    // passed over here too, because CheckDailyPool reports that case later.
    if (!dailyDir.empty() && std::filesystem::is_directory(dailyDir)) {
        for (auto& day : glwmeanings::ReadLevelFolderWords(dailyDir)) {
            // Daily files have the same names as level files, so without the prefix a fault would
            // not show which folder it belongs to.
            day.file = "daily " + day.file;
            files.push_back(std::move(day));
        }
    }
    return files;
}

// The stages run in a fixed order: arguments, configuration, word lists, level files, meanings,
// daily puzzles. The first one that fails ends the run, so each later stage can rely on those
// before it; the daily check, for one, compares against levels already found valid.
int levelsMain(const std::vector<std::string>& args) {
    if (args.empty() || args[0] != "check")
        return glwtool::fail("levels", "usage: levels check [DIR] [--config FILE] [--words DIR] "
                                       "[--meanings FILE] [--daily DIR | --no-daily]");
    std::filesystem::path wordsDir = "/usr/share/dict/scowl";
    std::filesystem::path dir = std::filesystem::path(glw::build::kAssetsDir) / "levels";
    std::filesystem::path configPath =
        std::filesystem::path(glw::build::kAssetsDir) / "config" / "game-config.json";
    std::filesystem::path dailyDir = std::filesystem::path(glw::build::kAssetsDir) / "daily";
    std::filesystem::path meaningsPath =
        std::filesystem::path(glw::build::kAssetsDir) / "dictionary" / "meanings.txt";
    // Only one folder may be given without an option. This flag sends a second one to the
    // "unexpected argument" branch instead of letting it replace the first.
    bool dirGiven = false;
    // An option that needs a value matches only when another argument follows. A trailing
    // "--config" therefore falls through every branch, is kept from being taken as DIR by its
    // leading dashes, and is reported as unexpected.
    for (std::size_t i = 1; i < args.size(); ++i) {
        if (args[i] == "--config" && i + 1 < args.size())
            configPath = args[++i];
        else if (args[i] == "--meanings" && i + 1 < args.size())
            meaningsPath = args[++i];
        else if (args[i] == "--words" && i + 1 < args.size())
            wordsDir = args[++i];
        else if (args[i] == "--daily" && i + 1 < args.size())
            dailyDir = args[++i];
        else if (args[i] == "--no-daily")
            dailyDir.clear();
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

    // Both the chapter section and its map may be absent from the configuration. The list then
    // stays empty and is handed to the level check that way.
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
        // Keyed by the fault kind, so the closing message lists kinds in the map's order, not in
        // the order found. Three faults of one kind and one of another read as "A (3 faults); B (1
        // fault)", with the names from LevelFaultName.
        std::map<LevelFault, int> counts;
        for (const auto& issue : result.issues) {
            if (issue.fault == first) std::cerr << issue.file << ": " << issue.detail << "\n";
            ++counts[issue.fault];
        }
        std::string kinds;
        for (const auto& [fault, count] : counts)
            kinds += std::string(kinds.empty() ? "" : "; ") + LevelFaultName(fault) + " (" +
                     std::to_string(count) + (count == 1 ? " fault)" : " faults)");
        // The report still helps to see how far the files are from the rules.
        printSummary(result.summary, dir, wordsDir, "with faults", config->GamePlayConfigData->LevelCount,
                     chapters.size());
        return glwtool::fail("levels", kinds);
    }
    // Every level word in the meanings file, every grid word with a meaning.
    std::ifstream meaningsIn(meaningsPath, std::ios::binary);
    std::stringstream meaningsText;
    meaningsText << meaningsIn.rdbuf();
    // A file that failed to open keeps its failure flag through the copy above, so testing the
    // stream at this point still catches it.
    if (!meaningsIn) return glwtool::fail("levels", "cannot read the meanings " + meaningsPath.string());
    const auto meanings = MeaningsTable::Parse(meaningsText.str(), error);
    if (!meanings) return glwtool::fail("levels", meaningsPath.string() + ": " + error);
    // Level words and daily words are checked together against one table, so a word used only in a
    // daily puzzle needs its entry as well.
    const auto meaningsReport =
        glwmeanings::CheckLevelMeanings(levelAndDailyWords(dir, dailyDir), *meanings);
    if (!meaningsReport.faults.empty()) {
        // At most 20 faults are printed to keep the output short; the message after them gives the
        // full number.
        for (std::size_t i = 0; i < meaningsReport.faults.size() && i < 20; ++i)
            std::cerr << meaningsReport.faults[i] << "\n";
        return glwtool::fail("levels", std::to_string(meaningsReport.faults.size()) +
                                           " level words lack a meaning or are not in " +
                                           meaningsPath.string() +
                                           " (glyphwell-tool meanings build; grid words WordNet lacks go in "
                                           "tools/meanings/ListedMeanings.cpp)");
    }
    // Printed only once the meanings have passed too, so a meanings fault ends the run without
    // this report.
    printSummary(result.summary, dir, wordsDir, "all valid", config->GamePlayConfigData->LevelCount,
                 chapters.size());
    std::printf(
        "\nmeanings: %zu level words in %s, %zu from WordNet, %zu from the reviewed list; %zu bonus words "
        "without a meaning:",
        meaningsReport.words, meaningsPath.string().c_str(), meaningsReport.fromWordNet,
        meaningsReport.fromList, meaningsReport.bonusWithout.size());
    // Bonus words without a meaning are listed for information and do not change the exit status,
    // unlike grid words, which are faults.
    for (const std::string& w : meaningsReport.bonusWithout) std::printf(" %s", w.c_str());
    std::printf("\n");
    // Comes after the report, so a daily fault still leaves the levels' figures on stdout while
    // the command itself fails.
    if (!dailyDir.empty()) {
        const auto daily = CheckDailyPool(dailyDir, dir, config->GamePlayConfigData->LevelCount, words);
        if (!daily.empty()) return glwtool::fail("levels", daily);
    }
    return 0;
}

// The unnamed namespace keeps other files from naming this object, so constructing it at program
// start is what makes levelsMain reachable. It has to stay at namespace scope.
const glwtool::ToolCommand kLevels(
    "levels", "check [DIR] [--config FILE] [--words DIR] [--meanings FILE] [--daily DIR | --no-daily]",
    "checks the level files (default: the game's assets) against the content "
    "rules, the SCOWL word lists, LevelCount, the chapter map and the word meanings, and the daily puzzles",
    levelsMain);

}  // namespace
