/*
 * Plays the banner as two timed sequences, one to show and one to hide, with a reusable blocker
 * fade beside them. The banner doesn't hide by itself: the show callback tells the caller it is
 * fully open, and the caller then calls HideCompliment(). _isShown stays true until the hide has
 * finished, so requests made in between are queued. The end of each hide starts the next queued
 * label, and that label's own callback must lead to another hide for the queue to move on.
 */
#include "game/board/ComplimentUI.h"

#include "engine/Engine.h"
#include "engine/tween/TweenShortcuts.h"

namespace Quenlit::Glyphwell::UI {

namespace {
constexpr double BLOCKER_FADE_SECONDS = 0.2;

const std::string& emptyLabel() {
    static const std::string s;
    return s;
}

// Accepts null so that resetLook() can run over plates the scene leaves out.
void setAlpha(engine::ui::Graphic* g, float a) {
    if (g != nullptr) g->setAlpha(a);
}
}  // namespace

const std::string& ComplimentUI::Label() const {
    return m_LabelText != nullptr ? m_LabelText->text() : emptyLabel();
}

void ComplimentUI::ensureBlockerFade() {
    // Built once and then reused, so calls from both start() and ShowCompliment() are harmless.
    if (m_BlockerImage == nullptr || m_BlockerFadeTween) return;
    auto fade = engine::fadeTo(*m_BlockerImage, blockerAlpha, BLOCKER_FADE_SECONDS);
    fade->setFrom(0);
    fade->setEase(engine::Ease::OutQuad);
    // The tween has to survive its end, because each show restarts it and each hide plays it
    // backwards.
    fade->setAutoKill(false);
    fade->onRewind([this] {
        // Back at its start after a hide: the blocker goes; a restart for the next show keeps it.
        if ((_hiding || !_isShown) && m_BlockerImage != nullptr)
            m_BlockerImage->gameObject().setActive(false);
    });
    // Puts the blocker at zero opacity. When this runs from start() with no banner up, the rewind
    // handler may also switch the blocker off; during a show _isShown is already true and keeps it
    // on.
    fade->rewind();
    m_BlockerFadeTween = fade;
}

void ComplimentUI::start() {
    ensureBlockerFade();
    // A compliment may have been requested before the first frame; its panel must not be switched
    // off here.
    if (!_isShown) {
        if (m_MainPanel != nullptr) m_MainPanel->setActive(false);
        if (m_BlockerImage != nullptr) m_BlockerImage->gameObject().setActive(false);
    }
}

void ComplimentUI::update() {
    // The lights keep turning during the hide too, since _isShown drops only at its end. At 45
    // degrees per second, a frame of 0.02 s turns them 0.9 degrees.
    if (_isShown && m_RotatingLightsImage != nullptr) {
        engine::RectTransform& rt = m_RotatingLightsImage->gameObject().transform();
        rt.setLocalRotation(rt.localRotation() +
                            lightsSpinSpeed * static_cast<float>(engine().time().deltaTime()));
    }
}

// Sets the values the show sequence animates from. The middle and main plates are flat only in x,
// so they open sideways at full height, while the third plate just fades in.
void ComplimentUI::resetLook() {
    if (m_TextHolderPanel != nullptr) m_TextHolderPanel->setLocalScale(0.0f);
    for (engine::ui::Image* plate : {m_TextMain, m_TextMid, m_TextExtreme}) setAlpha(plate, 0);
    if (m_TextMid != nullptr) m_TextMid->gameObject().transform().setLocalScale(engine::Vector3(0, 1, 1));
    if (m_TextMain != nullptr) m_TextMain->gameObject().transform().setLocalScale(engine::Vector3(0, 1, 1));
    if (m_RotatingLightsImage != nullptr) {
        m_RotatingLightsImage->gameObject().transform().setLocalScale(0.0f);
        m_RotatingLightsImage->setAlpha(0);
    }
    if (m_LabelText != nullptr) {
        m_LabelText->gameObject().transform().setLocalScale(0.0f);
        m_LabelText->setAlpha(0);
    }
    if (m_ShineImage != nullptr) {
        engine::RectTransform& rt = m_ShineImage->gameObject().transform();
        rt.setAnchoredPosition({-shineTravel, rt.anchoredPosition().y});
    }
}

void ComplimentUI::ShowCompliment(const std::string& a_strLabel, std::function<void()> a_OnShowComplete) {
    if (_isShown) {
        // One at a time; the rest wait their turn, and a flood beyond the queue's size is dropped.
        if (m_ComplimentsQueue.size() < kMaxEventQueueEntries) {
            // The two queues are matched by position: every push and pop has to be done on both,
            // or labels would get another request's callback.
            m_ComplimentsQueue.push_back(a_strLabel);
            m_ComplimentsActionQueue.push_back(std::move(a_OnShowComplete));
        }
        return;
    }
    // Both flags are set before the blocker fade is built or restarted, as its rewind handler
    // reads them to decide whether the blocker stays.
    _isShown = true;
    _hiding = false;
    // A banner asked for before its first frame still fades its blocker in (and out again).
    ensureBlockerFade();
    if (m_BlockerImage != nullptr) {
        m_BlockerImage->gameObject().setActive(true);
        if (m_BlockerFadeTween) m_BlockerFadeTween->restart();
    }
    if (m_MainPanel != nullptr) m_MainPanel->setActive(true);
    if (m_LabelText != nullptr) m_LabelText->setText(a_strLabel);
    // Stopped before the reset, so an older sequence can't write over the starting look.
    if (_sequence) _sequence->kill();
    resetLook();

    // Plates and lights start at 0, the label at 0.2 and the shine at 0.3. The first number given
    // to insert() is the start time, so steps overlap and their order in the code doesn't matter.
    auto seq = engine::makeSequence();
    if (m_TextHolderPanel != nullptr) {
        auto t = engine::scaleTo(*m_TextHolderPanel, 1.0f, 0.125);
        t->setEase(m_ScaleCurveUp);
        seq->insert(0, t);
    }
    for (engine::ui::Image* plate : {m_TextExtreme, m_TextMid, m_TextMain})
        if (plate != nullptr) seq->insert(0, engine::fadeTo(*plate, 1.0f, 0.05));
    if (m_TextMid != nullptr) {
        auto t = engine::scaleXTo(m_TextMid->gameObject().transform(), 1.0f, 0.2);
        t->setEase(m_EaseInEaseOutCurve);
        seq->insert(0, t);
    }
    // Opens in 0.25 s against the middle plate's 0.2, so the layers spread one after the other.
    if (m_TextMain != nullptr) {
        auto t = engine::scaleXTo(m_TextMain->gameObject().transform(), 1.0f, 0.25);
        t->setEase(m_EaseInEaseOutCurve);
        seq->insert(0, t);
    }
    if (m_RotatingLightsImage != nullptr) {
        auto s = engine::scaleTo(m_RotatingLightsImage->gameObject().transform(), 1.0f, 0.125);
        s->setEase(m_ScaleCurveUp);
        seq->insert(0, s);
        // The lights stop at half opacity, unlike the plates and the label, which become fully
        // opaque.
        seq->insert(0, engine::fadeTo(*m_RotatingLightsImage, 0.5f, 0.125));
    }
    if (m_LabelText != nullptr) {
        auto s = engine::scaleTo(m_LabelText->gameObject().transform(), 1.0f, 0.1);
        s->setEase(m_ScaleCurveUp);
        seq->insert(0.2, s);
        seq->insert(0.2, engine::fadeTo(*m_LabelText, 1.0f, 0.05));
    }
    if (m_ShineImage != nullptr) {
        engine::RectTransform& rt = m_ShineImage->gameObject().transform();
        seq->insert(0.3, engine::anchorMoveTo(rt, {shineTravel, rt.anchoredPosition().y}, 0.5));
    }
    // An empty step that fixes the length at 0.8 s, the end of the shine (0.3 + 0.5). Without a
    // shine image the label would end the sequence at 0.3, and the caller would start hiding that
    // much sooner.
    seq->insertCallback(0.8, [] {});
    seq->setTarget(&gameObject());
    seq->onComplete([cb = std::move(a_OnShowComplete)] {
        if (cb) cb();
    });
    _sequence = seq;
}

void ComplimentUI::HideCompliment(std::function<void()> a_OnHideComplete) {
    // A hide may come before the show has finished; the two would otherwise animate the same parts
    // against each other.
    if (_sequence) _sequence->kill();
    // Lets the rewind handler switch the blocker off when its fade gets back to the start,
    // although _isShown is still true.
    _hiding = true;
    auto seq = engine::makeSequence();
    if (m_TextMain != nullptr)
        seq->insert(0, engine::scaleXTo(m_TextMain->gameObject().transform(), 0.75f, 0.125));
    if (m_TextMid != nullptr)
        seq->insert(0, engine::scaleXTo(m_TextMid->gameObject().transform(), 0.85f, 0.0675));
    if (m_TextHolderPanel != nullptr) {
        auto t = engine::scaleTo(*m_TextHolderPanel, 0.5f, 0.2);
        t->setEase(m_ScaleCurveDown);
        seq->insert(0, t);
    }
    if (m_RotatingLightsImage != nullptr) {
        auto t = engine::scaleTo(m_RotatingLightsImage->gameObject().transform(), 0.5f, 0.2);
        t->setEase(m_ScaleCurveDown);
        seq->insert(0, t);
        seq->insert(0, engine::fadeTo(*m_RotatingLightsImage, 0.0f, 0.2));
    }
    if (m_LabelText != nullptr) {
        auto t = engine::scaleTo(m_LabelText->gameObject().transform(), 0.7f, 0.125);
        t->setEase(m_ScaleCurveDown);
        seq->insert(0, t);
        seq->insert(0, engine::fadeTo(*m_LabelText, 0.0f, 0.15));
    }
    if (m_ShineImage != nullptr) {
        // Returns the shine to its left end as the hide begins, so it doesn't stay at the right
        // while the plates fade.
        seq->insertCallback(0, [this] {
            engine::RectTransform& rt = m_ShineImage->gameObject().transform();
            rt.setAnchoredPosition({-shineTravel, rt.anchoredPosition().y});
        });
    }
    // The plates stay opaque while they shrink and vanish only in the last 0.05 s, ending at 0.2
    // with the holder's scaling.
    for (engine::ui::Image* plate : {m_TextMain, m_TextMid, m_TextExtreme})
        if (plate != nullptr) seq->insert(0.15, engine::fadeTo(*plate, 0.0f, 0.05));
    // The whole hide lasts as long as its longest step even when parts are missing from the scene.
    seq->insertCallback(0.2, [] {});
    // Takes the same 0.2 s as the hide when the fade-in had finished, so blocker and banner leave
    // together.
    if (m_BlockerFadeTween) m_BlockerFadeTween->playBackwards();
    seq->setTarget(&gameObject()).setOwner(lifeline());
    seq->onComplete([this, cb = std::move(a_OnHideComplete)] {
        // Cleared before the queue is read, as ShowCompliment() would otherwise put the label
        // straight back into it.
        _isShown = false;
        _hiding = false;
        if (m_MainPanel != nullptr) m_MainPanel->setActive(false);
        if (!m_ComplimentsQueue.empty()) {
            // Label and callback are moved out first, because pop_front() destroys the entries.
            std::string label = std::move(m_ComplimentsQueue.front());
            std::function<void()> next = std::move(m_ComplimentsActionQueue.front());
            m_ComplimentsQueue.pop_front();
            m_ComplimentsActionQueue.pop_front();
            ShowCompliment(label, std::move(next));
        }
        // Runs after the next queued show has begun, so a callback that asks for another
        // compliment then joins the queue behind the rest.
        if (cb) cb();
    });
    _sequence = seq;
}

}  // namespace Quenlit::Glyphwell::UI
