// The level check's look at the meanings: every grid and bonus word of the levels must be in the
// meanings file, and every grid word must have a meaning there (bonus words may lack one: their card
// says so). What the check prints comes from here.
#pragma once

#include <set>
#include <string>
#include <vector>

#include "game/meanings/MeaningsTable.h"
#include "tools/meanings/LevelWords.h"

namespace glwmeanings {

struct LevelMeaningsReport {
    // "level-0042.json: grid word FOO has no meaning", "level-0042.json: BAR is not in the meanings file"
    std::vector<std::string> faults;
    std::set<std::string> bonusWithout;  // bonus words with no meaning
    std::size_t words = 0;               // distinct level words
    std::size_t fromWordNet = 0, fromList = 0;
};

LevelMeaningsReport CheckLevelMeanings(const std::vector<LevelFileWords>& levels,
                                       const Quenlit::Glyphwell::MeaningsTable& meanings);

}  // namespace glwmeanings
