// Words that are real enough to accept as bonus words but not asked for in the grid, and entries of the
// word lists that are not words at all. The reviewed lists are data/unfit.txt, data/kept-out.txt,
// data/not-words.txt, data/clippings.txt and data/look-alikes.txt.
#pragma once

#include <string_view>

namespace glwlevelgen {

// True for words (lower case) of unfit.txt or kept-out.txt: words players would call obscure, archaic
// or odd ("huh", "hes", "thee", "baud"), slang ("dunno"), clippings ("multi"), Latin and Greek plurals
// ("uteri"), proper-noun coinages ("hobbit"), crossword-only words ("ire", "etui"), and the commoner
// words of the blocklist's categories ("gun"). Such a word never goes into the grid and never counts
// as a common word that the grid must hold; it is a bonus word.
bool isUnfitForGrid(std::string_view word);

// The category of unfit.txt or kept-out.txt a word is listed under, or empty.
std::string_view unfitCategory(std::string_view word);

// True for words of kept-out.txt, whose forms and compounds the lexicon keeps out of the grid too.
bool isKeptOut(std::string_view word);

// True for entries of the word lists that are not words a player would type: fragments of phrases
// ("hoc", "och"), text speak ("pwn"), sounds ("brr") and words that are mostly a first name ("maria").
// The lexicon drops such an entry only when the lists carry it at rare sizes (above 35).
bool isNotAWord(std::string_view word);

// True for everyday clippings ("app", "tech") that the lists leave out or mark as abbreviations:
// accepted as bonus words.
bool isEverydayClipping(std::string_view word);

// True for words that only look like a form or compound of a blocked or kept-out word ("peer",
// "campus"): the lexicon's derived rules leave them alone.
bool isLookAlike(std::string_view word);

}  // namespace glwlevelgen
