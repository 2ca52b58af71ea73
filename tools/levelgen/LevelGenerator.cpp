#include "tools/levelgen/LevelGenerator.h"

#include <algorithm>
#include <cmath>
#include <fstream>
#include <limits>
#include <map>
#include <nlohmann/json.hpp>
#include <random>
#include <stdexcept>
#include <unordered_map>
#include <unordered_set>

#include "tools/levelgen/ReviewedList.h"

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

std::string lower(std::string text) {
    for (char& c : text) c = static_cast<char>(c - 'A' + 'a');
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
    // For each whole-wheel word (position in `grid`), the positions of the words it is plus an ending.
    std::vector<std::pair<int, std::vector<int>>> finales;
};

// Smaller sizes asked as fallbacks, and the largest a level may have.
int smallestWheel(int level) {
    return level <= 10 ? 3 : 4;
}
int largestWheel(int level) {
    return level <= 10 ? 3 : level <= 25 ? 4 : Lexicon::kMaxLength;
}

// How much a grid word of a SCOWL size weighs against a wheel at a level: the rarest allowed size
// costs much early and nothing late, so the vocabulary grows with the player.
long rarityCost(int size, int level) {
    if (size <= 10) return 0;
    if (size <= 20) return level < 200 ? 300L * (200 - level) / 200 : 0;
    if (level <= 300) return 1400 - 3L * level;
    if (level <= 1000) return 500L * (1000 - level) / 700;
    return -250L * (level - 1000) / 1000;
}

// A level's place in difficulty: the wheel's size first, then the number of grid words.
using Hardness = std::pair<int, int>;

}  // namespace

std::vector<int> chapterLengthsFromConfig(const std::filesystem::path& configPath) {
    std::ifstream in(configPath, std::ios::binary);
    if (!in) throw std::runtime_error("cannot read the configuration " + configPath.string());
    std::vector<int> lengths;
    try {
        const auto config = nlohmann::json::parse(in);
        int previous = 0;
        for (const auto& entry : config.at("ChapterConfigData").at("ChapterLevelMapData")) {
            const int upTo = entry.at("ChapterUpTo").get<int>();
            const int levels = entry.at("Levels").get<int>();
            if (upTo <= previous || levels < 1) throw std::runtime_error("entries out of order");
            for (int c = previous; c < upTo; ++c) lengths.push_back(levels);
            previous = upTo;
        }
    } catch (const std::exception& e) {
        throw std::runtime_error(configPath.string() + ": no usable chapter map (" + e.what() + ")");
    }
    if (lengths.empty()) throw std::runtime_error(configPath.string() + ": the chapter map has no entries");
    return lengths;
}

