/*
 * Animates one letter cell through tweens and switches its text, backdrop, star and hint tint
 * between looks. A found letter goes through Animate, then OnMoveToComplete, then
 * OnScaleUpComplete, each stage started by the completion of the one before. A hinted letter
 * starts at ShowHint and shares the last stage. The stages share originLetterScale, the letter's
 * resting scale, which is read from the letter before an animation changes it. Animate, ShowHint,
 * ShowHintedAtRest and ResetHintLook call killTweens first, so that they start from a letter at
 * rest in its own cell.
 */
#include "game/board/Cell.h"

#include <cmath>

#include "engine/tween/TweenShortcuts.h"
#include "game/board/BoardSeams.h"
#include "game/board/TextPreViewUI.h"

namespace Quenlit::Glyphwell::UI {

namespace {
// A found letter takes 0.2 s to fly, 0.15 s to swell and 0.15 s to shrink back, so about 0.5 s
// from Animate to rest.
constexpr double FLIGHT_SECONDS = 0.2;
constexpr double PULSE_SECONDS = 0.15;
constexpr float PULSE_SCALE = 1.3f;
constexpr double HINT_SHAKE_SECONDS = 1.2;
constexpr float HINT_SHAKE_STRENGTH = 5;
constexpr int HINT_SHAKE_VIBRATO = 10;
constexpr float HINT_SHAKE_RANDOMNESS = 90;

// Text() returns a reference, so the fallback for a cell without a letter text must outlive the
// call.
const std::string& emptyString() {
    static const std::string s;
    return s;
}
}  // namespace

const std::string& Cell::Text() const {
    return m_LetterText != nullptr ? m_LetterText->text() : emptyString();
}

// The star image's enabled flag is the sole record of the mark: once a landing or a hint hides the
// star, this returns false.
bool Cell::IsBonusLetter() const {
    return m_StarImage != nullptr && m_StarImage->enabled();
}

// Stops the sparkle for either value; Animate is what plays it, when a starred letter takes off.
void Cell::SetIsBonusLetter(bool isBonus) {
    if (m_StarImage != nullptr) m_StarImage->setEnabled(isBonus);
    if (m_BonusParticle != nullptr) m_BonusParticle->stop();
}

// The tint and the shake of a hint are not counted, so this can turn false while a hinted cell is
// still shaking.
bool Cell::IsAnimating() const {
    return (_moveTween && _moveTween->isActive()) || (_pulseTween && _pulseTween->isActive());
}

// The tweens must go first: killTweens completes a running tint, which would bring the overlay
// back to full opacity after it was cleared. The letter text, the star and IsShown stay as they
// are.
void Cell::ResetHintLook() {
    killTweens();
    if (m_HintOverlay != nullptr) m_HintOverlay->setAlpha(0);
    setBackdropFilled(false);
}

void Cell::ShowText() {
    if (m_LetterText != nullptr) m_LetterText->setText(m_strLetter);
    setBackdropFilled(true);
}

// Sends the letter from the word preview to the centre of the cell, or from that centre itself
// when there is no preview. IsShown is left untouched, unlike in ShowHint.
void Cell::Animate() {
    if (m_LetterText == nullptr) return;
    killTweens();
    engine::RectTransform& letter = m_LetterText->gameObject().transform();
    engine::RectTransform& self = transform();
    const engine::Vector2 target = self.transformPoint(self.rect().center());
    engine::Vector2 start = target;
    engine::Vector2 startScale = letter.lossyScale();
    if (TextPreViewUI::HasInstance()) {
        TextPreViewUI* preview = TextPreViewUI::Instance();
        start = preview->FlyOrigin();
        startScale = preview->TextWorldScale();
    }
    // Read while the letter still hangs under the cell, since the scale set for the fly layer
    // below would be wrong as a resting scale.
    originLetterScale = letter.localScale();

    // The flight bends to one side of the straight path so letters arc into the grid.
    const engine::Vector2 d = target - start;
    // For d = (3, 4) the length is 5 and the sideways unit vector is (-0.8, 0.6); with a bend of
    // 0.3 the middle point shifts by (0.24, -0.18). A zero length skips the bend and so avoids a
    // division by zero.
    const float len = d.length();
    engine::Vector2 middle = (start + target) * 0.5f;
    if (len > 0) middle = middle - engine::Vector2(-d.y, d.x) / len * m_fFlightBend;

    m_LetterText->setText(m_strLetter);
    if (textFlyTransform != nullptr) {
        m_LetterText->gameObject().setParent(textFlyTransform, false);
        // Dividing by the layer's scale keeps the letter at the preview's size on screen: a world
        // scale of 2 on a layer scaled 0.5 needs a local scale of 4. An axis with a zero layer
        // scale takes the start scale undivided.
        const engine::Vector2 layerScale = textFlyTransform->transform().lossyScale();
        letter.setLocalScale(engine::Vector3(layerScale.x != 0 ? startScale.x / layerScale.x : startScale.x,
                                             layerScale.y != 0 ? startScale.y / layerScale.y : startScale.y,
                                             1));
    }
    letter.setPosition(start);

    _moveTween = engine::movePath(letter, {middle, target}, FLIGHT_SECONDS);
    _moveTween->setEase(engine::Ease::OutSine);
    // The letter flies in another layer, which may outlive this cell.
    _moveTween->onComplete([this] { OnMoveToComplete(); }).setOwner(lifeline());
    _flyScaleTween = engine::scaleTo(letter, originLetterScale, FLIGHT_SECONDS);
    _flyScaleTween->setEase(engine::Ease::OutSine);

    if (IsBonusLetter() && m_BonusParticle != nullptr) {
        m_BonusParticle->clear();
        m_BonusParticle->play();
    }
}

// Puts the letter back under its cell and sets its position and scale outright, because the flight
// ended in another layer's space. The backdrop fills here, on arrival, and not at take-off.
void Cell::OnMoveToComplete() {
    if (m_LetterText == nullptr) return;
    engine::GameObject& letterObject = m_LetterText->gameObject();
    if (letterObject.parent() != &gameObject()) letterObject.setParent(&gameObject(), false);
    engine::RectTransform& letter = letterObject.transform();
    letter.setAnchoredPosition(_letterRestPosition);
    letter.setLocalScale(originLetterScale);
    setBackdropFilled(true);
    _pulseTween = engine::scaleTo(letter, originLetterScale * PULSE_SCALE, PULSE_SECONDS);
    _pulseTween->onComplete([this] { OnScaleUpComplete(); }).setOwner(lifeline());
    if (m_StarImage != nullptr) m_StarImage->setEnabled(false);
}

void Cell::OnScaleUpComplete() {
    if (m_LetterText == nullptr) return;
    _pulseTween = engine::scaleTo(m_LetterText->gameObject().transform(), originLetterScale, PULSE_SECONDS);
}

// Reveals the letter in place. The pulse takes 0.3 s up and down, the tint m_HintFadeTime and the
// shake 1.2 s, all starting together; the shake moves the whole cell while the pulse scales the
// letter alone.
void Cell::ShowHint() {
    if (m_LetterText == nullptr) return;
    killTweens();
    IsShown = true;
    engine::RectTransform& letter = m_LetterText->gameObject().transform();
    originLetterScale = letter.localScale();
    m_LetterText->setText(m_strLetter);
    setBackdropFilled(true);
    _pulseTween = engine::scaleTo(letter, originLetterScale * PULSE_SCALE, PULSE_SECONDS);
    _pulseTween->onComplete([this] { OnScaleUpComplete(); }).setOwner(lifeline());
    if (m_StarImage != nullptr) m_StarImage->setEnabled(false);
    if (m_HintOverlay != nullptr) {
        _hintFade = engine::fadeTo(*m_HintOverlay, 1.0f, m_HintFadeTime);
    }
    _shake =
        engine::shakePosition(transform(), HINT_SHAKE_SECONDS, {HINT_SHAKE_STRENGTH, HINT_SHAKE_STRENGTH},
                              HINT_SHAKE_VIBRATO, HINT_SHAKE_RANDOMNESS, true);
    BoardSeams::Get().PlaySound("hint-applied", false);
}

void Cell::ShowHintedAtRest() {
    killTweens();
    IsShown = true;
    if (m_LetterText != nullptr) m_LetterText->setText(m_strLetter);
    setBackdropFilled(true);
    if (m_StarImage != nullptr) m_StarImage->setEnabled(false);
    if (m_HintOverlay != nullptr) m_HintOverlay->setAlpha(1);
}

// Points a cloned cell at its own parts and reads the rest position from its own letter. The tween
// handles are dropped without a kill, so that an animation of the source cell is not stopped from
// here. textFlyTransform is not mapped, as it lies outside the cell.
void Cell::remapReferences(const engine::CloneMap& map) {
    m_LetterText = map.mapAs(m_LetterText);
    m_StarImage = map.mapAs(m_StarImage);
    m_BonusParticle = map.mapAs(m_BonusParticle);
    m_HintOverlay = map.mapAs(m_HintOverlay);
    m_Backdrop = map.mapAs(m_Backdrop);
    if (m_LetterText != nullptr)
        _letterRestPosition = m_LetterText->gameObject().transform().anchoredPosition();
    _moveTween.reset();
    _flyScaleTween.reset();
    _pulseTween.reset();
    _hintFade.reset();
    _shake.reset();
}

void Cell::awake() {
    if (m_LetterText != nullptr)
        _letterRestPosition = m_LetterText->gameObject().transform().anchoredPosition();
}

void Cell::killTweens() {
    // Remembered before the handles are reset. With no letter tween active the letter keeps its
    // present scale, since originLetterScale may still hold its initial 1 and would overwrite a
    // scale set from outside.
    bool letterAnimated = false;
    for (engine::TweenPtr* t : {&_moveTween, &_flyScaleTween, &_pulseTween}) {
        if (*t && (*t)->isActive()) letterAnimated = true;
        // The completion callback is removed before the kill, so that cutting a flight short
        // cannot start the landing pulse.
        if (*t) {
            (*t)->onComplete(nullptr);
            (*t)->kill();
            t->reset();
        }
    }
    // A shake ends where it started, and a tint reaches its full opacity: completing them leaves the
    // cell in place and its hint look settled.
    for (engine::TweenPtr* t : {&_shake, &_hintFade}) {
        if (*t) {
            (*t)->kill(true);
            t->reset();
        }
    }
    // A letter caught mid-flight goes back into its cell.
    if (m_LetterText != nullptr && m_LetterText->gameObject().parent() != &gameObject()) {
        m_LetterText->gameObject().setParent(&gameObject(), false);
        m_LetterText->gameObject().transform().setAnchoredPosition(_letterRestPosition);
    }
    // A flight or pulse cut short ends at rest: its in-between scale must not become the resting one
    // the next animation starts from.
    if (letterAnimated && m_LetterText != nullptr)
        m_LetterText->gameObject().transform().setLocalScale(originLetterScale);
}

void Cell::setBackdropFilled(bool filled) {
    if (m_Backdrop != nullptr) m_Backdrop->setColor(filled ? filledColor : emptyColor);
}

}  // namespace Quenlit::Glyphwell::UI
