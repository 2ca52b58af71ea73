// The reviewed list of meanings for words WordNet does not hold: the little words of English that
// WordNet leaves out (AND, THE, FOR, YOU, FROM: it has nouns, verbs, adjectives and adverbs only), and
// clippings, spellings and forms whose WordNet entry is under another word (FICHE for microfiche).
// A listed word takes its meaning from here even where WordNet has one.
#pragma once

#include <string_view>
#include <vector>

#include "game/meanings/MeaningsTable.h"

namespace glwmeanings {

struct ListedMeaning {
    std::string_view word;          // upper case
    std::string_view partOfSpeech;  // "conjunction", "pronoun", ...
    // The game's own gloss; empty when `of` is set.
    std::string_view gloss;
    // A WordNet lemma (in this part of speech) whose first senses stand for the word, with how the word
    // stands to it (Short, Spelling or Form).
    std::string_view of = {};
    Quenlit::Glyphwell::MeaningRelation relation = Quenlit::Glyphwell::MeaningRelation::Same;
};

const std::vector<ListedMeaning>& ListedMeanings();

}  // namespace glwmeanings
