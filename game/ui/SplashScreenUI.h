// The splash screen shown while the game starts: the title, a loading line and a bar that fills
// over five seconds (or until the start-up moves on). Not on the back-key stack. Main thread only.
#pragma once

#include <string>

#include "engine/Component.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "game/ui/UIBase.h"

namespace Quenlit::Glyphwell::UI {

class SplashScreenUI : public engine::Component {
  public:
    // Set with the scene.
    engine::ui::Text* m_loadingMessageText = nullptr;
    engine::ui::Slider* m_loadingSlider = nullptr;
    engine::GameObject* m_MainPanel = nullptr;
    PanelAnimation m_ShowTween;
    float loadingSeconds = 5.0f;

    void Show();
    void Hide();
    bool IsShown() const { return m_MainPanel != nullptr && m_MainPanel->activeSelf(); }
    void StartLoadingAnimation(bool bResetSliderToZero);
    void StopLoadingAnimation(bool bResetSliderToZero, bool bResetSliderToFull);

    std::string LoadingMessage() const;
    void LoadingMessage(const std::string& text);

    std::string_view typeName() const override { return "SplashScreenUI"; }

  private:
    bool m_bAbortLoading = false;
    int _run = 0;  // a new loading run stops the one before
};

}  // namespace Quenlit::Glyphwell::UI
