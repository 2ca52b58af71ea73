/*
 * Starts programs with posix_spawn and reads what the kernel charged them once they have ended. A
 * run goes from runChild through environmentWith and spawn to an optional look at the live child,
 * then to wait4, which reaps it and fills ChildUsage. The virtual display uses the same spawn
 * helper, but its server and window manager stay up between runs and are stopped when the
 * process-wide VirtualDisplay is destroyed. Failures to start or finish a run surface as
 * std::runtime_error, while a missing display is reported as a null pointer and a text.
 */
#include "ChildProcess.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <memory>
#include <stdexcept>
#include <thread>

extern char** environ;

namespace glwbench {
namespace {

std::vector<std::string> environmentWith(const std::vector<std::string>& extra) {
    // The extra entries go first because a lookup that scans from the front, as getenv in glibc
    // does, stops at the first match. An inherited duplicate further down is then ignored.
    std::vector<std::string> env(extra);
    for (char** e = environ; *e != nullptr; ++e) env.emplace_back(*e);
    return env;
}

// Starts `args` with `env`; `actions` may redirect its files. Throws when it cannot start.
pid_t spawn(const std::vector<std::string>& args, std::vector<std::string> env,
            const posix_spawn_file_actions_t* actions) {
    std::vector<char*> argv;
    for (const auto& a : args) argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);
    // The pointers lead into the strings of `env`, taken by value, so these must stay unchanged
    // until posix_spawn returns. Unlike posix_spawnp, it does not search $PATH, so args[0] has to
    // be a path.
    std::vector<char*> envp;
    for (auto& e : env) envp.push_back(e.data());
    envp.push_back(nullptr);
    pid_t child = 0;
    if (::posix_spawn(&child, argv[0], actions, nullptr, argv.data(), envp.data()) != 0)
        throw std::runtime_error("cannot start " + args[0]);
    return child;
}

// The program's path on $PATH, or empty.
std::string onPath(const std::string& name) {
    const char* path = std::getenv("PATH");
    std::string dirs = path != nullptr ? path : "/usr/bin:/bin";
    std::size_t start = 0;
    // `<=` lets an empty last entry count. With "/a:" the second pass starts at 3, the size of the
    // string, and yields "", which stands for the current folder like any empty entry.
    while (start <= dirs.size()) {
        const std::size_t colon = dirs.find(':', start);
        const std::string dir =
            dirs.substr(start, colon == std::string::npos ? std::string::npos : colon - start);
        const std::filesystem::path candidate = std::filesystem::path(dir.empty() ? "." : dir) / name;
        if (::access(candidate.c_str(), X_OK) == 0) return candidate.string();
        if (colon == std::string::npos) break;
        start = colon + 1;
    }
    return {};
}

// Waits after the signal so no zombie remains, and blocks until the process is gone. Resetting the
// caller's pid to -1 makes a second call do nothing.
void stop(pid_t& pid) {
    if (pid <= 0) return;
    ::kill(pid, SIGTERM);
    int status = 0;
    ::waitpid(pid, &status, 0);
    pid = -1;
}

}  // namespace

ChildUsage runChild(const std::vector<std::string>& args, const std::vector<std::string>& extraEnv,
                    bool quiet) {
    return runChild(args, extraEnv, quiet, {});
}

double cpuSecondsOf(pid_t pid) {
    clockid_t clock;
    timespec t{};
    if (::clock_getcpuclockid(pid, &clock) != 0 || ::clock_gettime(clock, &t) != 0) return -1;
    return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_nsec) / 1e9;
}

ChildUsage runChild(const std::vector<std::string>& args, const std::vector<std::string>& extraEnv,
                    bool quiet, const std::function<void(pid_t)>& watch) {
    posix_spawn_file_actions_t actions;
    ::posix_spawn_file_actions_init(&actions);
    if (quiet) ::posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
    const auto began = std::chrono::steady_clock::now();
    pid_t child = -1;
    try {
        child = spawn(args, environmentWith(extraEnv), &actions);
    } catch (...) {
        ::posix_spawn_file_actions_destroy(&actions);
        throw;
    }
    ::posix_spawn_file_actions_destroy(&actions);
    // The child has not been reaped yet, so its pid cannot pass to another process during the
    // watch, even if it exits early. Time spent here counts towards wallSeconds.
    if (watch) watch(child);
    int status = 0;
    struct rusage usage {};
    if (::wait4(child, &status, 0, &usage) != child) throw std::runtime_error("lost " + args[0]);
    // A child killed by a signal fails WIFEXITED and throws too, so figures of a broken run are
    // not returned.
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0)
        throw std::runtime_error(args[0] + " did not end well");
    ChildUsage u;
    u.wallSeconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - began).count();
    u.userSeconds = static_cast<double>(usage.ru_utime.tv_sec) + usage.ru_utime.tv_usec / 1e6;
    u.systemSeconds = static_cast<double>(usage.ru_stime.tv_sec) + usage.ru_stime.tv_usec / 1e6;
    u.peakRssKiB = usage.ru_maxrss;
    return u;
}

