/*
 * Plays the curtain as a chain of animation events. Show covers the screen and stores both
 * callbacks, OpenCurtain runs the first and starts the opening, and the end of the opening calls
 * Hide, which plays the blocker's fade backwards. When that fade is back at its beginning the
 * panel goes inactive and the second callback runs.
 */
#include "game/ui/TransitionEffect.h"

#include "engine/tween/TweenShortcuts.h"

namespace Quenlit::Glyphwell::UI {

void TransitionEffect::hookOpening() {
    // Listeners are added once for the component's life; adding them on each Show would run the
    // closing steps several times.
    if (_hooked) return;
    _hooked = true;
    if (m_TentOpenTween != nullptr) {
        m_TentOpenTween->onCompleteEvent.addListener([this] {
            if (m_BGImage != nullptr) m_BGImage->setActive(false);
            if (m_MainPanelCanvasGroup != nullptr) {
                if (_fade) _fade->kill();
                _fade = engine::fadeTo(*m_MainPanelCanvasGroup, 0.0f, panelFadeSeconds);
            }
            // Hide stores its argument as the hide callback, so the one given to Show is handed
            // back to it here.
            Hide(std::move(_onHideComplete));
        });
    }
    if (m_BlockerFadeTween != nullptr) {
        m_BlockerFadeTween->onRewindEvent.addListener([this] {
            // Rewinds outside a Hide, such as one reported by the restart in Show, must not end
            // the curtain.
            if (!_hiding) return;
            _hiding = false;
            if (m_InputBlocker != nullptr) m_InputBlocker->setActive(false);
            for (engine::TweenAnimation* t : {m_TentOpenTween, m_LightLeftTween, m_LightRightTween})
                if (t != nullptr) t->rewind();
            if (m_MainPanel != nullptr) m_MainPanel->setActive(false);
            // Moved to a local first, so the callback may call Show and store new callbacks while
            // it runs.
            if (auto cb = std::move(_onHideComplete)) cb();
        });
    }
}

void TransitionEffect::Show(Callback a_ShowCompleteCallback, Callback a_HideCompleteCallback) {
    hookOpening();
    _hiding = false;
    _onShowComplete = std::move(a_ShowCompleteCallback);
    _onHideComplete = std::move(a_HideCompleteCallback);
    // A fade left from the last curtain would pull the alpha down again after it is set to 1.
    if (_fade) _fade->kill();
    if (m_MainPanel != nullptr) m_MainPanel->setActive(true);
    if (m_MainPanelCanvasGroup != nullptr) m_MainPanelCanvasGroup->setAlpha(1);
    if (m_InputBlocker != nullptr) m_InputBlocker->setActive(true);
    if (m_BGImage != nullptr) m_BGImage->setActive(true);
    for (engine::TweenAnimation* t : {m_TentOpenTween, m_LightLeftTween, m_LightRightTween})
        if (t != nullptr) t->rewind();
    if (m_PanelMoveTween != nullptr) m_PanelMoveTween->restart();
    if (m_BlockerFadeTween != nullptr) m_BlockerFadeTween->restart();
    // Without an opening animation in the scene the curtain is no more than a cover: the set-up
    // runs at once and the curtain ends.
    if (m_TentOpenTween == nullptr) {
        if (auto cb = std::move(_onShowComplete)) cb();
        Hide(std::move(_onHideComplete));
    }
}

void TransitionEffect::OpenCurtain() {
    if (!IsPlaying() || _hiding) return;
    if (auto cb = std::move(_onShowComplete)) cb();
    for (engine::TweenAnimation* t : {m_TentOpenTween, m_LightLeftTween, m_LightRightTween})
        if (t != nullptr) t->restart();
}

void TransitionEffect::Hide(Callback a_HideCompleteCallback) {
    hookOpening();
    _onHideComplete = std::move(a_HideCompleteCallback);
    _hiding = true;
    // With no blocker fade, or one still at its beginning, there is nothing to play back, so the
    // closing steps run here at once.
    if (m_BlockerFadeTween == nullptr || m_BlockerFadeTween->tween()->elapsed() <= 0) {
        _hiding = false;
        if (m_InputBlocker != nullptr) m_InputBlocker->setActive(false);
        if (m_MainPanel != nullptr) m_MainPanel->setActive(false);
        if (auto cb = std::move(_onHideComplete)) cb();
        return;
    }
    m_BlockerFadeTween->playBackwards();
}

void TransitionEffect::onDestroy() {
    if (_fade) _fade->kill();
}

}  // namespace Quenlit::Glyphwell::UI
