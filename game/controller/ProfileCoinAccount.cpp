/*
 * Passes coin reads and changes straight to the account manager and keeps no balance of its own.
 */
#include "game/controller/ProfileCoinAccount.h"

#include "anvil/accounts/AccountManager.h"

namespace Quenlit::Glyphwell {

using Anvil::Services::Accounts::AccountManager;
using Anvil::Services::Accounts::ReturnCode;

std::int64_t ProfileCoinAccount::GetCoins() const {
    return AccountManager::LocalPlayer().Coins();
}

void ProfileCoinAccount::AddCoins(std::int64_t amount) {
    AccountManager::Instance()->addCoins(amount, [this, amount](ReturnCode rc, std::int64_t balance) {
        // A failed addition is not announced. The callback holds this, so the account must still
        // exist when it runs.
        if (rc == ReturnCode::OK && onPaid) onPaid(amount, balance);
    });
}

void ProfileCoinAccount::SubtractCoins(std::int64_t amount) {
    AccountManager::Instance()->subtractCoins(amount);
}

}  // namespace Quenlit::Glyphwell
