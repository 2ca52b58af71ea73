// The word cards' dictionary: the asset's size (goal under 3 MB), reading it on the first lookup
// (the one-off cost of the first card; the start-up never reads it), and a lookup once read (goal
// under 50 us), over every word of the levels.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "game/meanings/WordMeanings.h"

namespace {

using namespace Quenlit::Glyphwell;

std::string readAsset() {
    std::ifstream in(std::filesystem::path(GLW_ASSETS_DIR) / WordMeanings::kAssetFile, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

void BM_ReadMeaningsOnFirstLookup(benchmark::State& state) {
    std::size_t bytes = 0;
    for (auto _ : state) {
        WordMeanings meanings([&bytes](std::string&) -> std::optional<std::string> {
            std::string text = readAsset();
            bytes = text.size();
            return text;
        });
        benchmark::DoNotOptimize(meanings.Find("COGENCY"));
    }
    if (bytes == 0) return state.SkipWithError("no meanings asset");
    state.counters["asset_bytes"] = static_cast<double>(bytes);
    state.counters["asset_MB"] = static_cast<double>(bytes) / (1 << 20);
}
BENCHMARK(BM_ReadMeaningsOnFirstLookup)->Unit(benchmark::kMillisecond);

void BM_LookUpAWord(benchmark::State& state) {
    std::string error;
    const auto table = MeaningsTable::Parse(readAsset(), error);
    if (!table) return state.SkipWithError(error.c_str());
    // Every word in the table, in a scrambled order, in the upper case the grid hands over.
    std::vector<std::string> words;
    for (std::size_t i = 0; i < table->WordCount(); ++i)
        words.emplace_back(table->At((i * 7919) % table->WordCount()).word);
    std::size_t next = 0;
    for (auto _ : state) {
        benchmark::DoNotOptimize(table->Find(words[next]));
        if (++next == words.size()) next = 0;
    }
    state.counters["words"] = static_cast<double>(words.size());
}
BENCHMARK(BM_LookUpAWord);

}  // namespace
