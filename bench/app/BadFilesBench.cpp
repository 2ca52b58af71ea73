// The game over bad files in its data folder: `glyphwell --headless --frames 900` with the reminders
// schedule (read at every frame) a link to the zero device, a FIFO, or a 100 MB file, against the same
// run on a fresh data folder. Goals: under 30 s and under 300 MB each (before the one file layer the
// link took the game to 18 GB and a kill, the FIFO blocked its start for ever, and the 100 MB file
// cost 592 MB and 6 to 15 s). The peak memory of each run is the counter max_rss_mb.
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <stdexcept>
#include <string>
#include <vector>

extern char** environ;

namespace {

namespace fs = std::filesystem;

// Runs the game to its end; the peak resident memory of the run, in MB.
double runGame(const fs::path& data) {
    const std::vector<std::string> args = {GLW_GAME_PATH, "--headless", "--frames",
                                           "900",         "--data-dir", data.string()};
    std::vector<char*> argv;
    for (const auto& a : args) argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    ::posix_spawn_file_actions_init(&actions);
    ::posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, "/dev/null", O_WRONLY, 0);
    pid_t child = 0;
    const int started = ::posix_spawn(&child, argv[0], &actions, nullptr, argv.data(), environ);
    ::posix_spawn_file_actions_destroy(&actions);
    if (started != 0) throw std::runtime_error("cannot start the game");
    int status = 0;
    rusage usage{};
    if (::wait4(child, &status, 0, &usage) != child || !WIFEXITED(status) || WEXITSTATUS(status) != 0)
        throw std::runtime_error("the game did not end well");
    return static_cast<double>(usage.ru_maxrss) / 1024.0;
}

void withSchedule(benchmark::State& state, const std::function<void(const fs::path&)>& make) {
    double peak = 0;
    for (auto _ : state) {
        state.PauseTiming();
        std::string pattern = (fs::temp_directory_path() / "glw-bad-files-XXXXXX").string();
        if (::mkdtemp(pattern.data()) == nullptr) throw std::runtime_error("mkdtemp failed");
        const fs::path data = pattern;
        if (make) make(data / "notifications.json");
        state.ResumeTiming();
        try {
            peak = std::max(peak, runGame(data));
        } catch (const std::exception& e) {
            state.SkipWithError(e.what());
        }
        state.PauseTiming();
        std::error_code ignored;
        fs::remove_all(data, ignored);
        state.ResumeTiming();
    }
    state.counters["max_rss_mb"] = peak;
}

void BM_FreshDataFolder(benchmark::State& state) {
    withSchedule(state, {});
}
void BM_ScheduleIsALinkToTheZeroDevice(benchmark::State& state) {
    withSchedule(state, [](const fs::path& f) { fs::create_symlink("/dev/zero", f); });
}
void BM_ScheduleIsAFifo(benchmark::State& state) {
    withSchedule(state, [](const fs::path& f) { ::mkfifo(f.c_str(), 0600); });
}
void BM_ScheduleIs100MB(benchmark::State& state) {
    withSchedule(state, [](const fs::path& f) {
        std::ofstream out(f, std::ios::binary);
        const std::string block(1 << 20, '{');
        for (int i = 0; i < 100; ++i) out << block;
    });
}

BENCHMARK(BM_FreshDataFolder)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(5);
BENCHMARK(BM_ScheduleIsALinkToTheZeroDevice)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(5);
BENCHMARK(BM_ScheduleIsAFifo)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(5);
BENCHMARK(BM_ScheduleIs100MB)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(5);

}  // namespace
