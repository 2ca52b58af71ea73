// The compliment banner: a label on three layered plates with a shine and rotating lights, over a
// full-screen touch blocker. Shows one compliment at a time; requests made while one shows wait in
// a queue (at most kMaxEventQueueEntries) and follow in order. Main thread only.
#pragma once

#include <deque>
#include <functional>
#include <string>

#include "engine/Component.h"
#include "engine/GameObject.h"
#include "engine/tween/Ease.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"

namespace Quenlit::Glyphwell::UI {

class ComplimentUI : public engine::Component {
  public:
    static constexpr std::size_t kMaxEventQueueEntries = 10;

    // Set with the scene.
    engine::ui::Image* m_BlockerImage = nullptr;
    engine::GameObject* m_MainPanel = nullptr;
    engine::RectTransform* m_TextHolderPanel = nullptr;
    engine::ui::Image* m_TextMain = nullptr;     // outer plate
    engine::ui::Image* m_TextMid = nullptr;      // middle plate
    engine::ui::Image* m_TextExtreme = nullptr;  // inner plate
    engine::ui::Text* m_LabelText = nullptr;
    engine::ui::Image* m_ShineImage = nullptr;
    engine::ui::Image* m_RotatingLightsImage = nullptr;
    engine::Easing m_ScaleCurveUp{engine::Ease::OutBack};
    engine::Easing m_ScaleCurveDown{engine::Ease::InQuad};
    engine::Easing m_EaseInEaseOutCurve{engine::Ease::InOutSine};
    float shineTravel = 223;     // the shine slides from −shineTravel to +shineTravel
    float blockerAlpha = 0.35f;  // the blocker's opacity when faded in
    float lightsSpinSpeed = 45;  // degrees per second while shown

    bool IsShown() const { return _isShown; }
    std::size_t QueuedCount() const { return m_ComplimentsQueue.size(); }
    const std::string& Label() const;

    void ShowCompliment(const std::string& a_strLabel, std::function<void()> a_OnShowComplete);
    void HideCompliment(std::function<void()> a_OnHideComplete);

    std::string_view typeName() const override { return "ComplimentUI"; }

  protected:
    void start() override;
    void update() override;

  private:
    void resetLook();
    void ensureBlockerFade();
    std::deque<std::string> m_ComplimentsQueue;
    std::deque<std::function<void()>> m_ComplimentsActionQueue;
    bool _isShown = false;
    bool _hiding = false;
    engine::TweenPtr m_BlockerFadeTween;
    engine::TweenPtr _sequence;
    float _plateMainWidth = 0, _plateMidWidth = 0;
};

}  // namespace Quenlit::Glyphwell::UI
