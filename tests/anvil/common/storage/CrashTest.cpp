// A process writing the store is killed at random moments; every time, the store must load, and
// hold at least every change the writer had acknowledged before it died.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <random>
#include <string>
#include <thread>

#include "anvil/common/storage/LocalStorageProvider.h"
#include "engine/Preferences.h"
#include "tests/anvil/common/storage/StorageTestSupport.h"

namespace {

namespace fs = std::filesystem;
using namespace Quenlit::Anvil::Common::Utilities::Storage;
using storage_test::kVectorPassphrase;

// What the writer has said so far: whether it is ready, and the last change it acknowledged.
struct WriterOutput {
    int fd = -1;
    std::string pending;
    bool ready = false;
    long acknowledged = 0;

    // Takes in everything readable now (the pipe is non-blocking).
    void read() {
        char buffer[4096];
        for (;;) {
            const ssize_t got = ::read(fd, buffer, sizeof buffer);
            if (got <= 0) break;
            pending.append(buffer, static_cast<std::size_t>(got));
        }
        std::size_t end;
        while ((end = pending.find('\n')) != std::string::npos) {
            const std::string line = pending.substr(0, end);
            pending.erase(0, end + 1);
            if (line == "ready")
                ready = true;
            else
                acknowledged = std::stol(line);
        }
    }
};

// Reads the writer's output until `done` holds or 20 seconds have passed.
template <typename Done>
bool waitFor(WriterOutput& output, Done done) {
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    while (!done() && std::chrono::steady_clock::now() < deadline) {
        pollfd readable{output.fd, POLLIN, 0};
        ::poll(&readable, 1, 100);
        output.read();
    }
    return done();
}

void stop(pid_t child) {
    ::kill(child, SIGKILL);
    ::waitpid(child, nullptr, 0);
}

TEST(LocalStorageCrash, KilledWriterAlwaysLeavesALoadableStoreWithEveryAcknowledgedChange) {
    std::random_device seed;
    std::mt19937 random(seed());
    const fs::path folder = fs::temp_directory_path() / ("glw-crash-" + std::to_string(random()));
    fs::create_directories(folder);

    constexpr int kKills = 150;
    long acknowledgedSoFar = 0;
    int killsWithProgress = 0;
    std::chrono::microseconds changeTime{0};
    for (int round = 0; round < kKills; ++round) {
        int out[2];
        ASSERT_EQ(::pipe(out), 0);
        const pid_t child = ::fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            ::dup2(out[1], STDOUT_FILENO);
            ::close(out[0]);
            ::close(out[1]);
            ::execl(GLW_CRASH_WRITER, GLW_CRASH_WRITER, folder.c_str(), kVectorPassphrase.c_str(),
                    static_cast<char*>(nullptr));
            ::_exit(127);
        }
        ::close(out[1]);
        ::fcntl(out[0], F_SETFL, O_NONBLOCK);
        WriterOutput output;
        output.fd = out[0];
        output.acknowledged = acknowledgedSoFar;

        // One kill in five lands anywhere in start-up (the load included); the others after the
        // first change and anywhere in the ten or so after it. How long a change takes is measured
        // once, so that slow builds (the sanitizers) are tested as thoroughly as fast ones.
        if (std::uniform_int_distribution<int>(0, 4)(random) == 0) {
            std::this_thread::sleep_for(
                std::chrono::microseconds(std::uniform_int_distribution<int>(0, 5'000)(random)));
        } else {
            if (!waitFor(output, [&] { return output.ready; })) {
                stop(child);
                FAIL() << "round " << round << ": the writer did not start";
            }
            // Every such round sees at least one change acknowledged before the kill, however
            // loaded the machine is; the kill then lands anywhere in the next ten or so changes.
            const auto started = std::chrono::steady_clock::now();
            if (!waitFor(output, [&] { return output.acknowledged > acknowledgedSoFar; })) {
                stop(child);
                FAIL() << "round " << round << ": the writer made no change";
            }
            if (changeTime.count() == 0) {
                changeTime = std::max(std::chrono::duration_cast<std::chrono::microseconds>(
                                          std::chrono::steady_clock::now() - started),
                                      std::chrono::microseconds(100));
            }
            std::this_thread::sleep_for(std::chrono::microseconds(
                std::uniform_int_distribution<std::int64_t>(0, 10 * changeTime.count())(random)));
        }
        ::kill(child, SIGKILL);
        int status = 0;
        ASSERT_EQ(::waitpid(child, &status, 0), child);
        ASSERT_TRUE(WIFSIGNALED(status)) << "the writer stopped by itself with status " << status;

        output.read();
        ::close(out[0]);
        const long acknowledged = output.acknowledged;
        if (acknowledged > acknowledgedSoFar) ++killsWithProgress;

        engine::Preferences preferences;
        ASSERT_TRUE(preferences.open(folder / "preferences.json")) << "round " << round << ": file damaged";
        for (const auto& entry : fs::directory_iterator(folder))
            ASSERT_FALSE(entry.path().filename().string().starts_with("preferences.json.bad"))
                << "round " << round << ": the writer found its own file damaged";
        LocalStorageProvider provider(preferences);
        provider.setEncryptionPassphrase(kVectorPassphrase);
        ASSERT_EQ(provider.initialize(), ReturnCode::OK);
        std::string counter = "0";
        provider.get("crash", "counter", counter);
        if (acknowledged > 0) {
            ASSERT_FALSE(provider.snapshot()._data.empty())
                << "round " << round << ": the store loaded empty";
        }
        EXPECT_GE(std::stol(counter), acknowledged)
            << "round " << round << ": an acknowledged change was lost";
        acknowledgedSoFar = std::max(acknowledged, std::stol(counter));
    }
    ::testing::Test::RecordProperty("kills_with_progress", killsWithProgress);
    // Kills that land before the writer's first save prove nothing; most must land after some.
    EXPECT_GT(killsWithProgress, kKills / 2);
    fs::remove_all(folder);
}

}  // namespace
