// Two devices, one player: progress made on data folder A reaches data folder B through the stand-in
// backend, and back. Each "device" is its own data folder and device id; they take turns, as one
// process runs one game at a time.
#include <gtest/gtest.h>

#include "tests/anvil/accounts/manager/TwoDevicesSupport.h"

namespace accounts_test {
namespace {

TEST_F(TwoDevicesTest, ProgressOnOneDeviceReachesTheOtherAndBack) {
    playOn(folderA, "device-A");
    manager().addData("gmdatalvl", "5");
    manager().subtractCoins(50);  // a hint
    saveToCloud();
    const std::string playerId = AccountManager::LocalPlayer().Id();

    playOn(folderB, "device-B");
    EXPECT_EQ(AccountManager::LocalPlayer().Id(), playerId);
    EXPECT_EQ(level(), "5") << "device B picks up device A's progress";
    EXPECT_EQ(AccountManager::LocalPlayer().Coins(), 150);
    manager().addData("gmdatalvl", "8");
    manager().addCoins(30);
    saveToCloud();

    playOn(folderA, "device-A");
    EXPECT_EQ(level(), "8") << "and device A then picks up device B's";
    EXPECT_EQ(AccountManager::LocalPlayer().Coins(), 180);
}

TEST_F(TwoDevicesTest, AnOlderCloudCopyDoesNotUndoNewerLocalPlay) {
    playOn(folderA, "device-A");
    manager().addData("gmdatalvl", "5");
    saveToCloud();
    playOn(folderB, "device-B");
    // Device B goes on without a network: its next save fails, its profile stays newer.
    standIn->setFailure({glwtool::standin::StandInBackend::FailMode::ErrorEnvelope, -1, 0});
    manager().addData("gmdatalvl", "6");
    advance(61);
    frames(30);
    standIn->setFailure({});

    // Back on B later: the local profile is newer than the cloud copy, so it stays and is sent up.
    playOn(folderB, "device-B");
    EXPECT_EQ(level(), "6");
    ASSERT_TRUE(runUntil(
        [&] {
            return manager().CloudPlayer().LastModified() == AccountManager::LocalPlayer().LastModified();
        },
        600, 1.0 / 60.0, true));
    playOn(folderA, "device-A");
    EXPECT_EQ(level(), "6");
}

}  // namespace
}  // namespace accounts_test
