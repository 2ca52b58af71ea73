/*
 * Looks up each level's words in the meanings table and gathers the outcome in one report: faults
 * name the level file, while the counts cover distinct words over all levels.
 */
#include "tools/meanings/LevelMeaningsCheck.h"

namespace glwmeanings {

using Quenlit::Glyphwell::MeaningSource;

LevelMeaningsReport CheckLevelMeanings(const std::vector<LevelFileWords>& levels,
                                       const Quenlit::Glyphwell::MeaningsTable& meanings) {
    LevelMeaningsReport report;
    std::set<std::string> seen;
    for (const LevelFileWords& level : levels) {
        auto look = [&](const std::string& word, bool grid) {
            const auto m = meanings.Find(word);
            if (!m) {
                report.faults.push_back(level.file + ": " + word + " is not in the meanings file");
                return;
            }
            if (!m->HasMeaning()) {
                if (grid)
                    report.faults.push_back(level.file + ": grid word " + word + " has no meaning");
                else
                    report.bonusWithout.insert(word);
            }
            // Faults above repeat for each level a word occurs in; from here it counts once. A
            // word absent from the table has already returned, so it is not in the total.
            if (!seen.insert(word).second) return;
            if (m->HasMeaning())
                ++(m->source == MeaningSource::WordNet ? report.fromWordNet : report.fromList);
        };
        for (const std::string& w : level.grid) look(w, true);
        for (const std::string& w : level.bonus) look(w, false);
    }
    report.words = seen.size();
    return report;
}

}  // namespace glwmeanings
