#include "game/controller/GameFlowScreens.h"

#include "engine/Engine.h"
#include "engine/Scene.h"
#include "game/board/InputBoardUI.h"
#include "game/board/LineWord.h"
#include "game/board/WordRegion.h"
#include "game/controller/GameBehaviour.h"
#include "game/scene/InGameHud.h"
#include "game/ui/BonusWordsUI.h"
#include "game/ui/CollectedWordsUI.h"
#include "game/ui/SlotMachineScreen.h"

namespace Quenlit::Glyphwell {

namespace {

template <class T>
T* find() {
    engine::Engine* e = engine::Engine::current();
    return e != nullptr ? e->scene().findObjectOfType<T>(true) : nullptr;
}

}  // namespace

void GameFlowScreens::ShowLevelInfo(std::int32_t level, std::int64_t hintCoins, std::int64_t balance) {
    if (auto* hud = find<Scene::InGameHud>()) {
        hud->LevelText("Level " + std::to_string(level));
        hud->HintText(std::to_string(hintCoins));
        hud->CoinBalance(balance);
    }
}

void GameFlowScreens::LoadLevel(const std::vector<std::string>& words,
                                const std::vector<std::string>& bonusWords,
                                const std::vector<std::string>& found,
                                const std::vector<std::string>& bonusFound, const std::vector<char>& letters,
                                int starLine, int starCells, std::int64_t bonus) {
    if (auto* wheel = find<UI::InputBoardUI>())
        wheel->Load(words, bonusWords, found, bonusFound, letters, starLine, starCells, bonus);
}

bool GameFlowScreens::IsGridFull() {
    const UI::WordRegion* grid = UI::WordRegion::Instance();
    if (grid == nullptr) return true;
    for (const UI::LineWord* line : grid->lines)
        if (!line->IsShown()) return false;
    return true;
}

void GameFlowScreens::ShowInGameScreen() {}
void GameFlowScreens::HideInGameScreen() {}
bool GameFlowScreens::IsInGameScreenShown() {
    auto* hud = find<Scene::InGameHud>();
    return hud != nullptr && hud->IsShown();
}

void GameFlowScreens::ShowLevelClearBanner(const std::string&, Callback onShown) {
    if (onShown) onShown();
}
void GameFlowScreens::HideLevelClearBanner(Callback onHidden) {
    if (onHidden) onHidden();
}
void GameFlowScreens::PlayCurtain(Callback onCovered) {
    if (onCovered) onCovered();
}

UI::SlotMachineScreen* GameFlowScreens::SlotMachine() {
    return find<UI::SlotMachineScreen>();
}

void GameFlowScreens::FlyCoinsToBalance(std::int64_t, engine::Vector2) {}

UI::BonusWordsUI* GameFlowScreens::BonusWordsScreen() {
    return find<UI::BonusWordsUI>();
}
UI::CollectedWordsUI* GameFlowScreens::CollectedWordsDialog() {
    return find<UI::CollectedWordsUI>();
}

void GameFlowScreens::ShowRatingDialog() {}
void GameFlowScreens::ShowLevelSelect() {}
void GameFlowScreens::ShowMainMenu() {}

}  // namespace Quenlit::Glyphwell
