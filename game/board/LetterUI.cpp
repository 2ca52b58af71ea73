/*
 * Runs one tile's animations through three tween handles, for scale, movement and the answer
 * bounce or shake, and matches its colours to whether it is selected. SetPosition records the
 * place that the answer animations snap back to. The tweening flag is up only while a deselect
 * scales the tile back, and code that cuts the scale tween short has to set that flag itself.
 */
#include "game/board/LetterUI.h"

#include "engine/tween/TweenShortcuts.h"

namespace Quenlit::Glyphwell::UI {

std::string LetterUI::Value() const {
    return m_ValueText != nullptr ? m_ValueText->text() : std::string();
}

void LetterUI::SetValue(const std::string& value) {
    if (m_ValueText != nullptr) m_ValueText->setText(value);
}

void LetterUI::SetPosition(engine::Vector3 a_vPos, bool a_bAnimated) {
    // Recorded before the move has ended, so an answer animation that interrupts a shuffle puts
    // the tile in its new slot.
    m_vPosition = a_vPos;
    killMoveTween();
    engine::RectTransform& rt = transform();
    if (a_bAnimated) {
        _moveTween = engine::localMoveTo(rt, a_vPos.xy(), m_fShuffleDuration);
    } else {
        rt.setLocalPosition(a_vPos);
    }
}

void LetterUI::Show() {
    if (m_MainPanel != nullptr) m_MainPanel->setActive(true);
    gameObject().setActive(true);
}

void LetterUI::Hide() {
    if (m_MainPanel != nullptr) m_MainPanel->setActive(false);
    gameObject().setActive(false);
}

void LetterUI::DoSelectedAnimation() {
    killScaleTween();
    m_bIsTweenning = false;
    _selected = true;
    applyLook();
    _scaleTween = engine::scaleTo(transform(), m_vScaleBig, m_fScaleDuration);
}

void LetterUI::DoDeselectAnimation() {
    // A deselect already under way is left to finish: deselecting every tile after a word must not
    // restart the ones that are already shrinking.
    if (m_bIsTweenning) return;
    // The answer animations end at scale 1 themselves; scaling over them would flatten the bounce.
    if (_punchTween && _punchTween->isActive()) {
        _selected = false;
        applyLook();
        return;
    }
    killScaleTween();
    m_bIsTweenning = true;
    _selected = false;
    applyLook();
    _scaleTween = engine::scaleTo(transform(), 1.0f, m_fScaleDuration);
    // The flag must drop on a kill as well as on completion; left up, it would make later
    // deselects return at once.
    _scaleTween->onComplete([this] { m_bIsTweenning = false; }).onKill([this] { m_bIsTweenning = false; });
}

std::shared_ptr<engine::Sequence> LetterUI::beginAnswerAnimation() {
    killMoveTween();
    killScaleTween();
    if (_punchTween) _punchTween->kill();
    m_bIsTweenning = false;
    _selected = false;
    applyLook();
    // Stopping a move can leave the tile between slots, so it is put in place before the sequence
    // starts.
    transform().setLocalPosition(m_vPosition);
    auto seq = engine::makeSequence();
    seq->append(engine::scaleTo(transform(), 1.0f, m_fScaleDuration * 0.5));
    seq->setTarget(&gameObject());
    _punchTween = seq;
    return seq;
}

void LetterUI::DoCorrectInputAnimation() {
    beginAnswerAnimation()->append(
        engine::punchScale(transform(), m_vCorrectInputPunchStrength, m_fCorrectInputPunchDuration, 5, 1));
}

void LetterUI::DoWrongInputAnimation() {
    beginAnswerAnimation()->append(engine::punchPosition(transform(), m_vWrongInputPunchStrength.xy(),
                                                         m_fWrongInputPunchDuration, 10, 1));
}

// The position and a running move are left alone; SetPosition replaces both when the tile is next
// placed.
void LetterUI::ResetScale() {
    killScaleTween();
    if (_punchTween) _punchTween->kill();
    m_bIsTweenning = false;
    _selected = false;
    applyLook();
    transform().setLocalScale(1.0f);
}

void LetterUI::remapReferences(const engine::CloneMap& map) {
    m_MainPanel = map.mapAs(m_MainPanel);
    m_ValueText = map.mapAs(m_ValueText);
    m_Backdrop = map.mapAs(m_Backdrop);
    // A copy starts without the template's animations.
    _scaleTween.reset();
    _moveTween.reset();
    _punchTween.reset();
    m_bIsTweenning = false;
    _selected = false;
}

// The kill callback is removed first, so this kill cannot change the tweening flag behind the
// caller's back. Moving the handle out leaves _scaleTween empty before kill runs.
void LetterUI::killScaleTween() {
    if (_scaleTween) {
        auto t = std::move(_scaleTween);
        t->onKill(nullptr);
        t->kill();
    }
}

void LetterUI::killMoveTween() {
    if (_moveTween) {
        _moveTween->kill();
        _moveTween.reset();
    }
}

void LetterUI::applyLook() {
    if (m_Backdrop != nullptr) m_Backdrop->setColor(_selected ? look.backdropSelected : look.backdrop);
    if (m_ValueText != nullptr) m_ValueText->setColor(_selected ? look.textSelected : look.text);
}

}  // namespace Quenlit::Glyphwell::UI
