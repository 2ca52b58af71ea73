// Builds the meanings asset for a set of words: for each, its lemma, its part of speech and the
// first one or two senses' glosses, trimmed to a card's length, or an honest "no meaning".
//
// Choosing the lemma. The word's own entries first (CAT, GLASSES, LEFT), the part of speech WordNet's
// tagged texts use most; then its base forms, by the exception lists (GEESE -> goose, RAN -> run) and
// WordNet's suffix rules (CATS -> cat, ASKED -> ask), with a few rules of ours for regular forms the
// lists miss (GABBED -> gab, PARTIED -> party, ITCHIER -> itchy). A base form wins over the word's own
// entry when the tagged texts use it at least ten times as often (WON -> win, not the Korean coin;
// SAW -> see). Senses that are only a name (WELLS as H. G. Wells) are passed over while any other
// meaning is there, and kept as a last resort unless they are an acronym (YULE, SHAH; not WHO); senses
// WordNet files under obscenity, ethnic slur or disparagement are passed over always. The reviewed
// list (ListedMeanings.h) comes before WordNet.
//
// Trimming. A gloss is WordNet's definition without its quoted examples; one longer than a card holds
// is cut at a "; " where it can be, else at a word with an ellipsis. A second sense follows when it
// fits whole in the room the first leaves.
#pragma once

#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "game/meanings/MeaningsTable.h"
#include "tools/meanings/ListedMeanings.h"
#include "tools/meanings/WordNetDatabase.h"

namespace glwmeanings {

struct BuiltMeaning {
    std::string lemma;
    std::string partOfSpeech;
    Quenlit::Glyphwell::MeaningSource source = Quenlit::Glyphwell::MeaningSource::WordNet;
    Quenlit::Glyphwell::MeaningRelation relation = Quenlit::Glyphwell::MeaningRelation::Same;
    std::vector<std::string> glosses;
    int count = 0;
};

class MeaningsBuilder {
  public:
    static constexpr std::size_t kFirstGlossLength = 160;
    static constexpr std::size_t kCardLength = 230;  // both glosses together
    static constexpr std::size_t kSecondGlossLeast = 40;

    // Throws std::runtime_error when a listed word names a lemma WordNet does not have.
    MeaningsBuilder(const WordNetDatabase& wordnet, const std::vector<ListedMeaning>& listed);

    // The meaning of one word (any case); none when neither the list nor WordNet gives one.
    std::optional<BuiltMeaning> Meaning(std::string_view word) const;

    // The asset's records for `words` (upper case, each with its word-list size, 0 when unknown).
    Quenlit::Glyphwell::MeaningsData Build(const std::map<std::string, int>& words) const;

    // A definition fitted to `max` bytes: whole, or cut at its last "; " in reach, or (when
    // `ellipsis`) at its last word in reach with "…" after it; none when it cannot be fitted.
    static std::optional<std::string> Fit(std::string_view definition, std::size_t max, bool ellipsis);

  private:
    std::optional<BuiltMeaning> fromWordNet(std::string_view lemma, PartOfSpeech pos,
                                            Quenlit::Glyphwell::MeaningRelation relation,
                                            bool names = false) const;
    std::optional<BuiltMeaning> choose(const std::string& word, bool names) const;
    const WordNetDatabase& _wordnet;
    std::map<std::string, const ListedMeaning*, std::less<>> _listed;
};

}  // namespace glwmeanings
