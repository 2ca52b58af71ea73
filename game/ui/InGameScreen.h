// The screen around the puzzle board while a level is played: the level caption, the hint price,
// the coin balance that counts to each new value, the row of buttons, the in-game music and the
// question whether to leave for the lobby on the back key. It is also the board's view of the
// screen (toast, balance, coin flights, input block). A full screen (UIBase): shown exactly while
// its main panel is active. Layout and animation are the scene builder's. Main thread only.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "engine/ui/Text.h"
#include "game/seams/InGameDisplay.h"
#include "game/ui/UIBase.h"

namespace Quenlit::Glyphwell::UI {

class InputBoardUI;
class WordRegion;
class MessageText;
class SceneUtils;

class InGameScreen : public FullScreenUI, public Seams::IInGameDisplay {
  public:
    using Callback = std::function<void()>;

    // Set with the scene.
    engine::ui::Text* m_LevelText = nullptr;
    // The caption's size, made smaller for a caption wider than captionMaxWidth (0: no limit).
    float captionSize = 0, captionMaxWidth = 0;
    engine::ui::Text* m_CoinsText = nullptr;
    engine::ui::Text* m_HintText = nullptr;
    InputBoardUI* m_InputBoard = nullptr;
    WordRegion* m_WordRegion = nullptr;
    SceneUtils* m_SceneUtils = nullptr;
    MessageText* m_MessageText = nullptr;  // the toast line
    float balanceScaleUp = 1.5f;
    float balanceScaleSeconds = 0.25f;

    // Set once by the screen controller.
    Callback OnSettingsButtonClickedCallback;
    Callback OnAskAFriendsButtonClickedCallback;
    Callback OnFreeChipsButtonClickedCallback;
    Callback OnHintButtonClickedCallback;
    Callback OnTopCenterButtonClickedCallback;

    void LevelText(const std::string& value);
    void HintText(const std::string& value);
    // Reading: the value the display counts towards. Writing a new value scales the number up,
    // plays "balance-coin-update" and counts from the previous target to it in a second; a newer
    // value stops a running count at its next step. The same value again does nothing.
    std::int64_t CoinBalance() const { return m_longCoinBalanceCurrent; }
    void CoinBalance(std::int64_t a_lValue);

    void LoadLevel(const std::vector<std::string>& a_lstWordList,
                   const std::vector<std::string>& a_lstBonusWords,
                   const std::vector<std::string>& a_lstWordsDetected,
                   const std::vector<std::string>& a_lstBonusWordsDetected,
                   const std::vector<char>& a_strLetters, int a_iBonusLetterLine, int a_iBonusLetters,
                   std::int64_t a_lCoinBonus);

    void Show() override;
    void Hide() override;
    using UIBase::Hide;
    // "EXIT" / "Are you sure you want to exit To lobby?": "Yes" leaves for the main menu.
    void OnBackButtonPressed() override;

    // Bound to the buttons by the scene.
    void OnSettingsButtonClicked();
    void OnAskAFriendsButtonClicked();
    void OnFreeChipsButtonClicked();
    void OnHintButtonClicked();
    void OnTopCenterButtonClicked();

    // IInGameDisplay
    void ShowToast(const std::string& text) override;
    void SetBalanceDisplay(std::int64_t balance) override { CoinBalance(balance); }
    void ShowCoinFlyToBalance(engine::Vector2 worldFrom, std::int64_t amount,
                              std::function<void()> onLanded) override;
    // Not shown, or anything but the compliment banner stands over it: the in-game menus
    // (UIController::IsInGameSubMenuActive without the banner), any dialog or screen shown on top
    // (message, rating, bonus words, found words, settings, tutorial, friends, invite, other games,
    // the main menu) or the curtain between levels. The wheel takes neither keys nor the pointer then.
    bool IsInputBlocked() const override;
    // For scenes without a screen controller (tests, tools): an overlay of their own.
    void SetOverlayActive(bool active) { _overlay = active; }

    std::string_view typeName() const override { return "InGameScreen"; }

  protected:
    void awake() override;
    void onDestroy() override;

  private:
    std::int64_t m_longCoinBalanceCurrent = 0;
    bool _balanceShown = false;  // a balance has been written (the first is written at once)
    bool _overlay = false;
    engine::TweenPtr _scale;
};

}  // namespace Quenlit::Glyphwell::UI
