/*
 * Checks a folder of level files against the configured level count, the chapter map and a set of
 * rules, and collects the findings in one result instead of stopping at the first. The
 * configuration and the file names are checked first, then each level file by itself. Levels that
 * pass parsing and the wheel check feed the summary and a list indexed by level, which goes to
 * CheckLevelSeries together with the chapter lengths. The issues are sorted by kind of fault at
 * the very end, so the series check has to run before that.
 */
#include "game/level/LevelContentCheck.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cctype>
#include <fstream>
#include <map>
#include <set>
#include <sstream>

#include "game/level/LevelFile.h"

namespace Quenlit::Glyphwell {
namespace {

// The cast to unsigned char is needed because toupper is undefined for negative char values, which
// bytes outside ASCII can be.
std::string upper(std::string text) {
    for (char& c : text) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return text;
}

// Takes the name from LevelResourcePath, as the game does, so both agree on it; the part up to the
// first slash is cut off, and a path without a slash stays whole because npos + 1 is 0.
std::string fileNameFor(std::int32_t level) {
    const std::string path = LevelResourcePath(level);
    return path.substr(path.find('/') + 1) + ".json";
}

// Reads a level file as the game does: a FIFO would block the check for ever and a link to a device
// could feed it without end, so only a regular file of a level file's size inside the folder is read.
bool readLevelFile(const std::filesystem::path& path, std::string& text, std::string& error) {
    engine::FileRead read = engine::SafeFile::read(path, kLevelFile);
    if (!read.ok()) {
        error = read.reason;
        return false;
    }
    text = std::move(read.bytes);
    return true;
}

}  // namespace

// The switch has no default, so a compiler that checks enum switches can point out a new fault
// without a name; the last return covers values outside the enum.
const char* LevelFaultName(LevelFault fault) {
    switch (fault) {
        case LevelFault::Parse:
            return "unreadable level files";
        case LevelFault::Members:
            return "missing or wrong members";
        case LevelFault::Letters:
            return "bad wheels";
        case LevelFault::Spelling:
            return "words not spelled from the wheel";
        case LevelFault::Order:
            return "grid words out of length order";
        case LevelFault::Counts:
            return "word counts out of range";
        case LevelFault::Duplicates:
            return "duplicate words";
        case LevelFault::BaseWord:
            return "no grid word uses the whole wheel";
        case LevelFault::Variety:
            return "puzzles served again";
        case LevelFault::Curve:
            return "wheel sizes or grid word counts off the curve";
        case LevelFault::Finales:
            return "finales that only add an ending";
        case LevelFault::Words:
            return "words the word lists do not allow there";
        case LevelFault::Decency:
            return "blocked words";
        case LevelFault::Repetition:
            return "grid words repeated too often";
        case LevelFault::Config:
            return "configuration does not match the levels";
    }
    return "unknown fault";
}

// Members not set here keep the defaults of LevelCheckRules. CheckLevelFolder itself reads the
// letter and word limits and letterSetSpacing; the values set here are only passed on to
// CheckLevelSeries.
LevelCheckRules GameLevelCheckRules() {
    LevelCheckRules rules;
    rules.smallestWheelsUntil = 10;
    rules.milestones = {{4, 11}, {5, 40}, {6, 150}, {7, 400}};
    rules.wavesFrom = 400;
    rules.maxSizeShare = 0.9;
    rules.maxCycle = 50;
    rules.sameCountWindow = 100;
    rules.layoutsPer100 = 8;
    rules.chapterShapeFrom = 4;
    rules.maxInflectedFinales = 0.1;
    rules.rarerWordsLater = true;
    return rules;
}

LevelCheckResult CheckLevelFolder(const std::filesystem::path& dir, std::int32_t levelCount,
                                  const std::vector<ChapterEntry>& chapterMap, const LevelCheckRules& rules,
                                  const LevelWordLists* wordLists) {
    LevelCheckResult result;
    auto& issues = result.issues;
    auto report = [&](LevelFault fault, const std::string& file, const std::string& detail) {
        issues.push_back({fault, file, detail});
    };

    // The configuration first: the chapters must hold exactly the game's levels.
    if (levelCount < 1) report(LevelFault::Config, "LevelCount", "is " + std::to_string(levelCount));
    if (chapterMap.empty()) report(LevelFault::Config, "ChapterLevelMapData", "has no entries");
    std::int64_t chapterLevels = 0;
    std::int32_t previousUpTo = 0;
    for (const auto& entry : chapterMap) {
        // ChapterUpTo has to rise from entry to entry, starting above 0. The first entry that
        // breaks this ends the sum, as the chapter counts after it would have no sound start.
        if (entry.chapterUpTo <= previousUpTo || entry.levels < 1) {
            report(LevelFault::Config, "ChapterLevelMapData",
                   "entry {ChapterUpTo " + std::to_string(entry.chapterUpTo) + ", Levels " +
                       std::to_string(entry.levels) + "} does not follow the one before");
            break;
        }
        // Each entry covers the chapters after the previous ChapterUpTo: {2, 5} then {5, 10} gives
        // 2 * 5 + 3 * 10 = 40 levels. The product is taken in 64 bits so that large entries do not
        // overflow.
        chapterLevels += static_cast<std::int64_t>(entry.chapterUpTo - previousUpTo) * entry.levels;
        previousUpTo = entry.chapterUpTo;
    }
    if (!chapterMap.empty() && chapterLevels != levelCount)
        report(LevelFault::Config, "ChapterLevelMapData",
               "chapters hold " + std::to_string(chapterLevels) + " levels, LevelCount is " +
                   std::to_string(levelCount));

    // Stray files would be shipped but never reached.
    std::error_code ec;
    for (const auto& entry : std::filesystem::directory_iterator(dir, ec)) {
        const std::string name = entry.path().filename().string();
        const std::string_view prefix = "level-", suffix = ".json";
        // The name must be longer than prefix and suffix together, which leaves at least one
        // character for the number.
        if (name.size() > prefix.size() + suffix.size() && name.starts_with(prefix) &&
            name.ends_with(suffix)) {
            const std::string digits =
                name.substr(prefix.size(), name.size() - prefix.size() - suffix.size());
            if (digits.empty() ||
                !std::all_of(digits.begin(), digits.end(), [](char c) { return c >= '0' && c <= '9'; }))
                continue;
            // Nine digits fit even a 32-bit long, so stol cannot go out of range. A longer number
            // is cut here but still reported, since the name rebuilt from it differs; the same
            // comparison catches other spellings of a valid number.
            const long number = std::stol(digits.substr(0, 9));
            if (number < 1 || number > levelCount || fileNameFor(static_cast<std::int32_t>(number)) != name)
                report(LevelFault::Config, name,
                       "is not one of the game's levels (LevelCount " + std::to_string(levelCount) + ")");
        }
    }
    // When the folder cannot be opened, this one issue stands for it: ec also skips the level loop
    // and the series check, which would otherwise report every level.
    if (ec) report(LevelFault::Parse, dir.string(), "cannot be read: " + ec.message());

    // Sorted upper-case wheel letters, mapped to the latest level that used them.
    std::map<std::string, std::int32_t> lastLevelOfLetters;
    std::vector<std::optional<LevelPuzzle>> readable;  // for the rules over words and the run of levels
    long totalWords = 0, totalLetters = 0;
    std::map<int, int> histogram;
    for (std::int32_t level = 1; level <= levelCount && !ec; ++level) {
        const std::string name = fileNameFor(level);
        std::string text, error;
        if (!readLevelFile(dir / name, text, error)) {
            report(LevelFault::Parse, name, error);
            continue;
        }
        LevelFileMembers members;
        const auto puzzle = ParseLevelText(text, error, &members);
        if (!puzzle) {
            report(LevelFault::Parse, name, error);
            continue;
        }
        // These faults do not end the level's checks, so its words are still looked at.
        if (!members.level || !members.main || !members.bonus || !members.letters)
            report(LevelFault::Members, name, "lacks one of \"level\", \"main\", \"bonus\", \"letters\"");
        else if (puzzle->level != level)
            report(LevelFault::Members, name, "says \"level\": " + std::to_string(puzzle->level));

        // How often each letter is on the wheel, with A at index 0.
        std::array<int, 26> pool{};
        bool lettersOk = true;
        for (char c : puzzle->lettersUsed) {
            const char u = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
            if (u < 'A' || u > 'Z')
                lettersOk = false;
            else
                ++pool[static_cast<std::size_t>(u - 'A')];
        }
        const int letters = static_cast<int>(puzzle->lettersUsed.size());
        if (!lettersOk || letters < rules.minLetters || letters > rules.maxLetters) {
            report(LevelFault::Letters, name,
                   std::to_string(letters) + " letters, A-Z only, " + std::to_string(rules.minLetters) +
                       " to " + std::to_string(rules.maxLetters) + " expected");
            // Without a usable wheel the word checks below would only add follow-on faults, so the
            // level is left out of them, of the summary and of the series list.
            continue;
        }

        // Each letter on the wheel can be used once per word: with C, A, T on the wheel, "tact"
        // fails at its second T, where need reaches 2 and pool holds 1.
        auto spelled = [&](const std::string& word) {
            std::array<int, 26> need{};
            for (char c : upper(word)) {
                if (c < 'A' || c > 'Z') return false;
                if (++need[static_cast<std::size_t>(c - 'A')] > pool[static_cast<std::size_t>(c - 'A')])
                    return false;
            }
            return true;
        };
        for (const auto* list : {&puzzle->answersMain, &puzzle->answersBonus}) {
            for (const auto& word : *list) {
                if (!spelled(word)) report(LevelFault::Spelling, name, "\"" + word + "\"");
            }
        }
        // Words of equal length may stand in either order. Only the first drop in length is
        // reported for a level.
        for (std::size_t i = 1; i < puzzle->answersMain.size(); ++i) {
            if (puzzle->answersMain[i].size() < puzzle->answersMain[i - 1].size()) {
                report(LevelFault::Order, name,
                       "\"" + puzzle->answersMain[i] + "\" after \"" + puzzle->answersMain[i - 1] + "\"");
                break;
            }
        }
        const int words = static_cast<int>(puzzle->answersMain.size());
        if (words < rules.minGridWords || words > rules.maxGridWords)
            report(LevelFault::Counts, name, std::to_string(words) + " grid words");
        for (const auto* list : {&puzzle->answersMain, &puzzle->answersBonus}) {
            for (const auto& word : *list) {
                if (word.size() < 3)
                    report(LevelFault::Counts, name, "\"" + word + "\" is shorter than 3 letters");
            }
        }
        // Words are compared in upper case, so "Cat" and "CAT" count as the same word.
        std::set<std::string> grid, bonus;
        for (const auto& word : puzzle->answersMain) {
            if (!grid.insert(upper(word)).second)
                report(LevelFault::Duplicates, name, "\"" + word + "\" twice in the grid");
        }
        for (const auto& word : puzzle->answersBonus) {
            const std::string key = upper(word);
            // The grid is looked at first, so a bonus word that is also in the grid gets that
            // message each time it is listed, not the one for a double bonus word.
            if (grid.count(key))
                report(LevelFault::Duplicates, name, "\"" + word + "\" in the grid and the bonus list");
            else if (!bonus.insert(key).second)
                report(LevelFault::Duplicates, name, "\"" + word + "\" twice in the bonus list");
        }
        // A word as long as the wheel that can be spelled from it must use each wheel letter
        // exactly once.
        if (std::none_of(puzzle->answersMain.begin(), puzzle->answersMain.end(), [&](const std::string& w) {
                return static_cast<int>(w.size()) == letters && spelled(w);
            }))
            report(LevelFault::BaseWord, name, "no grid word of " + std::to_string(letters) + " letters");

        std::string key(puzzle->lettersUsed.begin(), puzzle->lettersUsed.end());
        key = upper(key);
        // Sorting makes the key independent of the wheel's order: T, A, C and c, a, t both become
        // "ACT".
        std::sort(key.begin(), key.end());
        // The distance is counted from the latest use: with a spacing of 10, letters last seen on
        // level 2 are reported on level 11 (9 apart) but not on level 12.
        if (const auto it = lastLevelOfLetters.find(key);
            it != lastLevelOfLetters.end() && level - it->second < rules.letterSetSpacing) {
            report(LevelFault::Variety, name,
                   "same letters as " + fileNameFor(it->second) + " (" + key + ")");
            ++result.summary.repeats;
        }
        // Stored after a repeat as well, so the next use is measured from this level and not from
        // the first one.
        lastLevelOfLetters[key] = level;

        // Keeps level n at index n - 1. If level 3 was skipped, growing to 4 for the next level
        // leaves index 2 empty.
        readable.resize(static_cast<std::size_t>(level));
        readable.back() = *puzzle;
        ++result.summary.levels;
        totalWords += words;
        totalLetters += letters;
        ++histogram[letters];
        auto& s = result.summary;
        // The count was just raised, so 1 means the first level measured; it sets the minimum,
        // which would otherwise stay at its starting value.
        s.minWords = s.levels == 1 ? words : std::min(s.minWords, words);
        s.maxWords = std::max(s.maxWords, words);
        s.minLetters = s.levels == 1 ? letters : std::min(s.minLetters, letters);
        s.maxLetters = std::max(s.maxLetters, letters);
    }
    // With no level measured the means keep their defaults, which avoids a division by zero.
    if (result.summary.levels > 0) {
        result.summary.meanWords = static_cast<double>(totalWords) / result.summary.levels;
        result.summary.meanLetters = static_cast<double>(totalLetters) / result.summary.levels;
    }
    result.summary.lettersHistogram.assign(histogram.begin(), histogram.end());
    // Adds empty places for skipped levels at the end, so the list covers the whole game; a
    // negative levelCount is taken as 0, since the cast would make it a huge size.
    readable.resize(static_cast<std::size_t>(std::max(levelCount, 0)));
    std::vector<std::int32_t> chapterLengths;
    std::int32_t upTo = 0;
    std::int64_t mapped = 0;  // a map far longer than the game is cut at its last level
    for (const auto& entry : chapterMap) {
        if (entry.chapterUpTo <= upTo || entry.levels < 1) break;
        // Writes out one length per chapter. With 25 levels, {2, 5} and {5, 10} give 5, 5, 10, 10:
        // mapped is then 30 and the fifth chapter is not added. The limit also keeps a huge
        // ChapterUpTo from filling memory.
        for (; upTo < entry.chapterUpTo && mapped < levelCount; ++upTo, mapped += entry.levels)
            chapterLengths.push_back(entry.levels);
    }
    if (!ec) CheckLevelSeries(readable, rules, wordLists, result, chapterLengths);
    // Groups the issues in the order of the LevelFault values; the sort is stable, so within one
    // fault they stay in the order they were found.
    std::stable_sort(issues.begin(), issues.end(),
                     [](const LevelCheckIssue& a, const LevelCheckIssue& b) { return a.fault < b.fault; });
    return result;
}

}  // namespace Quenlit::Glyphwell
