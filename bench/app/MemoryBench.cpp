// What the game holds in memory: its peak resident size (ru_maxrss, from wait4) over whole runs on
// fresh data folders, in an offscreen window unless named Xvfb.
//   MainMenuPeak/540x960, /1920x1080  the game from the splash to ten seconds on the main menu;
//                                     goals under 80 MB and under 120 MB
//   ResizeCycles                      the main menu, then the window resized to 1920x1080 and back
//                                     ten times (a script's size steps): growth_MB is the peak of
//                                     that run less the peak of a run with one cycle; goal under 10 MB
//   Level2000WithTheBot               the bot plays level 2000 (40 s of frames); goal under 120 MB
//   Xvfb/...                          the main menu, and one resize cycle, in an X11 window with
//                                     software GL (no goal: the figures for the notes)
// The reported time is the runs' wall time; the figures are the counters.
//
// GLW_GAME=/path/to/glyphwell measures another build (an older revision, to compare).
#include <benchmark/benchmark.h>

#include <fstream>
#include <string>
#include <vector>

#include "ChildProcess.h"

namespace {

using glwbench::ChildUsage;
using glwbench::runChild;

// The environment of a run: offscreen, or in the shared Xvfb display. False (and the benchmark
// skipped) when Xvfb cannot be had.
bool environmentFor(benchmark::State& state, bool xvfb, std::vector<std::string>& env) {
    env = {"SDL_AUDIODRIVER=dummy"};
    if (!xvfb) {
        env.push_back("SDL_VIDEODRIVER=offscreen");
        return true;
    }
    std::string problem;
    glwbench::VirtualDisplay* display = glwbench::VirtualDisplay::shared(problem);
    if (display == nullptr) {
        state.SkipWithError(problem.c_str());
        return false;
    }
    env.push_back(display->displayVariable());
    env.push_back("SDL_VIDEODRIVER=x11");
    return true;
}

ChildUsage runGame(const std::vector<std::string>& extraArgs, const std::vector<std::string>& env) {
    glwbench::ScratchFolder data;
    std::vector<std::string> args = {glwbench::gamePath(), "--data-dir", data.string()};
    args.insert(args.end(), extraArgs.begin(), extraArgs.end());
    return runChild(args, env, true);
}

// The main menu, then `cycles` resizes to 1920x1080 and back, a second on each size.
ChildUsage resizeCycles(int cycles, const std::vector<std::string>& env) {
    glwbench::ScratchFolder scratch;
    const auto script = scratch.path() / "resize.txt";
    {
        std::ofstream out(script);
        out << "wait 7\n";
        for (int i = 0; i < cycles; ++i) out << "size 1920x1080\nwait 1\nsize 540x960\nwait 1\n";
    }
    return runGame({"--size", "540x960", "--script", script.string()}, env);
}

void report(benchmark::State& state, const ChildUsage& u) {
    state.counters["peak_rss_MB"] = u.peakRssMB();
}

void BM_MainMenuPeak(benchmark::State& state, const char* size, bool xvfb) {
    std::vector<std::string> env;
    if (!environmentFor(state, xvfb, env)) return;
    for (auto _ : state) {
        try {
            report(state, runGame({"--size", size, "--frames", "600"}, env));
        } catch (const std::exception& e) {
            state.SkipWithError(e.what());
        }
    }
}

void BM_ResizeCycles(benchmark::State& state, int cycles, bool xvfb) {
    std::vector<std::string> env;
    if (!environmentFor(state, xvfb, env)) return;
    for (auto _ : state) {
        try {
            const ChildUsage many = resizeCycles(cycles, env);
            report(state, many);
            if (cycles > 1) {
                const ChildUsage one = resizeCycles(1, env);
                state.counters["one_cycle_MB"] = one.peakRssMB();
                state.counters["growth_MB"] = many.peakRssMB() - one.peakRssMB();
            }
        } catch (const std::exception& e) {
            state.SkipWithError(e.what());
        }
    }
}

void BM_Level2000WithTheBot(benchmark::State& state) {
    std::vector<std::string> env;
    if (!environmentFor(state, false, env)) return;
    for (auto _ : state) {
        try {
            report(state, runGame({"--level", "2000", "--autoplay", "--frames", "2400"}, env));
        } catch (const std::exception& e) {
            state.SkipWithError(e.what());
        }
    }
}

BENCHMARK_CAPTURE(BM_MainMenuPeak, 540x960, "540x960", false)
    ->Unit(benchmark::kSecond)
    ->UseRealTime()
    ->Iterations(1);
BENCHMARK_CAPTURE(BM_MainMenuPeak, 1920x1080, "1920x1080", false)
    ->Unit(benchmark::kSecond)
    ->UseRealTime()
    ->Iterations(1);
BENCHMARK_CAPTURE(BM_ResizeCycles, Ten, 10, false)->Unit(benchmark::kSecond)->UseRealTime()->Iterations(1);
BENCHMARK(BM_Level2000WithTheBot)->Unit(benchmark::kSecond)->UseRealTime()->Iterations(1);
BENCHMARK_CAPTURE(BM_MainMenuPeak, Xvfb_540x960, "540x960", true)
    ->Unit(benchmark::kSecond)
    ->UseRealTime()
    ->Iterations(1);
BENCHMARK_CAPTURE(BM_ResizeCycles, Xvfb_One, 1, true)->Unit(benchmark::kSecond)->UseRealTime()->Iterations(1);

}  // namespace