std::string gamePath() {
    const char* other = std::getenv("GLW_GAME");
    // An empty GLW_GAME counts as unset.
    return other != nullptr && *other != '\0' ? other : GLW_GAME_PATH;
}

ScratchFolder::ScratchFolder() {
    std::string pattern = (std::filesystem::temp_directory_path() / "glw-bench-XXXXXX").string();
    // mkdtemp replaces the XXXXXX in place, hence the writable string, which afterwards holds the
    // real path.
    if (::mkdtemp(pattern.data()) == nullptr) throw std::runtime_error("mkdtemp failed");
    m_path = pattern;
}

ScratchFolder::~ScratchFolder() {
    std::error_code ignored;
    std::filesystem::remove_all(m_path, ignored);
}

VirtualDisplay* VirtualDisplay::shared(std::string& problem) {
    static std::string failure;
    // The initialiser runs once, so a failure is remembered as well: later calls get the same null
    // and the same text without another attempt.
    static std::unique_ptr<VirtualDisplay> display = []() -> std::unique_ptr<VirtualDisplay> {
        const std::string server = onPath("Xvfb");
        if (server.empty()) {
            failure = "Xvfb is not installed (apt-get install xvfb)";
            return nullptr;
        }
        std::unique_ptr<VirtualDisplay> d(new VirtualDisplay());
        // Xvfb picks a free display and writes its number to the descriptor it is given.
        int pipeFds[2];
        if (::pipe(pipeFds) != 0) {
            failure = "no pipe for Xvfb";
            return nullptr;
        }
        posix_spawn_file_actions_t actions;
        ::posix_spawn_file_actions_init(&actions);
        ::posix_spawn_file_actions_adddup2(&actions, pipeFds[1], 3);
        ::posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, "/dev/null", O_WRONLY, 0);
        try {
            d->m_server =
                spawn({server, "-displayfd", "3", "-screen", "0", "2560x1440x24", "-nolisten", "tcp"},
                      environmentWith({}), &actions);
        } catch (const std::exception& e) {
            failure = e.what();
        }
        ::posix_spawn_file_actions_destroy(&actions);
        ::close(pipeFds[1]);
        std::string number;
        pollfd wait{pipeFds[0], POLLIN, 0};
        // The parent's write end is closed by now, so if Xvfb dies the read meets end of file
        // instead of waiting. The ten seconds apply to each byte. "99" and a newline give display
        // 99.
        while (d->m_server > 0 && ::poll(&wait, 1, 10000) > 0) {
            char c = 0;
            if (::read(pipeFds[0], &c, 1) != 1 || c == '\n') break;
            number += c;
        }
        ::close(pipeFds[0]);
        if (number.empty()) {
            // A message from a failed spawn is kept. Returning drops `d`, whose destructor stops a
            // server that did start.
            if (failure.empty()) failure = "Xvfb did not start";
            return nullptr;
        }
        d->m_number = std::stoi(number);
        // A window manager, as on a desktop: it maps, decorates and resizes windows.
        if (const std::string wm = onPath("openbox"); !wm.empty()) {
            posix_spawn_file_actions_t quiet;
            ::posix_spawn_file_actions_init(&quiet);
            ::posix_spawn_file_actions_addopen(&quiet, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
            ::posix_spawn_file_actions_addopen(&quiet, STDERR_FILENO, "/dev/null", O_WRONLY, 0);
            try {
                d->m_windowManager = spawn({wm}, environmentWith({d->displayVariable()}), &quiet);
            } catch (const std::exception&) {
                // The window manager is optional: -1 is what stop skips, and the display is still
                // used.
                d->m_windowManager = -1;
            }
            ::posix_spawn_file_actions_destroy(&quiet);
            std::this_thread::sleep_for(std::chrono::seconds(1));
        }
        return d;
    }();
    problem = failure;
    return display.get();
}

VirtualDisplay::~VirtualDisplay() {
    // The window manager goes first, while the server it is connected to still runs.
    stop(m_windowManager);
    stop(m_server);
}

}  // namespace glwbench
