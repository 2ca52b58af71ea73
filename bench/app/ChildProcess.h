// The game measured from outside, as a player's machine sees it: run as a child process to its end,
// with what it used read from the kernel when it ends (wait4): CPU time, peak resident memory.
#pragma once

#include <sys/types.h>

#include <filesystem>
#include <functional>
#include <string>
#include <vector>

namespace glwbench {

struct ChildUsage {
    double userSeconds = 0;
    double systemSeconds = 0;
    double wallSeconds = 0;
    long peakRssKiB = 0;  // ru_maxrss
    double cpuSeconds() const { return userSeconds + systemSeconds; }
    double peakRssMB() const { return static_cast<double>(peakRssKiB) / 1024.0; }
};

// Runs `args` (the program first) with `extraEnv` ("NAME=value", taking precedence over this
// process's environment) to its end. `quiet` sends its standard output to /dev/null. Throws
// std::runtime_error when it cannot start or does not exit with 0.
ChildUsage runChild(const std::vector<std::string>& args, const std::vector<std::string>& extraEnv,
                    bool quiet = false);

// The same, with a look at the child while it runs: `watch(pid)` is called once it has started and
// returns before the child is waited for.
ChildUsage runChild(const std::vector<std::string>& args, const std::vector<std::string>& extraEnv,
                    bool quiet, const std::function<void(pid_t)>& watch);

// The CPU time (user + system, all threads) a running process has used so far, in seconds; negative
// when it cannot be read (the process is gone).
double cpuSecondsOf(pid_t pid);

// The game to measure: $GLW_GAME when set (another build, to compare with), else this build's.
std::string gamePath();

// A fresh folder under the temp folder, removed with the object.
class ScratchFolder {
  public:
    ScratchFolder();
    ~ScratchFolder();
    ScratchFolder(const ScratchFolder&) = delete;
    ScratchFolder& operator=(const ScratchFolder&) = delete;
    const std::filesystem::path& path() const { return m_path; }
    std::string string() const { return m_path.string(); }

  private:
    std::filesystem::path m_path;
};

// An X server of the benchmark's own (Xvfb on a free display, with the openbox window manager when
// it is installed), for runs in a real X11 window with software GL. One for the whole run.
class VirtualDisplay {
  public:
    // Null with `problem` set when Xvfb is not installed or does not start.
    static VirtualDisplay* shared(std::string& problem);
    ~VirtualDisplay();
    VirtualDisplay(const VirtualDisplay&) = delete;
    VirtualDisplay& operator=(const VirtualDisplay&) = delete;
    // "DISPLAY=:N", for the child's environment.
    std::string displayVariable() const { return "DISPLAY=:" + std::to_string(m_number); }

  private:
    VirtualDisplay() = default;
    pid_t m_server = -1;
    pid_t m_windowManager = -1;
    int m_number = -1;
};

}  // namespace glwbench
