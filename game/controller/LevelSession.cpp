/*
 * Loads a level's puzzle onto the board and keeps a record of what the player does with it. Open
 * resets the record, fills the HUD and hands the words and letters to the wheel; from then on the
 * board reports to the nested Services, which write into the session's found list and clear count
 * and then call BoardServices. Meanwhile update watches for a new configuration and refreshes the
 * hint price.
 */
#include "game/controller/LevelSession.h"

#include <algorithm>

#include "anvil/common/logger/Log.h"
#include "engine/Engine.h"
#include "game/board/BonusWord.h"
#include "game/board/InputBoardUI.h"
#include "game/config/GameConfig.h"
#include "game/config/GameConfigDocument.h"
#include "game/controller/GameBehaviour.h"
#include "game/level/GameLevelLoader.h"
#include "game/ui/InGameScreen.h"

namespace Quenlit::Glyphwell {

using Anvil::Common::Utilities::Logger::Log;

void LevelSession::awake() {
    _services.SetDisplay(_screen.hud);
    _services.Install();
}

bool LevelSession::EnsureConfiguration() {
    // A configuration already in place is left alone, so the built-in copy cannot overwrite a
    // downloaded one.
    if (GameConfig::Config() != nullptr) return true;
    auto text = engine::Engine::instance().resources().loadText(GameConfig::CONFIG_RESOURCE);
    if (!text) return false;
    std::string error;
    auto config = ParseGameConfigText(*text, error);
    if (!config) {
        Log::Error("GAME: Built-in configuration unreadable => {0}", error);
        return false;
    }
    GameConfig::SetConfig(std::make_shared<const GameConfig>(std::move(*config)));
    return true;
}

void LevelSession::showHintPrice() {
    // Remembered even when it is null, so update can tell that this configuration has been dealt
    // with. Without game-play data the price falls back to the default member value of
    // GamePlayConfig.
    _priceConfig = GameConfig::Config();
    const std::int64_t hintCoins = _priceConfig && _priceConfig->GamePlayConfigData
                                       ? _priceConfig->GamePlayConfigData->HintCoins
                                       : GameConfig::GamePlayConfig{}.HintCoins;
    if (_screen.hud != nullptr) _screen.hud->HintText(std::to_string(hintCoins));
}

void LevelSession::update() {
    // Compares pointers, not contents. Holding the old configuration in _priceConfig keeps it
    // alive, so a new one cannot turn up at the same address and go unnoticed. Before a level is
    // opened there is no price to refresh.
    if (_level > 0 && GameConfig::Config() != _priceConfig) showHintPrice();
}

bool LevelSession::Open(std::int32_t level, std::string& error) {
    GameLevelLoader* levels = GameLevelLoader::Instance();
    const GameLevelLoader::Puzzle* puzzle = levels->GetPuzzle(level);
    // This check comes before any member or the HUD is changed, which is what leaves the previous
    // level intact on failure.
    if (puzzle == nullptr) {
        error = "level " + std::to_string(level) + " has no readable level file";
        return false;
    }
    _level = level;
    _clearReports = 0;
    _found.clear();
    if (GameBehaviour::HasInstance()) GameBehaviour::Instance()->m_iCurrentLevel = level;

    if (_screen.hud != nullptr) {
        _screen.hud->LevelText("Level " + std::to_string(level));
        _screen.hud->CoinBalance(_services.GetPlayerCoinBalance());
    }
    showHintPrice();

    // As for the frontier level: the star line only when the level pays a star bonus.
    const std::int64_t bonus = levels->GetBonus(level);
    // A bonus of zero or less turns the star off as a whole: line -1, no cells and a bonus of 0 go
    // to the wheel.
    const bool star = bonus > 0;
    const int starLine = star ? levels->GetBonusLetterLine(level) : -1;
    const int starCells = star ? levels->GetBonusLetters(level) : 0;
    if (_screen.wheel != nullptr)
        _screen.wheel->Load(puzzle->answersMain, puzzle->answersBonus, {}, {}, puzzle->lettersUsed, starLine,
                            starCells, star ? bonus : 0);
    Scene::InGameScene::FitGridPanel(_screen);
    Log::Debug("GAME: Level {0} opened: {1} words, {2} letters", level,
               static_cast<std::int64_t>(puzzle->answersMain.size()),
               static_cast<std::int64_t>(puzzle->lettersUsed.size()));
    return true;
}

std::vector<std::string> LevelSession::FoundBonusWords() const {
    const UI::BonusWord* box = UI::BonusWord::Instance();
    return box != nullptr ? box->extraWords : std::vector<std::string>{};
}

void LevelSession::Services::OnWordDetected(const std::string& word) {
    _session._found.push_back(word);
    BoardServices::OnWordDetected(word);
}

void LevelSession::Services::OnHintCompletedWord(const std::string& word) {
    // A completed word can be reported here and through OnHintBought, so both look for it before
    // adding it.
    if (std::find(_session._found.begin(), _session._found.end(), word) == _session._found.end())
        _session._found.push_back(word);
    BoardServices::OnHintCompletedWord(word);
}

// A bought hint counts as finding the word only when it reveals the last letter: for a four-letter
// word, 4 revealed letters add it and 3 do not.
void LevelSession::Services::OnHintBought(std::int64_t price, const std::string& word, int revealedLetters) {
    if (revealedLetters >= static_cast<int>(word.size()) &&
        std::find(_session._found.begin(), _session._found.end(), word) == _session._found.end())
        _session._found.push_back(word);
    BoardServices::OnHintBought(price, word, revealedLetters);
}

void LevelSession::Services::OnLevelClear() {
    // Repeated reports are counted and passed on too; only the first after Open is logged.
    if (++_session._clearReports == 1) Log::Debug("GAME: Level {0} cleared", _session._level);
    BoardServices::OnLevelClear();
}

}  // namespace Quenlit::Glyphwell
