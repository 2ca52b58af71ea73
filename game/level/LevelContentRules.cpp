/*
 * Judges levels by the rules that span the whole run or need word lists. CheckLevelSeries walks
 * the levels once in ascending order, testing each wheel and grid and noting where wheel sizes and
 * grid words occur; the milestone and repetition tests and part of the summary then work from
 * those notes. With word lists it also builds one SpelledIndex, which checkWords uses to compare
 * the words a wheel can spell with those the level contains. Issues are appended to the caller's
 * result, which is left unsorted.
 */
#include "game/level/LevelContentRules.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <limits>
#include <map>
#include <set>

#include "game/level/LevelContentCheck.h"

namespace Quenlit::Glyphwell {
namespace {

using Counts = std::array<std::uint8_t, 26>;

std::string upper(std::string text) {
    for (char& c : text) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return text;
}

// Letter counts and the set of distinct letters of an upper-case A-Z word; false for anything else.
bool countLetters(const std::string& word, Counts& counts, std::uint32_t& mask) {
    // Each letter sets one of bits 0 to 25, however often it occurs: TOOT counts two Ts and two Os
    // but sets only bits 14 and 19. After a false return both outputs are partial.
    counts = {};
    mask = 0;
    for (char c : word) {
        if (c < 'A' || c > 'Z') return false;
        ++counts[static_cast<std::size_t>(c - 'A')];
        mask |= 1u << static_cast<unsigned>(c - 'A');
    }
    return true;
}

bool spelledFrom(const Counts& word, const Counts& pool) {
    for (std::size_t i = 0; i < 26; ++i) {
        if (word[i] > pool[i]) return false;
    }
    return true;
}

std::string fileNameFor(std::int32_t level) {
    const std::string path = LevelResourcePath(level);
    return path.substr(path.find('/') + 1) + ".json";
}

std::string inQuotes(const std::string& word) {
    return "\"" + word + "\"";
}

// The word lists by distinct letters, so the words a wheel spells are found by walking the subsets of
// its letters rather than every word.
class SpelledIndex {
  public:
    struct Entry {
        std::string word;
        Counts counts;
        int size;  // 0 for a bonus-only word
    };
    // A word in both lists is indexed once, with its grid size. Words that are not plain
    // upper-case A-Z are dropped, as countLetters refuses them.
    explicit SpelledIndex(const LevelWordLists& lists) {
        auto add = [&](const std::string& word, int size) {
            Entry e{word, {}, size};
            std::uint32_t mask = 0;
            if (countLetters(word, e.counts, mask)) m_byMask[mask].push_back(std::move(e));
        };
        for (const auto& [word, size] : lists.gridWords) add(word, size);
        for (const auto& word : lists.bonusWords) {
            if (!lists.gridWords.count(word)) add(word, 0);
        }
        for (auto& [mask, entries] : m_byMask)
            std::sort(entries.begin(), entries.end(),
                      [](const Entry& a, const Entry& b) { return a.word < b.word; });
        for (const auto& word : lists.blocked) {
            Counts counts;
            std::uint32_t mask = 0;
            if (countLetters(word, counts, mask)) m_blocked.emplace_back(word, counts);
        }
    }
    // Every listed word the wheel spells, by word.
    std::vector<const Entry*> spelled(const Counts& pool, std::uint32_t mask, std::size_t letters) const {
        // The pointers lead into m_byMask and stay valid while the index lives, because nothing
        // changes it after construction.
        std::vector<const Entry*> out;
        // Visits each non-empty subset of mask once: mask 5 (A and C) gives 5, 4, 1 and then 0,
        // which ends the loop. Seven different letters take 127 lookups, however long the lists
        // are.
        for (std::uint32_t sub = mask; sub != 0; sub = (sub - 1) & mask) {
            const auto it = m_byMask.find(sub);
            if (it == m_byMask.end()) continue;
            for (const Entry& e : it->second) {
                // The mask only proves that the letters are present: TOOT is found for a wheel of
                // O, T, R, S, but its counts fail. Counts are one byte wide, so the length test
                // also turns away words long enough to wrap them.
                if (e.word.size() <= letters && spelledFrom(e.counts, pool)) out.push_back(&e);
            }
        }
        std::sort(out.begin(), out.end(), [](const Entry* a, const Entry* b) { return a->word < b->word; });
        return out;
    }
    const std::vector<std::pair<std::string, Counts>>& blocked() const { return m_blocked; }

