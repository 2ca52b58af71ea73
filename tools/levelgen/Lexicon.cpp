/*
 * Turns the SCOWL lists into one sorted vector of words, each carrying its tier, letter mask and
 * letter counts. loadScowl passes the files line by line to add, addProperName and
 * addAbbreviation, which filter and store, and then calls finish. Names and abbreviations can be
 * weighed only once the lists are in, so finish does the merging, dropping and demoting; until it
 * has run, words() may be unsorted and hold duplicates. The free functions compare words by
 * letters or endings and keep no state.
 */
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

// Repeated letters set the same bit, so "noon" sets only bits 13 and 14; equal masks do not mean
// equal letters.
std::uint32_t letterMask(std::string_view text) {
    std::uint32_t mask = 0;
    for (char c : text) mask |= 1u << static_cast<unsigned>(c - 'a');
    return mask;
}

// How often a letter occurs matters, not just whether it does: "apple" fails against "please"
// because it needs two p's and the pool has one.
bool spelledFrom(const std::array<std::uint8_t, 26>& word, const std::array<std::uint8_t, 26>& pool) {
    for (std::size_t i = 0; i < 26; ++i) {
        if (word[i] > pool[i]) return false;
    }
    return true;
}

Lexicon Lexicon::loadScowl(const std::filesystem::path& dir) {
    Lexicon lexicon;
    auto readList = [&](const std::filesystem::path& path, bool required, const auto& take) {
        std::ifstream in(path);
        if (!in) {
            if (required) throw std::runtime_error("cannot read word list " + path.string());
            return;
        }
        std::string line;
        while (std::getline(in, line)) {
            // With Windows line ends each word would keep a trailing '\r', and add drops entries
            // with characters outside a-z.
            if (!line.empty() && line.back() == '\r') line.pop_back();
            take(line);
        }
    };
    for (int size : kSizes) {
        for (const char* variety : {"english", "american"}) {
            const std::string suffix = "." + std::to_string(size);
            readList(dir / (std::string(variety) + "-words" + suffix), true,
                     [&](const std::string& word) { lexicon.add(word, size); });
            // Not every size has these lists; the ones present are all read.
            readList(dir / (std::string(variety) + "-proper-names" + suffix), false,
                     [&](const std::string& name) { lexicon.addProperName(name, size); });
        }
    }
    // Goes past size 50, because an abbreviation bars its word whatever the size of the list that
    // names it.
    for (int size : {10, 20, 35, 40, 50, 55, 60, 70, 80, 95}) {
        for (const char* variety : {"english", "american"}) {
            readList(dir / (std::string(variety) + "-abbreviations." + std::to_string(size)), false,
                     [&](const std::string& word) { lexicon.addAbbreviation(word); });
        }
    }
    lexicon.finish();
    return lexicon;
}

void Lexicon::add(std::string_view word, int scowlSize) {
    if (word.size() < kMinLength || word.size() > kMaxLength) return;
    // Must come before the Word is built: letterMask and letterCounts index by c - 'a' without
    // checking the range.
    if (!std::all_of(word.begin(), word.end(), [](char c) { return c >= 'a' && c <= 'z'; })) return;
    if (isBlocked(word) || isNotAWord(word)) return;
    Tier tier = scowlSize <= 20 ? Tier::Common : scowlSize <= 35 ? Tier::Grid : Tier::Bonus;
    if (isUnfitForGrid(word)) tier = Tier::Bonus;
    m_words.push_back(Word{std::string(word), tier, scowlSize, letterMask(word), letterCounts(word)});
}

void Lexicon::addAbbreviation(std::string_view word) {
    m_abbreviations.emplace(word);
}

void Lexicon::addProperName(std::string_view name, int scowlSize) {
    if (name.size() < kMinLength || name.size() > kMaxLength || name[0] < 'A' || name[0] > 'Z') return;
    // Only the first letter is lowered, so a name with a second capital or an apostrophe fails the
    // a-z check and is not stored.
    std::string lower(name);
    lower[0] = static_cast<char>(lower[0] - 'A' + 'a');
    if (std::all_of(lower.begin(), lower.end(), [](char c) { return c >= 'a' && c <= 'z'; }))
        m_properNames.emplace_back(std::move(lower), scowlSize);
}

