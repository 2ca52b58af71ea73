// The stand-in game backend as a server: its database files are its owner's only, slow or silent
// clients do not keep an ordinary call waiting, and failures can be ordered over HTTP only from a
// stand-in started to fail (--fail on the command line).
#include <gtest/gtest.h>
#include <httplib.h>
#include <signal.h>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <atomic>
#include <filesystem>
#include <nlohmann/json.hpp>
#include <regex>
#include <thread>

#include "tools/standin/StandInBackend.h"

extern char** environ;

namespace {

namespace fs = std::filesystem;
using glwtool::standin::StandInBackend;
using Json = nlohmann::json;

class Scratch {
  public:
    explicit Scratch(const std::string& name)
        : path_(fs::temp_directory_path() / ("glw-standin-" + name + "-" + std::to_string(::getpid()))) {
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

const std::string kSignIn = R"({"TitleId":"T1","ServerAuthCode":"standin:p1","CreateAccount":true})";

// A sign-in through a fresh connection; the status, or -1 when no answer came within 10 s.
int signIn(int port) {
    httplib::Client client("127.0.0.1", port);
    client.set_read_timeout(10, 0);
    auto reply = client.Post("/Client/LoginWithGoogleAccount", kSignIn, "application/json");
    return reply ? reply->status : -1;
}

int orderFailure(int port) {
    httplib::Client client("127.0.0.1", port);
    auto reply = client.Post("/standin/fail", R"({"mode":"error","count":1})", "application/json");
    return reply ? reply->status : -1;
}

TEST(StandInBackendTest, TheDatabaseAndItsJournalFilesAreReadableByTheirOwnerOnly) {
    Scratch scratch("modes");
    const fs::path db = scratch / "backend.db";
    {
        StandInBackend backend(db.string());
        ASSERT_GT(backend.start(), 0);
        ASSERT_EQ(signIn(backend.port()), 200);  // a session ticket is now stored
        for (const char* suffix : {"", "-wal", "-shm"}) {
            const fs::path file = db.string() + suffix;
            struct stat info {};
            ASSERT_EQ(::stat(file.c_str(), &info), 0) << file;
            EXPECT_EQ(info.st_mode & 0777, 0600u) << file;
        }
    }
}

// Clients that send their request a byte at a time, and clients that connect and say nothing, each
// hold a connection; an ordinary sign-in is still answered while they do.
TEST(StandInBackendTest, SlowAndSilentClientsDoNotKeepAnOrdinaryCallWaiting) {
    StandInBackend backend(":memory:");
    const int port = backend.start();
    ASSERT_GT(port, 0);
    auto connect = [port] {
        const int fd = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
        sockaddr_in address{};
        address.sin_family = AF_INET;
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        address.sin_port = htons(static_cast<std::uint16_t>(port));
        EXPECT_EQ(::connect(fd, reinterpret_cast<sockaddr*>(&address), sizeof address), 0);
        return fd;
    };
    std::vector<int> trickling, silent;
    for (int i = 0; i < 8; ++i) trickling.push_back(connect());
    for (int i = 0; i < 8; ++i) silent.push_back(connect());
    std::atomic<bool> stop{false};
    std::thread trickler([&] {
        // A header line that never ends, five bytes a second on every trickling connection.
        const std::string start = "POST /Client/LoginWithGoogleAccount HTTP/1.1\r\nX-Slow: ";
        for (std::size_t sent = 0; !stop; ++sent) {
            const char byte = sent < start.size() ? start[sent] : 'a';
            for (int fd : trickling) ::send(fd, &byte, 1, MSG_NOSIGNAL);
            std::this_thread::sleep_for(std::chrono::milliseconds(200));
        }
    });
    EXPECT_EQ(signIn(port), 200);
    stop = true;
    trickler.join();
    for (int fd : trickling) ::close(fd);
    for (int fd : silent) ::close(fd);
}

TEST(StandInBackendTest, FailuresAreOrderedOverHttpOnlyWhenTheStandInWasMadeToTakeThem) {
    for (const bool failControl : {false, true}) {
        StandInBackend backend(":memory:", {.failControl = failControl});
        const int port = backend.start();
        ASSERT_GT(port, 0);
        EXPECT_EQ(orderFailure(port), failControl ? 200 : 404);
        EXPECT_EQ(signIn(port), failControl ? 503 : 200) << "the order is carried out only when taken";
    }
}

// The command line: `backend serve` takes failure orders over HTTP only when started with --fail.
TEST(StandInBackendTest, TheCommandLineOpensTheFailureControlOnlyWithFail) {
    Scratch scratch("serve");
    for (const bool withFail : {false, true}) {
        int output[2];
        ASSERT_EQ(::pipe(output), 0);
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        posix_spawn_file_actions_adddup2(&actions, output[1], STDOUT_FILENO);
        posix_spawn_file_actions_addclose(&actions, output[0]);
        const std::string db = (scratch / (withFail ? "fail.db" : "plain.db")).string();
        std::vector<std::string> args = {GLW_TOOL_PATH, "backend", "serve", "--port", "0", "--db", db};
        if (withFail) args.insert(args.end(), {"--fail", "slow:1"});
        std::vector<char*> argv;
        for (auto& a : args) argv.push_back(a.data());
        argv.push_back(nullptr);
        pid_t pid = 0;
        ASSERT_EQ(::posix_spawn(&pid, GLW_TOOL_PATH, &actions, nullptr, argv.data(), environ), 0);
        posix_spawn_file_actions_destroy(&actions);
        ::close(output[1]);
        // "backend: stand-in listening on http://127.0.0.1:PORT (database ...)"
        std::string said;
        std::smatch found;
        const std::regex listening(R"(listening on http://127\.0\.0\.1:(\d+))");
        char buffer[256];
        while (!std::regex_search(said, found, listening)) {
            const ssize_t n = ::read(output[0], buffer, sizeof buffer);
            if (n <= 0) break;
            said.append(buffer, static_cast<std::size_t>(n));
        }
        const int status = found.empty() ? -2 : orderFailure(std::stoi(found[1]));
        ::kill(pid, SIGTERM);
        ::waitpid(pid, nullptr, 0);
        ::close(output[0]);
        ASSERT_FALSE(found.empty()) << said;
        EXPECT_EQ(status, withFail ? 200 : 404) << (withFail ? "with --fail" : "without --fail");
    }
}

}  // namespace