  private:
    std::map<std::uint32_t, std::vector<Entry>> m_byMask;
    std::vector<std::pair<std::string, Counts>> m_blocked;
};

void checkWords(const LevelPuzzle& puzzle, const std::string& name, const LevelWordLists& lists,
                const SpelledIndex& index, const LevelWordBand* band, std::vector<LevelCheckIssue>& issues) {
    auto report = [&](LevelFault fault, const std::string& detail) {
        issues.push_back({fault, name, detail});
    };
    const std::set<std::string> blocked(lists.blocked.begin(), lists.blocked.end());
    std::map<std::string, int> grid;  // word -> size
    for (const auto& raw : puzzle.answersMain) {
        const std::string word = upper(raw);
        const auto it = lists.gridWords.find(word);
        // The blocked test comes first, so a blocked word gives a Decency issue here and not a
        // Words issue too.
        if (blocked.count(word))
            report(LevelFault::Decency, inQuotes(word) + " is blocked");
        else if (it == lists.gridWords.end())
            report(LevelFault::Words,
                   inQuotes(word) + " is not a grid word (rare, odd, or not in the word lists)");
        // Unknown words enter with size 0, so they take up room in the grid but can never be the
        // rarest word. Repeated words share one entry.
        grid[word] = it == lists.gridWords.end() ? 0 : it->second;
    }
    std::set<std::string> bonus;
    for (const auto& raw : puzzle.answersBonus) {
        const std::string word = upper(raw);
        bonus.insert(word);
        if (blocked.count(word))
            report(LevelFault::Decency, inQuotes(word) + " is blocked");
        else if (!lists.gridWords.count(word) && !lists.bonusWords.count(word))
            report(LevelFault::Words, inQuotes(word) + " is not a word the lists accept");
    }

    Counts pool;
    std::uint32_t mask = 0;
    if (!countLetters(upper(std::string(puzzle.lettersUsed.begin(), puzzle.lettersUsed.end())), pool, mask))
        return;
    // Tests the wheel itself, so a blocked word counts against the level even when neither of its
    // lists contains it.
    for (const auto& [word, counts] : index.blocked()) {
        if (word.size() <= puzzle.lettersUsed.size() && spelledFrom(counts, pool))
            report(LevelFault::Decency, "the wheel spells the blocked word " + inQuotes(word));
    }

    // The rarest grid word: a common word may stay out only for words at least as common.
    std::string rarest;
    int rarestSize = 0;
    for (const auto& [word, size] : grid) {
        if (size > rarestSize) rarest = word, rarestSize = size;
    }
    // Without a band the room is practically unlimited, so each grid-list word the wheel spells
    // has to be in the grid.
    const int room = band ? band->maxWords : std::numeric_limits<int>::max();
    for (const auto* entry : index.spelled(pool, mask, puzzle.lettersUsed.size())) {
        if (grid.count(entry->word)) continue;
        if (entry->size > 0) {
            // With room for 5 words, a grid of 4 may leave out no grid-list word the wheel spells.
            // Once 5 are in place, a left-out word of size 20 is reported if the rarest has size
            // 35, and one of size 35 is not.
            if (static_cast<int>(grid.size()) < room)
                report(LevelFault::Words, inQuotes(entry->word) + " is left out while the grid has room (" +
                                              std::to_string(grid.size()) + " of " + std::to_string(room) +
                                              ")");
            else if (entry->size < rarestSize)
                report(LevelFault::Words, inQuotes(entry->word) + " (size " + std::to_string(entry->size) +
                                              ") is left out while the grid holds the rarer " +
                                              inQuotes(rarest) + " (size " + std::to_string(rarestSize) +
                                              ")");
        }
        // Applies to left-out grid-list words too, so such a word can bring two issues: what the
        // wheel spells from either list must stand in the grid or among the bonus words.
        if (!bonus.count(entry->word))
            report(LevelFault::Words,
                   inQuotes(entry->word) + " is spelled by the wheel but is not a bonus word");
    }
}

}  // namespace

// Works on distinct upper-case words, so a repeated word adds no pair. CAT with CATS is one pair,
// PARTY with PARTIES another; a word with both its S and ES forms present counts once for them.
int CountPluralPairs(const std::vector<std::string>& grid) {
    std::set<std::string> words;
    for (const auto& w : grid) words.insert(upper(w));
    int pairs = 0;
    for (const auto& w : words) {
        if (words.count(w + "S") || words.count(w + "ES")) ++pairs;
        if (w.size() > 1 && w.back() == 'Y' && words.count(w.substr(0, w.size() - 1) + "IES")) ++pairs;
    }
    return pairs;
}

// Entry i must be level i + 1, and empty if that level could not be used, because positions serve
// as level numbers in the reports.
void CheckLevelSeries(const std::vector<std::optional<LevelPuzzle>>& levels, const LevelCheckRules& rules,
                      const LevelWordLists* words, LevelCheckResult& result) {
    auto& issues = result.issues;
    auto report = [&](LevelFault fault, std::int32_t level, const std::string& detail) {
        issues.push_back({fault, fileNameFor(level), detail});
    };
    std::optional<SpelledIndex> index;
    if (words) index.emplace(*words);
    result.summary.wordListsChecked = words != nullptr;

    std::map<std::string, std::vector<std::int32_t>> gridUses;
    std::map<int, std::int32_t> first;
    for (std::size_t i = 0; i < levels.size(); ++i) {
        if (!levels[i]) continue;
        const LevelPuzzle& puzzle = *levels[i];
        const auto level = static_cast<std::int32_t>(i + 1);
        const int letters = static_cast<int>(puzzle.lettersUsed.size());
        const int count = static_cast<int>(puzzle.answersMain.size());
        // emplace leaves an existing entry alone and levels ascend, so this keeps the earliest
        // level of each size.
        first.emplace(letters, level);

        const LevelWordBand* band = nullptr;
        for (const auto& b : rules.bands) {
            if (b.letters == letters) band = &b;
        }
        if (band && (count < band->minWords || count > band->maxWords))
            report(LevelFault::Curve, level,
                   std::to_string(count) + " grid words on " + std::to_string(letters) + " letters, " +
                       std::to_string(band->minWords) + " to " + std::to_string(band->maxWords) +
                       " expected");
        // Reports when exactly one side holds. With 10 and 3, level 10 with 4 letters is reported,
        // and so is level 11 with 3.
        if (rules.smallestWheelsUntil > 0 &&
            (level <= rules.smallestWheelsUntil) != (letters <= rules.minLetters))
            report(LevelFault::Curve, level,
                   std::to_string(letters) + " letters; " + std::to_string(rules.minLetters) +
                       " letters for levels 1-" + std::to_string(rules.smallestWheelsUntil) + " only");
        if (rules.maxPluralPairs >= 0) {
            const int pairs = CountPluralPairs(puzzle.answersMain);
            if (pairs > rules.maxPluralPairs)
                report(LevelFault::Repetition, level,
                       std::to_string(pairs) + " singular/plural pairs in the grid, " +
                           std::to_string(rules.maxPluralPairs) + " at most");
        }
        std::set<std::string> seen;
        for (const auto& w : puzzle.answersMain) {
            // A word repeated inside one grid is noted once, since a second entry for the same
            // level would look like a reuse at distance 0.
            if (seen.insert(upper(w)).second) gridUses[upper(w)].push_back(level);
        }
        if (index) checkWords(puzzle, fileNameFor(level), *words, *index, band, issues);
    }
    const auto levelCount = static_cast<std::int32_t>(levels.size());

    // The curve.
    for (const auto& m : rules.milestones) {
        // A milestone past the last level is skipped, so a folder of 30 levels is not faulted for
        // lacking a 5-letter wheel by level 40.
        if (m.byLevel > levelCount) continue;
        std::int32_t at = 0;
        for (const auto& [letters, level] : first) {
            // A larger wheel meets the milestone too, so the earliest level of all sizes from
            // m.letters up counts. 0 means none was found, as levels start at 1.
            if (letters >= m.letters && (at == 0 || level < at)) at = level;
        }
        if (at == 0 || at > m.byLevel)
            report(LevelFault::Curve, at == 0 ? levelCount : at,
                   "the first wheel of " + std::to_string(m.letters) + " letters should come by level " +
                       std::to_string(m.byLevel));
    }
    if (rules.wavesFrom > 0 && rules.wavesFrom < levelCount) {
        int large = 0, total = 0;
        // The stretch starts as if its first level were gentle. With 400 and 10, if no wheel from
        // 401 to 410 is smaller than the one before, level 410 is reported.
        std::int32_t lastGentler = rules.wavesFrom;
        int previous = 0;
        for (std::int32_t level = rules.wavesFrom; level <= levelCount; ++level) {
            const auto& puzzle = levels[static_cast<std::size_t>(level - 1)];
            if (!puzzle) continue;
            const int letters = static_cast<int>(puzzle->lettersUsed.size());
            ++total;
            if (letters >= rules.wavesLetters) ++large;
            if (previous > 0 && letters < previous)
                lastGentler = level;
            else if (level - lastGentler >= rules.breatherWithin) {
                report(LevelFault::Curve, level,
                       "no gentler level in the " + std::to_string(rules.breatherWithin) + " levels before");
                lastGentler = level;  // one report per plateau
            }
            previous = letters;
        }
        // Only readable levels count: with a share of 0.75 and 100 of them, 74 large wheels are
        // reported and 75 pass.
        if (total > 0 && large < rules.wavesShare * total)
            report(LevelFault::Curve, rules.wavesFrom,
                   std::to_string(large) + " of the " + std::to_string(total) + " levels from here have " +
                       std::to_string(rules.wavesLetters) + " letters or more");
    }

    // Repetition of grid words.
    for (const auto& [word, where] : gridUses) {
        // The levels ascend, so index maxWordUses is the first use over the limit: with 40, the
        // 41st. A limit of 0 or less turns the rule off.
        if (rules.maxWordUses > 0 && static_cast<int>(where.size()) > rules.maxWordUses)
            report(LevelFault::Repetition, where[static_cast<std::size_t>(rules.maxWordUses)],
                   inQuotes(word) + " is a grid word in " + std::to_string(where.size()) + " levels, " +
                       std::to_string(rules.maxWordUses) + " at most");
        for (std::size_t i = 1; i < where.size(); ++i) {
            // With a spacing of 10, uses at levels 5 and 14 are reported, while 5 and 15 are
            // accepted.
            if (where[i] - where[i - 1] < rules.minWordSpacing)
                report(LevelFault::Repetition, where[i],
                       inQuotes(word) + " is a grid word of " + fileNameFor(where[i - 1]) + " too");
        }
    }

    // The summaries.
    auto& s = result.summary;
    s.firstLevelWithLetters.assign(first.begin(), first.end());
    s.mostRepeated.clear();
    for (const auto& [word, where] : gridUses)
        s.mostRepeated.emplace_back(word, static_cast<int>(where.size()));
    // gridUses runs alphabetically and the sort is stable, so words used equally often stay in
    // alphabetical order.
    std::stable_sort(s.mostRepeated.begin(), s.mostRepeated.end(),
                     [](const auto& a, const auto& b) { return a.second > b.second; });
    if (static_cast<int>(s.mostRepeated.size()) > rules.mostRepeatedShown)
        s.mostRepeated.resize(static_cast<std::size_t>(std::max(rules.mostRepeatedShown, 0)));
    s.bands.clear();
    for (std::int32_t from = 1; from <= levelCount; from += 100) {
        LevelBandSummary band;
        band.from = from;
        band.to = std::min(levelCount, from + 99);
        int n = 0;
        long letters = 0, gridWords = 0;
        for (std::int32_t level = band.from; level <= band.to; ++level) {
            const auto& puzzle = levels[static_cast<std::size_t>(level - 1)];
            if (!puzzle) continue;
            const int l = static_cast<int>(puzzle->lettersUsed.size());
            const int w = static_cast<int>(puzzle->answersMain.size());
            band.minLetters = n == 0 ? l : std::min(band.minLetters, l);
            band.maxLetters = std::max(band.maxLetters, l);
            band.minWords = n == 0 ? w : std::min(band.minWords, w);
            band.maxWords = std::max(band.maxWords, w);
            letters += l;
            gridWords += w;
            ++n;
        }
        // A band without a readable level is left out, which also avoids dividing by zero.
        if (n == 0) continue;
        band.meanLetters = static_cast<double>(letters) / n;
        band.meanWords = static_cast<double>(gridWords) / n;
        s.bands.push_back(band);
    }
}

}  // namespace Quenlit::Glyphwell
