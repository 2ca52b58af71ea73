// The WordNet 3.0 database as the meanings tool reads it: the index files (which lemmas each part
// of speech has, and their synsets in WordNet's order, the most used first), the data files (each
// synset's words, pointers and gloss), the exception lists of irregular forms (noun.exc, verb.exc,
// adj.exc, adv.exc) and the tagged-sense counts (cntlist.rev). Debian's wordnet-base installs them in
// /usr/share/wordnet.
//
// Lemmas are lower case with "_" between the words of a collocation, as WordNet writes them. The
// whole database is read into memory at load (about 30 MB); a tool's use, at generation time only.
#pragma once

#include <array>
#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>
#include <unordered_map>
#include <unordered_set>
#include <vector>

namespace glwmeanings {

enum class PartOfSpeech : std::uint8_t { Noun, Verb, Adjective, Adverb };
inline constexpr std::array<PartOfSpeech, 4> kPartsOfSpeech = {PartOfSpeech::Noun, PartOfSpeech::Verb,
                                                               PartOfSpeech::Adjective, PartOfSpeech::Adverb};
// "noun", "verb", "adjective", "adverb".
std::string_view PartOfSpeechName(PartOfSpeech pos);

struct WordNetSense {
    std::string definition;  // the gloss without its quoted examples
    // The lemma stands in this synset only as a name ("Wells" for wells): not a meaning of the word.
    bool properName = false;
    // ... written in capitals: an acronym ("WHO" for the World Health Organization).
    bool acronym = false;
    // WordNet files the sense under obscenity, ethnic slur or disparagement.
    bool offensive = false;
};

class WordNetDatabase {
  public:
    // Reads the database in `dir`; throws std::runtime_error naming the file that is missing or
    // not WordNet's.
    static WordNetDatabase Load(const std::filesystem::path& dir);

    bool HasLemma(std::string_view lemma, PartOfSpeech pos) const;
    // The lemma's senses in WordNet's order; empty when the part of speech does not list it.
    std::vector<WordNetSense> Senses(std::string_view lemma, PartOfSpeech pos) const;
    // The base forms the exception list gives for an irregular form ("geese" -> "goose").
    std::vector<std::string> Exceptions(std::string_view form, PartOfSpeech pos) const;
    // How often WordNet's tagged texts use the lemma in that part of speech (cntlist.rev).
    int TagCount(std::string_view lemma, PartOfSpeech pos) const;

  private:
    struct Synset {
        std::vector<std::string> words;           // as written in the synset ("Wells", "galore")
        std::vector<std::uint32_t> usageDomains;  // ";u" pointers to noun synsets
        std::string gloss;
    };
    Synset readSynset(PartOfSpeech pos, std::uint32_t offset) const;

    std::array<std::unordered_map<std::string, std::vector<std::uint32_t>>, 4> _index;
    std::array<std::string, 4> _data;
    std::array<std::unordered_map<std::string, std::vector<std::string>>, 4> _exceptions;
    std::array<std::unordered_map<std::string, int>, 4> _counts;
    std::unordered_set<std::uint32_t> _offensiveDomains;
};

}  // namespace glwmeanings
