/*
 * Turns the tab-separated meanings text into a searchable table and back. Parsing moves the text
 * into the table and walks it line by line, senses before words, so each word's sense index can be
 * checked against a count already known. The records are views into that one text, not copies.
 * Lookup folds a word to upper case and binary searches, which relies on the strict word order
 * parsing enforces. Writing applies the same field checks to its input, but throws where parsing
 * returns a reason.
 */
#include "game/meanings/MeaningsTable.h"

#include <algorithm>
#include <charconv>
#include <stdexcept>

namespace Quenlit::Glyphwell {

namespace {

// Indexed by MeaningSource, so the order here must match the enum's: readName turns a position
// into the enum value and SourceName goes the other way.
constexpr std::string_view kSourceNames[] = {"wordnet", "glyphwell"};
// Indexed by MeaningRelation in the same way; "-" comes first because None is the enum's first
// value.
constexpr std::string_view kRelationNames[] = {"-", "=", "form", "short", "spelling"};
constexpr std::size_t kMaxLemmaLength = 64;
constexpr std::size_t kMaxPartOfSpeechLength = 24;
// Ten digits, which still fits a 32-bit int and is the longest field readInt takes.
constexpr int kMaxCount = 1000000000;

// Keeps empty fields, so the callers' field counts are exact: "a\t" gives two fields, the second
// empty, and an empty line gives one. The views point into the line's own text.
std::vector<std::string_view> splitTabs(std::string_view line) {
    std::vector<std::string_view> fields;
    std::size_t start = 0;
    while (true) {
        const std::size_t tab = line.find('\t', start);
        fields.push_back(
            line.substr(start, tab == std::string_view::npos ? std::string_view::npos : tab - start));
        if (tab == std::string_view::npos) return fields;
        start = tab + 1;
    }
}

// Printable UTF-8: no control character, no malformed or overlong sequence, no surrogate.
std::string textProblem(std::string_view text) {
    // An empty result means the text is accepted, as with the other checks here that return a
    // string. The index moves by whole characters, so a continuation byte is only ever met after
    // its lead byte.
    for (std::size_t i = 0; i < text.size();) {
        const auto c = static_cast<unsigned char>(text[i]);
        // Tab and line feed are refused here too, so a field that passes cannot split a record
        // when Write puts it between tabs.
        if (c < 0x20 || c == 0x7F) {
            static const char* hex = "0123456789ABCDEF";
            return std::string("a control character (0x") + hex[c >> 4] + hex[c & 15] + ")";
        }
        if (c < 0x80) {
            ++i;
            continue;
        }
        std::size_t n = 0;
        std::uint32_t cp = 0;
        // The lead byte gives the number of continuation bytes, n, and the top bits of the code
        // point. A stray continuation byte (10xxxxxx) matches none of the patterns and is refused.
        if ((c & 0xE0) == 0xC0)
            n = 1, cp = c & 0x1F;
        else if ((c & 0xF0) == 0xE0)
            n = 2, cp = c & 0x0F;
        else if ((c & 0xF8) == 0xF0)
            n = 3, cp = c & 0x07;
        else
            return "bad UTF-8";
        // The last continuation byte sits at i + n, so this must come before the loop reads ahead;
        // a sequence cut off by the end of the text stops here.
        if (i + n >= text.size()) return "bad UTF-8";
        for (std::size_t k = 1; k <= n; ++k) {
            const auto d = static_cast<unsigned char>(text[i + k]);
            if ((d & 0xC0) != 0x80) return "bad UTF-8";
            cp = (cp << 6) | (d & 0x3F);
        }
        // The smallest code point that needs n continuation bytes; anything lower is an overlong
        // form. C3 A9 gives (3 << 6) | 0x29 = 0xE9, at least 0x80, and passes; C0 AF gives 0x2F
        // and is refused.
        const std::uint32_t least[] = {0, 0x80, 0x800, 0x10000};
        if (cp < least[n] || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) return "bad UTF-8";
        i += n + 1;
    }
    return {};
}

std::string lemmaProblem(std::string_view lemma) {
    if (lemma.empty()) return "an empty lemma";
    if (lemma.size() > kMaxLemmaLength) return "a lemma longer than 64 bytes";
    if (std::string p = textProblem(lemma); !p.empty()) return p + " in the lemma";
    return {};
}

std::string partOfSpeechProblem(std::string_view pos) {
    // Single spaces between words are allowed and count towards the 24 bytes. The empty test must
    // stay first, since front() and back() need a character. The quoted text is cut to 24 bytes to
    // keep the reason short.
    if (pos.empty() || pos.size() > kMaxPartOfSpeechLength || pos.front() == ' ' || pos.back() == ' ' ||
        pos.find("  ") != std::string_view::npos)
        return "part of speech \"" + std::string(pos.substr(0, kMaxPartOfSpeechLength)) +
               "\" is not 1 to 24 lower-case letters";
    for (char c : pos)
        if (c != ' ' && (c < 'a' || c > 'z'))
            return "part of speech \"" + std::string(pos) + "\" is not 1 to 24 lower-case letters";
    return {};
}

std::string glossProblem(std::string_view gloss) {
    if (gloss.empty()) return "an empty gloss";
    if (gloss.size() > MeaningsTable::kMaxGlossLength) return "a gloss longer than 400 bytes";
    if (gloss.front() == ' ' || gloss.back() == ' ') return "a gloss with spaces at an end";
    if (std::string p = textProblem(gloss); !p.empty()) return p + " in a gloss";
    return {};
}

// Find compares upper-case A-Z keys byte by byte, so an entry with any other character could never
// be found. The length limit is also the size of Find's buffer.
std::string wordProblem(std::string_view word) {
    if (word.empty() || word.size() > MeaningsTable::kMaxWordLength)
        return "word \"" + std::string(word.substr(0, MeaningsTable::kMaxWordLength)) +
               "\" is not 1 to 32 letters";
    for (char c : word)
        if (c < 'A' || c > 'Z') return "word \"" + std::string(word) + "\" is not upper-case A-Z";
    return {};
}

// Takes a whole field from 0 to max and leaves `out` alone on failure. from_chars skips no spaces
// and takes no plus sign; "12x" fails because parsing stops before the field's end, and "007"
// fails on its leading zero.
bool readInt(std::string_view field, int max, int& out) {
    if (field.empty() || field.size() > 10) return false;
    int value = 0;
    const auto [ptr, ec] = std::from_chars(field.data(), field.data() + field.size(), value);
    if (ec != std::errc() || ptr != field.data() + field.size() || value < 0 || value > max) return false;
    if (field.size() > 1 && field[0] == '0') return false;  // one spelling per number
    out = value;
    return true;
}

template <class E, std::size_t N>
bool readName(std::string_view field, const std::string_view (&names)[N], E& out) {
    // The position of the match becomes the enum value: "form" is entry 2 of the relation names,
    // so it reads as MeaningRelation::Form.
    for (std::size_t i = 0; i < N; ++i)
        if (names[i] == field) {
            out = static_cast<E>(i);
            return true;
        }
    return false;
}

// "senses 12" or "words 7": the count, or a reason.
std::string readSection(std::string_view line, std::string_view name, std::size_t& count) {
    // The space belongs to the head, so "senses12" is refused. The limit on the count matters to
    // Parse, which reserves room for that many records before it has read one.
    const std::string head = std::string(name) + " ";
    if (line.substr(0, head.size()) != head) return "\"" + std::string(name) + " N\" expected";
    int n = 0;
    if (!readInt(line.substr(head.size()), static_cast<int>(MeaningsTable::kMaxRecords), n))
        return "\"" + std::string(name) + "\" needs a count from 0 to " +
               std::to_string(MeaningsTable::kMaxRecords);
    count = static_cast<std::size_t>(n);
    return {};
}

}  // namespace

std::string_view MeaningsTable::RelationName(MeaningRelation relation) {
    // No range check: the value must be one of the enum's own.
    return kRelationNames[static_cast<std::size_t>(relation)];
}

std::string_view MeaningsTable::SourceName(MeaningSource source) {
    return kSourceNames[static_cast<std::size_t>(source)];
}

std::optional<MeaningsTable> MeaningsTable::Parse(std::string text, std::string& error) {
    if (text.size() > kMaxBytes) {
        error = "the file is larger than 16 MB";
        return std::nullopt;
    }
    MeaningsTable table;
    table._text = std::make_unique<const std::string>(std::move(text));
    // Every view is cut from the table's copy, since `text` has been moved from by now.
    const std::string_view all = *table._text;

    std::size_t at = 0;
    int lineNumber = 0;
    // A line feed ends a line rather than starting another: "a\n" gives only "a", while "a\n\n"
    // gives "a" and an empty line. At the end of the text the line number stays put, so a reason
    // for a file cut short names the last line read.
    auto nextLine = [&](std::string_view& line) {
        if (at >= all.size()) return false;
        const std::size_t end = all.find('\n', at);
        line = all.substr(at, end == std::string_view::npos ? std::string_view::npos : end - at);
        at = end == std::string_view::npos ? all.size() : end + 1;
        ++lineNumber;
        return true;
    };
    auto refuse = [&](const std::string& reason) {
        error = "line " + std::to_string(lineNumber) + ": " + reason;
        return std::nullopt;
    };

    std::string_view line;
    if (!nextLine(line) || line != kFirstLine) {
        lineNumber = 1;
        // The prefix is 19 bytes long, so what follows is the version: "glyphwell-meanings 2" is
        // refused with version "2" instead of as a foreign file.
        if (line.substr(0, 19) == "glyphwell-meanings ")
            return refuse("version \"" + std::string(line.substr(19, 16)) +
                          "\" is not one this game reads (1)");
        return refuse("not a meanings file (the first line must be \"glyphwell-meanings 1\")");
    }
    // Leaves `line` on the first line that is not a comment, which must be the senses line; a
    // blank line ends the loop too and is refused there.
    do {
        if (!nextLine(line)) return refuse("the file ends before its senses");
    } while (!line.empty() && line[0] == '#');

    std::size_t senses = 0;
    if (std::string p = readSection(line, "senses", senses); !p.empty()) return refuse(p);
    table._senses.reserve(senses);
    for (std::size_t i = 0; i < senses; ++i) {
        if (!nextLine(line))
            return refuse("the file ends after " + std::to_string(i) + " of " + std::to_string(senses) +
                          " senses");
        const auto f = splitTabs(line);
        if (f.size() < 4 || f.size() > 5)
            return refuse(
                "a sense has 4 or 5 fields (lemma, part of speech, source, one or two glosses), not " +
                std::to_string(f.size()));
        Sense s{};
        if (std::string p = lemmaProblem(f[0]); !p.empty()) return refuse(p);
        if (std::string p = partOfSpeechProblem(f[1]); !p.empty()) return refuse(p);
        if (!readName(f[2], kSourceNames, s.source))
            return refuse("source \"" + std::string(f[2].substr(0, 16)) +
                          "\" is neither wordnet nor glyphwell");
        for (std::size_t g = 3; g < f.size(); ++g)
            if (std::string p = glossProblem(f[g]); !p.empty()) return refuse(p);
        s.lemma = f[0];
        s.partOfSpeech = f[1];
        s.glossCount = static_cast<int>(f.size() - 3);
        // The second gloss is an empty view when the line has four fields; glossCount tells the
        // two cases apart.
        s.glosses = {f[3], f.size() > 4 ? f[4] : std::string_view()};
        table._senses.push_back(s);
    }

    std::size_t words = 0;
    if (!nextLine(line)) return refuse("the file ends before its words");
    if (std::string p = readSection(line, "words", words); !p.empty()) return refuse(p);
    table._words.reserve(words);
    for (std::size_t i = 0; i < words; ++i) {
        if (!nextLine(line))
            return refuse("the file ends after " + std::to_string(i) + " of " + std::to_string(words) +
                          " words");
        const auto f = splitTabs(line);
        if (f.size() != 5)
            return refuse("a word has 5 fields (word, size, count, sense, relation), not " +
                          std::to_string(f.size()));
        Word w{};
        if (std::string p = wordProblem(f[0]); !p.empty()) return refuse(p);
        w.word = f[0];
        if (!readInt(f[1], kMaxSize, w.size))
            return refuse("size \"" + std::string(f[1].substr(0, 12)) + "\" is not 0 to 95");
        if (!readInt(f[2], kMaxCount, w.count))
            return refuse("count \"" + std::string(f[2].substr(0, 12)) +
                          "\" is not a number from 0 to 1000000000");
        // readInt refuses negative numbers, so "-" is the only way to say no sense. With 3 senses,
        // 0 to 2 pass and 3 is refused. This check lets At index the senses without one of its
        // own.
        if (f[3] == "-") {
            w.sense = -1;
        } else if (!readInt(f[3], kMaxCount, w.sense) || static_cast<std::size_t>(w.sense) >= senses) {
            return refuse("sense \"" + std::string(f[3].substr(0, 12)) + "\" is not - or one of the " +
                          std::to_string(senses) + " senses");
        }
        if (!readName(f[4], kRelationNames, w.relation))
            return refuse("relation \"" + std::string(f[4].substr(0, 12)) +
                          "\" is not =, form, short, spelling or -");
        // Both fields are "-" or neither is.
        if ((w.sense < 0) != (w.relation == MeaningRelation::None))
            return refuse("a word has no meaning exactly when its sense and its relation are both -");
        // Strictly ascending, so a repeat is refused as well: CATS may follow CAT, a second CAT
        // may not. Find's binary search would miss words without this.
        if (!table._words.empty() && !(table._words.back().word < w.word))
            return refuse(std::string(w.word) + " comes after " + std::string(table._words.back().word) +
                          ": the words must be in ascending order, each once");
        table._words.push_back(w);
    }
    // One line end after the last word, and nothing more.
    if (nextLine(line)) return refuse("text after the last word");
    error.clear();
    return table;
}

std::string MeaningsTable::Write(const MeaningsData& data) {
    // Throws, so the checks below need no return after calling it and no partial text reaches the
    // caller.
    auto invalid = [](const std::string& what, const std::string& reason) {
        throw std::invalid_argument(what + ": " + reason);
    };
    std::string out(kFirstLine);
    out += '\n';
    for (const std::string& comment : data.comments) {
        // A line feed in a comment would start a line without "#", which the reader would take for
        // the senses line; the control character check rules it out.
        if (std::string p = textProblem(comment); !p.empty()) invalid("comment", p);
        out += comment.empty() ? "#" : "# " + comment;
        out += '\n';
    }
    out += "senses " + std::to_string(data.senses.size()) + "\n";
    for (const auto& s : data.senses) {
        const std::string what = "sense " + s.lemma;
        if (std::string p = lemmaProblem(s.lemma); !p.empty()) invalid(what, p);
        if (std::string p = partOfSpeechProblem(s.partOfSpeech); !p.empty()) invalid(what, p);
        if (s.glosses.empty() || s.glosses.size() > 2) invalid(what, "one or two glosses");
        out += s.lemma + '\t' + s.partOfSpeech + '\t' + std::string(SourceName(s.source));
        for (const std::string& g : s.glosses) {
            if (std::string p = glossProblem(g); !p.empty()) invalid(what, p);
            out += '\t' + g;
        }
        out += '\n';
    }
    out += "words " + std::to_string(data.words.size()) + "\n";
    const std::string* previous = nullptr;
    for (const auto& w : data.words) {
        const std::string what = "word " + w.word;
        if (std::string p = wordProblem(w.word); !p.empty()) invalid(what, p);
        // `previous` points at the string inside `data`, not at a copy, and stays valid because
        // `w` is a reference to the element.
        if (previous != nullptr && !(*previous < w.word)) invalid(what, "out of order or repeated");
        if (w.size < 0 || w.size > kMaxSize || w.count < 0 || w.count > kMaxCount)
            invalid(what, "size or count");
        if (w.sense >= static_cast<int>(data.senses.size()) || w.sense < -1) invalid(what, "no such sense");
        if ((w.sense < 0) != (w.relation == MeaningRelation::None))
            invalid(what, "a relation without a sense");
        out += w.word + '\t' + std::to_string(w.size) + '\t' + std::to_string(w.count) + '\t' +
               (w.sense < 0 ? std::string("-") : std::to_string(w.sense)) + '\t' +
               std::string(RelationName(w.relation)) + '\n';
        previous = &w.word;
    }
    if (out.size() > kMaxBytes) throw std::invalid_argument("the file would be larger than 16 MB");
    return out;
}

WordMeaning MeaningsTable::At(std::size_t index) const {
    // An index past the last word throws std::out_of_range.
    const Word& w = _words.at(index);
    WordMeaning m;
    m.word = w.word;
    m.size = w.size;
    m.count = w.count;
    m.relation = w.relation;
    // Without a sense the defaults stay: glossCount 0, so HasMeaning() is false, and empty views.
    // `source` still reads WordNet then, so it says something only when there is a meaning.
    if (w.sense >= 0) {
        const Sense& s = _senses[static_cast<std::size_t>(w.sense)];
        m.lemma = s.lemma;
        m.partOfSpeech = s.partOfSpeech;
        m.source = s.source;
        m.glosses = s.glosses;
        m.glossCount = s.glossCount;
    }
    return m;
}

std::optional<WordMeaning> MeaningsTable::Find(std::string_view word) const {
    // Must precede the loop, which writes one byte per letter into a buffer of exactly
    // kMaxWordLength.
    if (word.empty() || word.size() > kMaxWordLength) return std::nullopt;
    char buffer[kMaxWordLength];
    for (std::size_t i = 0; i < word.size(); ++i) {
        char c = word[i];
        if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
        // No entry holds anything but A-Z, so such a word cannot be listed and needs no search.
        if (c < 'A' || c > 'Z') return std::nullopt;
        buffer[i] = c;
    }
    const std::string_view key(buffer, word.size());
    const auto it = std::lower_bound(_words.begin(), _words.end(), key,
                                     [](const Word& w, std::string_view k) { return w.word < k; });
    // lower_bound gives the first entry not below the key, which may be another word: with only
    // CAT and CATS listed, "cab" lands on CAT. The result is built from the table's entry, so
    // nothing returned points into the local buffer.
    if (it == _words.end() || it->word != key) return std::nullopt;
    return At(static_cast<std::size_t>(it - _words.begin()));
}

}  // namespace Quenlit::Glyphwell
