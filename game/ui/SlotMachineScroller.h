// One reel of the slot machine: two identical vertical strips of the digits 0-9, one above the
// other, that scroll down through the reel's window and leapfrog to make an endless reel. When a
// stop is requested the reel slows down, locks onto the nearest approaching copy of its target
// digit, creeps in and places it exactly at the window's centre.
//
// Units: distances are canvas units in the window's own space; speeds are units per fixed step;
// the reel moves only at the engine's fixed step (fixedUpdate), so it runs the same at any frame
// rate. The window is `parentPanel` (its pivot is "the window's position"); the strips are its
// children, each with a vertical layout of its labels. Set every scene field before the reel's
// first frame; the reel finds its starting positions on first use. Main thread only.
#pragma once

#include <cstdint>
#include <string_view>
#include <vector>

#include "engine/Component.h"
#include "engine/GameObject.h"
#include "engine/Math.h"
#include "game/ui/SlotItem.h"

namespace Quenlit::Glyphwell::UI {

class SlotMachineScroller : public engine::Component {
  public:
    // Lowest speed while stopping, and the speed under which the reel may lock onto its target.
    static constexpr float MIN_SPEED = 5;
    static constexpr float SNAP_SPEED = 10;
    // Distance from the window's position at which the target is placed exactly.
    static constexpr float SNAP_DISTANCE = 5;
    static constexpr int DIGITS = 10;

    // Set with the scene.
    float m_fInitialScrollSpeed = 30;
    engine::GameObject* contentPanelUpper = nullptr;
    engine::GameObject* contentPanel = nullptr;
    SlotItem* m_SlotItem = nullptr;  // the label template (kept hidden)
    engine::GameObject* parentPanel = nullptr;

    // Takes the labels (the first time), reverses their order within each strip, and resets.
    // Ignored while a preparation runs.
    void PrepareSlots();
    // Strips back at their starting positions, at rest, no stop requested.
    void reset();
    // The labels of digit `a_ID` in the two strips become the targets; a digit that no label shows
    // leaves the targets as they were.
    void setTargetSlotID(std::int32_t a_ID);
    // Sets the reel moving (after reset, from rest).
    void Run() { m_bIsRunning = true; }
    // Asks the reel to come to rest on its target.
    void Stop() { m_bStop = true; }
    bool IsRunning() const { return m_bIsRunning; }

    // State, for the screen and for tests.
    float CurrentSpeed() const { return m_currentScrollSpeed; }
    bool IsSnapping() const { return SnapMode; }
    const std::vector<SlotItem*>& Items() const { return m_slotItemList; }
    // Signed vertical distance of an object's pivot above the window's position, in window units.
    float DistanceToWindow(const engine::GameObject& object) const;
    float WindowHeight() const;

    std::string_view typeName() const override { return "SlotMachineScroller"; }

  protected:
    void start() override;
    void fixedUpdate() override;

  private:
    void _create();
    void _reverseStrip(engine::GameObject* strip);
    void _layOut(engine::GameObject* strip);
    void _moveStrips(float down);
    void _step(float delta);

    float m_currentScrollSpeed = 0;
    float m_ScrollSpeed = 0;
    engine::GameObject* currentContentPanel = nullptr;
    engine::RectTransform* m_rtParent = nullptr;
    engine::Vector3 m_v3LoacalPos{};
    engine::Vector3 m_v3LoacalUpperPos{};
    float m_fYStartPos = 0;
    bool m_bCreated = false;
    bool m_bSlotItemPoolCreated = false;
    bool m_bSlotsPrepared = false;
    bool m_bPreparingSlots = false;
    bool m_bIsRunning = false;
    engine::GameObject* m_Target = nullptr;
    engine::GameObject* m_TargetUpper = nullptr;
    engine::GameObject* m_SnapTarget = nullptr;
    engine::GameObject* m_SnapTargetContentPanel = nullptr;
    bool SnapMode = false;
    bool m_bStop = false;
    float m_iSpeedDecrementerMultiplier = 1;
    std::vector<SlotItem*> m_slotItemList;
    float t = 0;
};

}  // namespace Quenlit::Glyphwell::UI
