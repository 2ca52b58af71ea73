// What reading the configuration costs at start-up: the built-in copy, and the same with an override.
#include <benchmark/benchmark.h>

#include <fstream>
#include <sstream>

#include "game/config/GameConfigDocument.h"

using namespace Quenlit::Glyphwell;

namespace {

// Binary mode keeps the bytes as stored, so the string's size is the file's size. A file that
// cannot be opened gives an empty string.
std::string builtIn() {
    std::ifstream in(std::string(GLW_ASSETS_DIR) + "/config/game-config.json", std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

void BM_ParseBuiltInConfig(benchmark::State& state) {
    const std::string text = builtIn();
    for (auto _ : state) {
        std::string error;
        auto config = ParseGameConfigText(text, error);
        benchmark::DoNotOptimize(config);
    }
    // Throughput is iterations times text size: 10 passes over 2,000 bytes report 20,000.
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * text.size()));
}
BENCHMARK(BM_ParseBuiltInConfig);

void BM_ParseConfigWithOverride(benchmark::State& state) {
    Json document = Json::parse(builtIn());
    // The override is stored as a string holding JSON text, not as a nested object: the inner dump
    // makes that text and the outer dump escapes its quotes.
    document["androidOverride"] =
        Json{{"GamePlayConfigData", {{"HintCoins", 60}, {"BonusStarWord", {10, 20}}}}}.dump();
    const std::string text = document.dump();
    for (auto _ : state) {
        std::string error;
        auto config = ParseGameConfigText(text, error);
        benchmark::DoNotOptimize(config);
    }
}
BENCHMARK(BM_ParseConfigWithOverride);

}  // namespace
