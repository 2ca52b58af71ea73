#include "game/ui/SlotMachineScreen.h"

#include <string>

#include "anvil/common/logger/Log.h"
#include "engine/Coroutine.h"
#include "engine/tween/TweenShortcuts.h"
#include "game/controller/GameBehaviour.h"

namespace Quenlit::Glyphwell::UI {

using Anvil::Common::Utilities::Logger::Log;

void SlotMachineScreen::onDestroy() {
    if (_collectFade) _collectFade->kill();
    if (_transitionTween != nullptr && !_transitionTween->isDestroyed() && _panelRewindListener != 0)
        _transitionTween->onRewindEvent.removeListener(_panelRewindListener);
    if (m_BlockerFadeTween != nullptr && !m_BlockerFadeTween->isDestroyed() && _blockerRewindListener != 0)
        m_BlockerFadeTween->onRewindEvent.removeListener(_blockerRewindListener);
    Component::onDestroy();
}

bool SlotMachineScreen::_soundsOn() {
    return !GameBehaviour::HasInstance() || GameBehaviour::Instance()->SettingsData().Sounds();
}

std::vector<std::int32_t> SlotMachineScreen::PrizeDigits(std::int64_t prize) {
    return {static_cast<std::int32_t>((prize / 100) % 10), static_cast<std::int32_t>((prize / 10) % 10),
            static_cast<std::int32_t>(prize % 10)};
}

// Show and hide ------------------------------------------------------------------------------------

bool SlotMachineScreen::IsShown() const {
    return _mainPanel != nullptr && _mainPanel->activeSelf();
}

void SlotMachineScreen::Show() {
    if (!_subscribed) {
        // The hide animations end by playing back to their beginnings; only then do the panel and
        // the blocker go. (A restart also passes the beginning, which is why _hiding is checked.)
        _subscribed = true;
        if (_transitionTween != nullptr)
            _panelRewindListener = _transitionTween->onRewindEvent.addListener([this] { _onPanelRewound(); });
        if (m_BlockerFadeTween != nullptr)
            _blockerRewindListener =
                m_BlockerFadeTween->onRewindEvent.addListener([this] { _onBlockerRewound(); });
    }
    _hiding = false;
    if (m_spinButton != nullptr) m_spinButton->gameObject().setActive(true);
    if (m_CollectButton != nullptr) m_CollectButton->gameObject().setActive(false);
    if (_Particles != nullptr) _Particles->clear();
    if (_mainPanel != nullptr) _mainPanel->setActive(true);
    if (_transitionTween != nullptr) _transitionTween->restart();
    if (m_BlockerImage != nullptr) m_BlockerImage->gameObject().setActive(true);
    if (m_BlockerFadeTween != nullptr) m_BlockerFadeTween->restart();
}

void SlotMachineScreen::Hide() {
    _hiding = true;
    for (engine::TweenAnimation* animation : {_transitionTween, m_BlockerFadeTween}) {
        if (animation == nullptr) continue;
        if (animation->isPlaying()) animation->complete();
        animation->playBackwards();
    }
    if (_transitionTween == nullptr) _onPanelRewound();
    if (m_BlockerFadeTween == nullptr) _onBlockerRewound();
}

void SlotMachineScreen::_onPanelRewound() {
    if (!_hiding || _mainPanel == nullptr) return;
    _mainPanel->setActive(false);
    // Sounds of a spin that is cut short by the back key end with the screen.
    if (a_SpinLoopAudio != nullptr) a_SpinLoopAudio->stop();
    if (a_SpinStopLoopAudio != nullptr) a_SpinStopLoopAudio->stop();
}

void SlotMachineScreen::_onBlockerRewound() {
    if (!_hiding || m_BlockerImage == nullptr) return;
    m_BlockerImage->gameObject().setActive(false);
}

void SlotMachineScreen::OnBackButtonPressed() {
    Hide();
}

void SlotMachineScreen::PlaySound(std::string_view a_strKey) {
    if (GameBehaviour::HasInstance()) GameBehaviour::Instance()->PlaySound(a_strKey, false);
}

// Spinning ------------------------------------------------------------------------------------------

void SlotMachineScreen::PrepareSlots() {
    for (SlotMachineScroller* reel : m_SlotMachines)
        if (reel != nullptr) reel->PrepareSlots();
}

void SlotMachineScreen::OnSpinButtonClicked() {
    StartSlotMachine();
    if (OnSpinButtonClickedCallback) OnSpinButtonClickedCallback();
}

void SlotMachineScreen::StartSlotMachine() {
    _isSpinning = true;
    if (m_spinButton != nullptr) m_spinButton->gameObject().setActive(false);
    if (m_CollectButton != nullptr) m_CollectButton->gameObject().setActive(true);
    _setCollectPressable(false, /*animate=*/true);
    for (SlotMachineScroller* reel : m_SlotMachines) {
        if (reel == nullptr) continue;
        reel->reset();
        reel->Run();
    }
    if (_soundsOn() && a_SpinLoopAudio != nullptr) a_SpinLoopAudio->play();
}

void SlotMachineScreen::StopSlotMachine(std::function<void()> OnSlotMachineStop,
                                        const std::vector<std::int32_t>& a_EndSlotID) {
    if (_soundsOn() && a_SpinStopLoopAudio != nullptr) a_SpinStopLoopAudio->play();
    if (a_SpinLoopAudio != nullptr && a_SpinLoopAudio->isPlaying()) a_SpinLoopAudio->stop();
    Log::Info("SlotMachineScreen::StopSlotMachine");
    m_OnSlotMachineStop = std::move(OnSlotMachineStop);
    for (std::size_t i = 0; i < a_EndSlotID.size(); ++i) {
        Log::Info("SlotMachineScreen::StopSlotMachine machine {0} at {1}", static_cast<std::int32_t>(i),
                  a_EndSlotID[i]);
        if (i < m_SlotMachines.size() && m_SlotMachines[i] != nullptr) {
            m_SlotMachines[i]->setTargetSlotID(a_EndSlotID[i]);
            m_SlotMachines[i]->Stop();
        }
    }
    if (_reelWatch.valid()) stopCoroutine(_reelWatch);
    _reelWatch = startCoroutine(_waitForReels());
}

engine::Coroutine SlotMachineScreen::_waitForReels() {
    co_await engine::nextFrame();
    while (true) {
        co_await engine::waitForEndOfFrame();
        bool running = false;
        for (SlotMachineScroller* reel : m_SlotMachines)
            if (reel != nullptr && reel->IsRunning()) running = true;
        if (!running) break;
    }
    _reelWatch = {};
    _onReelsStopped();
}

void SlotMachineScreen::_onReelsStopped() {
    _isSpinning = false;
    if (_Particles != nullptr) _Particles->play();
    if (_soundsOn()) PlaySound("slots-win");
    if (a_SpinStopLoopAudio != nullptr && a_SpinStopLoopAudio->isPlaying()) a_SpinStopLoopAudio->stop();
    _setCollectPressable(true, /*animate=*/true);
    if (m_OnSlotMachineStop) {
        auto callback = m_OnSlotMachineStop;
        callback();
    }
}

void SlotMachineScreen::_setCollectPressable(bool pressable, bool animate) {
    if (m_CollectButton != nullptr) m_CollectButton->setInteractable(pressable);
    if (m_CollectButtonGroup == nullptr) return;
    const float alpha = pressable ? 1.0f : collectDisabledAlpha;
    if (_collectFade) _collectFade->kill();
    _collectFade.reset();
    if (!animate || collectFadeSeconds <= 0) {
        m_CollectButtonGroup->setAlpha(alpha);
        return;
    }
    if (!pressable) m_CollectButtonGroup->setAlpha(0);  // the button appears in place of the spin button
    _collectFade = engine::fadeTo(*m_CollectButtonGroup, alpha, collectFadeSeconds);
}

void SlotMachineScreen::OnCollectButtonClicked() {
    Hide();
    if (OnCollectButtonClickedCallback) {
        auto callback = OnCollectButtonClickedCallback;
        callback();
    }
}

}  // namespace Quenlit::Glyphwell::UI
