// The daily puzzles' state travels with the profile: a day cleared on one device is done on the other,
// which goes on with the streak, and the first device then sees both days. The state is written as
// the game writes it (one profile entry, with the coins in the same change) and read back through the
// stand-in backend's cloud copy.
#include <gtest/gtest.h>

#include "game/daily/DailyRules.h"
#include "tests/anvil/accounts/manager/TwoDevicesSupport.h"

namespace accounts_test {
namespace {

using Quenlit::Glyphwell::DailyClear;
using Quenlit::Glyphwell::DailyDate;
using Quenlit::Glyphwell::DailyDayStatus;
using Quenlit::Glyphwell::DailyRewards;
using Quenlit::Glyphwell::DailyRules;
using Quenlit::Glyphwell::DailyState;

constexpr const char* kDailyKey = "gmdatadaily";

class DailyTwoDevicesTest : public TwoDevicesTest {
  protected:
    DailyState state() {
        const std::string* text = AccountManager::LocalPlayer().Data().find(kDailyKey);
        return text ? DailyState::FromJson(nlohmann::json::parse(*text, nullptr, false)) : DailyState{};
    }
    // Clears `day` with the clock at `today`, storing the state and the coins in one change.
    DailyClear clear(const DailyDate& day, const DailyDate& today) {
        DailyState s = state();
        const DailyClear paid = DailyRules::Clear(s, day, today, DailyRewards{});
        manager().updateData({{kDailyKey, s.toJson().dump()}});
        if (paid.coins > 0) manager().addCoins(paid.coins);
        return paid;
    }
};

TEST_F(DailyTwoDevicesTest, ADayClearedOnOneDeviceIsDoneOnTheOtherAndTheStreakGoesOn) {
    const DailyDate monday{2027, 1, 4}, tuesday{2027, 1, 5};
    playOn(folderA, "device-A");
    const std::int64_t start = AccountManager::LocalPlayer().Coins();
    EXPECT_EQ(clear(monday, monday).coins, 50);
    saveToCloud();

    playOn(folderB, "device-B");
    EXPECT_EQ(DailyRules::Status(state(), monday), DailyDayStatus::Done) << "device B has A's day";
    EXPECT_EQ(DailyRules::ShownStreak(state(), tuesday), 1);
    const DailyClear again = clear(monday, monday);
    EXPECT_TRUE(again.alreadyDone);
    EXPECT_EQ(again.coins, 0) << "a day done on another device pays nothing again";
    EXPECT_EQ(clear(tuesday, tuesday).coins, 60) << "the streak goes on from A's day";
    saveToCloud();

    playOn(folderA, "device-A");
    EXPECT_EQ(DailyRules::Status(state(), tuesday), DailyDayStatus::Done);
    EXPECT_EQ(DailyRules::ShownStreak(state(), tuesday), 2);
    EXPECT_EQ(AccountManager::LocalPlayer().Coins(), start + 50 + 60);
}

}  // namespace
}  // namespace accounts_test
