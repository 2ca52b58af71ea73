/*
 * Judges a run of puzzles against LevelCheckRules, adding issues and summary figures to one
 * LevelCheckResult. CheckLevelSeries drives it: it first maps each grid word to the levels that
 * hold it, then goes through the levels one at a time, then through the checks that span levels,
 * and last the summaries. The map has to be complete before the single levels are judged, because
 * checkWords asks it whether a word is resting because of nearby levels on either side. Word list
 * checks run only when lists are passed in, using an index from letter sets to words.
 */
#include "game/level/LevelContentRules.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <cmath>
#include <cstdlib>
#include <limits>
#include <map>
#include <set>

#include "game/level/LevelContentCheck.h"

namespace Quenlit::Glyphwell {
namespace {

using Counts = std::array<std::uint8_t, 26>;

std::string upper(std::string text) {
    // toupper is undefined for negative values, which a plain char may hold, so each character
    // goes through unsigned char first.
    for (char& c : text) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return text;
}

// Letter counts and the set of distinct letters of an upper-case A-Z word; false for anything else.
bool countLetters(const std::string& word, Counts& counts, std::uint32_t& mask) {
    // Both outputs are reset here, so callers may pass them uninitialised. BEE gives B 1 and E 2
    // with mask bits 1 and 4 set, which is 18. An empty word succeeds with mask 0.
    counts = {};
    mask = 0;
    for (char c : word) {
        if (c < 'A' || c > 'Z') return false;
        ++counts[static_cast<std::size_t>(c - 'A')];
        mask |= 1u << static_cast<unsigned>(c - 'A');
    }
    return true;
}

// True when no letter is needed more often than the pool has it: a word with two Es fails on a
// pool with one, even though the sets of distinct letters match.
bool spelledFrom(const Counts& word, const Counts& pool) {
    for (std::size_t i = 0; i < 26; ++i) {
        if (word[i] > pool[i]) return false;
    }
    return true;
}

std::string fileNameFor(std::int32_t level) {
    const std::string path = LevelResourcePath(level);
    // Drops everything up to the first slash. When there is no slash, find returns npos, and npos
    // + 1 wraps to 0, so the whole path is kept.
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
        int size;  // the grid size (10, 20, 35), 0 for a bonus-only word, -1 for a listed word the lists do
                   // not accept
        int listedSize;  // the smallest size any list carries it at, 0 when unknown
    };
    // Each word gets one entry, from the strongest source that has it: the grid words first, then
    // bonus words that are not grid words, then listed words found in neither. Words with anything
    // but A-Z are dropped by countLetters, so lower-case list entries would not be indexed.
    explicit SpelledIndex(const LevelWordLists& lists) {
        auto add = [&](const std::string& word, int size) {
            const auto listed = lists.listed.find(word);
            Entry e{word, {}, size, listed == lists.listed.end() ? 0 : listed->second};
            std::uint32_t mask = 0;
            if (countLetters(word, e.counts, mask)) m_byMask[mask].push_back(std::move(e));
        };
        for (const auto& [word, size] : lists.gridWords) add(word, size);
        for (const auto& word : lists.bonusWords) {
            if (!lists.gridWords.count(word)) add(word, 0);
        }
        for (const auto& [word, size] : lists.listed) {
            if (!lists.gridWords.count(word) && !lists.bonusWords.count(word)) add(word, -1);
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
        // The returned pointers refer to entries inside m_byMask. They hold as long as the index
        // lives, since nothing changes the map after construction.
        std::vector<const Entry*> out;
        // Subtracting 1 and masking steps through the non-empty subsets of the wheel's letters
        // from largest to smallest: for 101 it visits 101, 100 and 001, then reaches 0 and stops.
        // Eight distinct letters take 255 lookups.
        for (std::uint32_t sub = mask; sub != 0; sub = (sub - 1) & mask) {
            const auto it = m_byMask.find(sub);
            if (it == m_byMask.end()) continue;
            for (const Entry& e : it->second) {
                // The mask only says which letters occur, so the counts must still be compared to
                // reject a word that repeats a letter more often than the wheel does.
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

// Where each grid word stands, to tell a word that rests (in a grid too near, or in as many grids as
// the rules allow) from one left out for no reason.
using GridUses = std::map<std::string, std::vector<std::int32_t>>;

// A word rests when it has used up maxWordUses (0 or less turns that cap off) or stands in another
// level closer than minWordSpacing, before or after this one. With a spacing of 10, a word in
// level 12 rests for level 20 but not for level 22.
bool rests(const GridUses& uses, const std::string& word, std::int32_t level, const LevelCheckRules& rules) {
    const auto it = uses.find(word);
    if (it == uses.end()) return false;
    if (rules.maxWordUses > 0 && static_cast<int>(it->second.size()) >= rules.maxWordUses) return true;
    return std::any_of(it->second.begin(), it->second.end(), [&](std::int32_t at) {
        return at != level && std::abs(at - level) < rules.minWordSpacing;
    });
}

// Checks one level against the word lists: first the words the puzzle names, then the words its
// wheel can spell. uses must already cover the whole series, or rests would miss the later levels.
void checkWords(const LevelPuzzle& puzzle, std::int32_t level, const LevelWordLists& lists,
                const SpelledIndex& index, const GridUses& uses, const LevelCheckRules& rules,
                LevelCheckResult& result) {
    const std::string name = fileNameFor(level);
    auto report = [&](LevelFault fault, const std::string& detail) {
        result.issues.push_back({fault, name, detail});
    };
    const std::set<std::string> blocked(lists.blocked.begin(), lists.blocked.end());
    std::map<std::string, int> grid;  // word -> size
    for (const auto& raw : puzzle.answersMain) {
        const std::string word = upper(raw);
        const auto it = lists.gridWords.find(word);
        if (blocked.count(word))
            report(LevelFault::Decency, inQuotes(word) + " is blocked");
        else if (it == lists.gridWords.end())
            report(LevelFault::Words,
                   inQuotes(word) + " is not a grid word (rare, odd, or not in the word lists)");
        // A word without a list size is stored as 0. It still counts as present in the grid, yet
        // can't become the rarest word below.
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
    // A wheel with characters other than A-Z can't be matched against the index, so the level's
    // check ends here with the grid and bonus words already judged.
    if (!countLetters(upper(std::string(puzzle.lettersUsed.begin(), puzzle.lettersUsed.end())), pool, mask))
        return;
    for (const auto& [word, counts] : index.blocked()) {
        if (word.size() <= puzzle.lettersUsed.size() && spelledFrom(counts, pool))
            report(LevelFault::Decency, "the wheel spells the blocked word " + inQuotes(word));
    }

    // The rarest grid word: a common word may stay out only for words at least as common, unless it
    // rests.
    std::string rarest;
    // Sizes grow with rarity. Starting at 0 with a strict comparison means the first word in
    // alphabetical order wins a tie, and a grid without any sized word leaves 0, which switches
    // off the left-out report below.
    int rarestSize = 0;
    for (const auto& [word, size] : grid) {
        if (size > rarestSize) rarest = word, rarestSize = size;
    }
    for (const auto* entry : index.spelled(pool, mask, puzzle.lettersUsed.size())) {
        if (grid.count(entry->word)) continue;
        if (entry->size < 0) {
            // A listed entry the lists do not accept (a rare fragment or name): refused.
            if (entry->listedSize > 0 && entry->listedSize <= kAlwaysAcceptedSize) {
                ++result.summary.refusedCommon;
                report(LevelFault::Words, inQuotes(entry->word) + " (size " +
                                              std::to_string(entry->listedSize) +
                                              ") is spelled by the wheel but refused as wrong");
            } else {
                // Rare refusals are only counted; no issue is raised for them.
                ++result.summary.refusedRare;
            }
            continue;
        }
        // With a size 35 word in the grid, a spelled size 20 word that is missing from it is
        // reported unless it rests. Bonus-only entries have size 0 and are passed over by the
        // first condition.
        if (entry->size > 0 && entry->size < rarestSize && !rests(uses, entry->word, level, rules))
            report(LevelFault::Words, inQuotes(entry->word) + " (size " + std::to_string(entry->size) +
                                          ") is left out while the grid holds the rarer " + inQuotes(rarest) +
                                          " (size " + std::to_string(rarestSize) + ")");
        // Reached by grid-capable and bonus-only words alike, so a word left out of the grid must
        // at least be in the bonus list. One that is in neither can raise both this issue and the
        // one above.
        if (!bonus.count(entry->word)) {
            if (entry->listedSize > 0 && entry->listedSize <= kAlwaysAcceptedSize)
                ++result.summary.refusedCommon;
            else
                ++result.summary.refusedRare;
            report(LevelFault::Words,
                   inQuotes(entry->word) + " is spelled by the wheel but is not a bonus word");
        }
    }
}

// Whole-wheel grid words that only add an ending to another grid word, for every one the grid has.
bool inflectedFinale(const LevelPuzzle& puzzle) {
    // False when the grid has no whole-wheel word, and false as soon as one of them stands on its
    // own. A six-letter wheel whose only full word is PLAYED, with PLAY also in the grid, gives
    // true.
    std::set<std::string> grid;
    for (const auto& w : puzzle.answersMain) grid.insert(upper(w));
    bool any = false;
    for (const auto& w : grid) {
        if (w.size() != puzzle.lettersUsed.size()) continue;
        any = true;
        if (!IsGridWordPlusEnding(w, grid)) return false;
    }
    return any;
}

}  // namespace

// Counts by spelling alone, once duplicates and case differences are folded by the set. CAT, CATS,
// BERRY and BERRIES give 2.
int CountPluralPairs(const std::vector<std::string>& grid) {
    std::set<std::string> words;
    for (const auto& w : grid) words.insert(upper(w));
    int pairs = 0;
    for (const auto& w : words) {
        // A word with both its S and ES forms in the grid adds one pair, not two.
        if (words.count(w + "S") || words.count(w + "ES")) ++pairs;
        if (w.size() > 1 && w.back() == 'Y' && words.count(w.substr(0, w.size() - 1) + "IES")) ++pairs;
    }
    return pairs;
}

// Both the word and the grid must already be in upper case, as nothing is converted here. Only S,
// ES, IES, ED and ING endings are recognised.
bool IsGridWordPlusEnding(const std::string& word, const std::set<std::string>& grid) {
    const std::size_t n = word.size();
    auto has = [&](std::size_t cut, const char* add = "") {
        // The stem must keep at least two letters before add is appended. The upper bound also
        // catches short words: for ED, n - 3 wraps round to a huge value, fails cut < n, and
        // substr is not reached.
        return cut >= 2 && cut < n && grid.count(word.substr(0, cut) + add) != 0;
    };
    const auto ends = [&](const char* s) { return word.ends_with(s); };
    if (ends("S") && has(n - 1)) return true;
    if (ends("ES") && has(n - 2)) return true;
    if (ends("IES") && has(n - 3, "Y")) return true;
    // The four stems in turn: BAKED from BAKE, PLAYED from PLAY, TRIED from TRY, and STOPPED from
    // STOP, where the doubled consonant is dropped. The length test comes first so that the index
    // n - 4 stays within the word.
    if (ends("ED") &&
        (has(n - 1) || has(n - 2) || has(n - 3, "Y") || (n >= 5 && word[n - 3] == word[n - 4] && has(n - 3))))
        return true;
    // Likewise PLAYING from PLAY, BAKING from BAKE with its E restored, and RUNNING from RUN with
    // the doubled letter removed.
    return ends("ING") &&
           (has(n - 3) || has(n - 3, "E") || (n >= 6 && word[n - 4] == word[n - 5] && has(n - 4)));
}

// Element i of levels is level i + 1, and an empty optional is a gap that the checks step over or
// read as zero. chapterLengths holds the number of levels in each chapter, in order. The counters
// for inflected finales and refused words are added to what result already holds, so it should
// arrive with a fresh summary.
void CheckLevelSeries(const std::vector<std::optional<LevelPuzzle>>& levels, const LevelCheckRules& rules,
                      const LevelWordLists* words, LevelCheckResult& result,
                      const std::vector<std::int32_t>& chapterLengths) {
    auto& issues = result.issues;
    auto report = [&](LevelFault fault, std::int32_t level, const std::string& detail) {
        issues.push_back({fault, fileNameFor(level), detail});
    };
    // The index exists exactly when words is given, so testing it also covers the dereference of
    // words in the level loop.
    std::optional<SpelledIndex> index;
    if (words) index.emplace(*words);
    auto& s = result.summary;
    s.wordListsChecked = words != nullptr;
    const auto levelCount = static_cast<std::int32_t>(levels.size());
    // Levels count from 1; callers have to stay within 1 to levelCount, since the index is not
    // checked.
    auto puzzleAt = [&](std::int32_t level) -> const LevelPuzzle* {
        const auto& p = levels[static_cast<std::size_t>(level - 1)];
        return p ? &*p : nullptr;
    };
    // 0 stands for a gap in the series, which the checks below use to skip the level.
    auto lettersAt = [&](std::int32_t level) {
        const auto* p = puzzleAt(level);
        return p ? static_cast<int>(p->lettersUsed.size()) : 0;
    };
    auto wordsAt = [&](std::int32_t level) {
        const auto* p = puzzleAt(level);
        return p ? static_cast<int>(p->answersMain.size()) : 0;
    };

    // Levels are added in ascending order and once per word, because each grid is first reduced to
    // a set. The spacing check near the end relies on that order when it compares neighbours only.
    GridUses gridUses;
    std::vector<std::set<std::string>> grids(levels.size());
    for (std::int32_t level = 1; level <= levelCount; ++level) {
        if (const auto* p = puzzleAt(level)) {
            for (const auto& w : p->answersMain) grids[static_cast<std::size_t>(level - 1)].insert(upper(w));
            for (const auto& w : grids[static_cast<std::size_t>(level - 1)]) gridUses[w].push_back(level);
        }
    }

    std::map<int, std::int32_t> first;
    for (std::int32_t level = 1; level <= levelCount; ++level) {
        const LevelPuzzle* puzzle = puzzleAt(level);
        if (!puzzle) continue;
        const int letters = static_cast<int>(puzzle->lettersUsed.size());
        const int count = static_cast<int>(puzzle->answersMain.size());
        // emplace leaves an existing key alone, so each wheel size keeps the lowest level that has
        // it.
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
        // The two sides differ in both wrong cases. With 3 letters for levels 1-10, level 10 with
        // 4 letters is reported, and so is level 11 with 3.
        if (rules.smallestWheelsUntil > 0 &&
            (level <= rules.smallestWheelsUntil) != (letters <= rules.minLetters))
            report(LevelFault::Curve, level,
                   std::to_string(letters) + " letters; " + std::to_string(rules.minLetters) +
                       " letters for levels 1-" + std::to_string(rules.smallestWheelsUntil) + " only");
        // A negative limit turns the check off, while 0 allows no pair at all.
        if (rules.maxPluralPairs >= 0) {
            const int pairs = CountPluralPairs(puzzle->answersMain);
            if (pairs > rules.maxPluralPairs)
                report(LevelFault::Repetition, level,
                       std::to_string(pairs) + " singular/plural pairs in the grid, " +
                           std::to_string(rules.maxPluralPairs) + " at most");
        }
        if (inflectedFinale(*puzzle)) ++s.inflectedFinales;
        if (index) checkWords(*puzzle, level, *words, *index, gridUses, rules, result);
    }

    // Freshness: the largest share of a grid's words that one earlier grid holds.
    s.largestOverlap = 0;
    {
        // Looking up earlier levels by word counts the shared words without comparing every pair
        // of grids.
        std::map<std::string, std::vector<std::int32_t>> seen;  // word -> earlier levels
        for (std::int32_t level = 1; level <= levelCount; ++level) {
            const auto& grid = grids[static_cast<std::size_t>(level - 1)];
            if (grid.empty()) continue;
            std::map<std::int32_t, int> shared;
            for (const auto& w : grid) {
                for (std::int32_t earlier : seen[w]) ++shared[earlier];
            }
            std::int32_t worst = 0;
            int worstShared = 0;
            for (const auto& [earlier, n] : shared) {
                // The map runs by level and the comparison is strict, so the earliest level is
                // named when several share equally many words.
                if (n > worstShared) worst = earlier, worstShared = n;
            }
            const double share = static_cast<double>(worstShared) / static_cast<double>(grid.size());
            if (share > s.largestOverlap) {
                s.largestOverlap = share;
                s.largestOverlapLevel = level;
                s.largestOverlapEarlier = worst;
            }
            // The small margin keeps rounding from reporting a share that sits on the limit: with
            // 0.5, 4 of 8 words pass and 5 of 8 are reported.
            if (share > rules.maxOverlap + 1e-9)
                report(LevelFault::Variety, level,
                       std::to_string(worstShared) + " of its " + std::to_string(grid.size()) +
                           " grid words are the grid of " + fileNameFor(worst) + " too");
            // Added only after the grid has been compared, so that it does not match itself.
            for (const auto& w : grid) seen[w].push_back(level);
        }
    }

    // The curve.
    for (const auto& m : rules.milestones) {
        // A milestone beyond the end of the series can't be judged yet and is skipped.
        if (m.byLevel > levelCount) continue;
        std::int32_t at = 0;
        for (const auto& [letters, level] : first) {
            // Any wheel at least as large meets the milestone. For 5 letters by level 40, a first
            // 6-letter wheel at 38 is enough even if the first 5-letter one comes at 43.
            if (letters >= m.letters && (at == 0 || level < at)) at = level;
        }
        if (at == 0 || at > m.byLevel)
            report(LevelFault::Curve, at == 0 ? levelCount : at,
                   "the first wheel of " + std::to_string(m.letters) + " letters should come by level " +
                       std::to_string(m.byLevel));
    }
    if (rules.wavesFrom > 0 && rules.wavesFrom < levelCount) {
        int large = 0, total = 0;
        std::map<int, int> bySize;
        std::int32_t lastGentler = rules.wavesFrom;
        int previous = 0;
        for (std::int32_t level = rules.wavesFrom; level <= levelCount; ++level) {
            const int letters = lettersAt(level);
            if (letters == 0) continue;
            ++total;
            // The first level counts towards the share of large wheels but not towards the share
            // per size, which covers only the levels after it.
            if (level > rules.wavesFrom) ++bySize[letters];
            if (letters >= rules.wavesLetters) ++large;
            // previous is the last level present, so a gap is not taken for a gentler level,
            // though its number still counts towards the distance. With a limit of 10 and the last
            // gentler level at 150, level 160 is reported unless its wheel is smaller than the one
            // before.
            if (previous > 0 && letters < previous)
                lastGentler = level;
            else if (level - lastGentler >= rules.breatherWithin) {
                report(LevelFault::Curve, level,
                       "no gentler level in the " + std::to_string(rules.breatherWithin) + " levels before");
                lastGentler = level;  // one report per plateau
            }
            previous = letters;
        }
        if (total > 0 && large < rules.wavesShare * total)
            report(LevelFault::Curve, rules.wavesFrom,
                   std::to_string(large) + " of the " + std::to_string(total) + " levels from here have " +
                       std::to_string(rules.wavesLetters) + " letters or more");
        int after = 0;
        for (const auto& [letters, n] : bySize) after += n;
        for (const auto& [letters, n] : bySize) {
            if (rules.maxSizeShare > 0 && n > rules.maxSizeShare * after)
                report(LevelFault::Curve, rules.wavesFrom + 1,
                       std::to_string(n) + " of the " + std::to_string(after) +
                           " levels after this one have " + std::to_string(letters) + " letters");
        }
    }
    // No fixed cycle of wheel sizes.
    for (int period = 1; period <= rules.maxCycle; ++period) {
        // runFrom marks where the current unbroken run of matches began; a gap or a mismatch moves
        // it past that level.
        std::int32_t runFrom = 1;
        for (std::int32_t level = 1; level + period <= levelCount; ++level) {
            if (lettersAt(level) == 0 || lettersAt(level) != lettersAt(level + period)) {
                runFrom = level + 1;
                continue;
            }
            // Each match compares a level with the one a period later. For period 2 and a run of
            // 100, levels 1 to 100 must all match, so the pattern spans levels 1 to 102. There is
            // one report per period, and a long enough cycle of 2 also shows up under period 4.
            if (level - runFrom + 1 == rules.cycleRun) {
                report(LevelFault::Curve, runFrom,
                       "the wheel sizes repeat every " + std::to_string(period) + " levels for " +
                           std::to_string(rules.cycleRun) + " levels from here");
                break;
            }
        }
    }
    // Grid word counts that vary within each wheel size.
    s.longestSameCount.clear();
    for (const auto& [letters, firstLevel] : first) {
        // Follows only the levels of this wheel size, so other sizes in between do not break a
        // run. Word counts 4, 4, 5, 5, 5 give a best run of 3 levels with 5 words; among equal
        // runs the first is kept.
        SameCountRun best{letters, 0, 0, 0, 0}, run{letters, 0, 0, 0, 0};
        for (std::int32_t level = firstLevel; level <= levelCount; ++level) {
            if (lettersAt(level) != letters) continue;
            const int count = wordsAt(level);
            if (run.levels > 0 && run.words == count) {
                ++run.levels;
                run.to = level;
            } else {
                run = {letters, 1, count, level, level};
            }
            if (run.levels > best.levels) best = run;
        }
        s.longestSameCount.push_back(best);
    }
    if (rules.sameCountWindow > 0) {
        std::set<int> reported;  // one report per wheel size
        // The window slides one level at a time and must fit completely, so a series shorter than
        // the window is not checked.
        for (std::int32_t from = 1; from + rules.sameCountWindow - 1 <= levelCount; ++from) {
            std::map<int, std::set<int>> counts;
            std::map<int, int> seen;
            for (std::int32_t level = from; level < from + rules.sameCountWindow; ++level) {
                if (lettersAt(level) == 0) continue;
                counts[lettersAt(level)].insert(wordsAt(level));
                ++seen[lettersAt(level)];
            }
            for (const auto& [letters, n] : seen) {
                // The insert comes last, so a size is marked as reported only once the other two
                // conditions hold.
                if (n >= 5 && counts[letters].size() == 1 && reported.insert(letters).second)
                    report(LevelFault::Curve, from,
                           "every " + std::to_string(letters) + "-letter grid of the " +
                               std::to_string(rules.sameCountWindow) + " levels from here holds " +
                               std::to_string(*counts[letters].begin()) + " words");
            }
        }
    }
    // The chapters: from `chapterShapeFrom` on, each closes on its hardest level (the largest wheel,
    // then the most grid words) and the next opens gentler than that.
    if (rules.chapterShapeFrom > 0) {
        // Runs through the chapters before chapterShapeFrom as well, because each chapter's first
        // level follows from the lengths before it.
        std::int32_t chapterFirst = 1;
        for (std::size_t c = 0; c < chapterLengths.size() && chapterFirst <= levelCount; ++c) {
            // A chapter that runs past the series is cut at levelCount, and the last level present
            // is then treated as its close.
            const std::int32_t last = std::min(levelCount, chapterFirst + chapterLengths[c] - 1);
            const int chapter = static_cast<int>(c) + 1;
            if (chapter >= rules.chapterShapeFrom) {
                const std::pair<int, int> closing{lettersAt(last), wordsAt(last)};
                for (std::int32_t level = chapterFirst; level < last; ++level) {
                    // Pairs compare the letters first and the word count second, so (7, 9) is
                    // harder than (6, 14). A level that equals the closing one is accepted.
                    if (std::pair<int, int>{lettersAt(level), wordsAt(level)} > closing) {
                        report(LevelFault::Curve, last,
                               "closes chapter " + std::to_string(chapter) + " but " + fileNameFor(level) +
                                   " is harder");
                        break;
                    }
                }
                // The next opening must be strictly below the closing pair; equal is reported.
                // Nothing follows the final level, so it is left out.
                if (last < levelCount &&
                    !(std::pair<int, int>{lettersAt(last + 1), wordsAt(last + 1)} < closing))
                    report(LevelFault::Curve, last + 1,
                           "opens chapter " + std::to_string(chapter + 1) + " no gentler than " +
                               fileNameFor(last) + " closed the one before");
            }
            chapterFirst = last + 1;
        }
    }
    // The share is taken of levelCount, gaps included. At the default of 1 a count of at most one
    // per level can't exceed it.
    if (levelCount > 0 && s.inflectedFinales > rules.maxInflectedFinales * levelCount)
        report(LevelFault::Finales, levelCount,
               std::to_string(s.inflectedFinales) +
                   " levels' whole-wheel words only add an ending to another grid word");

    // Repetition of grid words.
    for (const auto& [word, where] : gridUses) {
        if (rules.maxWordUses > 0 && static_cast<int>(where.size()) > rules.maxWordUses)
            report(LevelFault::Repetition, where[static_cast<std::size_t>(rules.maxWordUses)],
                   inQuotes(word) + " is a grid word in " + std::to_string(where.size()) + " levels, " +
                       std::to_string(rules.maxWordUses) + " at most");
        for (std::size_t i = 1; i < where.size(); ++i) {
            // With a spacing of 10, levels 12 and 21 are reported and levels 12 and 22 pass.
            if (where[i] - where[i - 1] < rules.minWordSpacing)
                report(LevelFault::Repetition, where[i],
                       inQuotes(word) + " is a grid word of " + fileNameFor(where[i - 1]) + " too");
        }
    }

    // The summaries.
    s.firstLevelWithLetters.assign(first.begin(), first.end());
    s.mostRepeated.clear();
    for (const auto& [word, where] : gridUses)
        s.mostRepeated.emplace_back(word, static_cast<int>(where.size()));
    // The entries arrive in alphabetical order from the map, and the stable sort keeps that order
    // among words with equal counts.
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
        std::set<std::pair<int, int>> layouts;
        for (std::int32_t level = band.from; level <= band.to; ++level) {
            if (!puzzleAt(level)) continue;
            const int l = lettersAt(level), w = wordsAt(level);
            // The first level found seeds the minimum, so the band's initial value can't pull it
            // down.
            band.minLetters = n == 0 ? l : std::min(band.minLetters, l);
            band.maxLetters = std::max(band.maxLetters, l);
            band.minWords = n == 0 ? w : std::min(band.minWords, w);
            band.maxWords = std::max(band.maxWords, w);
            letters += l;
            gridWords += w;
            layouts.emplace(l, w);
            ++n;
        }
        // A band made up only of gaps is left out, which also avoids dividing by zero below.
        if (n == 0) continue;
        band.meanLetters = static_cast<double>(letters) / n;
        band.meanWords = static_cast<double>(gridWords) / n;
        band.layouts = static_cast<int>(layouts.size());
        // A layout is a pair of wheel size and word count. The first hundred levels are exempt,
        // and so is a shorter band at the end, such as 201-250, which has less room for variety.
        if (rules.layoutsPer100 > 0 && from > 100 && band.to - band.from == 99 &&
            band.layouts < rules.layoutsPer100)
            report(LevelFault::Curve, from,
                   "only " + std::to_string(band.layouts) + " grid layouts in the 100 levels from here, " +
                       std::to_string(rules.layoutsPer100) + " at least");
        s.bands.push_back(band);
    }
    // The vocabulary: the share of grid words of each size per band of 500 levels.
    s.sizeShares.clear();
    if (words) {
        for (std::int32_t from = 1; from <= levelCount; from += 500) {
            WordSizeShare band;
            band.from = from;
            band.to = std::min(levelCount, from + 499);
            std::map<int, int> bySize;
            int total = 0;
            for (std::int32_t level = band.from; level <= band.to; ++level) {
                for (const auto& w : grids[static_cast<std::size_t>(level - 1)]) {
                    const auto it = words->gridWords.find(w);
                    // Words missing from the list are counted under size 0 and stay in the total,
                    // so the shares of a band still add up to 1.
                    ++bySize[it == words->gridWords.end() ? 0 : it->second];
                    ++total;
                }
            }
            for (const auto& [size, n] : bySize)
                band.shares.emplace_back(size, total > 0 ? static_cast<double>(n) / total : 0.0);
            s.sizeShares.push_back(band);
        }
        if (rules.rarerWordsLater && s.sizeShares.size() >= 2) {
            // A band without any word of that size gives 0 rather than being skipped.
            auto rarest = [](const WordSizeShare& b) {
                for (const auto& [size, share] : b.shares) {
                    if (size == kAlwaysAcceptedSize) return share;
                }
                return 0.0;
            };
            const double opening = rarest(s.sizeShares.front());
            for (const auto& b : s.sizeShares) {
                // The first band is compared with itself and passes the first test. With an
                // opening share of 0.20, a middle band at 0.20 passes but the last band at 0.20 is
                // reported. The rounded percentages serve the message only, so it may show two
                // equal numbers for shares that differ.
                if (rarest(b) < opening || (&b == &s.sizeShares.back() && rarest(b) <= opening))
                    report(LevelFault::Curve, b.from,
                           "the rarest common words fill " +
                               std::to_string(static_cast<int>(std::lround(rarest(b) * 100))) +
                               "% of the grids from here, not more than the " +
                               std::to_string(static_cast<int>(std::lround(opening * 100))) +
                               "% of levels 1-" + std::to_string(s.sizeShares.front().to));
            }
        }
    }
}

}  // namespace Quenlit::Glyphwell
