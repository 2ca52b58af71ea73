// One game per data folder: the lock is held once, a knock reaches only a holder that listens, and a
// socket left behind by a game that ended does not keep the next one from answering.
#include "engine/InstanceLock.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <atomic>
#include <fstream>

namespace {

namespace fs = std::filesystem;
using engine::InstanceLock;

class InstanceLockTest : public ::testing::Test {
  protected:
    void SetUp() override {
        folder = fs::temp_directory_path() / ("glw-lock-" + std::to_string(::getpid()));
        fs::remove_all(folder);
        fs::create_directories(folder);
    }
    void TearDown() override { fs::remove_all(folder); }
    fs::path folder;
};

TEST_F(InstanceLockTest, HeldOnceAnsweredOnlyWhileListeningAndFreeAgainAfter) {
    std::unique_ptr<InstanceLock> first, second;
    ASSERT_EQ(InstanceLock::acquire(folder, first), InstanceLock::Outcome::Acquired);
    EXPECT_EQ(InstanceLock::acquire(folder, second), InstanceLock::Outcome::HeldByAnother);
    EXPECT_EQ(second, nullptr);
    EXPECT_FALSE(InstanceLock::knock(folder, 200)) << "a holder that does not listen (a headless run)";

    // What a game that was killed leaves behind: a socket file nobody listens on.
    std::ofstream(folder / "glyphwell.sock") << "";
    std::atomic<int> knocks{0};
    ASSERT_TRUE(first->listen([&] { ++knocks; }));
    EXPECT_EQ(fs::status(folder / "glyphwell.sock").permissions() & fs::perms::all,
              fs::perms::owner_read | fs::perms::owner_write);
    EXPECT_TRUE(InstanceLock::knock(folder));
    EXPECT_TRUE(InstanceLock::knock(folder));
    EXPECT_EQ(knocks.load(), 2);

    first->stopListening();
    EXPECT_FALSE(InstanceLock::knock(folder, 200));
    EXPECT_FALSE(fs::exists(folder / "glyphwell.sock"));
    first.reset();
    EXPECT_EQ(InstanceLock::acquire(folder, second), InstanceLock::Outcome::Acquired)
        << "let go with its holder";
}

TEST_F(InstanceLockTest, AFolderWhereNoLockCanBeMadeSaysWhy) {
    std::unique_ptr<InstanceLock> lock;
    std::string problem;
    EXPECT_EQ(InstanceLock::acquire(folder / "missing", lock, &problem), InstanceLock::Outcome::Failed);
    EXPECT_NE(problem.find("glyphwell.lock"), std::string::npos) << problem;
}

}  // namespace
