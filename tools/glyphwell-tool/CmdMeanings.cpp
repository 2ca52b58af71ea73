// glyphwell-tool meanings build [--levels DIR] [--daily DIR] [--wordnet DIR] [--words DIR] [--out FILE]:
// writes the meanings asset for every grid and bonus word of the level files and the daily puzzles, from
// WordNet and the reviewed list, with each word's SCOWL size (for the level-clear banner's rarest word).
// Deterministic: the same levels, WordNet and lists give the same bytes. Refuses to write when a grid
// word has no meaning.
//
// glyphwell-tool meanings show WORD... [--meanings FILE]: what the asset says of each word.
#include <cstdio>
#include <fstream>
#include <iostream>
#include <map>
#include <set>
#include <sstream>

#include "engine/Preferences.h"
#include "game/meanings/MeaningsTable.h"
#include "glw/BuildSettings.h"
#include "tools/glyphwell-tool/ToolCommand.h"
#include "tools/levelgen/Lexicon.h"
#include "tools/meanings/LevelWords.h"
#include "tools/meanings/ListedMeanings.h"
#include "tools/meanings/MeaningsBuilder.h"
#include "tools/meanings/WordNetDatabase.h"

namespace {

using namespace Quenlit::Glyphwell;
namespace fs = std::filesystem;

fs::path assets() {
    return fs::path(glw::build::kAssetsDir);
}

// Characters outside a to z pass through unchanged, so a word typed in capitals, or one with a
// hyphen, is not damaged.
std::string upper(std::string text) {
    for (char& c : text)
        if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
    return text;
}

// Gathers the words, gives them sizes, builds the table and verifies it, all in memory. The output
// file is touched only after every check has passed, so a refused build leaves the previous asset
// as it was.
int build(const std::vector<std::string>& args) {
    fs::path levels = assets() / "levels";
    fs::path daily = assets() / "daily";
    fs::path wordnetDir = "/usr/share/wordnet";
    fs::path wordsDir = "/usr/share/dict/scowl";
    fs::path out = assets() / "dictionary" / "meanings.txt";
    // Starts at 1 because args[0] is the word "build" that meaningsMain matched on. An option
    // missing its value ends up in the last branch as an unexpected argument.
    for (std::size_t i = 1; i < args.size(); ++i) {
        const bool value = i + 1 < args.size();
        if (args[i] == "--levels" && value)
            levels = args[++i];
        else if (args[i] == "--daily" && value)
            daily = args[++i];
        else if (args[i] == "--no-daily")
            daily.clear();
        else if (args[i] == "--wordnet" && value)
            wordnetDir = args[++i];
        else if (args[i] == "--words" && value)
            wordsDir = args[++i];
        else if (args[i] == "--out" && value)
            out = args[++i];
        else
            return glwtool::fail("meanings", "unexpected argument \"" + args[i] + "\"");
    }

    // The daily puzzles' words are found and tapped like the levels' own.
    auto files = glwmeanings::ReadLevelFolderWords(levels);
    if (!daily.empty()) {
        for (auto& day : glwmeanings::ReadLevelFolderWords(daily)) files.push_back(std::move(day));
    }
    // The set remembers which words must have a meaning; the map holds every word once, with its
    // size. A word that is a bonus in one level and in the grid of another is in both, and so
    // counts as a grid word.
    std::set<std::string> grid;
    std::map<std::string, int> words;
    for (const auto& level : files) {
        // Size 0 is the starting value and remains for a word the SCOWL lists do not contain. A
        // repeated word leaves the existing entry alone.
        for (const std::string& w : level.grid) grid.insert(w), words.emplace(w, 0);
        for (const std::string& w : level.bonus) words.emplace(w, 0);
    }
    // Declared outside the try block because the builder further down still needs it; the block
    // only turns a failed load into a message that names the package and the option.
    glwmeanings::WordNetDatabase wordnet;
    try {
        wordnet = glwmeanings::WordNetDatabase::Load(wordnetDir);
    } catch (const std::exception& e) {
        return glwtool::fail(
            "meanings", std::string(e.what()) + " (WordNet 3.0, Debian package wordnet-base; --wordnet DIR)");
    }
    try {
        const glwlevelgen::Lexicon lexicon = glwlevelgen::Lexicon::loadScowl(wordsDir);
        // The map's keys are in upper case, so the lexicon's text is converted before the lookup.
        // Lexicon words that no level uses are passed over, which keeps the asset to the words of
        // the puzzles.
        for (const auto& w : lexicon.words())
            if (auto it = words.find(upper(w.text)); it != words.end()) it->second = w.size;
    } catch (const std::exception& e) {
        return glwtool::fail("meanings",
                             std::string(e.what()) + " (the SCOWL lists, Debian package scowl; --words DIR)");
    }

    const glwmeanings::MeaningsBuilder builder(wordnet, glwmeanings::ListedMeanings());
    const MeaningsData data = builder.Build(words);
    std::vector<std::string> gridWithout, bonusWithout;
    int listed = 0, wordnetCount = 0;
    for (const auto& w : data.words) {
        // A negative sense marks a word without a meaning. This test has to come before the
        // counting below, which uses the sense as an index into data.senses.
        if (w.sense < 0) {
            (grid.count(w.word) ? gridWithout : bonusWithout).push_back(w.word);
            continue;
        }
        (data.senses[static_cast<std::size_t>(w.sense)].source == MeaningSource::Glyphwell ? listed
                                                                                           : wordnetCount)++;
    }
    // Only grid words stop the build. Bonus words without a meaning are still written to the
    // table, and the closing line gives their number.
    if (!gridWithout.empty()) {
        std::string list;
        for (const std::string& w : gridWithout) list += (list.empty() ? "" : ", ") + w;
        return glwtool::fail("meanings", std::to_string(gridWithout.size()) +
                                             " grid words have no meaning in WordNet or the reviewed list "
                                             "(tools/meanings/ListedMeanings.cpp): " +
                                             list);
    }
    const std::string text = MeaningsTable::Write(data);
    std::string error;
    // The text is parsed back before anything is saved, so a table the game's own parser would
    // reject never replaces a good one.
    if (!MeaningsTable::Parse(text, error))
        return glwtool::fail("meanings", "the written table does not read back: " + error);
    fs::create_directories(out.parent_path());
    if (std::string why; !engine::writeFileAtomically(out, text, &why))
        return glwtool::fail("meanings", "cannot write " + out.string() + ": " + why);
    // An asset like the others: readable by all (the atomic write makes its file private).
    std::error_code permissionsError;
    // The error-code form does not throw, and its result is not looked at: the table is already in
    // place, so a failed change of mode does not fail the build.
    fs::permissions(
        out, fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read | fs::perms::others_read,
        permissionsError);

    std::printf(
        "%zu words from %zu level files (%zu grid words): %d meanings from WordNet, %d from the reviewed "
        "list, %zu bonus words without one\n",
        data.words.size(), files.size(), grid.size(), wordnetCount, listed, bonusWithout.size());
    std::printf("%zu senses, %zu bytes written to %s\n", data.senses.size(), text.size(),
                out.string().c_str());
    return 0;
}

// Any argument other than "--meanings" with a value is taken as a word to look up, including a
// "--meanings" that stands last.
int show(const std::vector<std::string>& args) {
    fs::path file = assets() / "dictionary" / "meanings.txt";
    std::vector<std::string> wanted;
    for (std::size_t i = 1; i < args.size(); ++i) {
        if (args[i] == "--meanings" && i + 1 < args.size())
            file = args[++i];
        else
            wanted.push_back(args[i]);
    }
    if (wanted.empty()) return glwtool::fail("meanings", "usage: meanings show WORD... [--meanings FILE]");
    std::ifstream in(file, std::ios::binary);
    if (!in) return glwtool::fail("meanings", "cannot read " + file.string());
    std::stringstream text;
    text << in.rdbuf();
    std::string error;
    const auto table = MeaningsTable::Parse(text.str(), error);
    if (!table) return glwtool::fail("meanings", file.string() + ": " + error);
    int missing = 0;
    for (const std::string& word : wanted) {
        // Three outcomes are kept apart: no entry at all, an entry without a meaning, and a full
        // entry. Only the first counts as missing.
        const auto m = table->Find(word);
        if (!m) {
            std::printf("%s: not in the table\n", upper(word).c_str());
            ++missing;
            continue;
        }
        if (!m->HasMeaning()) {
            std::printf("%.*s: no meaning (size %d)\n", int(m->word.size()), m->word.data(), m->size);
            continue;
        }
        // The texts are printed by length with %.*s, so they need no terminating zero. That format
        // takes the length as an int, hence the casts.
        std::printf("%.*s: %.*s, %.*s %.*s (%.*s; size %d, count %d)\n", int(m->word.size()), m->word.data(),
                    int(m->partOfSpeech.size()), m->partOfSpeech.data(),
                    int(MeaningsTable::RelationName(m->relation).size()),
                    MeaningsTable::RelationName(m->relation).data(), int(m->lemma.size()), m->lemma.data(),
                    int(MeaningsTable::SourceName(m->source).size()),
                    MeaningsTable::SourceName(m->source).data(), m->size, m->count);
        // glossCount limits the loop, as it says how many of the glosses are filled. They are
        // numbered from 1 for the reader.
        for (int g = 0; g < m->glossCount; ++g)
            std::printf("  %d. %.*s\n", g + 1, int(m->glosses[g].size()), m->glosses[g].data());
    }
    // The exit status is 1 if even one word was not in the table, though the others have been
    // printed, so a script can test for a word's presence.
    return missing == 0 ? 0 : 1;
}

int meaningsMain(const std::vector<std::string>& args) {
    if (!args.empty() && args[0] == "build") return build(args);
    if (!args.empty() && args[0] == "show") return show(args);
    return glwtool::fail("meanings",
                         "usage: meanings build [--levels DIR] [--daily DIR | --no-daily] [--wordnet DIR] "
                         "[--words DIR] [--out FILE] | meanings show WORD... [--meanings FILE]");
}

const glwtool::ToolCommand kMeanings(
    "meanings",
    "build [--levels DIR] [--daily DIR | --no-daily] [--wordnet DIR] [--words DIR] [--out FILE] | "
    "show WORD... [--meanings FILE]",
    "writes the word meanings of every level word (default: assets/dictionary/meanings.txt) from WordNet "
    "and the reviewed list, or shows what it says of words",
    meaningsMain);

}  // namespace
