#include "tools/levelgen/LevelGenerator.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <map>
#include <random>
#include <stdexcept>
#include <unordered_map>

#include "tools/levelgen/Blocklist.h"

namespace glwlevelgen {
namespace {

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

// Every word that can be spelled from one set of letters.
struct LetterSet {
    std::string key;  // the letters, sorted
    int letters = 0;
    std::vector<int> grid;   // grid-worthy words, more common first (by size, then alphabetically)
    std::vector<int> bonus;  // the other words: bonus only
    std::vector<std::pair<int, int>> pairs;  // singular/plural pairs, as positions in `grid`
};

// The wheel sizes of the curve, as repeating patterns from a level on: the wheel grows in steps, and
// once it is large a smaller one comes back now and then, so difficulty rises in waves.
struct Segment {
    int from;
    std::vector<int> pattern;
};
const std::vector<Segment>& curve() {
    static const std::vector<Segment> segments = {
        {1, {3}},
        {11, {4}},
        {26, {4, 5, 4, 5, 5}},
        {60, {5, 5, 4, 5, 5, 5}},
        {100, {5, 6, 5, 5, 6, 4}},
        {150, {6, 5, 6, 6, 5, 6}},
        {250, {6, 6, 7, 6, 5, 6, 7, 6}},
        {400, {6, 7, 6, 7, 7, 6, 7, 5}},
    };
    return segments;
}

// The levels over which each wheel size climbs from the bottom of its band to the top.
struct Climb {
    int letters, from, to;
};
constexpr Climb kClimbs[] = {{3, 1, 10}, {4, 11, 150}, {5, 26, 700}, {6, 100, 1700}, {7, 250, 2000}};

// Wheel sizes allowed at a level when the planned one cannot be filled.
int smallestWheel(int level) {
    return level <= 10 ? 3 : 4;
}
int largestWheel(int level) {
    return level <= 10 ? 3 : 7;
}

}  // namespace

WordBand bandForLetters(int letters) {
    switch (letters) {
        case 3:
            return {2, 3};
        case 4:
            return {3, 5};
        case 5:
            return {4, 6};
        case 6:
            return {6, 10};
        default:
            return {8, 14};
    }
}

LevelSpec specForLevel(int level) {
    const auto lettersAt = [](int l) {
        const Segment* segment = &curve().front();
        for (const auto& s : curve()) {
            if (l >= s.from) segment = &s;
        }
        return segment->pattern[static_cast<std::size_t>(l - segment->from) % segment->pattern.size()];
    };
    LevelSpec plan;
    plan.letters = lettersAt(level);
    plan.band = bandForLetters(plan.letters);
    // Early levels grow one letter at a time; a smaller wheel after a larger one is a rest.
    plan.breather = level >= 26 && plan.letters < lettersAt(level - 1);
    double progress = 1.0;
    for (const Climb& c : kClimbs) {
        if (c.letters == plan.letters)
            progress = std::clamp(static_cast<double>(level - c.from) / (c.to - c.from), 0.0, 1.0);
    }
    // A small wave on top of the climb, so neighbouring levels of one size differ.
    static constexpr int kWave[] = {0, 1, -1, 0, 1};
    const double span = plan.band.maxWords - plan.band.minWords;
    int target =
        plan.band.minWords + static_cast<int>(std::lround(span * std::pow(progress, 0.8))) + kWave[level % 5];
    if (plan.breather) target = plan.band.minWords;
    plan.targetWords = std::clamp(target, plan.band.minWords, plan.band.maxWords);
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
                                  const ProgressFn& progress, std::vector<RuleYield>* yields) {
    const auto& words = lexicon.words();
    const VarietyRules& rules = options.variety;

    // Words by their set of distinct letters: a wheel's words are found by walking the subsets of its
    // letters (at most 2^7), not the whole lexicon.
    std::unordered_map<std::uint32_t, std::vector<int>> byMask;
    for (int i = 0; i < static_cast<int>(words.size()); ++i) byMask[words[i].mask].push_back(i);
    std::vector<std::array<std::uint8_t, 26>> blocked;
    for (std::string_view b : blockedWords()) {
        if (b.size() <= static_cast<std::size_t>(Lexicon::kMaxLength)) blocked.push_back(letterCounts(b));
    }

    // Every letter set that a grid-worthy word spells, and that spells no blocked word.
    std::vector<LetterSet> letterSets;
    std::map<std::string, int> letterSetByKey;  // ordered: indices do not depend on hashing
    for (const Word& base : words) {
        if (!base.gridWorthy()) continue;
        std::string key = base.text;
        std::sort(key.begin(), key.end());
        if (letterSetByKey.count(key)) continue;
        letterSetByKey.emplace(key, -1);
        if (std::any_of(blocked.begin(), blocked.end(),
                        [&](const auto& b) { return spelledFrom(b, base.counts); }))
            continue;
        LetterSet set;
        set.key = key;
        set.letters = static_cast<int>(key.size());
        for (std::uint32_t sub = base.mask; sub != 0; sub = (sub - 1) & base.mask) {
            const auto found = byMask.find(sub);
            if (found == byMask.end()) continue;
            for (int w : found->second) {
                if (words[w].text.size() <= key.size() && spelledFrom(words[w].counts, base.counts))
                    (words[w].gridWorthy() ? set.grid : set.bonus).push_back(w);
            }
        }
        std::sort(set.grid.begin(), set.grid.end(), [&](int a, int b) {
            return words[a].size != words[b].size ? words[a].size < words[b].size : a < b;
        });
        std::sort(set.bonus.begin(), set.bonus.end());
        for (int i = 0; i < static_cast<int>(set.grid.size()); ++i) {
            for (int j = 0; j < static_cast<int>(set.grid.size()); ++j) {
                if (isPluralPair(words[set.grid[i]].text, words[set.grid[j]].text))
                    set.pairs.emplace_back(i, j);
            }
        }
        letterSetByKey[key] = static_cast<int>(letterSets.size());
        letterSets.push_back(std::move(set));
    }
    std::vector<std::vector<int>> setsByLetters(Lexicon::kMaxLength + 1);
    for (int i = 0; i < static_cast<int>(letterSets.size()); ++i)
        setsByLetters[static_cast<std::size_t>(letterSets[i].letters)].push_back(i);

    std::vector<int> uses(words.size(), 0);
    std::vector<int> lastUse(words.size(), std::numeric_limits<int>::min() / 2);
    std::vector<int> letterSetLastLevel(letterSets.size(), std::numeric_limits<int>::min() / 2);
    // A set must hold its more common words (all of them while they fit); once one of those is used up or
    // seen lately the set cannot serve until that passes. Kept per set, so the search skips it at once.
    std::vector<std::vector<int>> forcedIn(words.size());
    for (int s = 0; s < static_cast<int>(letterSets.size()); ++s) {
        const LetterSet& set = letterSets[s];
        const int k = static_cast<int>(set.grid.size());
        const int maxWords = bandForLetters(set.letters).maxWords;
        const int cutSize =
            k <= maxWords ? std::numeric_limits<int>::max() : words[set.grid[maxWords - 1]].size;
        for (int w : set.grid) {
            if (k <= maxWords || words[w].size < cutSize) forcedIn[w].push_back(s);
        }
    }
    std::vector<int> blockedUntil(letterSets.size(), std::numeric_limits<int>::min());
    std::vector<Level> levels;
    levels.reserve(static_cast<std::size_t>(std::max(options.levelCount, 0)));

    // How far the rules bend: 0 keeps them all; each step lets one more give way.
    struct Bend {
        int letterSetSpacing, maxPluralPairs, minSpacing, maxUses;
        const char* what;
    };
    const Bend bends[] = {
        {rules.letterSetSpacing, rules.maxPluralPairs, rules.minSpacing, rules.maxUses, ""},
        {rules.letterSetSpacing / 2, rules.maxPluralPairs, rules.minSpacing, rules.maxUses,
         "same letters closer than the usual spacing"},
        {rules.letterSetSpacing / 2, rules.maxPluralPairs + 1, rules.minSpacing, rules.maxUses,
         "a second singular/plural pair"},
        {rules.letterSetSpacing / 2, rules.maxPluralPairs + 1, rules.minSpacing / 2, rules.maxUses * 5 / 4,
         "a grid word repeated sooner or more often"},
    };

    std::vector<int> chosen, bestChosen, order;
    std::vector<char> marked;  // marked[i]: the set's grid word i is in `chosen`
    for (int number = 1; number <= options.levelCount; ++number) {
        // A generator per level: a change in one level's words does not reshuffle the draws of all
        // the levels after it, so regenerating after a word-list fix keeps most files as they were.
        Rng rng(options.seed + 0x9E3779B9u * static_cast<std::uint32_t>(number));
        const LevelSpec plan = specForLevel(number);

        // The planned wheel size first, then one smaller, then one larger.
        std::vector<int> sizes{plan.letters};
        if (plan.letters - 1 >= smallestWheel(number)) sizes.push_back(plan.letters - 1);
        if (plan.letters + 1 <= largestWheel(number)) sizes.push_back(plan.letters + 1);

        long bestScore = std::numeric_limits<long>::max();
        int best = -1, bestBend = 0;
        for (int bend = 0; bend < static_cast<int>(std::size(bends)) && best < 0; ++bend) {
            const Bend& b = bends[bend];
            for (std::size_t si = 0; si < sizes.size() && best < 0; ++si) {
                const int letters = sizes[si];
                const WordBand band = bandForLetters(letters);
                const int target =
                    si == 0 ? plan.targetWords : std::clamp(plan.targetWords, band.minWords, band.maxWords);
                auto fresh = [&](int w) {
                    return uses[w] < b.maxUses && number - lastUse[w] >= b.minSpacing;
                };
                for (int s : setsByLetters[static_cast<std::size_t>(letters)]) {
                    const LetterSet& set = letterSets[s];
                    const int k = static_cast<int>(set.grid.size());
                    if (k < band.minWords || number - letterSetLastLevel[s] < b.letterSetSpacing) continue;
                    if (bend == 0 && number < blockedUntil[s]) continue;
                    // The grid: every grid-worthy word while there is room; when there is not, the more
                    // common ones, and of the least common size those not seen lately.
                    chosen.clear();
                    marked.assign(static_cast<std::size_t>(k), 0);
                    const auto choose = [&](int i) {
                        chosen.push_back(i);
                        marked[static_cast<std::size_t>(i)] = 1;
                    };
                    bool ok = true;
                    if (k <= band.maxWords) {
                        for (int i = 0; i < k && ok; ++i) {
                            ok = fresh(set.grid[i]);
                            choose(i);
                        }
                    } else {
                        const int cutSize = words[set.grid[band.maxWords - 1]].size;
                        int i = 0;
                        for (; i < k && words[set.grid[i]].size < cutSize && ok; ++i) {
                            ok = fresh(set.grid[i]);
                            choose(i);
                        }
                        if (!ok) continue;
                        order.clear();
                        for (; i < k && words[set.grid[i]].size == cutSize; ++i) {
                            if (fresh(set.grid[i])) order.push_back(i);
                        }
                        // Room left while a common word stays out: that set cannot serve now.
                        if (static_cast<int>(chosen.size() + order.size()) < band.maxWords) continue;
                        bool haveFull = std::any_of(chosen.begin(), chosen.end(), [&](int c) {
                            return static_cast<int>(words[set.grid[c]].text.size()) == letters;
                        });
                        // A whole-wheel word first when the grid has none yet, then the words seen least;
                        // an insertion sort, stable, on a few dozen words.
                        const auto before = [&](int x, int y) {
                            const bool fx = static_cast<int>(words[set.grid[x]].text.size()) == letters;
                            const bool fy = static_cast<int>(words[set.grid[y]].text.size()) == letters;
                            if (!haveFull && fx != fy) return fx;
                            return uses[set.grid[x]] < uses[set.grid[y]];
                        };
                        for (std::size_t a = 1; a < order.size(); ++a) {
                            const int item = order[a];
                            std::size_t b = a;
                            for (; b > 0 && before(item, order[b - 1]); --b) order[b] = order[b - 1];
                            order[b] = item;
                        }
                        for (int c : order) {
                            if (static_cast<int>(chosen.size()) == band.maxWords) break;
                            int pairs = 0;
                            for (const auto& [x, y] : set.pairs) {
                                if ((x == c || marked[static_cast<std::size_t>(x)]) &&
                                    (y == c || marked[static_cast<std::size_t>(y)]))
                                    ++pairs;
                            }
                            if (pairs > b.maxPluralPairs) continue;
                            choose(c);
                            if (static_cast<int>(words[set.grid[c]].text.size()) == letters) haveFull = true;
                        }
                        // Room left while a common word stays out, or no word for the whole wheel.
                        ok = static_cast<int>(chosen.size()) == band.maxWords && haveFull;
                    }
                    if (!ok) continue;
                    int pairs = 0;
                    for (const auto& [x, y] : set.pairs) {
                        if (marked[static_cast<std::size_t>(x)] && marked[static_cast<std::size_t>(y)])
                            ++pairs;
                    }
                    if (pairs > b.maxPluralPairs) continue;

                    // Closest to the curve first; then words the player has not met yet, familiar
                    // words, a letter set new to the game; the draw breaks ties.
                    const int count = static_cast<int>(chosen.size());
                    long score = std::abs(count - target) * 20000L +
                                 (letterSetLastLevel[s] > 0 ? 400000L : 0L) +
                                 static_cast<long>(rng.below(600));
                    for (int c : chosen) {
                        const Word& w = words[set.grid[c]];
                        score += uses[set.grid[c]] == 0 ? -700L : 60L * uses[set.grid[c]];
                        if (w.size > 20) score += 250;
                    }
                    if (score < bestScore) {
                        bestScore = score;
                        best = s;
                        bestChosen = chosen;
                        bestBend = bend;
                    }
                }
            }
        }
        if (best < 0)
            throw std::runtime_error("the word lists cannot supply level " + std::to_string(number) +
                                     " (too few fitting words)");
        if (bestBend > 0 && yields) yields->push_back({number, bends[bestBend].what});

        const LetterSet& set = letterSets[best];
        letterSetLastLevel[best] = number;
        std::vector<bool> inGrid(set.grid.size(), false);
        for (int c : bestChosen) {
            const int w = set.grid[c];
            inGrid[static_cast<std::size_t>(c)] = true;
            ++uses[w];
            lastUse[w] = number;
            const int until =
                uses[w] >= rules.maxUses ? std::numeric_limits<int>::max() : number + rules.minSpacing;
            for (int other : forcedIn[w]) blockedUntil[other] = std::max(blockedUntil[other], until);
        }

        Level level;
        level.number = number;
        for (int c : bestChosen) {
            if (level.base.empty() && words[set.grid[c]].text.size() == set.key.size())
                level.base = upper(words[set.grid[c]].text);
        }
        for (std::size_t i = 0; i < set.grid.size(); ++i)
            (inGrid[i] ? level.main : level.bonus).push_back(upper(words[set.grid[i]].text));
        for (int w : set.bonus) level.bonus.push_back(upper(words[w].text));
        std::sort(level.main.begin(), level.main.end(), byLengthThenAlpha);
        std::sort(level.bonus.begin(), level.bonus.end(), byLengthThenAlpha);

        // Mix the wheel so that no full-length grid word, least of all the base word, can be read round
        // it. With three letters every order reads some anagram one way round; then at least the file
        // order must not spell one.
        std::string bestWheel;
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
                bestWheel = wheel;
            }
        }
        level.letters = bestWheel;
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
