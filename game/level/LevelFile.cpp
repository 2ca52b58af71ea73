#include "game/level/LevelFile.h"

#include <cmath>
#include <cstdio>
#include <limits>
#include <nlohmann/json.hpp>
#include <set>

#include "engine/JsonLimits.h"

namespace Quenlit::Glyphwell {
namespace {

// A level file is an object of flat arrays. Anything nested much deeper is not a level file, and
// refusing it before parsing keeps hostile input from costing deep recursion.
bool nestsTooDeep(std::string_view text) {
    return engine::jsonNestsDeeperThan(text, kMaxLevelDepth);
}

bool readWords(const nlohmann::json& doc, const char* name, std::vector<std::string>& out, bool& present,
               std::string& error) {
    const auto it = doc.find(name);
    if (it == doc.end() || it->is_null()) return true;
    present = true;
    if (!it->is_array()) {
        error = std::string("\"") + name + "\" is not an array";
        return false;
    }
    out.reserve(it->size());
    for (const auto& entry : *it) {
        if (!entry.is_string()) {
            error = std::string("\"") + name + "\" holds a value that is not a string";
            return false;
        }
        const auto& word = entry.get_ref<const std::string&>();
        // No drag spells an empty word: an empty grid slot could never be filled (the level never
        // clears) and an empty bonus word never found (its level never has all its bonus words).
        if (word.empty()) {
            error = std::string("\"") + name + "\" holds an empty word";
            return false;
        }
        out.push_back(word);
    }
    return true;
}

// UTF-8 code points in the text (nlohmann's reader has checked it is UTF-8).
std::size_t codePoints(const std::string& text) {
    std::size_t count = 0;
    for (unsigned char c : text)
        if ((c & 0xC0) != 0x80) ++count;
    return count;
}

std::string upperWord(const std::string& word) {
    std::string out = word;
    for (char& c : out)
        if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
    return out;
}

// What the board builds from a level: a cell for every letter of every grid word, a wheel slot for
// every letter. A word longer than the wheel can never be spelled, and the limits keep a damaged file
// from costing gigabytes or seconds.
}  // namespace

bool LevelFitsBoard(const LevelPuzzle& puzzle, std::string& error) {
    const std::size_t wheel = puzzle.lettersUsed.size();
    if (wheel > kMaxLevelLetters) {
        error = "\"letters\" holds " + std::to_string(wheel) + " letters, more than the wheel's " +
                std::to_string(kMaxLevelLetters);
        return false;
    }
    if (puzzle.answersMain.size() > kMaxGridWords) {
        error = "\"main\" holds " + std::to_string(puzzle.answersMain.size()) + " words, more than " +
                std::to_string(kMaxGridWords);
        return false;
    }
    if (puzzle.answersBonus.size() > kMaxBonusWords) {
        error = "\"bonus\" holds " + std::to_string(puzzle.answersBonus.size()) + " words, more than " +
                std::to_string(kMaxBonusWords);
        return false;
    }
    std::set<std::string> seen;
    for (const auto* list : {&puzzle.answersMain, &puzzle.answersBonus}) {
        const char* name = list == &puzzle.answersMain ? "main" : "bonus";
        for (const std::string& word : *list) {
            if (word.size() > wheel) {
                error = std::string("\"") + name + "\" holds a word longer than the wheel's " +
                        std::to_string(wheel) + " letters";
                return false;
            }
            if (!seen.insert(upperWord(word)).second) {
                error = std::string("\"") + name + "\" holds \"" + word + "\" a second time";
                return false;
            }
        }
    }
    return true;
}

std::string LevelResourcePath(std::int32_t level) {
    // Four digits at least after the sign, as the game names its levels: -5 is "level--0005"
    // (printf's %04d would count the sign as one of the four).
    char name[32];
    const long long magnitude = level < 0 ? -static_cast<long long>(level) : level;
    std::snprintf(name, sizeof name, "Levels/level-%s%04lld", level < 0 ? "-" : "", magnitude);
    return name;
}

std::optional<LevelPuzzle> ParseLevelText(std::string_view text, std::string& error,
                                          LevelFileMembers* members) {
    LevelFileMembers found;
    if (nestsTooDeep(text)) {
        error = "not a level file (nested too deeply)";
        return std::nullopt;
    }
    const auto doc = nlohmann::json::parse(text.begin(), text.end(), nullptr, /*allow_exceptions=*/false);
    if (doc.is_discarded()) {
        error = "not valid JSON";
        return std::nullopt;
    }
    if (!doc.is_object()) {
        error = "not a JSON object";
        return std::nullopt;
    }

    LevelPuzzle puzzle;
    if (const auto it = doc.find("level"); it != doc.end() && !it->is_null()) {
        found.level = true;
        // Carried, not consulted: a value of another kind (5.0, "5") leaves the number at 0, but a
        // number outside the 32-bit range is refused rather than wrapped.
        constexpr auto lowest = std::numeric_limits<std::int32_t>::min();
        constexpr auto highest = std::numeric_limits<std::int32_t>::max();
        bool inRange = true;
        if (it->is_number_unsigned()) {
            const auto value = it->get<std::uint64_t>();
            inRange = value <= static_cast<std::uint64_t>(highest);
            if (inRange) puzzle.level = static_cast<std::int32_t>(value);
        } else if (it->is_number_integer()) {
            const auto value = it->get<std::int64_t>();
            inRange = value >= lowest && value <= highest;
            if (inRange) puzzle.level = static_cast<std::int32_t>(value);
        } else if (it->is_number_float()) {
            const double value = it->get<double>();
            inRange = value >= lowest && value <= highest;
            if (inRange && std::trunc(value) == value) puzzle.level = static_cast<std::int32_t>(value);
        }
        if (!inRange) {
            error = "\"level\" is outside the 32-bit range";
            return std::nullopt;
        }
    }
    if (!readWords(doc, "main", puzzle.answersMain, found.main, error)) return std::nullopt;
    if (!readWords(doc, "bonus", puzzle.answersBonus, found.bonus, error)) return std::nullopt;

    std::vector<std::string> letters;
    if (const auto it = doc.find("letters"); it != doc.end() && !it->is_null()) {
        found.letters = true;
        if (!it->is_array()) {
            error = "\"letters\" is not an array";
            return std::nullopt;
        }
        for (const auto& entry : *it) {
            // An entry is one character, counted in code points ("\u00c9" is one, as "E" is).
            if (!entry.is_string() || codePoints(entry.get_ref<const std::string&>()) != 1) {
                error = "\"letters\" holds an entry that is not a single character";
                return std::nullopt;
            }
            const std::string& letter = entry.get_ref<const std::string&>();
            // The wheel and the grid hold one byte a letter; a letter beyond ASCII has no place there.
            if (letter.size() != 1) {
                error = "\"letters\" holds \"" + letter + "\", a letter outside the wheel's alphabet (ASCII)";
                return std::nullopt;
            }
            puzzle.lettersUsed.push_back(letter[0]);
        }
    }
    if (puzzle.answersMain.empty()) {
        error = "\"main\" holds no grid words";
        return std::nullopt;
    }
    if (members) *members = found;
    return puzzle;
}

std::optional<LevelPuzzle> ReadLevelForBoard(std::string_view text, std::string& error) {
    auto puzzle = ParseLevelText(text, error);
    if (puzzle && !LevelFitsBoard(*puzzle, error)) return std::nullopt;
    return puzzle;
}

}  // namespace Quenlit::Glyphwell
