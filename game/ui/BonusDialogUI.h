// The bonus dialog: a title, an amount of coins and a collect button. Most rewards are paid through
// it (a new Facebook player's bonus, the rating reward, a watched video): whoever opens it sets the
// texts and the collect callback, which pays. Collecting with the button and with the back key is
// the same: the dialog starts hiding, then the callback runs. One callback at a time: opening it
// again before it is collected replaces the texts and the callback.
//
// Layout, colours and timings are scene data (game/scene/BonusDialogScene). Main thread only.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

#include "engine/Component.h"
#include "engine/GameObject.h"
#include "engine/tween/TweenAnimation.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"

namespace Quenlit::Glyphwell::UI {

class BonusDialogUI : public engine::Component {
  public:
    // Set with the scene.
    engine::ui::Text* m_TitleText = nullptr;
    engine::ui::Text* m_ValueText = nullptr;  // the coins fly from here
    engine::GameObject* m_MainPanel = nullptr;
    engine::TweenAnimation* m_TransitionScaleTween = nullptr;
    engine::ui::Image* m_BlockerImage = nullptr;
    engine::TweenAnimation* m_BlockerFadeTween = nullptr;

    std::function<void()> OnCollectButtonClickedCallback;

    // Write-only texts: each clears its label first, then sets the new text.
    void TitleText(const std::string& text);
    void ValueText(const std::string& text);
    engine::GameObject* ValueTextGO() const {
        return m_ValueText != nullptr ? &m_ValueText->gameObject() : nullptr;
    }

    // The screen contract: shown while its panel is active.
    bool IsShown() const;
    void Show();
    void Hide();
    // The back key collects, exactly like the collect button.
    void OnBackButtonPressed();
    void OnCollectButtonClicked();
    void PlaySound(std::string_view a_strKey);

    std::string_view typeName() const override { return "BonusDialogUI"; }

  protected:
    void onDestroy() override;

  private:
    void _onPanelRewound();
    void _onBlockerRewound();

    bool _hiding = false;
    bool _subscribed = false;
    std::uint32_t _panelRewindListener = 0;
    std::uint32_t _blockerRewindListener = 0;
};

}  // namespace Quenlit::Glyphwell::UI
