// The word meanings asset (assets/dictionary/meanings.txt): its reading, its lookups and its writing.
//
// UTF-8 text, one record a line, the fields of a record separated by tabs:
//
//   glyphwell-meanings 1
//   # comment lines (only here, before the senses)
//   senses N
//   LEMMA  PART-OF-SPEECH  SOURCE  GLOSS [GLOSS]   N lines: what a meaning says
//   words M
//   WORD  SIZE  COUNT  SENSE  RELATION             M lines, WORD in strictly ascending byte order
//
// LEMMA is the base form the glosses belong to, lower case ("cat" for CATS). PART-OF-SPEECH is lower
// case words ("noun", "verb", "adjective", "conjunction"). SOURCE is "wordnet" (the glosses are
// WordNet's) or "glyphwell" (the game's own reviewed list, for words WordNet lacks). A sense has one or
// two glosses, the first most common. WORD is A-Z. SIZE is the word-list size the word comes from (10
// the most common, up to 95; 0 when unknown), COUNT how often WordNet's tagged texts use the lemma in
// that part of speech. SENSE is the 0-based index of its sense line, or "-" for a word the dictionary
// has no meaning for. RELATION says how WORD stands to LEMMA: "=" (it is the lemma), "form" (an
// inflected form: CATS, GEESE, RAN), "short" (a clipping: FICHE for microfiche), "spelling" (a variant
// spelling); "-" for a word with no meaning.
//
// Reading refuses, with the line and the reason, anything else: another first line or version, a
// count that is not a number or does not match the lines, a field missing or too many, an unknown part
// of speech spelling, source or relation, an empty or over-long field, a control character or bad
// UTF-8, a sense index out of range, words out of order or repeated, text after the last word. Nothing
// is kept of a refused file. A table owns its text; what lookups return points into it and lives as
// long as the table. Lookups are a binary search (no allocation). Any thread may read a table once
// built; building is the caller's.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace Quenlit::Glyphwell {

enum class MeaningSource : std::uint8_t { WordNet, Glyphwell };
enum class MeaningRelation : std::uint8_t { None, Same, Form, Short, Spelling };

// The meaning of one word, as the card shows it. Views into the table.
struct WordMeaning {
    std::string_view word;          // upper case, as in the grid
    std::string_view lemma;         // lower case; empty for a word with no meaning
    std::string_view partOfSpeech;  // empty for a word with no meaning
    MeaningSource source = MeaningSource::WordNet;
    MeaningRelation relation = MeaningRelation::None;
    std::array<std::string_view, 2> glosses{};
    int glossCount = 0;  // 0 for a word with no meaning
    int size = 0;        // word-list size (rarer words have larger sizes); 0 unknown
    int count = 0;       // WordNet's tagged uses of the lemma

    bool HasMeaning() const { return glossCount > 0; }
};

// What the tool writes: the records with their own strings.
struct MeaningsData {
    struct Sense {
        std::string lemma;
        std::string partOfSpeech;
        MeaningSource source = MeaningSource::WordNet;
        std::vector<std::string> glosses;  // one or two
    };
    struct Word {
        std::string word;
        int size = 0;
        int count = 0;
        int sense = -1;  // -1: no meaning
        MeaningRelation relation = MeaningRelation::None;
    };
    std::vector<std::string> comments;  // without the leading "# "
    std::vector<Sense> senses;
    std::vector<Word> words;  // sorted by word
};

class MeaningsTable {
  public:
    static constexpr std::string_view kFirstLine = "glyphwell-meanings 1";
    // Limits of what a reader accepts (the shipped file is far inside them).
    static constexpr std::size_t kMaxBytes = 16u << 20;
    static constexpr std::size_t kMaxRecords = 1u << 20;
    static constexpr std::size_t kMaxWordLength = 32;
    static constexpr std::size_t kMaxGlossLength = 400;
    static constexpr int kMaxSize = 95;

    // Reads the text of a meanings file; no value and the reason ("line L: ...") when refused.
    static std::optional<MeaningsTable> Parse(std::string text, std::string& error);
    // The text of a meanings file holding `data`; refuses (std::invalid_argument, naming the record)
    // data that the reader would refuse, so a written file always reads back.
    static std::string Write(const MeaningsData& data);

    // The word's entry (case is ignored), or no value when the table does not list it.
    std::optional<WordMeaning> Find(std::string_view word) const;
    std::size_t WordCount() const { return _words.size(); }
    std::size_t SenseCount() const { return _senses.size(); }
    // Every entry in table order (the tool's report, tests).
    WordMeaning At(std::size_t index) const;

    static std::string_view RelationName(MeaningRelation relation);
    static std::string_view SourceName(MeaningSource source);

    MeaningsTable(MeaningsTable&&) noexcept = default;
    MeaningsTable& operator=(MeaningsTable&&) noexcept = default;

  private:
    MeaningsTable() = default;
    struct Sense {
        std::string_view lemma, partOfSpeech;
        MeaningSource source;
        std::array<std::string_view, 2> glosses;
        int glossCount;
    };
    struct Word {
        std::string_view word;
        int size, count, sense;
        MeaningRelation relation;
    };
    // The views point into this text; held apart so a move of the table keeps them valid.
    std::unique_ptr<const std::string> _text;
    std::vector<Sense> _senses;
    std::vector<Word> _words;
};

}  // namespace Quenlit::Glyphwell
