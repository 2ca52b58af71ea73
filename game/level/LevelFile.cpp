#include "game/level/LevelFile.h"

#include <cstdio>
#include <limits>
#include <nlohmann/json.hpp>

namespace Quenlit::Glyphwell {
namespace {

// A level file is an object of flat arrays. Anything nested much deeper is not a level file, and
// refusing it before parsing keeps hostile input from costing deep recursion.
constexpr int kMaxDepth = 8;

bool nestsTooDeep(std::string_view text) {
    int depth = 0;
    bool inString = false, escaped = false;
    for (char c : text) {
        if (inString) {
            if (escaped) escaped = false;
            else if (c == '\\') escaped = true;
            else if (c == '"') inString = false;
        } else if (c == '"') {
            inString = true;
        } else if (c == '[' || c == '{') {
            if (++depth > kMaxDepth) return true;
        } else if (c == ']' || c == '}') {
            --depth;
        }
    }
    return false;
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

}  // namespace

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
        if (!it->is_number_integer() || *it < std::numeric_limits<std::int32_t>::min() ||
            *it > std::numeric_limits<std::int32_t>::max()) {
            error = "\"level\" is not a 32-bit whole number";
            return std::nullopt;
        }
        puzzle.level = it->get<std::int32_t>();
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
            if (!entry.is_string() || entry.get_ref<const std::string&>().size() != 1) {
                error = "\"letters\" holds an entry that is not a single character";
                return std::nullopt;
            }
            puzzle.lettersUsed.push_back(entry.get_ref<const std::string&>()[0]);
        }
    }
    if (puzzle.answersMain.empty()) {
        error = "\"main\" holds no grid words";
        return std::nullopt;
    }
    if (members) *members = found;
    return puzzle;
}

}  // namespace Quenlit::Glyphwell
