// The game from a fresh data folder against a content server and a backend that accept the
// connection and then never finish an answer: the configuration download and the cloud sign-in end
// at their own limits, the configuration falls back to its built-in copy, the sign-in goes on from
// the device's profile, and the main menu (with the first daily spin over it) comes up within 40 s,
// with no sign-in dialog. Headless runs keep real time while a request is open, so this takes the
// time the limits take; the two peers run side by side.
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <future>
#include <string>

#include "tests/platform/http/LoopbackServer.h"

namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;

struct GameRun {
    int exitCode = -1;
    std::string output;
};

// The whole run's output, stdout and stderr together.
GameRun runGame(const std::string& arguments) {
    GameRun run;
    const std::string command = "SDL_AUDIODRIVER=dummy '" +
                                (fs::path(GLW_BINARY_DIR) / "glyphwell").string() + "' --headless " +
                                arguments + " 2>&1";
    FILE* pipe = ::popen(command.c_str(), "r");
    if (!pipe) return run;
    char buffer[4096];
    while (std::size_t n = std::fread(buffer, 1, sizeof buffer, pipe)) run.output.append(buffer, n);
    const int status = ::pclose(pipe);
    run.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return run;
}

class Scratch {
  public:
    Scratch() : path_(fs::temp_directory_path() / ("glw-unanswering-" + std::to_string(::getpid()))) {
        fs::remove_all(path_);
        fs::create_directories(path_);
    }
    ~Scratch() {
        std::error_code ec;
        fs::remove_all(path_, ec);
    }
    fs::path operator/(const std::string& name) const { return path_ / name; }

  private:
    fs::path path_;
};

TEST(UnansweringServersTest, AFreshStartReachesTheMainMenuWithin40Seconds) {
    Scratch scratch;
    // 35 s of waiting, then up to 5 s for the daily spin to show over the menu: the menu must be there
    // by 40 s. The back key spins the reels and, once they rest, collects; the tutorial follows.
    {
        std::ofstream script(scratch / "start.txt");
        script
            << "wait 35\nexpect LUCKY SPIN\nkey escape\nwait 12\nkey escape\nexpect HOW TO PLAY\nkey escape\n"
               "expect PLAY\nabsent OOPS\n";
    }
    struct Peer {
        const char* name;
        std::chrono::milliseconds trickle;
    };
    // Silent: the low-speed limit ends both requests. Two bytes a second: too fast for that limit, so
    // each request's own deadline ends it (the configuration's 15 s, then the backend call's 20 s).
    const Peer peers[] = {{"silent", 0ms}, {"trickling", 500ms}};
    std::vector<std::unique_ptr<glwtest::UnansweringServer>> servers;
    std::vector<std::future<GameRun>> runs;
    for (const Peer& peer : peers) {
        servers.push_back(std::make_unique<glwtest::UnansweringServer>(peer.trickle));
        const fs::path data = scratch / peer.name;
        fs::create_directories(data);
        const std::string url = servers.back()->url();
        const std::string arguments = "--data-dir '" + data.string() + "' --content-url " + url +
                                      " --backend-url " + url + " --stand-in-sign-in google:p1 --script '" +
                                      (scratch / "start.txt").string() + "'";
        runs.push_back(std::async(std::launch::async, runGame, arguments));
    }
    for (std::size_t i = 0; i < runs.size(); ++i) {
        const GameRun run = runs[i].get();
        EXPECT_EQ(run.exitCode, 0) << peers[i].name << ":\n" << run.output;
        // Both requests went out and ended as failures: the fallbacks ran, nothing was skipped.
        EXPECT_NE(run.output.find("game-config.json => No response => TimedOut"), std::string::npos)
            << peers[i].name << ":\n"
            << run.output;
        EXPECT_NE(run.output.find("ACCOUNTS: LOGIN: GOOGLEPLAY"), std::string::npos) << peers[i].name << ":\n"
                                                                                     << run.output;
    }
}

}  // namespace
