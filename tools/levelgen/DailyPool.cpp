/*
 * Generates the game's levels again in memory, turns their letters into excluded letter sets, then
 * runs the same generator over a plan with one spec per day. The plan repeats a seven-day week, so
 * a day's position modulo seven picks its difficulty. Progress and rule yields come from the
 * second run only.
 */
#include "tools/levelgen/DailyPool.h"

#include <algorithm>
#include <array>
#include <stdexcept>

namespace glwlevelgen {

std::string letterSetKey(const Level& level) {
    std::string key = level.letters;
    std::sort(key.begin(), key.end());
    return key;
}

LevelSpec dailySpec(int weekday) {
    struct Day {
        int letters, words, vocabularyOf;
    };
    // Monday's wheel is a breather; Sunday's the largest, with the words of the game's late levels.
    static constexpr std::array<Day, 7> kWeek = {{
        {5, 5, 200},
        {6, 7, 400},
        {6, 9, 600},
        {7, 9, 800},
        {7, 11, 1000},
        {7, 13, 1200},
        {8, 14, 1400},
    }};
    // The double modulo keeps the index in 0..6 for negative input too: -1 gives -1, then 6, so
    // Sunday.
    const Day& day = kWeek.at(static_cast<std::size_t>(((weekday % 7) + 7) % 7));
    LevelSpec spec;
    spec.letters = day.letters;
    spec.band = bandForLetters(day.letters);
    spec.targetWords = day.words;
    spec.vocabularyOf = day.vocabularyOf;
    return spec;
}

std::vector<Level> generateDailyPool(const Lexicon& lexicon, const DailyPoolOptions& options,
                                     const ProgressFn& progress, std::vector<RuleYield>* yields) {
    const int days = options.weeks * 7;
    if (days <= 0) throw std::invalid_argument("the daily pool needs at least one week");
    const auto game = generateLevels(lexicon, options.levels);

    GeneratorOptions series;
    // Differs from the levels' seed yet follows from it, so the same options give the same days.
    series.seed = options.levels.seed ^ 0xDA11u;
    series.variety = options.levels.variety;
    for (const auto& level : game) {
        std::string key = letterSetKey(level);
        // Level letters are upper case here, while the exclusion list takes them in lower case:
        // "AEPRS" becomes "aeprs".
        for (char& c : key) c = static_cast<char>(c - 'A' + 'a');
        series.excludedLetterSets.push_back(std::move(key));
    }
    series.plan.reserve(static_cast<std::size_t>(days));
    for (int day = 0; day < days; ++day) series.plan.push_back(dailySpec(day % 7));
    return generateLevels(lexicon, series, progress, yields);
}

}  // namespace glwlevelgen
