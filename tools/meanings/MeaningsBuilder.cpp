#include "tools/meanings/MeaningsBuilder.h"

#include <algorithm>
#include <cctype>
#include <stdexcept>
#include <tuple>

namespace glwmeanings {

using Quenlit::Glyphwell::MeaningRelation;
using Quenlit::Glyphwell::MeaningsData;
using Quenlit::Glyphwell::MeaningSource;

namespace {

// Whether `text` holds `word` as a word of its own (any case; "causeway" in "with a causeway").
bool mentions(const std::string& text, const std::string& word) {
    if (word.empty()) return false;
    auto lower = [](std::string t) {
        for (char& c : t) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
        return t;
    };
    const std::string t = lower(text), w = lower(word);
    for (std::size_t at = t.find(w); at != std::string::npos; at = t.find(w, at + 1)) {
        const bool startsWord = at == 0 || !std::isalpha(static_cast<unsigned char>(t[at - 1]));
        const std::size_t end = at + w.size();
        const bool endsWord = end >= t.size() || !std::isalpha(static_cast<unsigned char>(t[end]));
        if (startsWord && endsWord) return true;
    }
    return false;
}


struct Rule {
    std::string_view suffix, ending;
};

// WordNet's own detachment rules.
constexpr Rule kNounRules[] = {{"s", ""},      {"ses", "s"},   {"xes", "x"},   {"zes", "z"},
                               {"ches", "ch"}, {"shes", "sh"}, {"men", "man"}, {"ies", "y"}};
constexpr Rule kVerbRules[] = {{"s", ""},   {"ies", "y"}, {"es", "e"},  {"es", ""},
                               {"ed", "e"}, {"ed", ""},   {"ing", "e"}, {"ing", ""}};
constexpr Rule kAdjectiveRules[] = {{"er", ""}, {"est", ""}, {"er", "e"}, {"est", "e"}};
// Ours: regular forms the exception lists leave out.
constexpr Rule kOurVerbRules[] = {{"ied", "y"}, {"ying", "ie"}};
constexpr Rule kOurAdjectiveRules[] = {{"ier", "y"}, {"iest", "y"}};

bool isVowel(char c) {
    return c == 'a' || c == 'e' || c == 'i' || c == 'o' || c == 'u';
}

std::string lower(std::string_view text) {
    std::string out(text);
    for (char& c : out)
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    return out;
}

std::string upper(std::string_view text) {
    std::string out(text);
    for (char& c : out)
        if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
    return out;
}

// The base forms the suffix rules give, for one part of speech, in rule order.
std::vector<std::string> ruleBases(const std::string& word, PartOfSpeech pos) {
    std::vector<std::string> out;
    auto apply = [&](const Rule* begin, const Rule* end) {
        for (const Rule* r = begin; r != end; ++r)
            if (word.size() > r->suffix.size() && word.ends_with(r->suffix))
                out.push_back(word.substr(0, word.size() - r->suffix.size()) + std::string(r->ending));
    };
    // "gabbed", "tabbing", "bigger": a doubled final consonant before the ending is one letter.
    auto undouble = [&](std::initializer_list<std::string_view> suffixes) {
        for (std::string_view s : suffixes) {
            if (!word.ends_with(s) || word.size() < s.size() + 3) continue;
            const std::size_t last = word.size() - s.size() - 1;
            if (word[last] == word[last - 1] && !isVowel(word[last])) out.push_back(word.substr(0, last));
        }
    };
    switch (pos) {
        case PartOfSpeech::Noun:
            apply(std::begin(kNounRules), std::end(kNounRules));
            break;
        case PartOfSpeech::Verb:
            apply(std::begin(kVerbRules), std::end(kVerbRules));
            apply(std::begin(kOurVerbRules), std::end(kOurVerbRules));
            undouble({"ed", "ing"});
            break;
        case PartOfSpeech::Adjective:
            apply(std::begin(kAdjectiveRules), std::end(kAdjectiveRules));
            apply(std::begin(kOurAdjectiveRules), std::end(kOurAdjectiveRules));
            undouble({"er", "est"});
            break;
        case PartOfSpeech::Adverb:
            break;
    }
    return out;
}

std::size_t posOrder(PartOfSpeech pos) {
    return static_cast<std::size_t>(pos);
}

}  // namespace

MeaningsBuilder::MeaningsBuilder(const WordNetDatabase& wordnet, const std::vector<ListedMeaning>& listed)
    : _wordnet(wordnet) {
    for (const ListedMeaning& m : listed) {
        if (!_listed.emplace(std::string(m.word), &m).second)
            throw std::runtime_error("the reviewed list holds " + std::string(m.word) + " twice");
        if (m.of.empty()) {
            if (m.gloss.empty())
                throw std::runtime_error("the reviewed list gives " + std::string(m.word) + " no gloss");
            continue;
        }
        bool found = false;
        for (PartOfSpeech pos : kPartsOfSpeech)
            if (PartOfSpeechName(pos) == m.partOfSpeech && fromWordNet(m.of, pos, m.relation)) found = true;
        if (!found)
            throw std::runtime_error("the reviewed list's " + std::string(m.word) + " stands for \"" +
                                     std::string(m.of) + "\", which WordNet has no " +
                                     std::string(m.partOfSpeech) + " meaning for");
    }
}

std::optional<std::string> MeaningsBuilder::Fit(std::string_view definition, std::size_t max, bool ellipsis) {
    if (definition.size() <= max) return std::string(definition);
    // A clause boundary in the second half or later keeps the gloss in WordNet's words, uncut.
    const std::size_t clause = definition.rfind("; ", max);
    if (clause != std::string_view::npos && clause >= max / 2)
        return std::string(definition.substr(0, clause));
    if (!ellipsis || max < 8) return std::nullopt;
    const std::string_view ell = "\xE2\x80\xA6";  // the ellipsis, three bytes
    std::size_t space = definition.rfind(' ', max - ell.size());
    if (space == std::string_view::npos || space == 0) return std::nullopt;
    std::string_view head = definition.substr(0, space);
    while (!head.empty() &&
           (head.back() == ',' || head.back() == ';' || head.back() == ':' || head.back() == '('))
        head.remove_suffix(1);
    return std::string(head) + std::string(ell);
}

std::optional<BuiltMeaning> MeaningsBuilder::fromWordNet(std::string_view lemma, PartOfSpeech pos,
                                                         MeaningRelation relation, bool names) const {
    std::vector<std::string> definitions;
    for (const WordNetSense& s : _wordnet.Senses(lemma, pos))
        if ((!s.properName || (names && !s.acronym)) && !s.offensive && !s.definition.empty() &&
            std::find(definitions.begin(), definitions.end(), s.definition) == definitions.end())
            definitions.push_back(s.definition);
    if (definitions.empty()) return std::nullopt;
    BuiltMeaning m;
    m.lemma = std::string(lemma);
    std::replace(m.lemma.begin(), m.lemma.end(), '_', ' ');
    m.partOfSpeech = std::string(PartOfSpeechName(pos));
    m.source = MeaningSource::WordNet;
    m.relation = relation;
    m.count = _wordnet.TagCount(lemma, pos);
    m.glosses.push_back(*Fit(definitions[0], kFirstGlossLength, true));
    if (definitions.size() > 1 && m.glosses[0].size() + kSecondGlossLeast <= kCardLength)
        if (auto second = Fit(definitions[1], kCardLength - m.glosses[0].size(), false))
            m.glosses.push_back(std::move(*second));
    return m;
}

std::optional<BuiltMeaning> MeaningsBuilder::Meaning(std::string_view text) const {
    const std::string word = lower(text);
    if (const auto it = _listed.find(upper(text)); it != _listed.end()) {
        const ListedMeaning& m = *it->second;
        if (m.of.empty()) {
            BuiltMeaning b;
            b.lemma = word;
            b.partOfSpeech = std::string(m.partOfSpeech);
            b.source = MeaningSource::Glyphwell;
            b.relation = MeaningRelation::Same;
            b.glosses.emplace_back(m.gloss);
            return b;
        }
        for (PartOfSpeech pos : kPartsOfSpeech)
            if (PartOfSpeechName(pos) == m.partOfSpeech) return fromWordNet(m.of, pos, m.relation);
        return std::nullopt;
    }
    if (auto m = choose(word, false)) return m;
    return choose(word, true);
}

std::optional<BuiltMeaning> MeaningsBuilder::choose(const std::string& word, bool names) const {
    // The word's own entries, the most used part of speech first; among equally used ones, not a verb
    // told by the word itself ("provide with a causeway", "cut with a tomahawk": the noun says what the
    // thing is), then the one with more senses.
    std::optional<BuiltMeaning> own;
    std::tuple<int, bool, std::size_t, std::size_t> ownKey{};
    for (PartOfSpeech pos : kPartsOfSpeech) {
        auto m = fromWordNet(word, pos, MeaningRelation::Same, names);
        if (!m) continue;
        const bool explains =
            pos != PartOfSpeech::Verb || m->glosses.empty() || !mentions(m->glosses.front(), m->lemma);
        const std::tuple<int, bool, std::size_t, std::size_t> key{
            m->count, explains, _wordnet.Senses(word, pos).size(), 4 - posOrder(pos)};
        if (!own || key > ownKey) own = std::move(m), ownKey = key;
    }
    // Its base forms: exception lists before rules, then the most used.
    std::optional<BuiltMeaning> base;
    std::tuple<int, int, std::size_t> baseKey{};
    for (PartOfSpeech pos : kPartsOfSpeech) {
        std::vector<std::pair<std::string, int>> bases;
        for (std::string& b : _wordnet.Exceptions(word, pos)) bases.emplace_back(std::move(b), 1);
        for (std::string& b : ruleBases(word, pos)) bases.emplace_back(std::move(b), 0);
        for (const auto& [b, fromList] : bases) {
            if (b == word) continue;
            auto m = fromWordNet(b, pos, MeaningRelation::Form, names);
            if (!m) continue;
            const std::tuple<int, int, std::size_t> key{m->count, fromList, 4 - posOrder(pos)};
            if (!base || key > baseKey) base = std::move(m), baseKey = key;
        }
    }
    if (own && base && base->count >= 10 * (own->count + 1)) return base;
    return own ? own : base;
}

MeaningsData MeaningsBuilder::Build(const std::map<std::string, int>& words) const {
    MeaningsData data;
    data.comments = {
        "The meaning of every word of Glyphwell's levels, shown on the word cards.",
        "Glosses from WordNet 3.0, Copyright 2006 by Princeton University, under its licence",
        "(WordNet-LICENSE.txt beside this file); for words WordNet lacks, the game's reviewed list",
        "(source glyphwell). Written by glyphwell-tool meanings build: run it again, do not edit.",
    };
    // Senses are shared by the words that have the same one (CAT and CATS), in lemma order.
    std::map<std::tuple<std::string, std::string, int, std::vector<std::string>>, int> senseIndex;
    std::vector<std::pair<std::string, std::optional<BuiltMeaning>>> built;
    for (const auto& [word, size] : words) {
        (void)size;
        auto m = Meaning(word);
        if (m)
            senseIndex.emplace(
                std::make_tuple(m->lemma, m->partOfSpeech, static_cast<int>(m->source), m->glosses), 0);
        built.emplace_back(word, std::move(m));
    }
    int next = 0;
    for (auto& [key, index] : senseIndex) {
        index = next++;
        MeaningsData::Sense s;
        s.lemma = std::get<0>(key);
        s.partOfSpeech = std::get<1>(key);
        s.source = static_cast<MeaningSource>(std::get<2>(key));
        s.glosses = std::get<3>(key);
        data.senses.push_back(std::move(s));
    }
    for (auto& [word, m] : built) {
        MeaningsData::Word w;
        w.word = upper(word);
        w.size = words.at(word);
        if (m) {
            w.count = std::min(m->count, 1000000000);
            w.sense = senseIndex.at(
                std::make_tuple(m->lemma, m->partOfSpeech, static_cast<int>(m->source), m->glosses));
            w.relation = m->relation;
        }
        data.words.push_back(std::move(w));
    }
    return data;
}

}  // namespace glwmeanings
