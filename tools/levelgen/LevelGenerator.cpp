#include "tools/levelgen/LevelGenerator.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <map>
#include <random>
#include <stdexcept>
#include <type_traits>
#include <unordered_map>

namespace glwlevelgen {
namespace {

constexpr int kMaxGridWords = 16;  // more lines than this no longer read well on the grid
constexpr int kMinGridWords = 2;

// A bounded draw that does not depend on the standard library's distributions, whose output differs
// between implementations: the same seed must give the same files everywhere.
class Rng {
public:
    explicit Rng(std::uint32_t seed) : m_engine(seed) {}
    // Uniform in [0, n), n > 0, without modulo bias.
    std::uint32_t below(std::uint32_t n) {
        const std::uint32_t threshold = (0u - n) % n;
        for (;;) {
            const std::uint32_t u = static_cast<std::uint32_t>(m_engine());
            if (u >= threshold) return u % n;
        }
    }

private:
    std::mt19937 m_engine;
};

std::string upper(std::string text) {
    for (char& c : text) c = static_cast<char>(c - 'a' + 'A');
    return text;
}

bool byLengthThenAlpha(const std::string& a, const std::string& b) {
    return a.size() != b.size() ? a.size() < b.size() : a < b;
}

// Every word that can be spelled from one set of letters, by tier.
struct LetterSet {
    std::string key;  // the letters, sorted
    std::vector<int> common, grid, bonus;
    bool spellsAwkwardCommon = false;  // spells a very common word that may not stand in a grid
};

struct Candidate {
    int base;       // index into the lexicon
    int letterSet;  // index into the letter sets
    bool inflected;
};

struct Row {
    int end;  // last level of the row, on a 2000-level scale
    int minLetters, maxLetters, minWords, maxWords, maxGridTierWords;
};

// Letters and word counts climb together; less common words are let into the grid only once players
// have had a few hundred levels of familiar ones.
constexpr Row kCurve[] = {
    {10, 3, 3, 2, 3, 0},      {30, 4, 4, 3, 4, 0},      {80, 4, 4, 3, 6, 0},
    {160, 4, 5, 3, 6, 0},     {300, 5, 5, 4, 8, 1},     {500, 5, 5, 5, 9, 2},
    {750, 5, 6, 5, 10, 3},    {1000, 6, 6, 6, 11, 4},   {1250, 6, 6, 7, 12, 5},
    {1500, 6, 7, 7, 13, 6},   {1750, 6, 7, 8, 14, 7},   {2000, 7, 7, 9, 16, 8},
};

}  // namespace

LevelSpec specForLevel(int level, int levelCount) {
    const double scaled = levelCount > 0 ? static_cast<double>(level) * 2000.0 / levelCount : 1.0;
    const Row* row = &kCurve[std::size(kCurve) - 1];
    for (const Row& r : kCurve) {
        if (scaled <= r.end) {
            row = &r;
            break;
        }
    }
    LevelSpec plan;
    plan.minLetters = row->minLetters;
    plan.maxLetters = row->maxLetters;
    plan.minWords = row->minWords;
    plan.maxWords = row->maxWords;
    plan.maxGridTierWords = row->maxGridTierWords;
    // A smooth rise rather than steps at the rows' edges; every seventh level is a breather.
    int target = static_cast<int>(std::lround(2.0 + 11.5 * std::pow(std::clamp(scaled, 0.0, 2000.0) / 2000.0, 0.75)));
    if (level % 7 == 0) target -= 2;
    plan.targetWords = std::clamp(target, plan.minWords, plan.maxWords);
    return plan;
}

bool wheelSpells(const std::string& wheel, const std::string& word) {
    const std::size_t n = wheel.size();
    if (n == 0 || word.size() != n) return false;
    for (std::size_t start = 0; start < n; ++start) {
        bool forward = true, backward = true;
        for (std::size_t i = 0; i < n && (forward || backward); ++i) {
            if (wheel[(start + i) % n] != word[i]) forward = false;
            if (wheel[(start + n - i) % n] != word[i]) backward = false;
        }
        if (forward || backward) return true;
    }
    return false;
}

std::vector<Level> generateLevels(const Lexicon& lexicon, const GeneratorOptions& options,
                                  const ProgressFn& progress) {
    const auto& words = lexicon.words();
    const auto& awkward = lexicon.awkwardCommonWords();

    // Words by their set of distinct letters: a wheel's words are found by walking the subsets of its
    // letters (at most 2^7), not the whole lexicon.
    std::unordered_map<std::uint32_t, std::vector<int>> byMask;
    for (int i = 0; i < static_cast<int>(words.size()); ++i) byMask[words[i].mask].push_back(i);

    std::vector<LetterSet> letterSets;
    std::map<std::string, int> letterSetByKey;  // ordered: indices do not depend on hashing
    std::vector<Candidate> candidates;
    auto inLexicon = [&](const std::string& text) {
        return std::binary_search(words.begin(), words.end(), text,
                                  [](const auto& a, const auto& b) {
                                      if constexpr (std::is_same_v<std::decay_t<decltype(a)>, Word>)
                                          return a.text < b;
                                      else
                                          return a < b.text;
                                  });
    };
    // A plural or third-person base ("kits", "sues") makes a duller wheel than its stem.
    auto isInflected = [&](const std::string& text) {
        return text.size() > 3 && text.back() == 's' &&
               (inLexicon(text.substr(0, text.size() - 1)) ||
                (text.size() > 4 && text.ends_with("es") && inLexicon(text.substr(0, text.size() - 2))));
    };
    for (int b = 0; b < static_cast<int>(words.size()); ++b) {
        const Word& base = words[b];
        if (base.tier == Tier::Bonus) continue;
        std::string key = base.text;
        std::sort(key.begin(), key.end());
        auto [it, inserted] = letterSetByKey.emplace(key, static_cast<int>(letterSets.size()));
        if (inserted) {
            LetterSet set;
            set.key = key;
            for (std::uint32_t sub = base.mask;; sub = (sub - 1) & base.mask) {
                if (sub == 0) break;
                auto found = byMask.find(sub);
                if (found == byMask.end()) continue;
                for (int w : found->second) {
                    if (words[w].text.size() > base.text.size() || !spelledFrom(words[w].counts, base.counts))
                        continue;
                    (words[w].tier == Tier::Common ? set.common
                     : words[w].tier == Tier::Grid ? set.grid
                                                   : set.bonus)
                        .push_back(w);
                }
            }
            for (auto* list : {&set.common, &set.grid, &set.bonus}) std::sort(list->begin(), list->end());
            set.spellsAwkwardCommon =
                std::any_of(awkward.begin(), awkward.end(), [&](const Word& a) {
                    return a.text.size() <= base.text.size() && spelledFrom(a.counts, base.counts);
                });
            letterSets.push_back(std::move(set));
        }
        // A set whose common words alone overflow the grid can never be fair, nor one that spells a
        // very common word the grid may not hold (it would have to be left out).
        const LetterSet& candidateSet = letterSets[it->second];
        if (candidateSet.common.size() <= static_cast<std::size_t>(kMaxGridWords) && !candidateSet.spellsAwkwardCommon)
            candidates.push_back(Candidate{b, it->second, isInflected(base.text)});
    }

    std::vector<bool> baseUsed(words.size(), false);
    std::vector<int> letterSetLastLevel(letterSets.size(), std::numeric_limits<int>::min() / 2);
    std::vector<Level> levels;
    levels.reserve(static_cast<std::size_t>(std::max(options.levelCount, 0)));

    for (int number = 1; number <= options.levelCount; ++number) {
        // A generator per level: a change in one level's words does not reshuffle the draws of all
        // the levels after it, so regenerating after a word-list fix keeps most files as they were.
        Rng rng(options.seed + 0x9E3779B9u * static_cast<std::uint32_t>(number));
        const LevelSpec plan = specForLevel(number, options.levelCount);
        const int target = std::clamp(plan.targetWords + static_cast<int>(rng.below(3)) - 1, plan.minWords,
                                      plan.maxWords);

        long bestScore = std::numeric_limits<long>::max();
        int best = -1, bestCount = 0;
        for (int c = 0; c < static_cast<int>(candidates.size()); ++c) {
            const Candidate& cand = candidates[c];
            const Word& base = words[cand.base];
            const int letters = static_cast<int>(base.text.size());
            if (letters < plan.minLetters || letters > plan.maxLetters || baseUsed[cand.base]) continue;
            const LetterSet& set = letterSets[cand.letterSet];
            const int lastUse = letterSetLastLevel[cand.letterSet];
            if (number - lastUse < options.letterSetSpacing) continue;
            const int baseNeedsGridTier = base.tier == Tier::Grid ? 1 : 0;
            if (baseNeedsGridTier > plan.maxGridTierWords) continue;
            const int common = static_cast<int>(set.common.size());
            const int lowest = std::max({common + baseNeedsGridTier, plan.minWords, kMinGridWords});
            const int highest = std::min({common + std::min(static_cast<int>(set.grid.size()), plan.maxGridTierWords),
                                          plan.maxWords, kMaxGridWords});
            if (lowest > highest) continue;
            const int count = std::clamp(target, lowest, highest);
            // Closest to the curve first; then grids of familiar words; a letter set seen before in the
            // game only when nothing fresh is left; the draw breaks ties.
            const long score = std::abs(count - target) * 8000L + (count - common) * 1000L +
                               (lastUse > 0 ? 1000000L : 0L) + (cand.inflected ? 1500L : 0L) +
                               static_cast<long>(rng.below(1000));
            if (score < bestScore) {
                bestScore = score;
                best = c;
                bestCount = count;
            }
        }
        if (best < 0)
            throw std::runtime_error("the word lists cannot supply level " + std::to_string(number) +
                                     " (too few fitting words)");

        const Candidate& chosen = candidates[best];
        const Word& base = words[chosen.base];
        const LetterSet& set = letterSets[chosen.letterSet];
        baseUsed[chosen.base] = true;
        letterSetLastLevel[chosen.letterSet] = number;

        std::vector<int> grid = set.common;
        std::vector<int> spare;
        if (base.tier == Tier::Grid) grid.push_back(chosen.base);
        for (int w : set.grid) {
            if (w != chosen.base) spare.push_back(w);
        }
        // Less common words join the grid longest first: a long word is rarely the obscure one.
        std::vector<std::pair<int, int>> ranked;
        for (int w : spare) ranked.emplace_back(static_cast<int>(rng.below(1000)), w);
        std::sort(ranked.begin(), ranked.end(), [&](const auto& a, const auto& b) {
            const auto la = words[a.second].text.size(), lb = words[b.second].text.size();
            return la != lb ? la > lb : a < b;
        });
        std::vector<int> leftOver;
        for (const auto& [draw, w] : ranked) {
            (static_cast<int>(grid.size()) < bestCount ? grid : leftOver).push_back(w);
        }

        Level level;
        level.number = number;
        level.base = upper(base.text);
        for (int w : grid) level.main.push_back(upper(words[w].text));
        for (int w : leftOver) level.bonus.push_back(upper(words[w].text));
        for (int w : set.bonus) level.bonus.push_back(upper(words[w].text));
        std::sort(level.main.begin(), level.main.end(), byLengthThenAlpha);
        std::sort(level.bonus.begin(), level.bonus.end(), byLengthThenAlpha);

        // Mix the wheel so that no full-length grid word, least of all the base word, can be read round
        // it. With three letters every order reads some anagram one way round; then at least the file
        // order must not spell one.
        std::string best_wheel;
        int bestBadness = std::numeric_limits<int>::max();
        for (int attempt = 0; attempt < 64 && bestBadness > 0; ++attempt) {
            std::string wheel = level.base;
            for (std::size_t i = wheel.size() - 1; i > 0; --i)
                std::swap(wheel[i], wheel[rng.below(static_cast<std::uint32_t>(i + 1))]);
            int badness = 0;
            for (const auto& word : level.main) {
                if (word.size() != wheel.size()) continue;
                if (word == wheel) badness += 100;
                if (word == level.base && wheelSpells(wheel, word)) badness += 10;
                if (wheelSpells(wheel, word)) badness += 1;
            }
            if (badness < bestBadness) {
                bestBadness = badness;
                best_wheel = wheel;
            }
        }
        level.letters = best_wheel;
        levels.push_back(std::move(level));
        if (progress) progress(number, options.levelCount);
    }
    return levels;
}

std::string levelToJson(const Level& level) {
    auto list = [](const std::vector<std::string>& items) {
        std::string out = "[";
        for (std::size_t i = 0; i < items.size(); ++i) {
            if (i) out += ", ";
            out += '"' + items[i] + '"';
        }
        return out + "]";
    };
    std::vector<std::string> letters;
    for (char c : level.letters) letters.emplace_back(1, c);
    return "{\n  \"level\": " + std::to_string(level.number) + ",\n  \"main\": " + list(level.main) +
           ",\n  \"bonus\": " + list(level.bonus) + ",\n  \"letters\": " + list(letters) + "\n}\n";
}

}  // namespace glwlevelgen
