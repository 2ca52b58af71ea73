#include "game/ui/InGameScreen.h"

#include "engine/GameObject.h"
#include "engine/tween/TweenShortcuts.h"
#include "game/board/InputBoardUI.h"
#include "game/controller/GameBehaviour.h"
#include "game/controller/GameResources.h"
#include "game/services/GameMusic.h"
#include "game/ui/BackButtonHandler.h"
#include "game/ui/BonusWordsUI.h"
#include "game/ui/CoinFlyAnimator.h"
#include "game/ui/CollectedWordsUI.h"
#include "game/ui/FriendsScreenUI.h"
#include "game/ui/InviteScreenUI.h"
#include "game/ui/MainMenuUI.h"
#include "game/ui/MessageDialogUI.h"
#include "game/ui/MessageText.h"
#include "game/ui/OtherGamesUI.h"
#include "game/ui/RatingDialogUI.h"
#include "game/ui/SceneUtils.h"
#include "game/ui/SettingsScreenUI.h"
#include "game/ui/SmoothIncrementer.h"
#include "game/ui/TransitionEffect.h"
#include "game/ui/TutorialScreenUI.h"
#include "game/ui/UIController.h"

namespace Quenlit::Glyphwell::UI {

void InGameScreen::awake() {
    if (m_SceneUtils != nullptr) SceneUtils::SetInstance(m_SceneUtils);
}

void InGameScreen::onDestroy() {
    // The scale tween works on the coin text's transform, so it is stopped before the base class
    // tears the screen down.
    if (_scale) _scale->kill();
    FullScreenUI::onDestroy();
}

void InGameScreen::LevelText(const std::string& value) {
    if (m_LevelText == nullptr) return;
    m_LevelText->setText(value);
    if (captionSize <= 0 || captionMaxWidth <= 0) return;
    // A long caption (the daily puzzle's date) shrinks to fit beside the balance.
    m_LevelText->setFontSize(captionSize);
    const float width = m_LevelText->preferredWidth();
    if (width > captionMaxWidth) m_LevelText->setFontSize(captionSize * captionMaxWidth / width);
}

void InGameScreen::HintText(const std::string& value) {
    if (m_HintText != nullptr) m_HintText->setText(value);
}

void InGameScreen::CoinBalance(std::int64_t a_lValue) {
    // The first balance of a run is the player's, not a payment: written at once, with no count up
    // from 0 and no coin sound.
    if (!_balanceShown && m_CoinsText != nullptr) {
        _balanceShown = true;
        m_longCoinBalanceCurrent = a_lValue;
        m_CoinsText->setText(std::to_string(a_lValue));
        return;
    }
    if (a_lValue == m_longCoinBalanceCurrent) return;
    const std::int64_t from = m_longCoinBalanceCurrent;
    m_longCoinBalanceCurrent = a_lValue;
    const std::int64_t target = a_lValue;
    if (m_CoinsText == nullptr) return;
    engine::RectTransform* rt = &m_CoinsText->gameObject().transform();
    if (_scale) _scale->kill();
    _scale = engine::scaleTo(*rt, balanceScaleUp, balanceScaleSeconds);
    _scale->setEase(engine::Ease::Linear);
    PlaySound("balance-coin-update");
    SmoothIncrementer::Do(
        [this, target, rt](std::int64_t value) {
            m_CoinsText->setText(std::to_string(value));
            if (value == target) {
                if (_scale) _scale->kill();
                _scale = engine::scaleTo(*rt, 1.0f, balanceScaleSeconds);
                _scale->setEase(engine::Ease::Linear);
            }
        },
        from, target, [this, target] { return !isDestroyed() && target == m_longCoinBalanceCurrent; });
}

void InGameScreen::LoadLevel(const std::vector<std::string>& a_lstWordList,
                             const std::vector<std::string>& a_lstBonusWords,
                             const std::vector<std::string>& a_lstWordsDetected,
                             const std::vector<std::string>& a_lstBonusWordsDetected,
                             const std::vector<char>& a_strLetters, int a_iBonusLetterLine,
                             int a_iBonusLetters, std::int64_t a_lCoinBonus) {
    if (m_InputBoard == nullptr) return;
    m_InputBoard->Load(a_lstWordList, a_lstBonusWords, a_lstWordsDetected, a_lstBonusWordsDetected,
                       a_strLetters, a_iBonusLetterLine, a_iBonusLetters, a_lCoinBonus);
}

void InGameScreen::Show() {
    PushAndShowPanel();
    GameMusic::OnInGameScreenShown();  // from its start, even when it already plays
}

void InGameScreen::Hide() {
    HidePanel();
}

void InGameScreen::OnBackButtonPressed() {
    UIController* ui = UIController::Instance();
    if (ui == nullptr || ui->MessageDialog() == nullptr) return;
    ui->MessageDialog()->SetData(
        "EXIT", "Are you sure you want to exit To lobby?", "Yes",
        [this] {
            Hide();
            if (UIController* c = UIController::Instance();
                c != nullptr && c->MainMenu() != nullptr && !c->MainMenu()->IsShown())
                c->MainMenu()->Show();
        },
        "No", nullptr, true, nullptr);
    ui->MessageDialog()->FocusTheSecondAnswer();
    ui->MessageDialog()->Show();
}

void InGameScreen::OnSettingsButtonClicked() {
    if (OnSettingsButtonClickedCallback) OnSettingsButtonClickedCallback();
}
void InGameScreen::OnAskAFriendsButtonClicked() {
    if (OnAskAFriendsButtonClickedCallback) OnAskAFriendsButtonClickedCallback();
}
void InGameScreen::OnFreeChipsButtonClicked() {
    if (OnFreeChipsButtonClickedCallback) OnFreeChipsButtonClickedCallback();
}
void InGameScreen::OnHintButtonClicked() {
    if (OnHintButtonClickedCallback) OnHintButtonClickedCallback();
}
void InGameScreen::OnTopCenterButtonClicked() {
    if (OnTopCenterButtonClickedCallback) OnTopCenterButtonClickedCallback();
}

void InGameScreen::ShowToast(const std::string& text) {
    if (m_MessageText != nullptr) m_MessageText->ShowMessage(text);
}

// The flight is skipped when there is no animator or the screen is hidden. onLanded then runs
// immediately, so a caller that updates the balance there is not left waiting.
void InGameScreen::ShowCoinFlyToBalance(engine::Vector2 worldFrom, std::int64_t amount,
                                        std::function<void()> onLanded) {
    if (CoinFlyAnimator* flights = CoinFlyAnimator::Instance(); flights != nullptr && IsShown()) {
        // The animator passes the amount to its callback, but onLanded takes no argument, so the
        // wrapper drops it.
        flights->ShowCoinFlyToBalance(amount, worldFrom, [cb = std::move(onLanded)](std::int64_t) {
            if (cb) cb();
        });
        return;
    }
    if (onLanded) onLanded();
}

bool InGameScreen::IsInputBlocked() const {
    if (!IsShown() || _overlay) return true;
    const UIController* ui = UIController::Instance();
    if (ui == nullptr) return false;
    if (ui->IsInGameSubMenuActive(/*countCompliment=*/false)) return true;
    // The in-game menus above are not all that can stand over a level: any dialog or screen shown
    // on top (the rating offer, the bonus words, a question) covers the wheel, and a word typed or
    // dragged there would be played on a board the player cannot see. The word card is not one of
    // them: it stands over the grid, and closes as soon as a word is started.
    const UIBase* covering[] = {
        ui->MessageDialog(),    ui->RatingDialog(),   ui->BonusWordsScreen(), ui->CollectedWordsDialog(),
        ui->SettingsScreen(),   ui->TutorialScreen(), ui->FriendsScreen(),    ui->InviteScreen(),
        ui->OtherGamesScreen(), ui->MainMenu()};
    for (const UIBase* screen : covering)
        if (screen != nullptr && screen->IsShown()) return true;
    // The curtain between two levels: the board under it is being replaced.
    return ui->TransitionEffect() != nullptr && ui->TransitionEffect()->IsPlaying();
}

}  // namespace Quenlit::Glyphwell::UI
