// Throughput of the shared library's codecs and generator: QuickLZ level 3 on a 1 MB JSON text
// (the shape of stored profiles: keys, numbers, word lists), and SFMT-19937 32-bit draws.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "anvil/common/utilities/QuickLz.h"
#include "anvil/common/utilities/Sfmt.h"

namespace {

namespace Qlz = Quenlit::Anvil::Common::Utilities::QuickLz;
using Quenlit::Anvil::Common::Utilities::Sfmt;
using Quenlit::Anvil::Common::Utilities::SfmtRandom;

// A deterministic JSON document of about 1 MB.
const std::vector<std::uint8_t>& jsonText() {
    // Built on the first call and kept for the life of the process, so both QuickLZ benchmarks
    // read the same bytes and, as they call this before their loops, the building is never timed.
    static const std::vector<std::uint8_t> text = [] {
        static const char* kWords[] = {"CHAPTER", "LEVEL",  "WHEEL", "LETTER", "GRID", "BONUS",
                                       "STAR",    "COIN",   "HINT",  "SPIN",   "WORD", "CLEAR",
                                       "DAILY",   "REWARD", "SHARE", "FRIEND"};
        // The fixed seed makes repeated runs of one build compress the same text, so their ratio
        // and speed can be compared.
        SfmtRandom rng(20261223);
        std::string json = "{\"players\":[";
        // The size is tested before a player is appended, so the last one may start just below
        // 1,047,976 bytes. A player takes under 400 bytes, so the 600 in reserve keeps the
        // finished text, closing brackets included, below 1 MiB.
        for (int p = 0; json.size() < 1024 * 1024 - 600; ++p) {
            if (p > 0) json += ",";
            json += "{\"uid\":\"" + std::to_string(rng.nextUInt32()) +
                    "\",\"coins\":" + std::to_string(rng.next(100000)) + ",\"data\":{\"gmdatalvl\":\"" +
                    std::to_string(rng.next(1, 2000)) + "\",\"gmdatawords\":[";
            const int words = rng.next(3, 12);
            for (int w = 0; w < words; ++w) {
                if (w > 0) json += ",";
                // The bound 16 must match the number of entries in kWords. Two draws per word give
                // up to 256 different pairs.
                json += std::string("\"") + kWords[rng.next(16)] + kWords[rng.next(16)] + "\"";
            }
            json += "],\"lastDaily\":\"12/" + std::to_string(rng.next(1, 29)) + "/2026 " +
                    std::to_string(rng.next(24)) + ":" + std::to_string(rng.next(10, 60)) + ":00\"}}";
        }
        json += "]}";
        return std::vector<std::uint8_t>(json.begin(), json.end());
    }();
    return text;
}

void BM_QuickLzCompressJson(benchmark::State& state) {
    const auto& input = jsonText();
    std::size_t packetSize = 0;
    for (auto _ : state) {
        auto packet = Qlz::compress(input);
        packetSize = packet.size();
        benchmark::DoNotOptimize(packet.data());
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * input.size()));
    // Compressed size over original, so lower is better: 0.25 means a quarter of the input.
    state.counters["ratio"] = static_cast<double>(packetSize) / static_cast<double>(input.size());
}
BENCHMARK(BM_QuickLzCompressJson)->Unit(benchmark::kMillisecond);

void BM_QuickLzDecompressJson(benchmark::State& state) {
    const auto& input = jsonText();
    // Compressed once, ahead of the loop, so that only decompression is timed.
    const auto packet = Qlz::compress(input);
    for (auto _ : state) {
        auto output = Qlz::decompress(packet);
        benchmark::DoNotOptimize(output.data());
    }
    // Measured in decompressed bytes, as QuickLZ's own figures are.
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * input.size()));
}
BENCHMARK(BM_QuickLzDecompressJson)->Unit(benchmark::kMillisecond);

void BM_SfmtGenRand32(benchmark::State& state) {
    Sfmt sfmt(1234);
    std::uint32_t sink = 0;
    for (auto _ : state) {
        // A batch of 1024 draws makes the cost of the benchmark loop itself negligible, and
        // folding each draw into sink keeps the compiler from dropping any.
        for (int i = 0; i < 1024; ++i) sink ^= sfmt.genRand32();
    }
    benchmark::DoNotOptimize(sink);
    state.SetItemsProcessed(state.iterations() * 1024);
    state.SetBytesProcessed(state.iterations() * 1024 * 4);
}
BENCHMARK(BM_SfmtGenRand32);

// Same batch size as BM_SfmtGenRand32, so the gap in items per second shows what a bounded draw
// costs over a raw one.
void BM_SfmtRandomRange(benchmark::State& state) {
    SfmtRandom random(1234);
    std::int32_t sink = 0;
    for (auto _ : state) {
        for (int i = 0; i < 1024; ++i) sink += random.next(62);
    }
    benchmark::DoNotOptimize(sink);
    state.SetItemsProcessed(state.iterations() * 1024);
}
BENCHMARK(BM_SfmtRandomRange);

}  // namespace
