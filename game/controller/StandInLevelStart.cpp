/*
 * Opens levels through the session and raises the player's level as they are cleared.
 */
#include "game/controller/StandInLevelStart.h"

#include <string>

#include "anvil/common/logger/Log.h"
#include "game/controller/LevelSession.h"
#include "game/ui/InGameScreen.h"
#include "game/ui/UIController.h"

namespace Quenlit::Glyphwell {

using Anvil::Common::Utilities::Logger::Log;

void StandInLevelStart::ResumeGame(std::int32_t a_iLevel) {
    // Zero or a negative number asks for the player's current level.
    const std::int32_t level = a_iLevel > 0 ? a_iLevel : _playerLevel;
    std::string error;
    if (_session == nullptr || !_session->Open(level, error)) {
        Log::Error("GAME: Level {0} cannot be played => {1}", level, error);
        return;
    }
    UIController* ui = UIController::Instance();
    if (ui != nullptr && ui->InGameScreen() != nullptr && !ui->InGameScreen()->IsShown())
        ui->InGameScreen()->Show();
}

void StandInLevelStart::update() {
    // The rise itself makes the two levels differ, so a clear counts once: clearing level 3 at
    // player level 3 gives 4, and the next update compares 3 with 4. Replaying level 2 then
    // changes nothing.
    if (_session != nullptr && _session->IsCleared() && _session->Level() == _playerLevel) ++_playerLevel;
}

}  // namespace Quenlit::Glyphwell
