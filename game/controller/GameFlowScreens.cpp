/*
 * Passes the level flow's requests on to the UI and keeps no state of its own: the screen is
 * looked up afresh on each call, so one that appears or goes away between calls is handled. The
 * in-game screen, banner, curtain and main menu come from UIController, the grid and the coin
 * flight from their own instances, and the rating dialog and the opening of the level select from
 * GameBehaviour. Steps that take time report through a callback, from which the flow continues.
 */
#include "game/controller/GameFlowScreens.h"

#include "game/board/LineWord.h"
#include "game/board/WordRegion.h"
#include "game/controller/GameBehaviour.h"
#include "game/ui/BonusWordsUI.h"
#include "game/ui/CoinFlyAnimator.h"
#include "game/ui/CollectedWordsUI.h"
#include "game/ui/InGameScreen.h"
#include "game/ui/LevelClearUI.h"
#include "game/ui/LevelSelectUI.h"
#include "game/ui/MainMenuUI.h"
#include "game/ui/TransitionEffect.h"
#include "game/ui/UIController.h"

namespace Quenlit::Glyphwell {

namespace {

// Null both when there is no controller and when the controller has no in-game screen, so callers
// need a single check.
UI::InGameScreen* inGame() {
    UIController* ui = UIController::Instance();
    return ui != nullptr ? ui->InGameScreen() : nullptr;
}

}  // namespace

void GameFlowScreens::ShowLevelInfo(std::int32_t level, std::int64_t hintCoins, std::int64_t balance) {
    if (UI::InGameScreen* screen = inGame()) {
        screen->LevelText("Level " + std::to_string(level));
        screen->HintText(std::to_string(hintCoins));
        screen->CoinBalance(balance);
    }
}

// Writes to the same text as ShowLevelInfo, so whichever of the two runs last stays on screen; a
// caption has to come after the level info.
void GameFlowScreens::ShowCaption(const std::string& caption) {
    if (UI::InGameScreen* screen = inGame()) screen->LevelText(caption);
}

void GameFlowScreens::LoadLevel(const std::vector<std::string>& words,
                                const std::vector<std::string>& bonusWords,
                                const std::vector<std::string>& found,
                                const std::vector<std::string>& bonusFound, const std::vector<char>& letters,
                                int starLine, int starCells, std::int64_t bonus,
                                const std::vector<std::pair<std::string, std::int32_t>>& hintedLetters) {
    UI::InGameScreen* screen = inGame();
    if (screen == nullptr) return;
    screen->LoadLevel(words, bonusWords, found, bonusFound, letters, starLine, starCells, bonus);
    // Hints go on after the load, since they mark letters in the lines the load has just set up.
    if (screen->m_WordRegion != nullptr && !hintedLetters.empty())
        screen->m_WordRegion->ShowHintedLetters(hintedLetters);
}

bool GameFlowScreens::IsGridFull() {
    const UI::WordRegion* grid = UI::WordRegion::Instance();
    if (grid == nullptr) return true;
    // One line not yet shown settles the answer; a grid with no lines counts as full.
    for (const UI::LineWord* line : grid->lines)
        if (!line->IsShown()) return false;
    return true;
}

void GameFlowScreens::ShowInGameScreen() {
    if (UI::InGameScreen* screen = inGame(); screen != nullptr && !screen->IsShown()) screen->Show();
}

void GameFlowScreens::HideInGameScreen() {
    if (UI::InGameScreen* screen = inGame(); screen != nullptr && screen->IsShown()) screen->Hide();
}

bool GameFlowScreens::IsInGameScreenShown() {
    UI::InGameScreen* screen = inGame();
    return screen != nullptr && screen->IsShown();
}

// Without a panel the callback runs before this call returns, so the caller must have its own
// state ready first. The callback is tested because calling an empty std::function throws;
// HideLevelClearBanner and PlayCurtain follow the same pattern.
void GameFlowScreens::ShowLevelClearBanner(const std::string& label, Callback onShown) {
    UIController* ui = UIController::Instance();
    if (ui == nullptr || ui->LevelClearPanel() == nullptr) {
        if (onShown) onShown();
        return;
    }
    ui->LevelClearPanel()->Show(label, std::move(onShown));
}

void GameFlowScreens::HideLevelClearBanner(Callback onHidden) {
    UIController* ui = UIController::Instance();
    if (ui == nullptr || ui->LevelClearPanel() == nullptr) {
        if (onHidden) onHidden();
        return;
    }
    ui->LevelClearPanel()->Hide(std::move(onHidden));
}

void GameFlowScreens::PlayCurtain(Callback onCovered) {
    UIController* ui = UIController::Instance();
    if (ui == nullptr || ui->TransitionEffect() == nullptr) {
        if (onCovered) onCovered();
        return;
    }
    ui->TransitionEffect()->Show(std::move(onCovered), nullptr);
}

void GameFlowScreens::FlyCoinsToBalance(std::int64_t amount, engine::Vector2 from, Callback onLanded) {
    UI::CoinFlyAnimator* flights = UI::CoinFlyAnimator::Instance();
    // Runs at landing, when the screen may have changed, so it looks the screen up again rather
    // than holding a pointer. The flown amount is ignored: the display takes the balance the game
    // holds by then, so the coins must be credited before landing to show up.
    auto showBalance = [landed = std::move(onLanded)](std::int64_t) {
        if (UI::InGameScreen* screen = inGame(); screen != nullptr && GameBehaviour::HasInstance())
            screen->CoinBalance(GameBehaviour::Instance()->GetPlayerCoinBalance());
        if (landed) landed();
    };
    if (flights == nullptr) {
        showBalance(amount);
        return;
    }
    flights->ShowCoinFlyToBalance(amount, from, showBalance);
}

UI::BonusWordsUI* GameFlowScreens::BonusWordsScreen() {
    UIController* ui = UIController::Instance();
    return ui != nullptr ? ui->BonusWordsScreen() : nullptr;
}

UI::CollectedWordsUI* GameFlowScreens::CollectedWordsDialog() {
    UIController* ui = UIController::Instance();
    return ui != nullptr ? ui->CollectedWordsDialog() : nullptr;
}

void GameFlowScreens::ShowRatingDialog() {
    if (GameBehaviour::HasInstance()) GameBehaviour::Instance()->ShowRatingDialog();
}

void GameFlowScreens::ShowLevelSelect() {
    if (GameBehaviour::HasInstance()) GameBehaviour::Instance()->UpdateAndShowLevelSelectScreen();
}

void GameFlowScreens::LevelSelectBackToMainMenu() {
    UIController* ui = UIController::Instance();
    // The handler can be set only while the level select is shown, so this has to follow
    // ShowLevelSelect; called earlier, it changes nothing.
    if (ui == nullptr || ui->LevelSelectScreen() == nullptr || !ui->LevelSelectScreen()->IsShown()) return;
    ui->LevelSelectScreen()->OnBackButtonClosedCallback = [] {
        HideInGameScreen();
        ShowMainMenu();
    };
}

void GameFlowScreens::ShowMainMenu() {
    UIController* ui = UIController::Instance();
    if (ui != nullptr && ui->MainMenu() != nullptr && !ui->MainMenu()->IsShown()) ui->MainMenu()->Show();
}

}  // namespace Quenlit::Glyphwell
