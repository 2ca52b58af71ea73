// A player's start, whole: from starting the `glyphwell` process to its first frame and its exit
// (`--frames 1`), on a fresh data folder each time, as a first start after installing. Goals: under
// 150 ms headless and under 200 ms in a window (SDL's offscreen driver). The peer is the process
// start alone (/bin/true), the part no game code can make faster.
//
// Beside it, the whole game played by the bot headless (`--autoplay --until 2000` on a fresh data
// folder: every level through the real clear sequence, every word written through to the encrypted
// store). Goal: under 60 s of wall time.
#include <benchmark/benchmark.h>

#include <memory>
#include <string>
#include <vector>

#include "ChildProcess.h"

namespace {

using glwbench::runChild;
using glwbench::ScratchFolder;

void startToFirstFrame(benchmark::State& state, bool window) {
    const std::vector<std::string> env = {"SDL_VIDEODRIVER=offscreen", "SDL_AUDIODRIVER=dummy"};
    for (auto _ : state) {
        state.PauseTiming();
        auto data = std::make_unique<ScratchFolder>();
        std::vector<std::string> args = {glwbench::gamePath(), "--frames", "1", "--data-dir", data->string()};
        if (!window) args.insert(args.begin() + 1, "--headless");
        state.ResumeTiming();
        try {
            runChild(args, env);
        } catch (const std::exception& e) {
            state.SkipWithError(e.what());
        }
        state.PauseTiming();
        data.reset();
        state.ResumeTiming();
    }
}

void BM_StartToFirstFrameHeadless(benchmark::State& state) {
    startToFirstFrame(state, false);
}
void BM_StartToFirstFrameOffscreenWindow(benchmark::State& state) {
    startToFirstFrame(state, true);
}
void BM_ProcessStartAlone(benchmark::State& state) {
    for (auto _ : state) runChild({"/bin/true"}, {});
}

void BM_WholeGameHeadless(benchmark::State& state) {
    constexpr int kLevels = 2000;
    for (auto _ : state) {
        state.PauseTiming();
        auto data = std::make_unique<ScratchFolder>();
        state.ResumeTiming();
        try {
            runChild({glwbench::gamePath(), "--headless", "--autoplay", "--until", std::to_string(kLevels),
                      "--data-dir", data->string()},
                     {}, true);
        } catch (const std::exception& e) {
            state.SkipWithError(e.what());
        }
        state.PauseTiming();
        data.reset();
        state.ResumeTiming();
    }
    state.counters["levels_per_s"] =
        benchmark::Counter(kLevels, benchmark::Counter::kIsIterationInvariantRate);
}

BENCHMARK(BM_StartToFirstFrameHeadless)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(20);
BENCHMARK(BM_StartToFirstFrameOffscreenWindow)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(10);
BENCHMARK(BM_ProcessStartAlone)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_WholeGameHeadless)->Unit(benchmark::kSecond)->UseRealTime()->Iterations(1);

}  // namespace
