// The screens as the level flow drives them: the in-game screen's caption, price, balance and board,
// the level-clear banner, the curtain between levels, the coin flight, the bonus-word screens, the
// rating offer, the level select and the main menu.
// Each call reaches the screen through the scene's screen controller; a screen the scene does not
// hold is skipped and its completion runs at once, so the flow never stalls. Main thread only.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "engine/Math.h"

namespace Quenlit::Glyphwell {

namespace UI {
class BonusWordsUI;
class CollectedWordsUI;
}  // namespace UI

struct GameFlowScreens {
    using Callback = std::function<void()>;

    // The in-game screen.
    static void ShowLevelInfo(std::int32_t level, std::int64_t hintCoins, std::int64_t balance);
    // The caption over the board in place of "Level N" (the daily puzzle's date).
    static void ShowCaption(const std::string& caption);
    static void LoadLevel(const std::vector<std::string>& words, const std::vector<std::string>& bonusWords,
                          const std::vector<std::string>& found, const std::vector<std::string>& bonusFound,
                          const std::vector<char>& letters, int starLine, int starCells, std::int64_t bonus,
                          const std::vector<std::pair<std::string, std::int32_t>>& hintedLetters = {});
    // Every line of the grid on the board is filled (true when there is no grid).
    static bool IsGridFull();
    static void ShowInGameScreen();
    static void HideInGameScreen();
    static bool IsInGameScreenShown();

    // The level-clear banner: onShown when it has finished appearing, onHidden when it has gone.
    static void ShowLevelClearBanner(const std::string& label, Callback onShown);
    static void HideLevelClearBanner(Callback onHidden);
    // The curtain: onCovered runs while it covers the screen.
    static void PlayCurtain(Callback onCovered);

    // A coin badge with `amount` from a world point to the balance; the balance display follows the
    // player's balance when it lands; then `onLanded` (at once when there is nothing to fly with).
    static void FlyCoinsToBalance(std::int64_t amount, engine::Vector2 from, Callback onLanded = {});

    static UI::BonusWordsUI* BonusWordsScreen();
    static UI::CollectedWordsUI* CollectedWordsDialog();

    static void ShowRatingDialog();
    static void ShowLevelSelect();
    // The back key on the level select now shown leaves the level for the main menu.
    static void LevelSelectBackToMainMenu();
    static void ShowMainMenu();
};

}  // namespace Quenlit::Glyphwell
