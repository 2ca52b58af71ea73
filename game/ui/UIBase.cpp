/*
 * Carries out the show and hide steps that screens share. PanelAnimation drives the leading
 * animation and its companions and turns the leading one's rewind event into a single callback;
 * FullScreenUI and DialogUI use that callback to switch their panels off after the backwards play.
 */
#include "game/ui/UIBase.h"

#include "game/controller/GameBehaviour.h"
#include "game/ui/BackButtonHandler.h"

namespace Quenlit::Glyphwell::UI {

void UIBase::PlaySound(std::string_view a_strKey) {
    if (GameBehaviour::HasInstance()) GameBehaviour::Instance()->PlaySound(a_strKey, false);
}

void UIBase::onDestroy() {
    BackButtonHandler::Forget(this);
}

// PanelAnimation ------------------------------------------------------------------------------------

void PanelAnimation::hook() {
    // Without a leading animation the flag stays false, so one assigned later is still hooked on
    // the next play.
    if (_hooked || leading == nullptr) return;
    _hooked = true;
    // A restart also reports a rewind; only a backwards play that reaches the beginning counts.
    leading->onRewindEvent.addListener([this] {
        if (!_rewinding) return;
        _rewinding = false;
        if (auto done = std::move(_atBeginning)) done();
    });
}

void PanelAnimation::Restart() {
    hook();
    _rewinding = false;
    // Showing again during a hide drops the waiting callback: the panel stays active and that
    // hide's onHidden does not run.
    _atBeginning = nullptr;
    if (leading != nullptr) leading->restart();
    for (engine::TweenAnimation* t : companions)
        if (t != nullptr) t->restart();
}

bool PanelAnimation::IsPlaying() const {
    if (leading != nullptr && leading->isPlaying()) return true;
    for (engine::TweenAnimation* t : companions)
        if (t != nullptr && t->isPlaying()) return true;
    return false;
}

void PanelAnimation::PlayBackwards(std::function<void()> atBeginning) {
    hook();
    for (engine::TweenAnimation* t : companions) {
        if (t == nullptr) continue;
        if (t->isPlaying() && !t->tween()->isBackwards()) t->complete();
        t->playBackwards();
    }
    // With no leading animation to wait for, the callback runs at once, even while companions are
    // still playing back.
    if (leading == nullptr) {
        if (atBeginning) atBeginning();
        return;
    }
    engine::TweenPtr tween = leading->tween();
    // Must come before the elapsed test: a play restarted in this same frame may still stand at 0,
    // and would otherwise be taken for one that was not played. A play already going backwards is
    // left where it is.
    if (leading->isPlaying() && !tween->isBackwards()) leading->complete();
    if (tween->elapsed() <= 0) {
        // Never played (or already back): nothing to wait for.
        _rewinding = false;
        _atBeginning = nullptr;
        if (atBeginning) atBeginning();
        return;
    }
    _rewinding = true;
    // A second hide during the first replaces its callback, so only the later one runs.
    _atBeginning = std::move(atBeginning);
    leading->playBackwards();
}

// FullScreenUI ----------------------------------------------------------------------------------------

bool FullScreenUI::IsShown() const {
    return m_MainPanel != nullptr && m_MainPanel->activeSelf();
}

void FullScreenUI::PushAndShowPanel() {
    BackButtonHandler::PushToBackButtonStack(this);
    ShowPanel();
}

void FullScreenUI::ShowPanel() {
    if (m_MainPanel != nullptr) m_MainPanel->setActive(true);
    m_ShowTween.Restart();
}

void FullScreenUI::HidePanel(std::function<void()> onHidden) {
    BackButtonHandler::PopFromBackButtonStack(this);
    m_ShowTween.PlayBackwards([this, done = std::move(onHidden)] {
        // The panel goes inactive first, so onHidden already finds IsShown false.
        if (m_MainPanel != nullptr) m_MainPanel->setActive(false);
        if (done) done();
    });
}

// DialogUI --------------------------------------------------------------------------------------------

bool DialogUI::IsShown() const {
    return m_MainPanel != nullptr && m_MainPanel->activeSelf();
}

void DialogUI::ShowDialog() {
    if (m_MainPanel != nullptr) m_MainPanel->setActive(true);
    m_TransitionScaleTween.Restart();
    if (m_BlockerImage != nullptr) m_BlockerImage->setActive(true);
    m_BlockerFadeTween.Restart();
}

void DialogUI::HideDialog(std::function<void()> onHidden) {
    BackButtonHandler::PopFromBackButtonStack(this);
    m_TransitionScaleTween.PlayBackwards([this, done = std::move(onHidden)] {
        if (m_MainPanel != nullptr) m_MainPanel->setActive(false);
        if (done) done();
    });
    // The blocker follows its own fade, so it can still be active when the panel's onHidden runs.
    m_BlockerFadeTween.PlayBackwards([this] {
        if (m_BlockerImage != nullptr) m_BlockerImage->setActive(false);
    });
}

}  // namespace Quenlit::Glyphwell::UI
