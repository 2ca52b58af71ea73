// The game at rest: what ten seconds of a screen on which nothing moves cost in CPU time, for the
// main menu, a level, the level select and each dialog, in an offscreen window and in a real X11
// window under Xvfb (software GL, with a window manager). Goal: under 2% of one core.
//
// Each case runs the whole game once, on a fresh data folder, for `settle` frames (start-up and the
// screen's entrance) and ten seconds more (--frames counts 1/60 s frames, drawn or not). The CPU
// clock of the child process (all its threads: user + system, as wait4 reports it at the end) is
// read when the screen has come to rest and ten seconds later, so start-up, whose cost varies far
// more from run to run than a resting screen costs, stays out of the figure. The reported time is
// the CPU time of those ten seconds, cpu_pct its share of one core; total_cpu_s (wait4) is the
// whole run's. The level clear is the one screen that keeps moving (its rays turn): it shows the
// cost of a continuous animation beside the rest.
//
// GLW_GAME=/path/to/glyphwell measures another build (an older revision, to compare).
#include <benchmark/benchmark.h>

#include <chrono>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

#include "ChildProcess.h"

namespace {

using glwbench::ChildUsage;
using glwbench::runChild;

struct RestCase {
    const char* name;
    std::vector<std::string> args;  // what puts the screen up
    int settle;                     // frames until it is at rest
};

const std::vector<RestCase>& restCases() {
    static const std::vector<RestCase> cases = {
        {"MainMenu", {}, 420},  // as a player starts the game: the splash, then the menu
        {"Level", {"--level", "120"}, 240},
        {"LevelSelect", {"--scene", "level-select"}, 120},
        {"Settings", {"--scene", "settings"}, 120},
        {"InGameOptions", {"--scene", "in-game-options"}, 120},
        {"Tutorial", {"--scene", "tutorial"}, 120},
        {"Rating", {"--scene", "rating"}, 120},
        {"OtherGames", {"--scene", "other-games"}, 120},
        {"QuitQuestion", {"--scene", "quit-question"}, 120},
        {"LevelClearAnimating", {"--scene", "level-clear"}, 120},
    };
    return cases;
}

// Seconds at rest measured, and the slack around them: start-up before, the exit after.
constexpr double kRestSeconds = 10;
constexpr double kStartSlack = 2;
constexpr double kEndSlack = 3;

void atRest(benchmark::State& state, const RestCase& c, bool xvfb) {
    std::vector<std::string> env = {"SDL_AUDIODRIVER=dummy"};
    if (xvfb) {
        std::string problem;
        glwbench::VirtualDisplay* display = glwbench::VirtualDisplay::shared(problem);
        if (display == nullptr) {
            state.SkipWithError(problem.c_str());
            return;
        }
        env.push_back(display->displayVariable());
        env.push_back("SDL_VIDEODRIVER=x11");
    } else {
        env.push_back("SDL_VIDEODRIVER=offscreen");
    }
    const double settleSeconds = c.settle / 60.0 + kStartSlack;
    const int frames = static_cast<int>((settleSeconds + kRestSeconds + kEndSlack) * 60);
    for (auto _ : state) {
        glwbench::ScratchFolder data;
        std::vector<std::string> args = {glwbench::gamePath(),   "--size",     "540x960",    "--frames",
                                         std::to_string(frames), "--data-dir", data.string()};
        args.insert(args.end(), c.args.begin(), c.args.end());
        double restCpu = -1, restWall = 0;
        try {
            const ChildUsage whole = runChild(args, env, true, [&](pid_t child) {
                using clock = std::chrono::steady_clock;
                const auto started = clock::now();
                std::this_thread::sleep_until(started + std::chrono::duration<double>(settleSeconds));
                const double cpu0 = glwbench::cpuSecondsOf(child);
                const auto t0 = clock::now();
                std::this_thread::sleep_until(t0 + std::chrono::duration<double>(kRestSeconds));
                const double cpu1 = glwbench::cpuSecondsOf(child);
                restWall = std::chrono::duration<double>(clock::now() - t0).count();
                if (cpu0 >= 0 && cpu1 >= 0) restCpu = cpu1 - cpu0;
            });
            if (restCpu < 0) throw std::runtime_error("the game ended before its ten seconds at rest");
            state.SetIterationTime(restCpu);
            state.counters["cpu_pct"] = 100.0 * restCpu / restWall;
            state.counters["total_cpu_s"] = whole.cpuSeconds();
            state.counters["peak_rss_MB"] = whole.peakRssMB();
        } catch (const std::exception& e) {
            state.SkipWithError(e.what());
        }
    }
}

const bool registered = [] {
    for (const RestCase& c : restCases()) {
        for (bool xvfb : {false, true}) {
            const std::string name =
                std::string("BM_TenSecondsAtRest/") + c.name + (xvfb ? "/Xvfb" : "/Offscreen");
            benchmark::RegisterBenchmark(name.c_str(),
                                         [&c, xvfb](benchmark::State& s) { atRest(s, c, xvfb); })
                ->UseManualTime()
                ->Unit(benchmark::kMillisecond)
                ->Iterations(1);
        }
    }
    return true;
}();

}  // namespace
