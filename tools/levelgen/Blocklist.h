// Words that never appear in a level, neither in the grid nor as bonus words, and that no wheel may
// spell, so a player never forms one. The reviewed list is data/blocked.txt, by category.
#pragma once

#include <span>
#include <string_view>

namespace glwlevelgen {

// True when `word` (lower case) is on the reviewed blocklist: slurs, hate symbols, sexual connotation,
// bodily functions and fluids, disease, violence, death and suicide, terror, drugs, mild oaths and
// profanity. The list is explicit rather than built from stems, so innocent words that merely start
// alike ("spice", "assess", "title") stay playable; the lexicon adds the listed words' plural and verb
// forms (Lexicon::blocked()).
bool isBlocked(std::string_view word);

// The category `word` is blocked under ("violence"), or empty when it is not blocked.
std::string_view blockedCategory(std::string_view word);

// Every word of the reviewed blocklist, lower case, in the list's order.
std::span<const std::string_view> blockedWords();

}  // namespace glwlevelgen
