/*
 * Counts correct words in a row and picks the banner's label from that count. For a praised word,
 * the caller's callback is passed along a chain of show, hold and hide, and runs at the end of it.
 * Where there is nothing to show, it runs at once, so the caller's next step doesn't depend on a
 * banner.
 */
#include "game/board/Compliment.h"

#include <algorithm>

#include "anvil/common/timer/TimerManager.h"
#include "game/board/BoardSeams.h"
#include "game/board/ComplimentUI.h"

namespace Quenlit::Glyphwell::UI {

namespace {
using Quenlit::Anvil::Common::Utilities::Timer::TimerClock;
using Quenlit::Anvil::Common::Utilities::Timer::TimerManager;
using Quenlit::Anvil::Common::Utilities::Timer::TimerType;
}  // namespace

void Compliment::CorrectInput(std::function<void()> aCallback) {
    BoardSeams::Get().PlaySound("correct-word", false);
    if (m_iCorrectInputStrike <= 0) {
        if (aCallback) aCallback();
    } else {
        // The strike still holds the number of earlier words: the second word passes 0 for "GOOD",
        // the sixth passes 4 for "EXCELLENT".
        Show(m_iCorrectInputStrike - 1, std::move(aCallback));
    }
    ++m_iCorrectInputStrike;
}

void Compliment::WorngInput() {
    m_iCorrectInputStrike = 0;
    BoardSeams::Get().PlaySound("wrong-word", false);
}

void Compliment::Show(int a_iIndex, std::function<void()> aCallback) {
    // Must come before the clamp, which needs at least one entry: an empty list would make the
    // upper bound -1.
    if (m_TextSequence.empty()) {
        if (aCallback) aCallback();
        return;
    }
    const int last = static_cast<int>(m_TextSequence.size()) - 1;
    // Indexes past the end stay on the last label, so a seventh word passes 5 and gets entry 4
    // again.
    const std::string& label = m_TextSequence[static_cast<std::size_t>(std::clamp(a_iIndex, 0, last))];
    ComplimentUI* banner = complimentUI;
    if (banner == nullptr) {
        // Without a banner in the scene nothing would ever hide: the word's follow-up runs now.
        if (aCallback) aCallback();
        return;
    }
    // On a free banner the callback runs about 1.25 s after the word: 0.8 to show, 0.25 to hold
    // and 0.2 to hide. The timer is tied to the banner's lifeline because its callback uses the
    // banner pointer.
    banner->ShowCompliment(label, [banner, aCallback = std::move(aCallback)]() mutable {
        TimerManager::Instance()->addTimer(
            TimerType::ONESHOT, TimerClock::REALTIME, HOLD_SECONDS, {},
            [banner, aCallback = std::move(aCallback)](std::int32_t, const std::any&) {
                banner->HideCompliment(aCallback);
            },
            banner->lifeline());
    });
}

}  // namespace Quenlit::Glyphwell::UI
