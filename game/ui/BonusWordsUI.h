// The bonus-word prize screen: the prize in coins, the count of bonus words toward it ("3/5") with a
// progress bar, and the collect button (pressable once the count reaches the target). Its buttons
// run callbacks that the screen controller sets: the word list, the tutorial, collect, close. The
// level flow fills it. A dialog: it scales in over a fading blocker and closes on the back key, then
// runs the close callback. Main thread only.
#pragma once

#include <functional>
#include <string>

#include "engine/Math.h"
#include "engine/ui/Button.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "game/ui/UIBase.h"

namespace Quenlit::Glyphwell::UI {

class BonusWordsUI : public DialogUI {
  public:
    using Callback = std::function<void()>;

    // Set with the scene.
    engine::ui::Text* m_BonusAmountText = nullptr;
    engine::ui::Text* m_CollectedWordsText = nullptr;
    engine::ui::Slider* m_ProgressSlider = nullptr;
    engine::ui::Button* m_CollectButton = nullptr;
    engine::ui::Button* m_CloseButton = nullptr;
    // Optional: the collect button's opacity, lowered while it cannot be pressed.
    engine::ui::CanvasGroup* m_CollectButtonGroup = nullptr;
    float collectDisabledAlpha = 0.4f;

    // Set by the screen controller (each may be empty).
    Callback OnBonusWordsButtonClickedCallback;
    Callback OnTutorialButtonClickedCallback;
    Callback OnCollectButtonClickedCallback;
    Callback OnCloseButtonClickedCallback;

    void BonusAmount(const std::string& text);
    std::string BonusAmount() const;
    void CollectedWords(const std::string& text);
    std::string CollectedWords() const;
    // 0 to 1.
    void Progress(float value);
    float Progress() const;
    void IsCollectEnabled(bool enabled);
    bool IsCollectEnabled() const;
    // World position of the collect button (where the prize's coins start their flight).
    engine::Vector2 CollectButtonPosition() const;

    void Show() override;
    void Hide() override;
    void OnBackButtonPressed() override;

    // Button hooks.
    void OnBonusWordsButtonClicked();
    void OnTutorialButtonClicked();
    void OnCollectButtonClicked();
    void OnCloseButtonClicked();

    std::string_view typeName() const override { return "BonusWordsUI"; }
};

}  // namespace Quenlit::Glyphwell::UI
