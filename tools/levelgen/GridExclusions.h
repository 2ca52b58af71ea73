// Words that are real enough to accept as bonus words but too odd to ask of a player in the grid.
#pragma once

#include <string_view>

namespace glwlevelgen {

// True for words of the common lists that players would call obscure, archaic, foreign, regional or
// not words at all: interjections ("huh"), stray plurals of function words ("hes", "ifs"), archaic
// forms ("thee", "wist"), jargon ("baud", "ohm"). Such a word never goes into the grid and never
// counts as a common word that the grid must hold; it may still be a bonus word.
bool isUnfitForGrid(std::string_view word);

// True for entries of the word lists that are not words a player would type: fragments of phrases
// ("hoc", "och"), clippings and text speak ("tho", "pwn"), sounds ("brr") and words that are mostly a
// first name ("maria"). Such an entry is neither a grid word nor a bonus word.
bool isNotAWord(std::string_view word);

}  // namespace glwlevelgen
