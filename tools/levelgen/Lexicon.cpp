#include "tools/levelgen/Lexicon.h"

#include <algorithm>
#include <fstream>
#include <stdexcept>
#include <unordered_map>

#include "tools/levelgen/Blocklist.h"
#include "tools/levelgen/GridExclusions.h"

namespace glwlevelgen {

std::array<std::uint8_t, 26> letterCounts(std::string_view text) {
    std::array<std::uint8_t, 26> counts{};
    for (char c : text) ++counts[static_cast<unsigned>(c - 'a')];
    return counts;
}

std::uint32_t letterMask(std::string_view text) {
    std::uint32_t mask = 0;
    for (char c : text) mask |= 1u << static_cast<unsigned>(c - 'a');
    return mask;
}

bool spelledFrom(const std::array<std::uint8_t, 26>& word, const std::array<std::uint8_t, 26>& pool) {
    for (std::size_t i = 0; i < 26; ++i) {
        if (word[i] > pool[i]) return false;
    }
    return true;
}

Lexicon Lexicon::loadScowl(const std::filesystem::path& dir) {
    Lexicon lexicon;
    for (int size : {10, 20, 35, 40, 50, 55, 60}) {
        for (const char* variety : {"english", "american"}) {
            const auto path = dir / (std::string(variety) + "-words." + std::to_string(size));
            std::ifstream in(path);
            if (!in) throw std::runtime_error("cannot read word list " + path.string());
            std::string line;
            while (std::getline(in, line)) {
                if (!line.empty() && line.back() == '\r') line.pop_back();
                lexicon.add(line, size);
            }
        }
    }
    lexicon.finish();
    return lexicon;
}

void Lexicon::add(std::string_view word, int scowlSize) {
    if (word.size() < kMinLength || word.size() > kMaxLength) return;
    if (!std::all_of(word.begin(), word.end(), [](char c) { return c >= 'a' && c <= 'z'; })) return;
    if (isBlocked(word)) return;
    Tier tier = scowlSize <= 20 ? Tier::Common : scowlSize <= 35 ? Tier::Grid : Tier::Bonus;
    if (isUnfitForGrid(word)) tier = Tier::Bonus;
    m_words.push_back(Word{std::string(word), tier, letterMask(word), letterCounts(word)});
}

void Lexicon::finish() {
    // Alphabetical order, duplicates merged to their most common tier: the result does not depend on
    // the order the lists were read in.
    std::sort(m_words.begin(), m_words.end(), [](const Word& a, const Word& b) {
        return a.text != b.text ? a.text < b.text : a.tier < b.tier;
    });
    m_words.erase(std::unique(m_words.begin(), m_words.end(),
                              [](const Word& a, const Word& b) { return a.text == b.text; }),
                  m_words.end());
}

}  // namespace glwlevelgen