void Lexicon::finish() {
    // Alphabetical order, duplicates merged to their most common size: the result does not depend on
    // the order the lists were read in.
    std::sort(m_words.begin(), m_words.end(), [](const Word& a, const Word& b) {
        return a.text != b.text ? a.text < b.text : a.size < b.size;
    });
    // unique keeps the first of each run, which the sort made the smallest size; a word listed at
    // 20 and 40 stays Common.
    m_words.erase(std::unique(m_words.begin(), m_words.end(),
                              [](const Word& a, const Word& b) { return a.text == b.text; }),
                  m_words.end());

    // A rare word ("hank", "rick") whose capitalised form is a name at least as common reads as the name.
    std::unordered_map<std::string, int> nameSize;
    for (const auto& [name, size] : m_properNames) {
        auto [it, inserted] = nameSize.emplace(name, size);
        if (!inserted) it->second = std::min(it->second, size);
    }
    // An abbreviation goes at any tier. The name rule spares words of size 35 and below, even
    // those add demoted to Bonus: a size 50 word goes if its name has size 50 or less, while a
    // size 40 word stays beside a size 50 name.
    std::erase_if(m_words, [&](const Word& w) {
        if (m_abbreviations.count(w.text)) return true;
        const auto it = nameSize.find(w.text);
        return w.tier == Tier::Bonus && w.size > 35 && it != nameSize.end() && it->second <= w.size;
    });

    // The lists give every inflection of a word the size of its stem, so the less common size holds
    // forms nobody says ("bossier", "tombed", "sicking"). The grid never needs them: they stay bonus.
    std::unordered_set<std::string> texts;
    for (const auto& word : m_words) texts.insert(word.text);
    // Common words are not tested and keep their tier. The stems come from what survived the erase
    // above, rare words included, and demoting changes no text, so the loop's order does not
    // matter.
    for (auto& word : m_words) {
        if (word.tier == Tier::Grid && isInflectionOf(word.text, texts)) word.tier = Tier::Bonus;
    }
}

bool isPluralPair(std::string_view singular, std::string_view plural) {
    if (plural.size() == singular.size() + 1) return plural.back() == 's' && plural.starts_with(singular);
    if (plural.size() == singular.size() + 2 && plural.ends_with("es") && plural.starts_with(singular))
        return true;
    // ends_with('y') also proves that singular is not empty, so size() - 1 cannot wrap. For "city"
    // and "cities" both sides compare "cit".
    return plural.size() == singular.size() + 2 && singular.ends_with('y') && plural.ends_with("ies") &&
           plural.substr(0, singular.size() - 1) == singular.substr(0, singular.size() - 1);
}

bool isInflectionOf(const std::string& word, const std::unordered_set<std::string>& words) {
    auto has = [&](const std::string& stem) { return stem.size() >= 2 && words.count(stem) != 0; };
    auto endsWith = [&](std::string_view suffix) {
        // Leaves a stem of at least two letters. "dies" is too short for "ies", so it falls to
        // "es", where "di" plus e finds "die".
        return word.size() > suffix.size() + 1 && word.compare(word.size() - suffix.size(), suffix.size(), suffix) == 0;
    };
    // Suffixes longest first; for each, the stem as written, with a final e restored, with a doubled
    // consonant undone, and with y restored before i.
    for (std::string_view suffix : {"iest", "ier", "ies", "ied", "ing", "est", "ed", "er", "es", "s"}) {
        if (!endsWith(suffix)) continue;
        const std::string stem = word.substr(0, word.size() - suffix.size());
        // Here the i stands for a y, so only that stem is tried; after a miss the shorter suffixes
        // still get their turn.
        if (suffix[0] == 'i' && suffix != "ing") {
            if (has(stem + "y")) return true;
            continue;
        }
        if (has(stem)) return true;
        if (suffix != "s" && has(stem + "e")) return true;
        // "hopped" leaves "hopp", whose last two letters match, so "hop" is looked up.
        if (stem.size() >= 3 && stem.back() == stem[stem.size() - 2] && has(stem.substr(0, stem.size() - 1)))
            return true;
    }
    return false;
}

}  // namespace glwlevelgen
