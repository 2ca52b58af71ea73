#include "tools/levelgen/Lexicon.h"

#include <algorithm>
#include <fstream>
#include <stdexcept>
#include <unordered_map>
#include <unordered_set>

#include "tools/levelgen/Blocklist.h"
#include "tools/levelgen/GridExclusions.h"
#include "tools/levelgen/ReviewedList.h"

namespace glwlevelgen {
namespace {

bool plain(std::string_view word) {
    return std::all_of(word.begin(), word.end(), [](char c) { return c >= 'a' && c <= 'z'; });
}

bool isVowel(char c) {
    return c == 'a' || c == 'e' || c == 'i' || c == 'o' || c == 'u';
}

}  // namespace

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
            if (!line.empty() && line.back() == '\r') line.pop_back();
            take(line);
        }
    };
    std::vector<std::pair<const char*, bool>> varieties;  // name, other spelling
    for (const char* v : kMainVarieties) varieties.emplace_back(v, false);
    for (const char* v : kOtherVarieties) varieties.emplace_back(v, true);
    for (int size : kSizes) {
        for (const auto& [variety, variant] : varieties) {
            const std::string suffix = "." + std::to_string(size);
            readList(dir / (std::string(variety) + "-words" + suffix), true,
                     [&, variant = variant](const std::string& word) { lexicon.add(word, size, variant); });
            // Not every size has these lists; the ones present are all read.
            readList(dir / (std::string(variety) + "-proper-names" + suffix), false,
                     [&](const std::string& name) { lexicon.addProperName(name, size); });
        }
    }
    for (int size : {10, 20, 35, 40, 50, 55, 60, 70, 80, 95}) {
        for (const auto& [variety, variant] : varieties) {
            readList(dir / (std::string(variety) + "-abbreviations." + std::to_string(size)), false,
                     [&](const std::string& word) { lexicon.addAbbreviation(word); });
        }
    }
    lexicon.finish();
    return lexicon;
}

void Lexicon::add(std::string_view word, int scowlSize, bool variant) {
    if (word.size() < kMinLength || word.size() > kMaxLength || !plain(word) || isBlocked(word)) return;
    m_entries.push_back({std::string(word), scowlSize, variant});
}

void Lexicon::addAbbreviation(std::string_view word) {
    m_abbreviations.emplace(word);
}

void Lexicon::addProperName(std::string_view name, int scowlSize) {
    if (name.size() < kMinLength || name.size() > kMaxLength || name[0] < 'A' || name[0] > 'Z') return;
    std::string lower(name);
    lower[0] = static_cast<char>(lower[0] - 'A' + 'a');
    if (plain(lower)) m_properNames.emplace_back(std::move(lower), scowlSize);
}

