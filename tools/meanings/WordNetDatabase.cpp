/*
 * Reads a WordNet dictionary folder into memory and answers lookups by lemma and part of speech.
 * Load parses the index, exception and count files into maps but keeps the synset files as raw
 * text. Senses goes from the lemma's index entry to byte offsets, and readSynset parses the line
 * at each offset only when asked. Load also collects the synsets of the offensive usage domains,
 * against which Senses marks each sense.
 */
#include "tools/meanings/WordNetDatabase.h"

#include <algorithm>
#include <charconv>
#include <fstream>
#include <sstream>
#include <stdexcept>

namespace glwmeanings {

namespace {

// Indexed by slot(), so the order must match the PartOfSpeech values. PartOfSpeechName and the
// type digits in Load rely on the same order.
constexpr const char* kFileNames[] = {"noun", "verb", "adj", "adv"};

std::size_t slot(PartOfSpeech pos) {
    return static_cast<std::size_t>(pos);
}

std::string readFile(const std::filesystem::path& path) {
    // Binary mode matters for the data files: the index gives byte offsets into them, and
    // translated line ends would shift those.
    std::ifstream in(path, std::ios::binary);
    if (!in) throw std::runtime_error("cannot read " + path.string());
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

// The results are views into the line, so they must not outlive its text. A run of spaces counts
// as one separator and gives no empty field.
std::vector<std::string_view> fields(std::string_view line) {
    std::vector<std::string_view> out;
    std::size_t i = 0;
    while (i < line.size()) {
        while (i < line.size() && line[i] == ' ') ++i;
        const std::size_t start = i;
        while (i < line.size() && line[i] != ' ') ++i;
        if (i > start) out.push_back(line.substr(start, i - start));
    }
    return out;
}

template <class F>
void forEachLine(std::string_view text, F&& f) {
    std::size_t at = 0;
    while (at < text.size()) {
        std::size_t end = text.find('\n', at);
        // A last line without a newline is still passed on, and a newline at the very end adds no
        // empty line after it.
        if (end == std::string_view::npos) end = text.size();
        std::string_view line = text.substr(at, end - at);
        if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
        f(line);
        at = end + 1;
    }
}

// True only when the whole field is a number in the given base; "12a" fails in base 10.
bool readNumber(std::string_view field, std::uint32_t& out, int base = 10) {
    const auto [ptr, ec] = std::from_chars(field.data(), field.data() + field.size(), out, base);
    return ec == std::errc() && ptr == field.data() + field.size();
}

std::string lower(std::string_view text) {
    std::string out(text);
    for (char& c : out)
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    return out;
}

// An adjective's word may carry its position marker: "galore(ip)".
std::string_view withoutMarker(std::string_view word) {
    const std::size_t paren = word.find('(');
    return paren == std::string_view::npos ? word : word.substr(0, paren);
}

// The gloss up to its first quoted example, without the separators left before it.
std::string definitionOf(std::string_view gloss) {
    // Without a quote, find gives npos and substr keeps the whole gloss. With one, a gloss such
    // as: a small boat; "he rowed it" becomes: a small boat.
    const std::size_t quote = gloss.find('"');
    std::string_view d = gloss.substr(0, quote);
    while (!d.empty() && (d.back() == ' ' || d.back() == ';' || d.back() == ':' || d.back() == ','))
        d.remove_suffix(1);
    while (!d.empty() && d.front() == ' ') d.remove_prefix(1);
    // WordNet quotes a word as `word': typeset it as the card's font writes quotes.
    std::string out;
    for (std::size_t i = 0; i < d.size(); ++i) {
        if (d[i] == '`') {
            const std::size_t close = d.find('\'', i + 1);
            if (close != std::string_view::npos) {
                out += "\xE2\x80\x98" + std::string(d.substr(i + 1, close - i - 1)) + "\xE2\x80\x99";
                // The loop's own step then moves past the closing quote. A backquote with no
                // closing quote after it is copied unchanged.
                i = close;
                continue;
            }
        }
        out += d[i];
    }
    return out;
}

}  // namespace

std::string_view PartOfSpeechName(PartOfSpeech pos) {
    constexpr std::string_view names[] = {"noun", "verb", "adjective", "adverb"};
    return names[slot(pos)];
}

WordNetDatabase WordNetDatabase::Load(const std::filesystem::path& dir) {
    WordNetDatabase db;
    for (PartOfSpeech pos : kPartsOfSpeech) {
        const std::size_t p = slot(pos);
        const std::filesystem::path indexPath = dir / (std::string("index.") + kFileNames[p]);
        const std::string index = readFile(indexPath);
        forEachLine(index, [&](std::string_view line) {
            if (line.empty() || line[0] == ' ') return;  // the licence at the top
            const auto f = fields(line);
            std::uint32_t pointers = 0, senses = 0;
            // Two variable parts decide where fields lie: f[3] counts the pointer symbols, and the
            // sense count follows them. With 2 pointers the sense count is f[6] and the offsets
            // start at f[8], after one count that is not used here.
            if (f.size() < 4 || !readNumber(f[3], pointers) || f.size() < 6 + pointers ||
                !readNumber(f[4 + pointers], senses) || f.size() < 6 + pointers + senses)
                throw std::runtime_error(indexPath.string() + ": a line WordNet would not write: " +
                                         std::string(line.substr(0, 60)));
            // The offsets keep the order of the line, which is WordNet's sense order; Senses
            // returns them in that order.
            std::vector<std::uint32_t>& offsets = db._index[p][std::string(f[0])];
            for (std::uint32_t k = 0; k < senses; ++k) {
                std::uint32_t offset = 0;
                if (!readNumber(f[6 + pointers + k], offset))
                    throw std::runtime_error(indexPath.string() + ": a bad synset offset for " +
                                             std::string(f[0]));
                offsets.push_back(offset);
            }
        });
        if (db._index[p].empty()) throw std::runtime_error(indexPath.string() + " lists no lemma");
        db._data[p] = readFile(dir / (std::string("data.") + kFileNames[p]));
        const std::string exceptions = readFile(dir / (std::string(kFileNames[p]) + ".exc"));
        forEachLine(exceptions, [&](std::string_view line) {
            const auto f = fields(line);
            if (f.size() < 2) return;
            auto& bases = db._exceptions[p][std::string(f[0])];
            // The first field is the inflected form and the rest are its bases, so "geese goose"
            // files goose under geese.
            for (std::size_t k = 1; k < f.size(); ++k) bases.emplace_back(f[k]);
        });
    }
    const std::filesystem::path countsPath = dir / "cntlist.rev";
    const std::string counts = readFile(countsPath);
    forEachLine(counts, [&](std::string_view line) {
        const auto f = fields(line);
        std::uint32_t n = 0;
        // Lines of another shape are skipped here, while a malformed index line stops the load.
        if (f.size() != 3 || !readNumber(f[2], n)) return;
        // The first field is a sense key such as cat%1:05:00::, with the lemma before the percent
        // sign and the type digit right after it.
        const std::size_t percent = f[0].find('%');
        if (percent == std::string_view::npos || percent + 1 >= f[0].size()) return;
        const char type = f[0][percent + 1];
        // 1 noun, 2 verb, 3 adjective, 4 adverb, 5 adjective satellite.
        const int p = type == '1'                  ? 0
                      : type == '2'                ? 1
                      : type == '3' || type == '5' ? 2
                      : type == '4'                ? 3
                                                   : -1;
        if (p < 0) return;
        // Counts add up over all senses of a lemma: two noun senses tagged 18 and 3 times give 21.
        // Adjectives and their satellites share one total.
        db._counts[static_cast<std::size_t>(p)][std::string(f[0].substr(0, percent))] += static_cast<int>(n);
    });
    // The usage domains a family game keeps its cards away from.
    for (const char* domain : {"obscenity", "ethnic_slur", "disparagement"}) {
        // The domains are noun lemmas themselves, so this must follow the loop that fills the noun
        // index. A missing one throws, since the filter would otherwise quietly let its words
        // through.
        const auto it = db._index[slot(PartOfSpeech::Noun)].find(domain);
        if (it == db._index[slot(PartOfSpeech::Noun)].end())
            throw std::runtime_error((dir / "index.noun").string() + " lacks the usage domain " + domain);
        db._offensiveDomains.insert(it->second.begin(), it->second.end());
    }
    return db;
}

bool WordNetDatabase::HasLemma(std::string_view lemma, PartOfSpeech pos) const {
    return _index[slot(pos)].count(std::string(lemma)) != 0;
}

// Parses the one data line that starts at the offset. It throws when the offset does not lead to a
// synset, which points to index and data files that do not belong together.
WordNetDatabase::Synset WordNetDatabase::readSynset(PartOfSpeech pos, std::uint32_t offset) const {
    const std::string& data = _data[slot(pos)];
    const std::string name = std::string("data.") + kFileNames[slot(pos)];
    if (offset >= data.size())
        throw std::runtime_error(name + ": no synset at offset " + std::to_string(offset));
    std::size_t end = data.find('\n', offset);
    if (end == std::string::npos) end = data.size();
    const std::string_view line = std::string_view(data).substr(offset, end - offset);
    const std::size_t bar = line.find(" | ");
    const auto f = fields(line.substr(0, bar));
    std::uint32_t at = 0, words = 0, pointers = 0;
    // A synset line begins with its own offset, so comparing it catches an offset that lands
    // elsewhere. The word count is hexadecimal: 0a means ten. Words come in pairs with a number
    // and pointers in groups of four, so with 2 words the pointer count is f[8] and the pointers
    // start at f[9].
    if (f.size() < 4 || !readNumber(f[0], at) || at != offset || !readNumber(f[3], words, 16) ||
        f.size() < 5 + 2 * words || !readNumber(f[4 + 2 * words], pointers) ||
        f.size() < 5 + 2 * words + 4 * pointers)
        throw std::runtime_error(name + ": no synset at offset " + std::to_string(offset));
    Synset s;
    for (std::uint32_t k = 0; k < words; ++k) s.words.emplace_back(withoutMarker(f[4 + 2 * k]));
    for (std::uint32_t k = 0; k < pointers; ++k) {
        const std::size_t base = 5 + 2 * words + 4 * k;
        std::uint32_t target = 0;
        // Only noun targets are kept, because an offset means something only within its own data
        // file and the offensive domains are noun synsets.
        if (f[base] == ";u" && f[base + 2] == "n" && readNumber(f[base + 1], target))
            s.usageDomains.push_back(target);
    }
    if (bar != std::string_view::npos) {
        std::string_view gloss = line.substr(bar + 3);
        while (!gloss.empty() && (gloss.back() == ' ' || gloss.back() == '\r')) gloss.remove_suffix(1);
        s.gloss = std::string(gloss);
    }
    return s;
}

// Expects the lemma as the index writes it, in lower case with underscores. The result is empty
// for an unknown lemma; otherwise it has one entry for each sense, with names and offensive senses
// marked rather than left out.
std::vector<WordNetSense> WordNetDatabase::Senses(std::string_view lemma, PartOfSpeech pos) const {
    std::vector<WordNetSense> out;
    const auto it = _index[slot(pos)].find(std::string(lemma));
    if (it == _index[slot(pos)].end()) return out;
    for (std::uint32_t offset : it->second) {
        const Synset synset = readSynset(pos, offset);
        WordNetSense sense;
        sense.definition = definitionOf(synset.gloss);
        for (const std::string& word : synset.words)
            if (lower(word) == lemma) {
                // The index is in lower case but synsets keep capitals, so the spelling here shows
                // a name: Wells is a proper name, WHO an acronym too. A single capital letter is a
                // name but not an acronym. The first matching word decides.
                sense.properName = word != lower(word);
                sense.acronym = word.size() > 1 && std::none_of(word.begin(), word.end(),
                                                                [](char c) { return c >= 'a' && c <= 'z'; });
                break;
            }
        for (std::uint32_t domain : synset.usageDomains)
            if (_offensiveDomains.count(domain) != 0) sense.offensive = true;
        out.push_back(std::move(sense));
    }
    return out;
}

std::vector<std::string> WordNetDatabase::Exceptions(std::string_view form, PartOfSpeech pos) const {
    const auto it = _exceptions[slot(pos)].find(std::string(form));
    return it == _exceptions[slot(pos)].end() ? std::vector<std::string>{} : it->second;
}

// Gives 0 both for a lemma the tagged texts never use and for one that does not exist.
int WordNetDatabase::TagCount(std::string_view lemma, PartOfSpeech pos) const {
    const auto it = _counts[slot(pos)].find(std::string(lemma));
    return it == _counts[slot(pos)].end() ? 0 : it->second;
}

}  // namespace glwmeanings
