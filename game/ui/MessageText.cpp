/*
 * Runs the toast as a chain: ShowMessage starts a fade-in, its end sets a timer, and the timer
 * starts the fade-out. m_HideTimerID is -1 whenever no timer is pending.
 */
#include "game/ui/MessageText.h"

#include "anvil/common/timer/TimerManager.h"
#include "engine/GameObject.h"

namespace Quenlit::Glyphwell::UI {

using Anvil::Common::Utilities::Timer::TimerClock;
using Anvil::Common::Utilities::Timer::TimerManager;
using Anvil::Common::Utilities::Timer::TimerType;

void MessageText::awake() {
    s_instance = this;
    gameObject().setActive(false);
}

// Instance is cleared only if it still points here, as a later toast may have replaced it. The
// timer's callback captures this object, so a pending one is removed.
void MessageText::onDestroy() {
    if (s_instance == this) s_instance = nullptr;
    if (_fade) _fade->kill();
    if (m_HideTimerID != -1 && TimerManager::HasInstance())
        TimerManager::Instance()->removeTimer(m_HideTimerID);
}

void MessageText::fadeTo(float from, float to) {
    if (_fade) _fade->kill();
    engine::ui::CanvasGroup* group = existMessageCG;
    if (group == nullptr) return;
    auto t = engine::tweenTo([group] { return group->alpha(); },
                             [group](const float& a) { group->setAlpha(a); }, to, fadeSeconds);
    t->setFrom(from);
    t->setEase(engine::Ease::OutSine);
    t->setTarget(&gameObject());
    _fade = t;
    // Only a rising fade sets the timer; the fade from 1 to 0 ends the chain.
    if (to > from) {
        t->onComplete([this] {
            m_HideTimerID =
                TimerManager::Instance()->addTimer(TimerType::ONESHOT, TimerClock::REALTIME, holdSeconds, {},
                                                   [this](std::int32_t, const std::any&) {
                                                       m_HideTimerID = -1;
                                                       fadeTo(1, 0);
                                                   });
        });
    }
}

// A message at 0 s would start fading out at 0.8 s. If another arrives at 0.6 s, the old timer
// must go, or it would cut the new fade-in short.
void MessageText::ShowMessage(const std::string& a_strMessage) {
    if (m_HideTimerID != -1) {
        TimerManager::Instance()->removeTimer(m_HideTimerID);
        m_HideTimerID = -1;
    }
    if (m_MessageText != nullptr) m_MessageText->setText(a_strMessage);
    if (m_Text != nullptr) m_Text->setText(a_strMessage);
    gameObject().setActive(true);
    if (existMessageCG != nullptr) existMessageCG->setAlpha(0);
    fadeTo(0, 1);
}

}  // namespace Quenlit::Glyphwell::UI