void Lexicon::finish() {
    // Alphabetical order, each word once with its most common size in the american and english lists
    // and in the others: the result does not depend on the order the lists were read in.
    std::sort(m_entries.begin(), m_entries.end(), [](const Entry& a, const Entry& b) {
        return a.text != b.text ? a.text < b.text : a.size < b.size;
    });
    std::unordered_map<std::string, int> nameSize;
    for (const auto& [name, size] : m_properNames) {
        auto [it, inserted] = nameSize.emplace(name, size);
        if (!inserted) it->second = std::min(it->second, size);
    }
    m_words.clear();
    m_listed.clear();
    for (std::size_t i = 0; i < m_entries.size();) {
        const std::string& text = m_entries[i].text;
        int mainSize = 0, otherSize = 0;
        std::size_t j = i;
        for (; j < m_entries.size() && m_entries[j].text == text; ++j) {
            int& size = m_entries[j].variant ? otherSize : mainSize;
            if (size == 0) size = m_entries[j].size;
        }
        const int anySize = mainSize == 0    ? otherSize
                            : otherSize == 0 ? mainSize
                                             : std::min(mainSize, otherSize);
        m_listed.emplace(text, anySize);
        // A rare entry that is a fragment, an abbreviation, or a word that reads as a name at least
        // as common ("hank", "rick") is left out; a word of the common sizes never is.
        const auto name = nameSize.find(text);
        const bool clipping = isEverydayClipping(text);
        const bool odd = isNotAWord(text) || m_abbreviations.count(text) != 0;
        const bool leftOut = anySize > kAlwaysAccepted && !clipping &&
                             (odd || (name != nameSize.end() && name->second <= anySize));
        if (!leftOut) {
            const bool variant = mainSize == 0;
            const int size = variant ? otherSize : mainSize;
            Tier tier = size <= 20 ? Tier::Common : size <= 35 ? Tier::Grid : Tier::Bonus;
            if (variant || clipping || odd || isUnfitForGrid(text)) tier = Tier::Bonus;
            m_words.push_back(Word{text, tier, size, letterMask(text), letterCounts(text), variant});
        }
        i = j;
    }
    m_entries.clear();
    m_entries.shrink_to_fit();
    std::unordered_set<std::string> texts;
    for (const auto& word : m_words) texts.insert(word.text);
    // Everyday clippings the lists leave to their abbreviations ("app", "tech").
    for (const auto& entry : clippingsList().entries()) {
        const std::string text(entry.word);
        if (text.size() < kMinLength || text.size() > kMaxLength || texts.count(text)) continue;
        m_words.push_back(Word{text, Tier::Bonus, 50, letterMask(text), letterCounts(text), true});
        texts.insert(text);
    }
    std::sort(m_words.begin(), m_words.end(), [](const Word& a, const Word& b) { return a.text < b.text; });

    // The forms of blocked words that the lists carry are blocked too ("raping" of "rape"); a compound
    // holds its blocked part, so no wheel that spells it can serve anyway.
    std::unordered_set<std::string> blockedSet;
    for (std::string_view b : blockedWords()) blockedSet.emplace(b);
    m_blocked.clear();
    for (std::string_view b : blockedWords()) {
        if (b.size() <= static_cast<std::size_t>(kMaxLength)) m_blocked.emplace_back(b);
    }
    std::erase_if(m_words, [&](const Word& w) {
        if (isLookAlike(w.text) || !isInflectionOf(w.text, blockedSet)) return false;
        m_blocked.push_back(w.text);
        m_listed.erase(w.text);
        texts.erase(w.text);
        return true;
    });

    // The forms and compounds of kept-out words stay out of the grid with them ("gunner", "gunboat",
    // "handgun" of "gun").
    std::unordered_set<std::string> keptOut;
    for (const auto& word : m_words) {
        if (isKeptOut(word.text)) keptOut.insert(word.text);
    }
    auto compoundOfKeptOut = [&](const std::string& text) {
        for (std::size_t cut = kMinLength; cut + kMinLength <= text.size(); ++cut) {
            const std::string head = text.substr(0, cut), tail = text.substr(cut);
            if ((keptOut.count(head) && texts.count(tail)) || (keptOut.count(tail) && texts.count(head)))
                return true;
        }
        return false;
    };
    for (auto& word : m_words) {
        if (word.tier == Tier::Bonus || isLookAlike(word.text)) continue;
        if (isInflectionOf(word.text, keptOut) || compoundOfKeptOut(word.text)) word.tier = Tier::Bonus;
    }

    // The lists give every inflection of a word the size of its stem, so the less common size holds
    // forms nobody says ("bossier", "tombed", "sicking"). The grid never needs them: they stay bonus.
    // A plural in -ys beside the -ies one ("whiskys", "whiskies") is the other spelling: bonus too.
    for (auto& word : m_words) {
        if (word.tier == Tier::Grid && isInflectionOf(word.text, texts)) word.tier = Tier::Bonus;
        const std::string& t = word.text;
        if (word.tier != Tier::Bonus && t.size() >= 4 && t.ends_with("ys") && !isVowel(t[t.size() - 3]) &&
            texts.count(t.substr(0, t.size() - 2) + "ies"))
            word.tier = Tier::Bonus;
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
        return word.size() > suffix.size() + 1 &&
               word.compare(word.size() - suffix.size(), suffix.size(), suffix) == 0;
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

std::vector<std::string> endingStems(const std::string& word) {
    std::vector<std::string> stems;
    const std::size_t n = word.size();
    auto stem = [&](std::size_t cut, std::string_view add = {}) {
        if (cut >= 2 && cut < n) stems.push_back(word.substr(0, cut) + std::string(add));
    };
    if (word.ends_with("s")) stem(n - 1);         // appeals
    if (word.ends_with("es")) stem(n - 2);        // boxes
    if (word.ends_with("ies")) stem(n - 3, "y");  // cities
    if (word.ends_with("ed")) {
        stem(n - 1);                                            // hoped
        stem(n - 2);                                            // tombed
        stem(n - 3, "y");                                       // carried
        if (n >= 5 && word[n - 3] == word[n - 4]) stem(n - 3);  // stopped
    }
    if (word.ends_with("ing")) {
        stem(n - 3);                                            // singing
        stem(n - 3, "e");                                       // hoping
        if (n >= 6 && word[n - 4] == word[n - 5]) stem(n - 4);  // stopping
    }
    return stems;
}

bool isWordPlusEnding(const std::string& word, const std::unordered_set<std::string>& words) {
    const auto stems = endingStems(word);
    return std::any_of(stems.begin(), stems.end(), [&](const std::string& s) { return words.count(s) != 0; });
}

}  // namespace glwlevelgen
