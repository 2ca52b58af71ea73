// One coin badge of a coin flight: shows an amount, fades in at a point, flies in a straight line
// to another and fades out. Each completion callback receives the badge. Main thread only.
#pragma once

#include <functional>
#include <string>

#include "engine/Component.h"
#include "engine/Math.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Text.h"

namespace Quenlit::Glyphwell::UI {

class CoinFlyObject : public engine::Cloneable<CoinFlyObject> {
  public:
    using Callback = std::function<void(CoinFlyObject*)>;

    // Set with the scene.
    engine::ui::Text* m_Text = nullptr;
    engine::ui::CanvasGroup* m_CanvasGroup = nullptr;

    void Text(const std::string& value);
    // Places the badge (world position), activates it and fades it in.
    void Show(engine::Vector2 a_startPosition, float a_fadeDuration, Callback a_onComplete);
    // Flies to a world position with in-out quadratic easing.
    void StartFly(engine::Vector2 a_destination, float a_duration, Callback a_onComplete);
    // Fades out, then deactivates.
    void Hide(float a_fadeDuration, Callback a_onComplete);
    // Deactivates at once.
    void Hide();

    void remapReferences(const engine::CloneMap& map) override;
    std::string_view typeName() const override { return "CoinFlyObject"; }

  protected:
    void onDestroy() override;

  private:
    void killTween();
    engine::TweenPtr _tween;
};

}  // namespace Quenlit::Glyphwell::UI
