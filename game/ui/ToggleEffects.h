// Decoration of an on/off switch: the handle slides between two anchor points and changes its
// sprite (or, without sprites, its colour) with the switch. Runs once at start so the handle
// matches the switch's first state. Main thread only.
#pragma once

#include "engine/Component.h"
#include "engine/Math.h"
#include "engine/Sprite.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/Image.h"
#include "engine/ui/Toggle.h"

namespace Quenlit::Glyphwell::UI {

class ToggleEffects : public engine::Component {
  public:
    // Set with the scene.
    engine::ui::Toggle* m_toggle = nullptr;
    engine::ui::Image* m_handle = nullptr;
    engine::RectTransform* m_OffPosition = nullptr;
    engine::RectTransform* m_OnPosition = nullptr;
    engine::SpritePtr m_ToggleOffSprite;
    engine::SpritePtr m_ToggleOnSprite;
    // Drawn switches: the track's colour for each state, and how long the handle takes to slide.
    engine::ui::Image* m_track = nullptr;
    engine::Color trackOff = engine::Color::hex(0xC9C2D6FF);
    engine::Color trackOn = engine::Color::hex(0xF28C38FF);
    float slideSeconds = 0.12f;

    // Bound to the switch's value-changed event by the scene.
    void OnToggleValueChanged();

    std::string_view typeName() const override { return "ToggleEffects"; }

  protected:
    void start() override;
    void onDestroy() override;

  private:
    void apply(bool animate);
    engine::TweenPtr _slide;
    bool _started = false;
};

}  // namespace Quenlit::Glyphwell::UI
