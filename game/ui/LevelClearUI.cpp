/*
 * Builds the banner's show and hide animations as one sequence each, from small helpers that skip
 * parts the scene lacks. Show first decides whether there is a word line, since that changes both
 * the steps and when its callback runs. Show and Hide share one timeline slot and one hold slot
 * and stop what is there before starting anew. The blocker fades on a tween of its own, outside
 * the sequence, and is switched off by that tween's rewind event.
 */
#include "game/ui/LevelClearUI.h"

#include "engine/Engine.h"
#include "engine/tween/TweenShortcuts.h"
#include "game/board/LineWord.h"
#include "game/board/WordRegion.h"
#include "game/controller/GameBehaviour.h"
#include "game/meanings/WordMeanings.h"
#include "game/ui/WordCardUI.h"

namespace Quenlit::Glyphwell::UI {

namespace {

using engine::Sequence;
using engine::TweenPtr;

TweenPtr eased(TweenPtr t, const engine::Easing& e) {
    t->setEase(e);
    return t;
}

// Inserts a scale tween that starts at second "at" of the sequence. A null easing leaves the tween
// with its default one, as for the rotating lights.
void scaleStep(Sequence& seq, double at, engine::GameObject* o, float to, double seconds,
               const engine::Easing* e) {
    if (o == nullptr) return;
    auto t = engine::scaleTo(o->transform(), to, seconds);
    seq.insert(at, e != nullptr ? eased(t, *e) : t);
}

void scaleXStep(Sequence& seq, double at, engine::ui::Image* o, float to, double seconds,
                const engine::Easing& e) {
    if (o == nullptr) return;
    seq.insert(at, eased(engine::scaleXTo(o->gameObject().transform(), to, seconds), e));
}

void fadeStep(Sequence& seq, double at, engine::ui::Graphic* g, float to, double seconds,
              const engine::Easing& e) {
    if (g == nullptr) return;
    seq.insert(at, eased(engine::fadeTo(*g, to, seconds), e));
}

void shineStep(Sequence& seq, double at, engine::GameObject* shine, float x, double seconds,
               const engine::Easing& e) {
    if (shine == nullptr) return;
    // Only x is animated; y is read back at each step, so the shine keeps its height.
    engine::RectTransform* rt = &shine->transform();
    auto t = engine::tweenTo([rt] { return rt->localPosition().x; },
                             [rt](const float& v) {
                                 rt->setLocalPosition(engine::Vector2{v, rt->localPosition().y});
                             },
                             x, seconds);
    t->setTarget(shine);
    seq.insert(at, eased(t, e));
}

}  // namespace

void LevelClearUI::Label(const std::string& value) {
    if (m_LabelText == nullptr) return;
    m_LabelText->setText("");
    m_LabelText->setText(value);
}

// Returns true only when the line is set up and active. The stored word is cleared and the holder
// switched off first, so after an early return nothing is left from the last showing.
bool LevelClearUI::prepareWordOfTheLevel() {
    _wordOfTheLevel.clear();
    if (m_WordOfTheLevel == nullptr || m_WordOfTheLevelText == nullptr) return false;
    m_WordOfTheLevel->setActive(false);
    const WordRegion* grid = WordRegion::Instance();
    if (!WordCardUI::CardsOn() || grid == nullptr || grid->lines.empty()) return false;
    // Only the words of a level the player has filled.
    std::vector<std::string> words;
    for (const LineWord* line : grid->lines) {
        // One unfilled word is enough to drop the line, so no answer still open on the board is
        // given away.
        if (!line->IsShown()) return false;
        words.push_back(line->Answer());
    }
    const auto rarest = WordMeanings::Shared().RarestWord(words, wordOfTheLevelAboveSize);
    if (!rarest) return false;
    _wordOfTheLevel = std::string(rarest->word);
    const std::string line =
        wordOfTheLevelCaption + ": " + _wordOfTheLevel + " \xC2\xB7 " + std::string(rarest->glosses[0]);
    // A little short of the width: at small window scales the drawn glyphs run wider.
    const float width = m_WordOfTheLevelText->gameObject().transform().rect().width * 0.95f;
    m_WordOfTheLevelText->setText(WordCardUI::FitLine(*m_WordOfTheLevelText, line, width));
    // Starts transparent, because the timeline in Show fades it in.
    if (m_WordOfTheLevelGroup != nullptr) m_WordOfTheLevelGroup->setAlpha(0);
    m_WordOfTheLevel->setActive(true);
    return true;
}

// Show and Hide both call this, and _hooked keeps it to one listener. The event switches the
// blocker off only while _blockerHiding is set, so a rewind outside a hide leaves it on.
void LevelClearUI::hookBlocker() {
    if (_hooked || m_BlockerFadeTween == nullptr) return;
    _hooked = true;
    m_BlockerFadeTween->onRewindEvent.addListener([this] {
        if (!_blockerHiding) return;
        _blockerHiding = false;
        if (m_BlockerImage != nullptr) m_BlockerImage->setActive(false);
    });
}

void LevelClearUI::Show(const std::string& a_strLabel, Callback a_onShowComplete) {
    hookBlocker();
    _isShown = true;
    if (m_MainPanel != nullptr) m_MainPanel->setActive(true);
    Label(a_strLabel);
    const bool wordLine = prepareWordOfTheLevel();
    // Cancels a hide of the blocker still under way, whose rewind would otherwise switch it off
    // under the new banner.
    _blockerHiding = false;
    if (m_BlockerImage != nullptr) m_BlockerImage->setActive(true);
    if (m_BlockerFadeTween != nullptr) m_BlockerFadeTween->restart();

    if (_timeline) _timeline->kill();
    auto seq = engine::makeSequence();
    const engine::Easing& up = m_ScaleCurveUp;
    const engine::Easing& io = m_EaseInEaseOutCurve;
    scaleStep(*seq, 0, m_TextHolderPanel, 1, 0.375, &io);
    fadeStep(*seq, 0, m_TextMain, 1, 0.15, io);
    fadeStep(*seq, 0, m_TextMid, 1, 0.15, io);
    fadeStep(*seq, 0, m_TextExtreme, 1, 0.15, io);
    scaleXStep(*seq, 0, m_TextMid, 1, 0.56, up);
    scaleXStep(*seq, 0, m_TextExtreme, 1, 0.75, up);
    scaleStep(*seq, 0.375, m_BackFrameHolderPanel, 1, 0.56, &up);
    fadeStep(*seq, 0.375, m_BackFrameBGImage, 1, 0.15, io);
    fadeStep(*seq, 0.375, m_BackFrameMaskImage, 1, 0.15, io);
    fadeStep(*seq, 0.375, m_BackFrameRotatorImage, 0.25f, 0.15, io);
    scaleStep(*seq, 0.375, m_RotatingLightsImage ? &m_RotatingLightsImage->gameObject() : nullptr, 1.2f, 0.56,
              nullptr);
    fadeStep(*seq, 0.375, m_RotatingLightsImage, 0.5f, 0.15, io);
    scaleStep(*seq, 0.3, m_LabelText ? &m_LabelText->gameObject() : nullptr, 1, 0.3, &up);
    fadeStep(*seq, 0.3, m_LabelText, 1, 0.15, io);
    shineStep(*seq, 0.45, m_ShineImage, 223, 0.6, io);
    // Fades in from 0.45 to 0.75 s, and only if this showing has a line.
    if (wordLine && m_WordOfTheLevelGroup != nullptr)
        seq->insert(0.45, eased(engine::fadeTo(*m_WordOfTheLevelGroup, 1, 0.3), io));
    // The timeline lasts its full 1.05 s even when parts are missing from the scene.
    seq->insertCallback(1.05, [] {});
    seq->setEase(io);
    seq->setTarget(&gameObject());
    if (_hold) _hold->kill();
    // With a word line and the default hold of 1.5 s, the callback runs about 2.55 s after the
    // start (1.05 + 1.5); without a line, or with a hold of zero or less, it runs as the timeline
    // ends. The lambda is mutable so that the callback can be moved on into the delayed call.
    seq->onComplete([this, wordLine, cb = std::move(a_onShowComplete)]() mutable {
        if (!wordLine || wordOfTheLevelHoldSeconds <= 0) {
            if (cb) cb();
            return;
        }
        // The word of the level stays a moment to be read before the flow goes on.
        _hold = engine::delayedCall(wordOfTheLevelHoldSeconds, [cb = std::move(cb)] {
            if (cb) cb();
        });
        _hold->setTarget(&gameObject());
    });
    _timeline = seq;

    if (GameBehaviour::HasInstance()) GameBehaviour::Instance()->PlaySound("level-clear", false);
}

// IsShown stays true until the hide timeline completes, so the lights keep turning while they
// fade.
void LevelClearUI::Hide(Callback a_onHideComplete) {
    hookBlocker();
    if (_timeline) _timeline->kill();
    if (_hold) _hold->kill();
    auto seq = engine::makeSequence();
    const engine::Easing& down = m_ScaleCurveDown;
    const engine::Easing& io = m_EaseInEaseOutCurve;
    scaleXStep(*seq, 0, m_TextExtreme, 0.75f, 0.375, down);
    scaleXStep(*seq, 0, m_TextMid, 0.85f, 0.1875, down);
    scaleStep(*seq, 0, m_TextHolderPanel, 0.5f, 0.6, &io);
    scaleStep(*seq, 0, m_BackFrameHolderPanel, 0.5f, 0.375, &down);
    fadeStep(*seq, 0, m_BackFrameBGImage, 0, 0.375, io);
    fadeStep(*seq, 0, m_BackFrameMaskImage, 0, 0.375, io);
    fadeStep(*seq, 0, m_BackFrameRotatorImage, 0, 0.375, io);
    scaleStep(*seq, 0, m_RotatingLightsImage ? &m_RotatingLightsImage->gameObject() : nullptr, 0.5f, 0.375,
              nullptr);
    fadeStep(*seq, 0, m_RotatingLightsImage, 0, 0.375, io);
    scaleStep(*seq, 0, m_LabelText ? &m_LabelText->gameObject() : nullptr, 0.7f, 0.375, &down);
    fadeStep(*seq, 0, m_LabelText, 0, 0.75, io);
    // Zero duration puts the shine back at -223 at once, so the next Show sweeps it across to 223.
    shineStep(*seq, 0, m_ShineImage, -223, 0, io);
    fadeStep(*seq, 0.225, m_TextMain, 0, 0.15, io);
    fadeStep(*seq, 0.225, m_TextMid, 0, 0.15, io);
    fadeStep(*seq, 0.225, m_TextExtreme, 0, 0.15, io);
    if (m_WordOfTheLevelGroup != nullptr && m_WordOfTheLevel != nullptr && m_WordOfTheLevel->activeSelf())
        seq->insert(0, eased(engine::fadeTo(*m_WordOfTheLevelGroup, 0, 0.375), io));
    // Keeps the length at 0.75 s when the label, whose fade is the longest step, is missing; the
    // next longest ends at 0.6 s.
    seq->insertCallback(0.75, [] {});
    seq->setEase(io);
    seq->setTarget(&gameObject());
    // The state is cleared and the panel switched off before the callback, so a Show made from the
    // callback is not undone here.
    seq->onComplete([this, cb = std::move(a_onHideComplete)] {
        _isShown = false;
        if (m_MainPanel != nullptr) m_MainPanel->setActive(false);
        if (cb) cb();
    });
    _timeline = seq;

    if (m_BlockerFadeTween != nullptr) {
        // A fade-in still running jumps to its end first, so the blocker fades out from full.
        if (m_BlockerFadeTween->isPlaying()) m_BlockerFadeTween->complete();
        // At zero elapsed time there is nothing to play back, so the blocker goes off directly
        // instead of waiting for the rewind event.
        if (m_BlockerFadeTween->tween()->elapsed() <= 0) {
            if (m_BlockerImage != nullptr) m_BlockerImage->setActive(false);
        } else {
            _blockerHiding = true;
            m_BlockerFadeTween->playBackwards();
        }
    } else if (m_BlockerImage != nullptr) {
        m_BlockerImage->setActive(false);
    }
}

void LevelClearUI::update() {
    // The rays turn slowly while the banner is up.
    if (_isShown && m_RotatingLightsImage != nullptr) {
        engine::RectTransform& rt = m_RotatingLightsImage->gameObject().transform();
        // Scaled by the frame time to keep the speed independent of the frame rate: at 30 degrees
        // a second, a 0.02 s frame turns the lights 0.6 degrees.
        rt.setLocalRotation(rt.localRotation() +
                            lightsSpinSpeed * static_cast<float>(engine().time().deltaTime()));
    }
}

// The completion and hold callbacks use this component, so both are stopped before it goes away.
void LevelClearUI::onDestroy() {
    if (_timeline) _timeline->kill();
    if (_hold) _hold->kill();
}

}  // namespace Quenlit::Glyphwell::UI
