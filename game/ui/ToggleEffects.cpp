/*
 * Sets the handle's place, its sprite and the track's colour from the switch's current state. The
 * first placement, and a change that arrives before start, happen without motion; later changes
 * slide the handle.
 */
#include "game/ui/ToggleEffects.h"

#include "engine/GameObject.h"
#include "engine/tween/TweenShortcuts.h"

namespace Quenlit::Glyphwell::UI {

void ToggleEffects::start() {
    _started = true;
    apply(false);
}

void ToggleEffects::OnToggleValueChanged() {
    apply(_started);
}

void ToggleEffects::apply(bool animate) {
    if (m_toggle == nullptr) return;
    const bool on = m_toggle->isOn();
    if (m_handle != nullptr) {
        engine::RectTransform* target = on ? m_OnPosition : m_OffPosition;
        engine::RectTransform& handle = m_handle->gameObject().transform();
        // An unfinished slide would keep moving the handle towards the old point, so it ends
        // before a new slide or a direct placement.
        if (_slide) _slide->kill();
        if (target != nullptr) {
            if (animate) {
                _slide = engine::localMoveTo(handle, target->localPosition(), slideSeconds);
            } else {
                handle.setLocalPosition(target->localPosition());
            }
        }
        m_handle->setOverrideSprite(on ? m_ToggleOnSprite : m_ToggleOffSprite);
    }
    if (m_track != nullptr) m_track->setColor(on ? trackOn : trackOff);
}

void ToggleEffects::onDestroy() {
    if (_slide) _slide->kill();
}

}  // namespace Quenlit::Glyphwell::UI
