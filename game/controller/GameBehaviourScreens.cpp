// The game controller's operations for the menus: the main menu's first showing and the level
// select (its chapter entries, their locks, play and replay).
#include <string>

#include "game/config/GameConfig.h"
#include "game/controller/GameBehaviour.h"
#include "game/controller/GameResources.h"
#include "game/level/GameLevelLoader.h"
#include "game/ui/ChapterItemUI.h"
#include "game/ui/LevelSelectUI.h"
#include "game/ui/MainMenuUI.h"
#include "game/ui/UIController.h"

namespace Quenlit::Glyphwell {

void GameBehaviour::ShowMainMenuScreen(UI::MainMenuUI& menu) {
    _setMainMenuFacebookButton(menu);
    if (!menu.IsShown()) menu.Show();
}

void GameBehaviour::PrepareLevelSelectScreen() {
    // The entries are made once a run: a second call (a second configuration load) would list
    // every chapter twice.
    if (!_ChapterList.empty()) return;
    GameLevelLoader* levels = GameLevelLoader::Instance();
    levels->ChapterLevelMapData();
    const std::int32_t chapters = levels->GetTotalChapters();
    _ChapterList.clear();
    UIController* ui = UIController::Instance();
    UI::LevelSelectUI* screen = ui != nullptr ? ui->LevelSelectScreen() : nullptr;
    if (screen == nullptr) return;
    for (std::int32_t c = 1; c <= chapters; ++c) {
        UI::ChapterItemUI* item = screen->AddChapterItem();
        if (item == nullptr) break;
        item->ChapterNumber(c);
        _ChapterList.push_back(item);
    }
}

void GameBehaviour::UpdateAndShowLevelSelectScreen() {
    const std::vector<std::int32_t>& map = GameLevelLoader::Instance()->ChapterLevelMapData();
    const std::int64_t player = GetPlayerLevel();
    std::int64_t before = 0;
    for (UI::ChapterItemUI* item : _ChapterList) {
        item->IsUnlocked(before < player);
        item->IsExpanded(false);
        const auto c = static_cast<std::size_t>(item->ChapterNumber());
        if (c < map.size()) before += map[c];
    }
    if (UIController* ui = UIController::Instance(); ui != nullptr && ui->LevelSelectScreen() != nullptr)
        ui->LevelSelectScreen()->Show();
}

void GameBehaviour::OnPlayLevelButtonClicked(std::int32_t i_aLevel) {
    if (UIController* ui = UIController::Instance(); ui != nullptr && ui->LevelSelectScreen() != nullptr)
        ui->LevelSelectScreen()->Hide();
    ResumeGame(i_aLevel);
}

void GameBehaviour::OnReplayLevelButtonClicked(std::int32_t i_aLevel) {
    OnPlayLevelButtonClicked(i_aLevel);
}

}  // namespace Quenlit::Glyphwell
