// Two devices, one player: each "device" is its own data folder and device id, signed in with Google to
// the stand-in backend; they take turns, as one process runs one game at a time.
#pragma once

#include "tests/anvil/accounts/manager/AccountTestSupport.h"

namespace accounts_test {

class TwoDevicesTest : public AccountTest {
  protected:
    void SetUp() override {
        AccountTest::SetUp();
        folderA = folder;
        folderB = folder.string() + "-B";
        fs::create_directories(folderB);
        startStandIn();
    }
    void TearDown() override {
        AccountTest::TearDown();
        fs::remove_all(folderB);
    }
    // Quits the running game and starts the other device's, signed in with Google.
    void playOn(const fs::path& device, const std::string& deviceId) {
        folder = device;
        native->deviceId = deviceId;
        google->authenticated = false;
        restart();
        Outcome o;
        manager().Login(AccountType::GOOGLEPLAY, completion(o), profileUpdated(o), newAccount(o));
        ASSERT_TRUE(waitForLogin());
        ASSERT_EQ(o.calls.front(), "complete OK GOOGLEPLAY");
        if (AccountManager::LocalPlayer().Coins() == 0 && manager().NewAccount()) manager().addCoins(200);
    }
    // Waits for the next cloud save to land (one timer period).
    void saveToCloud() {
        advance(61);
        ASSERT_TRUE(runUntil(
            [&] {
                return manager().CloudPlayer().LastModified() == AccountManager::LocalPlayer().LastModified();
            },
            600, 1.0 / 60.0, true));
    }
    std::string level() { return *AccountManager::LocalPlayer().Data().find("gmdatalvl"); }

    fs::path folderA, folderB;
};

}  // namespace accounts_test
