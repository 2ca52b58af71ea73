/*
 * Plays the stages of one badge's flight, holding a single tween that each new stage kills and
 * replaces. Without a canvas group the fades are skipped and their callbacks run at once, inside
 * the call, so a chain of stages still goes through.
 */
#include "game/ui/CoinFlyObject.h"

#include "engine/GameObject.h"
#include "engine/tween/TweenShortcuts.h"

namespace Quenlit::Glyphwell::UI {

void CoinFlyObject::remapReferences(const engine::CloneMap& map) {
    m_Text = map.mapAs(m_Text);
    m_CanvasGroup = map.mapAs(m_CanvasGroup);
    // Only lets go of the handle: a tween that came with the copy animates the source badge and
    // must keep running.
    _tween.reset();
}

void CoinFlyObject::killTween() {
    if (_tween) _tween->kill();
    _tween.reset();
}

void CoinFlyObject::onDestroy() {
    // The completion handlers capture this, so no tween may outlive the badge.
    killTween();
}

void CoinFlyObject::Text(const std::string& value) {
    if (m_Text != nullptr) m_Text->setText(value);
}

void CoinFlyObject::Show(engine::Vector2 a_startPosition, float a_fadeDuration, Callback a_onComplete) {
    killTween();
    // The badge is moved before it is activated, so a reused one does not appear where its last
    // flight ended.
    transform().setPosition(a_startPosition);
    gameObject().setActive(true);
    if (m_CanvasGroup == nullptr) {
        if (a_onComplete) a_onComplete(this);
        return;
    }
    m_CanvasGroup->setAlpha(0);
    auto t = engine::fadeTo(*m_CanvasGroup, 1.0f, a_fadeDuration);
    t->setTarget(&gameObject());
    t->onComplete([this, cb = std::move(a_onComplete)] {
        if (cb) cb(this);
    });
    _tween = t;
}

void CoinFlyObject::StartFly(engine::Vector2 a_destination, float a_duration, Callback a_onComplete) {
    killTween();
    auto t = engine::moveTo(transform(), a_destination, a_duration);
    t->setEase(engine::Ease::InOutQuad);
    t->onComplete([this, cb = std::move(a_onComplete)] {
        if (cb) cb(this);
    });
    _tween = t;
}

void CoinFlyObject::Hide(float a_fadeDuration, Callback a_onComplete) {
    killTween();
    if (m_CanvasGroup == nullptr) {
        Hide();
        if (a_onComplete) a_onComplete(this);
        return;
    }
    auto t = engine::fadeTo(*m_CanvasGroup, 0.0f, a_fadeDuration);
    t->setTarget(&gameObject());
    t->onComplete([this, cb = std::move(a_onComplete)] {
        // Deactivates first, so the callback receives a hidden badge that can go straight back to
        // the pool.
        Hide();
        if (cb) cb(this);
    });
    _tween = t;
}

void CoinFlyObject::Hide() {
    gameObject().setActive(false);
}

}  // namespace Quenlit::Glyphwell::UI
