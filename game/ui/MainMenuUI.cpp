/*
 * Shows the main menu, passes its button presses to the callbacks set from outside, and runs the
 * coin-balance panel. ShowCoinBalance writes the player's balance and plays the panel's animation,
 * SetCoinBalance changes the number at once or by counting, and HideCoinBalance plays the
 * animation back. A count and its scaling share m_longCoinBalanceCurrent and _scale, through which
 * a newer call replaces an older one.
 */
#include "game/ui/MainMenuUI.h"

#include "engine/Engine.h"
#include "engine/tween/TweenShortcuts.h"
#include "game/controller/GameBehaviour.h"
#include "game/controller/GameResources.h"
#include "game/services/GameMusic.h"
#include "game/ui/MessageDialogUI.h"
#include "game/ui/SmoothIncrementer.h"
#include "game/ui/UIController.h"

namespace Quenlit::Glyphwell::UI {

void MainMenuUI::Show() {
    // The daily badge is read afresh every time: a puzzle played or a day gone by since.
    if (DailyStateSource) DailyState(DailyStateSource());
    PushAndShowPanel();
    // Coming back to the menu while its tune plays does not start it again.
    GameMusic::OnMainMenuShown();
}

void MainMenuUI::Hide() {
    HidePanel();
}

// Does nothing without a controller or dialog. "No" has no callback and simply closes the dialog;
// a back press on the dialog acts as "No" too, so pressing back twice does not quit.
void MainMenuUI::OnBackButtonPressed() {
    UIController* ui = UIController::Instance();
    if (ui == nullptr || ui->MessageDialog() == nullptr) return;
    ui->MessageDialog()->SetData(
        "QUIT", "Are you sure you want to quit?", "Yes", [this] { engine().application().quit(); }, "No",
        nullptr, true, nullptr);
    // Must follow SetData, whose reset puts the focus back on the first button.
    ui->MessageDialog()->FocusTheSecondAnswer();
    ui->MessageDialog()->Show();
}

engine::SpritePtr MainMenuUI::FacebookIcon() const {
    return m_FacebookButton != nullptr ? m_FacebookButton->sprite() : nullptr;
}

void MainMenuUI::FacebookIcon(engine::SpritePtr sprite) {
    if (m_FacebookButton != nullptr) m_FacebookButton->setOverrideSprite(std::move(sprite));
}

void MainMenuUI::ShowFacebookBonus(bool show) {
    if (m_FacebookBonusPanel != nullptr) m_FacebookBonusPanel->setActive(show);
}

void MainMenuUI::ShowFriendsGlyph(bool friends) {
    if (m_FacebookGlyph != nullptr) m_FacebookGlyph->setText(friends ? friendsGlyph : facebookGlyph);
}

void MainMenuUI::FacebookBonusAmount(const std::string& text) {
    if (m_FacebookBonusAmountText != nullptr) m_FacebookBonusAmountText->setText(text);
}

// The balance is 0 when there is no GameBehaviour. It is written without counting, before the
// panel becomes active, so the panel does not open on an old number.
void MainMenuUI::ShowCoinBalance(Callback a_OnShowComplete) {
    const std::int64_t balance =
        GameBehaviour::HasInstance() ? GameBehaviour::Instance()->GetPlayerCoinBalance() : 0;
    SetCoinBalance(balance, false, nullptr);
    if (m_CoinBalancePanel != nullptr) m_CoinBalancePanel->setActive(true);
    m_CoinBalanceShowTween.Restart();
    if (!a_OnShowComplete) return;
    // With no leading animation there is no end to wait for, so the completion runs at once.
    if (m_CoinBalanceShowTween.leading == nullptr) {
        a_OnShowComplete();
        return;
    }
    // One completion per show: the listener removes itself.
    auto id = std::make_shared<engine::Event<>::ListenerId>(0);
    // The listener's id is known only once addListener returns, after the lambda has been built,
    // so the lambda reads it through the shared pointer.
    engine::TweenAnimation* anim = m_CoinBalanceShowTween.leading;
    *id = anim->onCompleteEvent.addListener([anim, id, cb = std::move(a_OnShowComplete)] {
        anim->onCompleteEvent.removeListener(*id);
        cb();
    });
}

void MainMenuUI::HideCoinBalance() {
    // The panel is switched off only when the backward animation ends, so that it can be seen
    // closing.
    m_CoinBalanceShowTween.PlayBackwards([this] {
        if (m_CoinBalancePanel != nullptr) m_CoinBalancePanel->setActive(false);
    });
}

// m_longCoinBalanceCurrent holds the latest value asked for, even while the text is still counting
// towards it. From 100, a smooth call for 150 stores 150 at once and counts 100 to 150; a call for
// 170 during that count starts from 150. Asking for the stored value again writes the text and
// runs the completion within the call.
void MainMenuUI::SetCoinBalance(std::int64_t a_lValue, bool a_bSmoothIncrement, Callback a_OnSetComplete) {
    // The value shown is where the next count starts (a count still running stops).
    if (!a_bSmoothIncrement || a_lValue == m_longCoinBalanceCurrent) {
        m_longCoinBalanceCurrent = a_lValue;
        if (m_BalanceText != nullptr) m_BalanceText->setText(std::to_string(a_lValue));
        if (a_OnSetComplete) a_OnSetComplete();
        return;
    }
    const std::int64_t from = m_longCoinBalanceCurrent;
    m_longCoinBalanceCurrent = a_lValue;
    const std::int64_t target = a_lValue;
    engine::RectTransform* rt = m_BalanceText != nullptr ? &m_BalanceText->gameObject().transform() : nullptr;
    if (rt != nullptr) {
        // Only one scale tween may work on the label, so the former one is killed before growing
        // it.
        if (_scale) _scale->kill();
        _scale = engine::scaleTo(*rt, balanceScaleUp, balanceScaleSeconds);
        _scale->setEase(engine::Ease::Linear);
    }
    PlaySound("balance-coin-update");
    // The last argument lets a count go on only while this menu exists and its target is still the
    // latest one; storing 170 ends the count to 150.
    SmoothIncrementer::Do(
        [this, target, rt, cb = std::move(a_OnSetComplete)](std::int64_t value) {
            if (m_BalanceText != nullptr) m_BalanceText->setText(std::to_string(value));
            // Steps before the target only rewrite the text; reaching it shrinks the label to
            // normal size and runs the completion.
            if (value != target) return;
            if (rt != nullptr) {
                if (_scale) _scale->kill();
                _scale = engine::scaleTo(*rt, 1.0f, balanceScaleSeconds);
                _scale->setEase(engine::Ease::Linear);
            }
            if (cb) cb();
        },
        from, target, [this, target] { return !isDestroyed() && target == m_longCoinBalanceCurrent; });
}

void MainMenuUI::OnSettingsButtonClicked() {
    if (OnSettingsButtonClickedCallback) OnSettingsButtonClickedCallback();
}
void MainMenuUI::OnPlayNowButtonClicked() {
    if (OnPlayNowButtonClickedCallback) OnPlayNowButtonClickedCallback();
}
void MainMenuUI::OnMoreGamesButtonClicked() {
    if (OnMoreGamesButtonClickedCallback) OnMoreGamesButtonClickedCallback();
}
void MainMenuUI::OnFacebookButtonClicked() {
    if (OnFacebookButtonClickedCallback) OnFacebookButtonClickedCallback();
}

void MainMenuUI::onDestroy() {
    // The tween scales the balance label, so it is stopped before the screen goes.
    if (_scale) _scale->kill();
    FullScreenUI::onDestroy();
}

void MainMenuUI::DailyState(const std::string& text) {
    if (m_DailyStateText != nullptr) m_DailyStateText->setText(text);
}

std::string MainMenuUI::DailyState() const {
    return m_DailyStateText != nullptr ? m_DailyStateText->text() : std::string();
}

void MainMenuUI::OnCalendarButtonClicked() {
    if (OnCalendarButtonClickedCallback) OnCalendarButtonClickedCallback();
}

void MainMenuUI::OnDailyButtonClicked() {
    if (OnDailyButtonClickedCallback) OnDailyButtonClickedCallback();
}

}  // namespace Quenlit::Glyphwell::UI