GeneratorOptions gameGeneratorOptions(const std::filesystem::path& configPath) {
    GeneratorOptions options;
    options.chapterLengths = chapterLengthsFromConfig(configPath);
    options.keptWheels = keptLevels();
    return options;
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
    const bool ownPlan = !options.plan.empty();
    const int levelCount = ownPlan ? static_cast<int>(options.plan.size()) : std::max(options.levelCount, 0);
    const std::vector<LevelSpec> plan =
        ownPlan ? options.plan : planCurve(levelCount, options.chapterLengths);
    const auto smallestAt = [&](int level) { return ownPlan ? 4 : smallestWheel(level); };
    const auto largestAt = [&](int level) { return ownPlan ? Lexicon::kMaxLength : largestWheel(level); };

    // Words by their set of distinct letters: a wheel's words are found by walking the subsets of its
    // letters (at most 2^8), not the whole lexicon.
    std::unordered_map<std::uint32_t, std::vector<int>> byMask;
    std::unordered_map<std::string, int> wordIndex;
    for (int i = 0; i < static_cast<int>(words.size()); ++i) {
        byMask[words[i].mask].push_back(i);
        wordIndex.emplace(words[i].text, i);
    }
    std::vector<std::array<std::uint8_t, 26>> blocked;
    for (const std::string& b : lexicon.blocked()) blocked.push_back(letterCounts(b));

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
        std::unordered_map<int, int> position;
        for (int i = 0; i < static_cast<int>(set.grid.size()); ++i) position.emplace(set.grid[i], i);
        for (int i = 0; i < static_cast<int>(set.grid.size()); ++i) {
            const std::string& text = words[set.grid[i]].text;
            for (int j = 0; j < static_cast<int>(set.grid.size()); ++j) {
                if (isPluralPair(text, words[set.grid[j]].text)) set.pairs.emplace_back(i, j);
            }
            if (static_cast<int>(text.size()) != set.letters) continue;
            std::vector<int> stems;
            for (const std::string& stem : endingStems(text)) {
                const auto w = wordIndex.find(stem);
                if (w == wordIndex.end()) continue;
                const auto p = position.find(w->second);
                if (p != position.end()) stems.push_back(p->second);
            }
            set.finales.emplace_back(i, std::move(stems));
        }
        letterSetByKey[key] = static_cast<int>(letterSets.size());
        letterSets.push_back(std::move(set));
    }
    std::vector<std::vector<int>> setsByLetters(Lexicon::kMaxLength + 1);
    for (int i = 0; i < static_cast<int>(letterSets.size()); ++i)
        setsByLetters[static_cast<std::size_t>(letterSets[i].letters)].push_back(i);

    // The kept wheels: their letter sets are theirs alone, and their grids are known ahead, so the
    // levels before them neither use their words too near them nor serve most of their grids.
    std::map<int, std::pair<int, std::string>> kept;  // level -> (set, wheel)
    for (const auto& [level, wheel] : options.keptWheels) {
        if (level < 1 || level > levelCount) continue;
        std::string key = lower(wheel);
        std::sort(key.begin(), key.end());
        const auto it = letterSetByKey.find(key);
        if (it == letterSetByKey.end() || it->second < 0)
            throw std::runtime_error("the kept wheel " + wheel + " of level " + std::to_string(level) +
                                     " spells no grid word or spells a blocked one");
        kept[level] = {it->second, wheel};
    }

    std::vector<int> uses(words.size(), 0);
    std::vector<int> lastUse(words.size(), std::numeric_limits<int>::min() / 2);
    std::vector<std::vector<int>> reservedAt(words.size());  // kept levels that hold the word, ahead
    std::vector<char> setUsed(letterSets.size(), 0);
    for (const auto& [level, entry] : kept) setUsed[static_cast<std::size_t>(entry.first)] = 1;
    for (const std::string& key : options.excludedLetterSets) {
        const auto it = letterSetByKey.find(key);
        if (it != letterSetByKey.end() && it->second >= 0) setUsed[static_cast<std::size_t>(it->second)] = 1;
    }
    std::vector<std::vector<int>> gridOf(static_cast<std::size_t>(levelCount) + 1);  // word ids by level
    std::vector<std::vector<int>> levelsOfWord(words.size());
    std::vector<Hardness> hardness(static_cast<std::size_t>(levelCount) + 1, {0, 0});
    std::vector<Level> levels;
    levels.reserve(static_cast<std::size_t>(levelCount));

    // How far the rules bend: 0 keeps them all; each step lets one more give way.
    struct Bend {
        int maxPluralPairs, minSpacing, maxUses;
        const char* what;
    };
    const Bend bends[] = {
        {rules.maxPluralPairs, rules.minSpacing, rules.maxUses, ""},
        {rules.maxPluralPairs + 1, rules.minSpacing, rules.maxUses, "a second singular/plural pair"},
        {rules.maxPluralPairs + 1, rules.minSpacing / 2, rules.maxUses * 5 / 4,
         "a grid word repeated sooner or more often"},
    };

    // The grid a set gives at a level with room for `cap` words: every grid-worthy word while there is
    // room; when there is not, the more common ones, and of the least common size those seen least. A
    // word that rests (in a grid too lately, or in as many as the rules allow) waits in the bonus list.
    // False when the set cannot serve under `bend`.
    std::vector<int> avail, order;
    std::vector<char> marked;  // marked[i]: the set's grid word i is chosen
    auto chooseGrid = [&](const LetterSet& set, int number, const Bend& b, bool keptLevel, int cap,
                          std::vector<int>& chosen) {
        chosen.clear();
        const WordBand band = bandForLetters(set.letters);
        const int room = std::clamp(cap, band.minWords, band.maxWords);
        const int k = static_cast<int>(set.grid.size());
        if (k < band.minWords && !keptLevel) return false;
        auto fresh = [&](int w) {
            if (keptLevel) return true;
            const int planned = uses[w] + static_cast<int>(reservedAt[w].size());
            if (planned >= b.maxUses || number - lastUse[w] < b.minSpacing) return false;
            for (int at : reservedAt[w]) {
                if (at > number && at - number < b.minSpacing) return false;
            }
            return true;
        };
        avail.clear();
        for (int i = 0; i < k; ++i) {
            if (fresh(set.grid[i])) avail.push_back(i);
        }
        const int n = static_cast<int>(avail.size());
        if (n < band.minWords && !keptLevel) return false;
        marked.assign(static_cast<std::size_t>(k), 0);
        const auto choose = [&](int i) {
            chosen.push_back(i);
            marked[static_cast<std::size_t>(i)] = 1;
        };
        const auto full = [&](int i) {
            return static_cast<int>(words[set.grid[i]].text.size()) == set.letters;
        };
        bool haveFull = false;
        if (n <= room) {
            for (int i : avail) {
                choose(i);
                haveFull = haveFull || full(i);
            }
        } else {
            const int cutSize = words[set.grid[avail[static_cast<std::size_t>(room - 1)]]].size;
            int a = 0;
            for (; a < n && words[set.grid[avail[static_cast<std::size_t>(a)]]].size < cutSize; ++a) {
                choose(avail[static_cast<std::size_t>(a)]);
                haveFull = haveFull || full(avail[static_cast<std::size_t>(a)]);
            }
            order.clear();
            for (; a < n && words[set.grid[avail[static_cast<std::size_t>(a)]]].size == cutSize; ++a)
                order.push_back(avail[static_cast<std::size_t>(a)]);
            // A whole-wheel word first when the grid has none yet, then the words seen least (a total
            // order, so the result does not depend on the sort).
            std::sort(order.begin(), order.end(), [&](int x, int y) {
                if (!haveFull && full(x) != full(y)) return full(x);
                const int ux = uses[set.grid[x]], uy = uses[set.grid[y]];
                return ux != uy ? ux < uy : x < y;
            });
            for (int c : order) {
                if (static_cast<int>(chosen.size()) == room) break;
                int pairs = 0;
                for (const auto& [x, y] : set.pairs) {
                    if ((x == c || marked[static_cast<std::size_t>(x)]) &&
                        (y == c || marked[static_cast<std::size_t>(y)]))
                        ++pairs;
                }
                if (pairs > b.maxPluralPairs && !keptLevel) continue;
                choose(c);
                haveFull = haveFull || full(c);
            }
            // Room left while a common word stays out.
            if (static_cast<int>(chosen.size()) != room) return false;
        }
        if (!haveFull) return false;
        if (!keptLevel) {
            int pairs = 0;
            for (const auto& [x, y] : set.pairs) {
                if (marked[static_cast<std::size_t>(x)] && marked[static_cast<std::size_t>(y)]) ++pairs;
            }
            if (pairs > b.maxPluralPairs) return false;
        }
        return true;
    };
    // True when every whole-wheel word of the chosen grid only adds an ending to another of its words.
    auto inflectedFinale = [&](const LetterSet& set) {
        bool any = false;
        for (const auto& [f, stems] : set.finales) {
            if (!marked[static_cast<std::size_t>(f)]) continue;
            any = true;
            if (std::none_of(stems.begin(), stems.end(),
                             [&](int s) { return marked[static_cast<std::size_t>(s)] != 0; }))
                return false;
        }
        return any;
    };
    // The kept levels' grids, worked out ahead.
    std::map<int, std::vector<int>> keptGrid;  // level -> word ids
    std::vector<int> chosen;
    for (const auto& [level, entry] : kept) {
        const LetterSet& set = letterSets[static_cast<std::size_t>(entry.first)];
        if (!chooseGrid(set, level, bends[0], true, Lexicon::kMaxLength * 4, chosen))
            throw std::runtime_error("the kept wheel " + entry.second + " of level " + std::to_string(level) +
                                     " cannot fill a grid");
        auto& grid = keptGrid[level];
        for (int c : chosen) {
            grid.push_back(set.grid[c]);
            reservedAt[set.grid[c]].push_back(level);
        }
    }

    // Freshness against every earlier grid and the kept grids ahead.
    std::vector<int> hits(static_cast<std::size_t>(levelCount) + 1, 0);
    std::vector<int> touched;
    auto overlapsTooMuch = [&](const LetterSet& set, const std::vector<int>& grid, int number) {
        touched.clear();
        for (int c : grid) {
            for (int level : levelsOfWord[set.grid[c]]) {
                if (hits[static_cast<std::size_t>(level)]++ == 0) touched.push_back(level);
            }
            for (int level : reservedAt[set.grid[c]]) {
                if (level > number && hits[static_cast<std::size_t>(level)]++ == 0) touched.push_back(level);
            }
        }
        bool tooMuch = false;
        for (int level : touched) {
            const double shared = hits[static_cast<std::size_t>(level)];
            hits[static_cast<std::size_t>(level)] = 0;
            // Against an earlier grid, the share of this one; against a kept grid ahead, of that one.
            const double of = level < number ? static_cast<double>(grid.size())
                                             : static_cast<double>(keptGrid[level].size());
            if (shared > rules.maxOverlap * of) tooMuch = true;
        }
        return tooMuch;
    };

    // Where each chapter starts, for the chapters' shape.
    std::vector<int> chapterFirst(static_cast<std::size_t>(levelCount) + 1, 1);
    {
        int first = 1, c = 0;
        for (int number = 1; number <= levelCount; ++number) {
            if (c < static_cast<int>(options.chapterLengths.size()) &&
                number - first >= options.chapterLengths[static_cast<std::size_t>(c)]) {
                first = number;
                ++c;
            }
            chapterFirst[static_cast<std::size_t>(number)] = first;
        }
    }

    const int maxInflected = static_cast<int>(rules.maxInflectedFinales * levelCount);
    int inflectedCount = 0;
    int lastGentler = kWavesFrom;
    struct Candidate {
        long score;
        int set;
    };
    std::vector<Candidate> candidates;
    for (int number = 1; number <= levelCount; ++number) {
        // A generator per level: a change in one level's words does not reshuffle the draws of all
        // the levels after it, so regenerating after a word-list fix keeps most files as they were.
        Rng rng(options.seed + 0x9E3779B9u * static_cast<std::uint32_t>(number));
        const LevelSpec& spec = plan[static_cast<std::size_t>(number - 1)];
        const Hardness previous = hardness[static_cast<std::size_t>(number - 1)];
        Hardness chapterMax{0, 0};
        for (int l = chapterFirst[static_cast<std::size_t>(number)]; l < number; ++l)
            chapterMax = std::max(chapterMax, hardness[static_cast<std::size_t>(l)]);
        const bool mustDrop = !ownPlan && number > kWavesFrom && number - lastGentler >= kBreatherWithin;
        const int vocabularyOf = spec.vocabularyOf > 0 ? spec.vocabularyOf : number;

        int best = -1;
        const auto keptHere = kept.find(number);
        if (keptHere != kept.end()) {
            best = keptHere->second.first;
            chooseGrid(letterSets[static_cast<std::size_t>(best)], number, bends[0], true,
                       Lexicon::kMaxLength * 4, chosen);
        }
        // The planned wheel size first, then the nearest others.
        std::vector<int> sizes{spec.letters};
        for (int d : {1, -1, 2, -2}) {
            const int l = spec.letters + d;
            if (l >= smallestAt(number) && l <= largestAt(number)) sizes.push_back(l);
        }
        for (int bend = 0; bend < static_cast<int>(std::size(bends)) && best < 0; ++bend) {
            const Bend& b = bends[bend];
            for (std::size_t si = 0; si < sizes.size() && best < 0; ++si) {
                const int letters = sizes[si];
                if ((mustDrop || spec.opening) && letters > previous.first) continue;
                if (mustDrop && letters == previous.first) continue;
                const WordBand band = bandForLetters(letters);
                const int target = std::clamp(spec.targetWords, band.minWords, band.maxWords);
                candidates.clear();
                for (int s : setsByLetters[static_cast<std::size_t>(letters)]) {
                    if (setUsed[static_cast<std::size_t>(s)]) continue;
                    const LetterSet& set = letterSets[static_cast<std::size_t>(s)];
                    if (!chooseGrid(set, number, b, false, target, chosen)) continue;
                    const int count = static_cast<int>(chosen.size());
                    const Hardness here{letters, count};
                    if (spec.closing && here < chapterMax) continue;
                    if (spec.opening && !(here < previous)) continue;
                    const bool inflected = inflectedFinale(set);
                    if (inflected && inflectedCount >= maxInflected) continue;
                    // Closest to the curve first; then words the player has not met yet, familiar
                    // words early and rarer ones late, a finale that is a base form; the draw breaks ties.
                    long score = std::abs(count - target) * 20000L + (inflected ? 60000L : 0L) +
                                 static_cast<long>(rng.below(600));
                    for (int c : chosen) {
                        const int w = set.grid[c];
                        score += uses[w] == 0 ? -700L : 60L * uses[w];
                        score += rarityCost(words[w].size, vocabularyOf);
                    }
                    candidates.push_back({score, s});
                }
                std::sort(candidates.begin(), candidates.end(), [](const Candidate& x, const Candidate& y) {
                    return x.score != y.score ? x.score < y.score : x.set < y.set;
                });
                for (const Candidate& c : candidates) {
                    const LetterSet& set = letterSets[static_cast<std::size_t>(c.set)];
                    chooseGrid(set, number, b, false, target, chosen);
                    if (overlapsTooMuch(set, chosen, number)) continue;
                    best = c.set;
                    if (bend > 0 && yields) yields->push_back({number, b.what});
                    break;
                }
            }
        }
        if (best < 0)
            throw std::runtime_error("the word lists cannot supply level " + std::to_string(number) +
                                     " (too few fitting words)");

        const LetterSet& set = letterSets[static_cast<std::size_t>(best)];
        if (keptHere == kept.end() && inflectedFinale(set)) ++inflectedCount;
        setUsed[static_cast<std::size_t>(best)] = 1;
        std::vector<bool> inGrid(set.grid.size(), false);
        for (int c : chosen) {
            const int w = set.grid[c];
            inGrid[static_cast<std::size_t>(c)] = true;
            ++uses[w];
            lastUse[w] = number;
            levelsOfWord[w].push_back(number);
            std::erase(reservedAt[w], number);
            gridOf[static_cast<std::size_t>(number)].push_back(w);
        }
        hardness[static_cast<std::size_t>(number)] = {set.letters, static_cast<int>(chosen.size())};
        if (!ownPlan && number > kWavesFrom && set.letters < previous.first) lastGentler = number;

        Level level;
        level.number = number;
        // The finale: a whole-wheel word that is a base form where the grid has one.
        for (const auto& [f, stems] : set.finales) {
            if (!inGrid[static_cast<std::size_t>(f)]) continue;
            const bool plusEnding = std::any_of(stems.begin(), stems.end(),
                                                [&](int st) { return inGrid[static_cast<std::size_t>(st)]; });
            if (level.base.empty() || !plusEnding) level.base = upper(words[set.grid[f]].text);
            if (!plusEnding) break;
        }
        for (std::size_t i = 0; i < set.grid.size(); ++i)
            (inGrid[i] ? level.main : level.bonus).push_back(upper(words[set.grid[i]].text));
        for (int w : set.bonus) level.bonus.push_back(upper(words[w].text));
        std::sort(level.main.begin(), level.main.end(), byLengthThenAlpha);
        std::sort(level.bonus.begin(), level.bonus.end(), byLengthThenAlpha);

        if (keptHere != kept.end()) {
            level.letters = keptHere->second.second;
        } else {
            // Mix the wheel so that no full-length grid word, least of all the finale, can be read round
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
        }
        levels.push_back(std::move(level));
        if (progress) progress(number, levelCount);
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
