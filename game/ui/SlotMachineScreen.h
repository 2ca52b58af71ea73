// The slot machine: a dialog with three reels that pays a prize of coins, used for the daily bonus
// and for the chapter reward. Whoever opens it supplies the prize and the callbacks:
//
//   screen->Show();
//   screen->PrepareSlots();
//   screen->OnSpinButtonClickedCallback = [screen, prize] {        // after the reels have started
//       ... later: screen->StopSlotMachine({}, SlotMachineScreen::PrizeDigits(prize));
//   };
//   screen->OnCollectButtonClickedCallback = [prize] { ... pay prize ... };  // screen is hiding
//
// The spin button starts the reels; the collect button is shown from then on but can be pressed
// only once every reel has come to rest (the particles and "slots-win" mark that moment). A prize
// on the machine is never lost: the back key spins it, does nothing while the reels run, and
// collects once they rest. Each opener replaces the callbacks of the last.
//
// Layout, colours, timings and sounds are scene data (game/scene/SlotMachineScene). Main thread only.
#pragma once

#include <cstdint>
#include <functional>
#include <string_view>
#include <vector>

#include "engine/Audio.h"
#include "engine/Component.h"
#include "engine/GameObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/ParticleEffect.h"
#include "game/ui/SlotMachineScroller.h"
#include "game/ui/UIBase.h"

namespace Quenlit::Glyphwell::UI {

// The dialog's panel, its scale-in and the blocker with its fade are DialogUI's (m_MainPanel,
// m_TransitionScaleTween, m_BlockerImage, m_BlockerFadeTween).
class SlotMachineScreen : public DialogUI {
  public:
    // Set with the scene.
    engine::ui::ParticleEffect* _Particles = nullptr;
    engine::AudioSource* a_SpinLoopAudio = nullptr;
    engine::AudioSource* a_SpinStopLoopAudio = nullptr;
    engine::ui::Button* m_spinButton = nullptr;
    engine::ui::Button* m_CollectButton = nullptr;     // dimmed by the scene while not pressable
    std::vector<SlotMachineScroller*> m_SlotMachines;  // left to right

    std::function<void()> OnSpinButtonClickedCallback;
    std::function<void()> OnCollectButtonClickedCallback;
    // Runs once the screen has hidden (its panel inactive), when set since it was last shown.
    std::function<void()> OnHiddenCallback;

    // The dialog contract. The back key acts as the button the player would press next: spin, then
    // (once the reels rest) collect.
    void Show() override;
    void Hide() override;
    using UIBase::Hide;
    void OnBackButtonPressed() override;

    // Prepares every reel; call after Show.
    void PrepareSlots();
    // The spin button: starts the reels, then runs the spin callback.
    void OnSpinButtonClicked();
    void StartSlotMachine();
    // Stops reel i on digit a_EndSlotID[i]; when every reel rests, OnSlotMachineStop runs.
    void StopSlotMachine(std::function<void()> OnSlotMachineStop,
                         const std::vector<std::int32_t>& a_EndSlotID);
    // The collect button: hides the screen, then runs the collect callback (once per showing).
    void OnCollectButtonClicked();

    engine::GameObject* CollectButton() const {
        return m_CollectButton != nullptr ? &m_CollectButton->gameObject() : nullptr;
    }
    bool IsSpinning() const { return _isSpinning; }
    // Collected in this showing (the screen is hiding or hidden).
    bool IsCollected() const { return _collected; }

    // The reels' digits for a prize: hundreds, tens and units (a prize of 1000 or more shows its
    // last three digits).
    static std::vector<std::int32_t> PrizeDigits(std::int64_t prize);

    std::string_view typeName() const override { return "SlotMachineScreen"; }

  private:
    engine::Coroutine _waitForReels();
    void _onReelsStopped();
    static bool _soundsOn();

    std::function<void()> m_OnSlotMachineStop;
    bool _isSpinning = false;
    bool _collected = false;
    engine::CoroutineHandle _reelWatch{};
};

}  // namespace Quenlit::Glyphwell::UI
