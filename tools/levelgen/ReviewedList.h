// The reviewed word lists of the generator's data folder (tools/levelgen/data), compiled into the
// program. Each list is text: "#" starts a comment, "[name]" starts a category, and the words of a
// category (lower case) are separated by white space.
#pragma once

#include <string_view>
#include <unordered_map>
#include <utility>
#include <vector>

namespace glwlevelgen {

class ReviewedList {
  public:
    struct Entry {
        std::string_view word;
        std::string_view category;  // empty before the first heading
    };

    // Parses `text`, which must outlive the list (the compiled-in lists live for the whole run).
    explicit ReviewedList(std::string_view text);

    bool contains(std::string_view word) const { return m_index.count(word) != 0; }
    // The category a word is listed under (the first, when listed twice), or empty.
    std::string_view categoryOf(std::string_view word) const;
    const std::vector<Entry>& entries() const { return m_entries; }

  private:
    std::vector<Entry> m_entries;  // in file order
    std::unordered_map<std::string_view, std::size_t> m_index;
};

// The lists, parsed once on first use.
const ReviewedList& blockedList();    // blocked.txt: never in a level, never on a wheel
const ReviewedList& keptOutList();    // kept-out.txt: decency words kept out of the grid, with their forms
const ReviewedList& lookAlikeList();  // look-alikes.txt: not a form or compound of a listed word
const ReviewedList& unfitList();      // unfit.txt: odd, slang, clippings, plurals, coinages: bonus only
const ReviewedList& notWordsList();   // not-words.txt: rare entries of the lists that are not words
const ReviewedList& clippingsList();  // clippings.txt: everyday clippings accepted as bonus words

// kept-levels.txt: level numbers with the wheel (upper case, in order) each keeps.
const std::vector<std::pair<int, std::string>>& keptLevels();

}  // namespace glwlevelgen
