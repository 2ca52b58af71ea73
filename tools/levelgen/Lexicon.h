// The word lists a level is built from, sorted into how freely each word may be used.
#pragma once

#include <array>
#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>
#include <unordered_set>
#include <vector>

namespace glwlevelgen {

// How common a word is decides where it may stand in a level.
enum class Tier : std::uint8_t {
    Common = 1,  // the most common words (SCOWL sizes 10 and 20)
    Grid = 2,    // common words (size 35)
    Bonus = 3,   // rarer words (sizes 40 and 50) and odd common ones: bonus only
};

struct Word {
    std::string text;  // lower case a-z
    Tier tier;
    int size;                             // the smallest SCOWL size that lists it: 10, 20, 35, 40 or 50
    std::uint32_t mask;                   // bit i set when letter 'a'+i occurs
    std::array<std::uint8_t, 26> counts;  // occurrences of each letter
    // Common and Grid words are the ones a grid holds: every one a wheel spells goes into its grid while
    // the grid has room, the more common (smaller size) first.
    bool gridWorthy() const { return tier != Tier::Bonus; }
};

// Letter counts of `text` (lower case a-z only).
std::array<std::uint8_t, 26> letterCounts(std::string_view text);
std::uint32_t letterMask(std::string_view text);
// True when every letter of `word` is available in `pool` as often as `word` uses it.
bool spelledFrom(const std::array<std::uint8_t, 26>& word, const std::array<std::uint8_t, 26>& pool);

// True when `word` is a plural, verb form, comparative or superlative of another word in `words`
// ("bossier" of "bossy", "tombed" of "tomb", "sicking" of "sick").
bool isInflectionOf(const std::string& word, const std::unordered_set<std::string>& words);

// True when `plural` is `singular` with s, es, or y turned into ies ("cat"/"cats", "box"/"boxes",
// "city"/"cities"); verb forms ("eat"/"eats") count too, since a player sees the same pair.
bool isPluralPair(std::string_view singular, std::string_view plural);

class Lexicon {
  public:
    static constexpr int kMinLength = 3;
    static constexpr int kMaxLength = 7;  // the largest wheel
    static constexpr int kSizes[] = {10, 20, 35, 40, 50};

    // Reads <dir>/{english,american}-words.{10,20,35,40,50}, and the abbreviation and proper-name lists
    // of the same folder to leave out words that are mostly one or the other. Throws std::runtime_error
    // naming the file when a word list is missing or unreadable.
    static Lexicon loadScowl(const std::filesystem::path& dir);

    // Adds one word as found in a list of the given SCOWL size. Entries that are not plain lower-case
    // a-z (proper names, abbreviations, contractions, accents), outside 3 to 7 letters, blocked, or not
    // words at all (fragments, clippings) are dropped; a word listed at several sizes keeps its most
    // common size.
    void add(std::string_view word, int scowlSize);
    // An abbreviation (any size): never a word in a level, even when a word list carries it too.
    void addAbbreviation(std::string_view word);
    // A proper name of the given size ("Maria"): a rare word spelled like a name at least as common
    // is mostly that name, and is left out.
    void addProperName(std::string_view name, int scowlSize);

    // Sorts and finishes the lexicon; call once after the last add().
    void finish();

    const std::vector<Word>& words() const { return m_words; }

  private:
    std::vector<Word> m_words;
    std::unordered_set<std::string> m_abbreviations;
    std::vector<std::pair<std::string, int>> m_properNames;  // lower-cased, with their size
};

}  // namespace glwlevelgen
