// The toast line: fades in over 0.3 s, holds half a second, fades out over 0.3 s and stays active
// at opacity 0. A new message while one shows cancels the pending fade-out and fades in again.
// Instance is set at creation, when the toast also switches itself off. Main thread only.
#pragma once

#include <cstdint>
#include <string>

#include "engine/Component.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Text.h"

namespace Quenlit::Glyphwell::UI {

class MessageText : public engine::Component {
  public:
    static MessageText* Instance() { return s_instance; }

    // Set with the scene.
    engine::ui::Text* m_MessageText = nullptr;
    engine::ui::Text* m_Text = nullptr;
    engine::ui::CanvasGroup* existMessageCG = nullptr;
    std::int32_t m_HideTimerID = -1;
    float fadeSeconds = 0.3f;
    float holdSeconds = 0.5f;

    void ShowMessage(const std::string& a_strMessage);

    std::string_view typeName() const override { return "MessageText"; }

  protected:
    void awake() override;
    void onDestroy() override;

  private:
    void fadeTo(float from, float to);
    engine::TweenPtr _fade;
    static inline MessageText* s_instance = nullptr;
};

}  // namespace Quenlit::Glyphwell::UI
