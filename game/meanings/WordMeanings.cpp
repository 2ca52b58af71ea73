/*
 * Serves dictionary lookups from a table that is read on first use. Find goes through Load, which
 * runs the loader at most once per object and remembers the outcome, and RarestWord is built on
 * Find. The shared instance sits in one static slot; a process reset empties the slot, so the next
 * Shared call makes a new, untried instance.
 */
#include "game/meanings/WordMeanings.h"

#include <memory>
#include <tuple>

#include "anvil/common/core/ProcessState.h"
#include "anvil/common/logger/Log.h"
#include "engine/Engine.h"
#include "engine/SafeFile.h"

// The dictionary is a few megabytes of text, never nested.
inline constexpr engine::FileKind kMeaningsFile{"word meanings", std::size_t(16) << 20, 0};

namespace Quenlit::Glyphwell {

using Anvil::Common::Utilities::Logger::Log;

namespace {
std::unique_ptr<WordMeanings>& sharedSlot() {
    static std::unique_ptr<WordMeanings> shared;
    return shared;
}
}  // namespace

WordMeanings& WordMeanings::Shared() {
    // The static initialiser runs once, so the reset callback is registered once however often
    // Shared is called. The reset destroys the instance, so a reference from Shared must not be
    // kept across it.
    static const bool resetRegistered = [] {
        // A new run of the game (the tests start many in one process) reads the asset again.
        Anvil::Common::Core::registerProcessReset([] { sharedSlot().reset(); });
        return true;
    }();
    (void)resetRegistered;
    std::unique_ptr<WordMeanings>& shared = sharedSlot();
    if (!shared)
        shared = std::make_unique<WordMeanings>([](std::string& error) -> std::optional<std::string> {
            auto text = engine::Engine::instance().resources().loadFile(kAssetFile, kMeaningsFile);
            if (!text) error = "cannot read " + std::string(kAssetFile);
            return text;
        });
    return *shared;
}

bool WordMeanings::Load() {
    if (_tried) return _table.has_value();
    // Set before the loader runs, so a failure counts as tried too and later calls return false
    // without reading or logging again.
    _tried = true;
    std::string error;
    std::optional<std::string> text = _loader ? _loader(error) : std::nullopt;
    if (text) {
        _table = MeaningsTable::Parse(std::move(*text), error);
        if (!_table) error = std::string(kAssetFile) + ": " + error;
    }
    if (!_table) {
        _error = error.empty() ? "no meanings file" : error;
        Log::Warning("GAME: The word meanings are not available: {0}", _error);
    }
    return _table.has_value();
}

std::optional<WordMeaning> WordMeanings::Find(std::string_view word) {
    if (!Load()) return std::nullopt;
    return _table->Find(word);
}

std::optional<WordMeaning> WordMeanings::RarestWord(const std::vector<std::string>& words, int aboveSize) {
    std::optional<WordMeaning> best;
    // Tuples compare from the left, and the count is negated so that fewer uses rank higher: at
    // equal size, count 2 beats count 5 because -2 > -5.
    auto rarer = [](const WordMeaning& a, const WordMeaning& b) {
        auto key = [](const WordMeaning& m) { return std::make_tuple(m.size, -m.count, m.word.size()); };
        return key(a) != key(b) ? key(a) > key(b) : a.word < b.word;
    };
    for (const std::string& w : words) {
        const auto m = Find(w);
        // A size equal to aboveSize does not qualify.
        if (!m || !m->HasMeaning() || m->size <= aboveSize) continue;
        if (!best || rarer(*m, *best)) best = m;
    }
    return best;
}

}  // namespace Quenlit::Glyphwell
