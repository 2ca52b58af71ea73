// Words that never appear in a level, neither in the grid nor as bonus words.
#pragma once

#include <string_view>

namespace glwlevelgen {

// True when `word` (lower case) is offensive: a slur, a sexual, scatological or insulting term, or one
// of their plural and verb forms. The list is explicit rather than built from stems, so innocent words
// that merely start alike ("spice", "assess", "title") stay playable.
bool isBlocked(std::string_view word);

}  // namespace glwlevelgen
