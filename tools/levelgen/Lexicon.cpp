#include "tools/levelgen/Lexicon.h"

#include <algorithm>
#include <fstream>
#include <stdexcept>
#include <unordered_map>
#include <unordered_set>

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
    const bool blocked = isBlocked(word);
    if (scowlSize <= 20 && (blocked || isUnfitForGrid(word)))
        m_awkward.push_back(Word{std::string(word), Tier::Common, letterMask(word), letterCounts(word)});
    if (blocked) return;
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
    std::sort(m_awkward.begin(), m_awkward.end(), [](const Word& a, const Word& b) { return a.text < b.text; });
    m_awkward.erase(std::unique(m_awkward.begin(), m_awkward.end(),
                                [](const Word& a, const Word& b) { return a.text == b.text; }),
                    m_awkward.end());

    // The lists give every inflection of a word the size of its stem, so the less common tier holds
    // forms nobody says ("bossier", "tombed", "sicking"). The grid never needs them: they stay bonus.
    std::unordered_set<std::string> texts;
    for (const auto& word : m_words) texts.insert(word.text);
    for (auto& word : m_words) {
        if (word.tier == Tier::Grid && isInflectionOf(word.text, texts)) word.tier = Tier::Bonus;
    }
}

bool isInflectionOf(const std::string& word, const std::unordered_set<std::string>& words) {
    auto has = [&](const std::string& stem) { return stem.size() >= 2 && words.count(stem) != 0; };
    auto endsWith = [&](std::string_view suffix) {
        return word.size() > suffix.size() + 1 && word.compare(word.size() - suffix.size(), suffix.size(), suffix) == 0;
    };
    // Suffixes longest first; for each, the stem as written, with a final e restored, with a doubled
    // consonant undone, and with y restored before i.
    for (std::string_view suffix : {"iest", "ier", "ies", "ied", "ing", "est", "ed", "er", "es", "s"}) {
        if (!endsWith(suffix)) continue;
        const std::string stem = word.substr(0, word.size() - suffix.size());
        if (suffix[0] == 'i' && suffix != "ing") {
            if (has(stem + "y")) return true;
            continue;
        }
        if (has(stem)) return true;
        if (suffix != "s" && has(stem + "e")) return true;
        if (stem.size() >= 3 && stem.back() == stem[stem.size() - 2] && has(stem.substr(0, stem.size() - 1)))
            return true;
    }
    return false;
}

}  // namespace glwlevelgen
