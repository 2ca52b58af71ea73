/*
 * Signs the player in offline and lets the start-up go on even when that fails. DoAutoLogin()
 * raises m_bAutoLogin; the result callback, or the fallback after the call, lowers it and then
 * calls OnFirstProfileDelivered(). The delivered flag decides between the two.
 */
#include "game/controller/OfflineSignIn.h"

#include "anvil/accounts/AccountManager.h"
#include "anvil/common/logger/Log.h"
#include "game/config/GameConfig.h"
#include "game/controller/GameBehaviour.h"

namespace Quenlit::Glyphwell {

using Anvil::Common::Utilities::Logger::Log;
using Anvil::Services::Accounts::AccountManager;
using Anvil::Services::Accounts::AccountType;
using Anvil::Services::Accounts::ReturnCode;

void OfflineSignIn::DoAutoLogin() {
    GameBehaviour* game = GameBehaviour::Instance();
    game->m_bAutoLogin = true;
    bool delivered = false;
    // The result callback writes to a local of this method and the check below reads it, so the
    // sign-in has to report before LoginOfflineMode() returns.
    AccountManager::Instance()->LoginOfflineMode(
        AccountType::DEVICE, {},
        [&delivered](ReturnCode rc) {
            if (delivered) return;
            delivered = true;
            GameBehaviour* g = GameBehaviour::Instance();
            // The keys are touched only after a successful sign-in; a result with another code
            // still lets the start-up continue.
            if (rc == ReturnCode::OK) g->ShortenDetectedBonusWordsKeys();
            g->m_bAutoLogin = false;
            g->OnFirstProfileDelivered();
        },
        [] {
            const auto config = GameConfig::Config();
            const std::int64_t welcome = config && config->GamePlayConfigData
                                             ? config->GamePlayConfigData->InitialCoinDeposite
                                             : GameConfig::GamePlayConfig{}.InitialCoinDeposite;
            Log::Info("GAME: New player: welcome deposit of {0} coins", welcome);
            GameBehaviour::Instance()->addCoinsToPlayerBalance(welcome);
        });
    if (!delivered) {
        // No profile could be read or made: play on with a fresh one rather than stay on the splash.
        Log::Error("GAME: Offline sign-in failed; playing without a stored profile");
        game->m_bAutoLogin = false;
        game->OnFirstProfileDelivered();
    }
}

}  // namespace Quenlit::Glyphwell
