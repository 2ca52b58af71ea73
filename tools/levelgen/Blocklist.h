// Words that never appear in a level, neither in the grid nor as bonus words, and that no wheel may
// spell, so a player never forms one.
#pragma once

#include <span>
#include <string_view>

namespace glwlevelgen {

// True when `word` (lower case) is blocked: a slur, a sexual, scatological or insulting term, violence,
// drugs or disease a family game avoids, or one of their plural and verb forms. The list is explicit
// rather than built from stems, so innocent words that merely start alike ("spice", "assess", "title")
// stay playable.
bool isBlocked(std::string_view word);

// Every blocked word, lower case, in the list's order.
std::span<const std::string_view> blockedWords();

}  // namespace glwlevelgen
