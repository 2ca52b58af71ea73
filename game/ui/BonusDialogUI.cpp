#include "game/ui/BonusDialogUI.h"

#include "game/controller/GameBehaviour.h"

namespace Quenlit::Glyphwell::UI {

void BonusDialogUI::onDestroy() {
    if (m_TransitionScaleTween != nullptr && !m_TransitionScaleTween->isDestroyed() &&
        _panelRewindListener != 0)
        m_TransitionScaleTween->onRewindEvent.removeListener(_panelRewindListener);
    if (m_BlockerFadeTween != nullptr && !m_BlockerFadeTween->isDestroyed() && _blockerRewindListener != 0)
        m_BlockerFadeTween->onRewindEvent.removeListener(_blockerRewindListener);
    Component::onDestroy();
}

void BonusDialogUI::TitleText(const std::string& text) {
    if (m_TitleText == nullptr) return;
    m_TitleText->setText("");
    m_TitleText->setText(text);
}

void BonusDialogUI::ValueText(const std::string& text) {
    if (m_ValueText == nullptr) return;
    m_ValueText->setText("");
    m_ValueText->setText(text);
}

bool BonusDialogUI::IsShown() const {
    return m_MainPanel != nullptr && m_MainPanel->activeSelf();
}

void BonusDialogUI::Show() {
    if (!_subscribed) {
        // The hide animations end by playing back to their beginnings (a restart passes the
        // beginning too, hence _hiding).
        _subscribed = true;
        if (m_TransitionScaleTween != nullptr)
            _panelRewindListener =
                m_TransitionScaleTween->onRewindEvent.addListener([this] { _onPanelRewound(); });
        if (m_BlockerFadeTween != nullptr)
            _blockerRewindListener =
                m_BlockerFadeTween->onRewindEvent.addListener([this] { _onBlockerRewound(); });
    }
    _hiding = false;
    if (m_MainPanel != nullptr) m_MainPanel->setActive(true);
    if (m_TransitionScaleTween != nullptr) m_TransitionScaleTween->restart();
    if (m_BlockerImage != nullptr) m_BlockerImage->gameObject().setActive(true);
    if (m_BlockerFadeTween != nullptr) m_BlockerFadeTween->restart();
}

void BonusDialogUI::Hide() {
    _hiding = true;
    for (engine::TweenAnimation* animation : {m_TransitionScaleTween, m_BlockerFadeTween}) {
        if (animation == nullptr) continue;
        if (animation->isPlaying()) animation->complete();
        animation->playBackwards();
    }
    if (m_TransitionScaleTween == nullptr) _onPanelRewound();
    if (m_BlockerFadeTween == nullptr) _onBlockerRewound();
}

void BonusDialogUI::_onPanelRewound() {
    if (_hiding && m_MainPanel != nullptr) m_MainPanel->setActive(false);
}

void BonusDialogUI::_onBlockerRewound() {
    if (_hiding && m_BlockerImage != nullptr) m_BlockerImage->gameObject().setActive(false);
}

void BonusDialogUI::OnCollectButtonClicked() {
    Hide();
    if (OnCollectButtonClickedCallback) {
        auto callback = OnCollectButtonClickedCallback;
        callback();
    }
}

void BonusDialogUI::OnBackButtonPressed() {
    OnCollectButtonClicked();
}

void BonusDialogUI::PlaySound(std::string_view a_strKey) {
    if (GameBehaviour::HasInstance()) GameBehaviour::Instance()->PlaySound(a_strKey, false);
}

}  // namespace Quenlit::Glyphwell::UI
