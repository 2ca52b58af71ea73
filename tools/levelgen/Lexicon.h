// The word lists a level is built from, sorted into how freely each word may be used.
#pragma once

#include <array>
#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>
#include <unordered_map>
#include <unordered_set>
#include <vector>

namespace glwlevelgen {

// How common a word is decides where it may stand in a level.
enum class Tier : std::uint8_t {
    Common = 1,  // the most common words (SCOWL sizes 10 and 20)
    Grid = 2,    // common words (size 35)
    Bonus = 3,   // rarer words (sizes 40 and 50), other spellings, and odd common ones: bonus only
};

struct Word {
    std::string text;  // lower case a-z
    Tier tier;
    // The smallest SCOWL size that lists it: 10, 20, 35, 40 or 50. For a word of the american or
    // english lists their size; for another spelling (british, canadian, australian lists) its own.
    int size;
    std::uint32_t mask;                   // bit i set when letter 'a'+i occurs
    std::array<std::uint8_t, 26> counts;  // occurrences of each letter
    bool variant = false;                 // only in the british, canadian or australian lists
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

// True when `word` is another word of `words` plus s, es, d, ed or ing ("appeals" of "appeal",
// "hoping" of "hope", "stopped" of "stop"): a finale that only adds an ending to a grid word.
bool isWordPlusEnding(const std::string& word, const std::unordered_set<std::string>& words);
// The words `word` would be one of those endings added to ("hoping": "hop", "hope"), shortest cut last.
std::vector<std::string> endingStems(const std::string& word);

// True when `plural` is `singular` with s, es, or y turned into ies ("cat"/"cats", "box"/"boxes",
// "city"/"cities"); verb forms ("eat"/"eats") count too, since a player sees the same pair.
bool isPluralPair(std::string_view singular, std::string_view plural);

class Lexicon {
  public:
    static constexpr int kMinLength = 3;
    static constexpr int kMaxLength = 8;  // the largest wheel
    static constexpr int kSizes[] = {10, 20, 35, 40, 50};
    // The sizes up to which a word of any list is never refused: it is a grid or a bonus word.
    static constexpr int kAlwaysAccepted = 35;
    // The lists read: the american and english ones hold the spellings a grid uses; the others give
    // the other spellings, accepted as bonus words.
    static constexpr const char* kMainVarieties[] = {"english", "american"};
    static constexpr const char* kOtherVarieties[] = {"british", "canadian", "australian"};

    // Reads <dir>/<variety>-words.{10,20,35,40,50} for every variety above, and the abbreviation and
    // proper-name lists of the same folder to leave out rare words that are mostly one or the other.
    // Throws std::runtime_error naming the file when a word list is missing or unreadable.
    static Lexicon loadScowl(const std::filesystem::path& dir);

    // Adds one word as found in a list of the given SCOWL size (`variant`: a british, canadian or
    // australian list). Entries that are not plain lower-case a-z (proper names, abbreviations,
    // contractions, accents), outside 3 to 8 letters, or blocked are dropped; a word listed at several
    // sizes keeps its most common size.
    void add(std::string_view word, int scowlSize, bool variant = false);
    // An abbreviation (any size): a rare word (above size 35) that is also one is left out.
    void addAbbreviation(std::string_view word);
    // A proper name of the given size ("Maria"): a rare word spelled like a name at least as common
    // is mostly that name, and is left out.
    void addProperName(std::string_view name, int scowlSize);

    // Sorts and finishes the lexicon, adding the everyday clippings as bonus words; call once after
    // the last add().
    void finish();

    const std::vector<Word>& words() const { return m_words; }
    // Every plain entry of the lists (3 to 8 letters, not blocked) with its smallest size, including the
    // rare ones left out: what the level check counts refused words against.
    const std::unordered_map<std::string, int>& listed() const { return m_listed; }
    // The blocklist with the plural and verb forms of its words that the lists carry ("raping").
    const std::vector<std::string>& blocked() const { return m_blocked; }

  private:
    struct Entry {
        std::string text;
        int size;
        bool variant;
    };
    std::vector<Entry> m_entries;
    std::vector<Word> m_words;
    std::unordered_map<std::string, int> m_listed;
    std::vector<std::string> m_blocked;
    std::unordered_set<std::string> m_abbreviations;
    std::vector<std::pair<std::string, int>> m_properNames;  // lower-cased, with their size
};

}  // namespace glwlevelgen
