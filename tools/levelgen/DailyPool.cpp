#include "tools/levelgen/DailyPool.h"

#include <algorithm>
#include <deque>
#include <map>
#include <stdexcept>

namespace glwlevelgen {

std::string letterSetKey(const Level& level) {
    std::string key = level.letters;
    std::sort(key.begin(), key.end());
    return key;
}

std::vector<Level> generateDailyPool(const Lexicon& lexicon, const DailyPoolOptions& options,
                                     const ProgressFn& progress, std::vector<RuleYield>* yields) {
    const int days = options.weeks * 7;
    if (days <= 0) throw std::invalid_argument("the daily pool needs at least one week");
    const auto game = generateLevels(lexicon, options.levels);
    std::set<std::string> used;
    for (const auto& level : game) used.insert(letterSetKey(level));

    // Runs of their own, with seeds of their own: the game's run has used its most common words up by
    // its end, and each run finds a few letter sets the others missed.
    std::vector<Level> candidates;
    for (int r = 0; r < options.runs; ++r) {
        GeneratorOptions run = options.levels;
        run.seed = options.levels.seed ^ (0xDA11u + 0x9E37u * static_cast<std::uint32_t>(r));
        run.levelCount = options.levelsPerRun;
        std::vector<RuleYield> runYields;
        auto levels = generateLevels(
            lexicon, run,
            [&](int done, int total) {
                if (progress) progress(r * total + done, options.runs * total);
            },
            &runYields);
        // Only levels that kept every rule: a level where one gave way is left to the game's own run.
        std::set<int> bent;
        for (const auto& y : runYields) {
            bent.insert(y.level);
            if (yields)
                yields->push_back({y.level, "run " + std::to_string(r + 1) + ", left out: " + y.rule});
        }
        for (auto& level : levels) {
            if (bent.count(level.number)) continue;
            if (static_cast<int>(level.letters.size()) >= options.smallestWheel &&
                used.insert(letterSetKey(level)).second)
                candidates.push_back(std::move(level));
        }
    }
    if (static_cast<int>(candidates.size()) < 7)
        throw std::runtime_error("only " + std::to_string(candidates.size()) +
                                 " levels with letters of their own");

    // Rank by size, keeping the order they were found in among equals; cut into seven bands, one per
    // weekday, each band played in the order found and started again when a band runs out.
    std::vector<std::size_t> ranked(candidates.size());
    for (std::size_t i = 0; i < ranked.size(); ++i) ranked[i] = i;
    std::stable_sort(ranked.begin(), ranked.end(), [&](std::size_t a, std::size_t b) {
        const Level& x = candidates[a];
        const Level& y = candidates[b];
        if (x.letters.size() != y.letters.size()) return x.letters.size() < y.letters.size();
        return x.main.size() < y.main.size();
    });
    std::vector<std::deque<std::size_t>> bands(7);
    for (int weekday = 0; weekday < 7; ++weekday) {
        const std::size_t from = ranked.size() * static_cast<std::size_t>(weekday) / 7;
        const std::size_t to = ranked.size() * static_cast<std::size_t>(weekday + 1) / 7;
        std::vector<std::size_t> band(ranked.begin() + static_cast<std::ptrdiff_t>(from),
                                      ranked.begin() + static_cast<std::ptrdiff_t>(to));
        std::sort(band.begin(), band.end());
        bands[static_cast<std::size_t>(weekday)].assign(band.begin(), band.end());
    }
    // Day by day, the next puzzle of the weekday's band whose grid words have not been seen in the
    // days just before (the levels' spacing rule, over days); the band goes round.
    std::map<std::string, int> lastDayOf;
    const int spacing = options.levels.variety.minSpacing;
    std::vector<Level> pool;
    pool.reserve(static_cast<std::size_t>(days));
    for (int day = 0; day < days; ++day) {
        auto& band = bands[static_cast<std::size_t>(day % 7)];
        const auto fresh = [&](std::size_t c) {
            return std::none_of(candidates[c].main.begin(), candidates[c].main.end(),
                                [&](const std::string& w) {
                                    const auto it = lastDayOf.find(w);
                                    return it != lastDayOf.end() && day - it->second < spacing;
                                });
        };
        auto pick = std::find_if(band.begin(), band.end(), fresh);
        if (pick == band.end()) pick = band.begin();
        const std::size_t chosen = *pick;
        band.erase(pick);
        band.push_back(chosen);
        Level puzzle = candidates[chosen];
        puzzle.number = day + 1;
        for (const auto& w : puzzle.main) lastDayOf[w] = day;
        pool.push_back(std::move(puzzle));
    }
    return pool;
}

}  // namespace glwlevelgen
