// How long regenerating the levels takes (the goal: all 2000 well under 10 s), split into reading the
// five varieties of word lists and building the levels; and reading one level file, the loader's only
// real work.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "game/level/LevelFile.h"
#include "tools/levelgen/LevelGenerator.h"
#include "tools/levelgen/Lexicon.h"

namespace {

const std::filesystem::path kScowl = "/usr/share/dict/scowl";

void BM_LoadWordLists(benchmark::State& state) {
    if (!std::filesystem::exists(kScowl)) return state.SkipWithError("SCOWL word lists not installed");
    for (auto _ : state) benchmark::DoNotOptimize(glwlevelgen::Lexicon::loadScowl(kScowl));
}
BENCHMARK(BM_LoadWordLists)->Unit(benchmark::kMillisecond);

void BM_Generate2000Levels(benchmark::State& state) {
    if (!std::filesystem::exists(kScowl)) return state.SkipWithError("SCOWL word lists not installed");
    const auto lexicon = glwlevelgen::Lexicon::loadScowl(kScowl);
    // The game's own run: its chapter map and kept wheels.
    const auto options =
        glwlevelgen::gameGeneratorOptions(std::filesystem::path(GLW_ASSETS_DIR) / "config" / "game-config.json");
    for (auto _ : state) benchmark::DoNotOptimize(glwlevelgen::generateLevels(lexicon, options));
}
BENCHMARK(BM_Generate2000Levels)->Unit(benchmark::kMillisecond);

void BM_ParseLevelFile(benchmark::State& state) {
    std::ifstream in(std::filesystem::path(GLW_ASSETS_DIR) / "levels" / "level-2000.json");
    std::stringstream text;
    text << in.rdbuf();
    const std::string level = text.str();
    for (auto _ : state) {
        std::string error;
        benchmark::DoNotOptimize(Quenlit::Glyphwell::ParseLevelText(level, error));
    }
}
BENCHMARK(BM_ParseLevelFile);

}  // namespace
