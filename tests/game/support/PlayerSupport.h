// Tests of the game that need a signed-in player with a given balance: an offline device sign-in on
// the test's data folder, then the balance set through the account manager (the one gateway for coins).
#pragma once

#include <cstdint>

#include "anvil/accounts/AccountManager.h"

namespace glwtest {

inline void signInOfflineWithCoins(std::int64_t coins) {
    using Quenlit::Anvil::Services::Accounts::AccountManager;
    using Quenlit::Anvil::Services::Accounts::AccountType;
    AccountManager* accounts = AccountManager::Instance();
    accounts->LoginOfflineMode(AccountType::DEVICE);
    const std::int64_t now = AccountManager::LocalPlayer().Coins();
    if (coins >= now)
        accounts->addCoins(coins - now);
    else
        accounts->subtractCoins(now - coins);
}

inline std::int64_t playerCoins() {
    return Quenlit::Anvil::Services::Accounts::AccountManager::LocalPlayer().Coins();
}

}  // namespace glwtest
