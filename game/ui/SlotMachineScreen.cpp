/*
 * Drives one showing of the slot machine from spin to stop to collect. StartSlotMachine sets the
 * reels running, and they turn until StopSlotMachine hands them their digits; a coroutine then
 * watches them, and once none is running _onReelsStopped unlocks the collect button. _isSpinning
 * covers the stretch from start to rest, and _collected lets the prize be claimed once per
 * showing, until Show clears it.
 */
#include "game/ui/SlotMachineScreen.h"

#include <string>

#include "anvil/common/logger/Log.h"
#include "engine/Coroutine.h"
#include "game/controller/GameBehaviour.h"
#include "game/ui/BackButtonHandler.h"

namespace Quenlit::Glyphwell::UI {

using Anvil::Common::Utilities::Logger::Log;

bool SlotMachineScreen::_soundsOn() {
    // Without a game controller there is no setting to ask, and sounds count as on.
    return !GameBehaviour::HasInstance() || GameBehaviour::Instance()->SettingsData().Sounds();
}

std::vector<std::int32_t> SlotMachineScreen::PrizeDigits(std::int64_t prize) {
    // One digit per reel, left to right, with leading zeros kept: 75 gives {0, 7, 5}, and 1250
    // gives {2, 5, 0}.
    return {static_cast<std::int32_t>((prize / 100) % 10), static_cast<std::int32_t>((prize / 10) % 10),
            static_cast<std::int32_t>(prize % 10)};
}

// Show and hide ------------------------------------------------------------------------------------

void SlotMachineScreen::Show() {
    _collected = false;
    // Dropped at each showing, so an opener that wants it must set it after calling Show.
    OnHiddenCallback = nullptr;
    BackButtonHandler::PushToBackButtonStack(this);
    if (m_spinButton != nullptr) m_spinButton->gameObject().setActive(true);
    if (m_CollectButton != nullptr) m_CollectButton->gameObject().setActive(false);
    if (_Particles != nullptr) _Particles->clear();
    ShowDialog();
}

void SlotMachineScreen::Hide() {
    HideDialog([this] {
        // Sounds of a spin cut short end with the screen.
        if (a_SpinLoopAudio != nullptr) a_SpinLoopAudio->stop();
        if (a_SpinStopLoopAudio != nullptr) a_SpinStopLoopAudio->stop();
        // Taken into a local first: the callback may call Show, which clears OnHiddenCallback, and
        // must not destroy the function that is running.
        if (auto then = std::move(OnHiddenCallback)) then();
    });
}

void SlotMachineScreen::OnBackButtonPressed() {
    // An active spin button means this showing has not been spun yet.
    if (m_spinButton != nullptr && m_spinButton->gameObject().activeSelf()) {
        OnSpinButtonClicked();
        return;
    }
    if (_isSpinning) return;  // the reels are on their way to the prize
    if (m_CollectButton == nullptr || m_CollectButton->interactable()) OnCollectButtonClicked();
}

// Spinning ------------------------------------------------------------------------------------------

void SlotMachineScreen::PrepareSlots() {
    for (SlotMachineScroller* reel : m_SlotMachines)
        if (reel != nullptr) reel->PrepareSlots();
}

void SlotMachineScreen::OnSpinButtonClicked() {
    // The reels start before the callback runs. The other way round, a StopSlotMachine made
    // directly from the callback would be wiped out by the reset in StartSlotMachine.
    StartSlotMachine();
    if (OnSpinButtonClickedCallback) OnSpinButtonClickedCallback();
}

void SlotMachineScreen::StartSlotMachine() {
    _isSpinning = true;
    if (m_spinButton != nullptr) m_spinButton->gameObject().setActive(false);
    if (m_CollectButton != nullptr) m_CollectButton->gameObject().setActive(true);
    if (m_CollectButton != nullptr) m_CollectButton->setInteractable(false);
    for (SlotMachineScroller* reel : m_SlotMachines) {
        if (reel == nullptr) continue;
        // reset also clears the running flag and any old stop request, so Run has to follow it.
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
    // Pass a digit for every reel: a reel past the end of the list gets no stop request and keeps
    // turning, which keeps the collect button locked. Digits beyond the last reel are ignored.
    for (std::size_t i = 0; i < a_EndSlotID.size(); ++i) {
        Log::Info("SlotMachineScreen::StopSlotMachine machine {0} at {1}", static_cast<std::int32_t>(i),
                  a_EndSlotID[i]);
        if (i < m_SlotMachines.size() && m_SlotMachines[i] != nullptr) {
            m_SlotMachines[i]->setTargetSlotID(a_EndSlotID[i]);
            m_SlotMachines[i]->Stop();
        }
    }
    // A watch left from an earlier call is replaced, so two watches never report the same stop.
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
    // Cleared before the stop is handled, because the callback run there may call StopSlotMachine,
    // which would otherwise try to stop this very coroutine.
    _reelWatch = {};
    _onReelsStopped();
}

void SlotMachineScreen::_onReelsStopped() {
    _isSpinning = false;
    if (_Particles != nullptr) _Particles->play();
    if (_soundsOn()) PlaySound("slots-win");
    if (a_SpinStopLoopAudio != nullptr && a_SpinStopLoopAudio->isPlaying()) a_SpinStopLoopAudio->stop();
    // Unlocked before the callback runs, so the callback already finds the machine at rest and
    // collectable.
    if (m_CollectButton != nullptr) m_CollectButton->setInteractable(true);
    if (m_OnSlotMachineStop) {
        // Run from a copy, since the callback may replace m_OnSlotMachineStop by calling
        // StopSlotMachine.
        auto callback = m_OnSlotMachineStop;
        callback();
    }
}

void SlotMachineScreen::OnCollectButtonClicked() {
    // A second press while the screen hides would pay twice.
    if (_collected) return;
    _collected = true;
    Hide();
    if (OnCollectButtonClickedCallback) {
        // Copied for the same reason: the callback may assign a new collect callback while it
        // runs.
        auto callback = OnCollectButtonClickedCallback;
        callback();
    }
}

}  // namespace Quenlit::Glyphwell::UI
