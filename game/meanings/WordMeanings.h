// The game's dictionary: the meanings asset (assets/dictionary/meanings.txt, MeaningsTable.h), read
// the first time a meaning is asked for, so the start-up never pays for it. A file that is missing
// or refused leaves the dictionary empty (every word then has no meaning) with one warning in the log;
// it is not read again in that run.
//
//   if (auto m = WordMeanings::Shared().Find("CATS")) show(m->partOfSpeech, m->glosses[0]);
//
// Main thread only (the shared one reads through the engine's resources).
#pragma once

#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "game/meanings/MeaningsTable.h"

namespace Quenlit::Glyphwell {

class WordMeanings {
  public:
    // The asset below the engine's resources root.
    static constexpr std::string_view kAssetFile = "dictionary/meanings.txt";

    // Gives the file's text, or no value (with the reason) when it cannot be read.
    using Loader = std::function<std::optional<std::string>(std::string& error)>;
    explicit WordMeanings(Loader loader) : _loader(std::move(loader)) {}

    // The game's own, reading the asset through the engine's resources.
    static WordMeanings& Shared();

    // The word's entry, loading the table first when it has not been read yet.
    std::optional<WordMeaning> Find(std::string_view word);
    // Reads the table when not yet tried; whether it is there.
    bool Load();
    bool Loaded() const { return _table.has_value(); }
    const std::string& Error() const { return _error; }

    // The rarest word of `words` that has a meaning and a word-list size above `aboveSize`: the
    // largest size, then the fewest uses in WordNet's texts, then the longest, then the first in
    // alphabetical order. None when no word qualifies.
    std::optional<WordMeaning> RarestWord(const std::vector<std::string>& words, int aboveSize);

  private:
    Loader _loader;
    bool _tried = false;
    std::optional<MeaningsTable> _table;
    std::string _error;
};

}  // namespace Quenlit::Glyphwell
