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
    Common = 1,  // the most common words (SCOWL sizes 10 and 20): must be in the grid when spelled
    Grid = 2,    // common words (size 35): may be in the grid, otherwise bonus
    Bonus = 3,   // rarer words (sizes 40 to 60) and odd common ones: bonus only
};

struct Word {
    std::string text;  // lower case a-z
    Tier tier;
    std::uint32_t mask;                   // bit i set when letter 'a'+i occurs
    std::array<std::uint8_t, 26> counts;  // occurrences of each letter
};

// Letter counts of `text` (lower case a-z only).
std::array<std::uint8_t, 26> letterCounts(std::string_view text);
std::uint32_t letterMask(std::string_view text);
// True when every letter of `word` is available in `pool` as often as `word` uses it.
bool spelledFrom(const std::array<std::uint8_t, 26>& word, const std::array<std::uint8_t, 26>& pool);

// True when `word` is a plural, verb form, comparative or superlative of another word in `words`
// ("bossier" of "bossy", "tombed" of "tomb", "sicking" of "sick").
bool isInflectionOf(const std::string& word, const std::unordered_set<std::string>& words);

class Lexicon {
public:
    static constexpr int kMinLength = 3;
    static constexpr int kMaxLength = 7;  // the largest wheel

    // Reads <dir>/{english,american}-words.{10,20,35,40,50,55,60}. Throws std::runtime_error naming
    // the file when one is missing or unreadable.
    static Lexicon loadScowl(const std::filesystem::path& dir);

    // Adds one word as found in a list of the given SCOWL size. Entries that are not plain lower-case
    // a-z (proper names, abbreviations, contractions, accents), outside 3 to 7 letters, or blocked
    // are dropped; a word listed at several sizes keeps its most common tier.
    void add(std::string_view word, int scowlSize);

    // Sorts and finishes the lexicon; call once after the last add().
    void finish();

    const std::vector<Word>& words() const { return m_words; }
    // The most common words (sizes 10 and 20) that may not stand in a grid: blocked, or odd enough
    // to be kept out of it. A wheel that spells one of them would leave a very common word out of
    // its grid, so the generator does not choose such wheels.
    const std::vector<Word>& awkwardCommonWords() const { return m_awkward; }

private:
    std::vector<Word> m_words;
    std::vector<Word> m_awkward;
};

}  // namespace glwlevelgen
