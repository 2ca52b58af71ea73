/*
 * Parses the word lists and kept wheels embedded in the program as text, each on the first call of
 * its accessor, and keeps the result for the rest of the run. Text is cut into lines without their
 * # comments, then into tokens split at white space. ReviewedList files each word under the last
 * [heading] above it, while keptLevels() reads pairs of a level number and a wheel. Malformed data
 * throws std::logic_error out of the accessor, and the next call parses again.
 */
#include "tools/levelgen/ReviewedList.h"

#include <cctype>
#include <charconv>
#include <stdexcept>
#include <string>

namespace glwlevelgen {
namespace data {
// Defined in the generated LevelgenData.cpp (EmbedData.cmake), one per file of data/.
extern const std::string_view blocked, kept_out, look_alikes, unfit, not_words, clippings, kept_levels;
}  // namespace data

namespace {

bool isSpace(char c) {
    // Counting '\r' as space lets text with CRLF line ends parse the same, since forEachLine cuts
    // only at '\n'.
    return c == ' ' || c == '\t' || c == '\n' || c == '\r';
}

// Calls `line(text)` for each line of `text` with its comment cut off.
template <typename Fn>
void forEachLine(std::string_view text, Fn&& line) {
    while (!text.empty()) {
        const std::size_t end = text.find('\n');
        std::string_view current = text.substr(0, end);
        // A last line without '\n' is still passed on; emptying the text then ends the loop.
        text = end == std::string_view::npos ? std::string_view{} : text.substr(end + 1);
        if (const std::size_t hash = current.find('#'); hash != std::string_view::npos)
            current = current.substr(0, hash);
        line(current);
    }
}

// Tokens are views into `line`, not copies; a blank line yields none.
template <typename Fn>
void forEachToken(std::string_view line, Fn&& token) {
    std::size_t i = 0;
    while (i < line.size()) {
        while (i < line.size() && isSpace(line[i])) ++i;
        std::size_t j = i;
        while (j < line.size() && !isSpace(line[j])) ++j;
        if (j > i) token(line.substr(i, j - i));
        i = j;
    }
}

}  // namespace

ReviewedList::ReviewedList(std::string_view text) {
    std::string_view category;
    forEachLine(text, [&](std::string_view line) {
        // A '[' anywhere makes the line a heading, so words beside the brackets are not read.
        const std::size_t open = line.find('[');
        if (open != std::string_view::npos) {
            const std::size_t close = line.find(']', open);
            if (close == std::string_view::npos)
                throw std::logic_error("a reviewed list has an open heading");
            category = line.substr(open + 1, close - open - 1);
            return;
        }
        forEachToken(line, [&](std::string_view word) {
            for (char c : word) {
                if (c < 'a' || c > 'z')
                    throw std::logic_error("a reviewed list holds \"" + std::string(word) +
                                           "\", which is not lower case a-z");
            }
            // The index is taken before the push, so it is the position the new entry is about to
            // get.
            m_index.emplace(word, m_entries.size());
            m_entries.push_back({word, category});
        });
    });
}

// The result is empty for an unknown word, but also for one listed before the first heading.
std::string_view ReviewedList::categoryOf(std::string_view word) const {
    const auto it = m_index.find(word);
    return it == m_index.end() ? std::string_view{} : m_entries[it->second].category;
}

const ReviewedList& blockedList() {
    static const ReviewedList list(data::blocked);
    return list;
}
const ReviewedList& keptOutList() {
    static const ReviewedList list(data::kept_out);
    return list;
}
const ReviewedList& lookAlikeList() {
    static const ReviewedList list(data::look_alikes);
    return list;
}
const ReviewedList& unfitList() {
    static const ReviewedList list(data::unfit);
    return list;
}
const ReviewedList& notWordsList() {
    static const ReviewedList list(data::not_words);
    return list;
}
const ReviewedList& clippingsList() {
    static const ReviewedList list(data::clippings);
    return list;
}

const std::vector<std::pair<int, std::string>>& keptLevels() {
    static const std::vector<std::pair<int, std::string>> levels = [] {
        std::vector<std::pair<int, std::string>> out;
        forEachLine(data::kept_levels, [&](std::string_view line) {
            std::vector<std::string_view> tokens;
            forEachToken(line, [&](std::string_view t) { tokens.push_back(t); });
            if (tokens.empty()) return;
            int number = 0;
            const auto [end, ec] =
                std::from_chars(tokens[0].data(), tokens[0].data() + tokens[0].size(), number);
            // "12 STONE" gives level 12 with wheel STONE. "12x STONE" fails because from_chars
            // stops at the x, short of the token's end; a number too large for int fails through
            // `ec`.
            if (tokens.size() != 2 || ec != std::errc() || end != tokens[0].data() + tokens[0].size() ||
                number < 1)
                throw std::logic_error("kept-levels.txt: \"" + std::string(line) +
                                       "\" is not a level and a wheel");
            std::string wheel(tokens[1]);
            for (char c : wheel) {
                if (c < 'A' || c > 'Z')
                    throw std::logic_error("kept-levels.txt: the wheel " + wheel + " is not A-Z");
            }
            // Pairs stay in file order; repeated level numbers and the wheel's length are not
            // checked here.
            out.emplace_back(number, std::move(wheel));
        });
        return out;
    }();
    return levels;
}

}  // namespace glwlevelgen
