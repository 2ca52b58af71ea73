// A player's start, whole: from starting the `glyphwell` process to its first frame and its exit
// (`--frames 1`), on a fresh data folder each time, as a first start after installing. Goals: under
// 150 ms headless and under 200 ms in a window (SDL's offscreen driver). The peer is the process
// start alone (/bin/true), the part no game code can make faster.
//
// Beside it, the whole game played by the bot headless (`--autoplay --until 2000` on a fresh data
// folder: every level through the real clear sequence, every word written through to the encrypted
// store). Goal: under 60 s of wall time.
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <stdexcept>
#include <string>
#include <vector>

extern char** environ;

namespace {

// Runs the program to its end; throws when it cannot be started or does not exit with 0.
void runToEnd(const std::vector<std::string>& args, const std::vector<std::string>& extraEnv,
              bool quiet = false) {
    std::vector<char*> argv;
    for (const auto& a : args) argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);
    std::vector<std::string> envText(extraEnv);
    for (char** e = environ; *e != nullptr; ++e) envText.emplace_back(*e);
    std::vector<char*> envp;
    for (auto& e : envText) envp.push_back(e.data());
    envp.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    ::posix_spawn_file_actions_init(&actions);
    if (quiet) ::posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
    pid_t child = 0;
    const int started = ::posix_spawn(&child, argv[0], &actions, nullptr, argv.data(), envp.data());
    ::posix_spawn_file_actions_destroy(&actions);
    if (started != 0) throw std::runtime_error("cannot start " + args[0]);
    int status = 0;
    if (::waitpid(child, &status, 0) != child || !WIFEXITED(status) || WEXITSTATUS(status) != 0)
        throw std::runtime_error(args[0] + " did not end well");
}

std::filesystem::path freshDataFolder() {
    std::string pattern = (std::filesystem::temp_directory_path() / "glw-startup-XXXXXX").string();
    if (::mkdtemp(pattern.data()) == nullptr) throw std::runtime_error("mkdtemp failed");
    return pattern;
}

void startToFirstFrame(benchmark::State& state, bool window) {
    const std::vector<std::string> env = {"SDL_VIDEODRIVER=offscreen", "SDL_AUDIODRIVER=dummy"};
    for (auto _ : state) {
        state.PauseTiming();
        const auto data = freshDataFolder();
        std::vector<std::string> args = {GLW_GAME_PATH, "--frames", "1", "--data-dir", data.string()};
        if (!window) args.insert(args.begin() + 1, "--headless");
        state.ResumeTiming();
        try {
            runToEnd(args, env);
        } catch (const std::exception& e) {
            state.SkipWithError(e.what());
        }
        state.PauseTiming();
        std::error_code ignored;
        std::filesystem::remove_all(data, ignored);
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
    for (auto _ : state) runToEnd({"/bin/true"}, {});
}

void BM_WholeGameHeadless(benchmark::State& state) {
    constexpr int kLevels = 2000;
    for (auto _ : state) {
        state.PauseTiming();
        const auto data = freshDataFolder();
        state.ResumeTiming();
        try {
            runToEnd({GLW_GAME_PATH, "--headless", "--autoplay", "--until", std::to_string(kLevels),
                      "--data-dir", data.string()},
                     {}, true);
        } catch (const std::exception& e) {
            state.SkipWithError(e.what());
        }
        state.PauseTiming();
        std::error_code ignored;
        std::filesystem::remove_all(data, ignored);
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
