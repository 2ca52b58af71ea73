// The in-game screen's own widgets around the board: the level caption, the coin balance, the hint
// price, the toast line, and the shuffle and hint buttons. It is the board's view of the screen
// (IInGameDisplay): the toast, the balance, the coin badge flight and the input block.
//
// The full screen behaviour (entrance animation, back key, counting balance, coin badges, music)
// comes with the screens; until then the balance is written at once with a small pulse, and a coin
// badge lands at once. Main thread only.
#pragma once

#include <cstdint>
#include <string>

#include "engine/Component.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Text.h"
#include "game/seams/InGameDisplay.h"

namespace Quenlit::Glyphwell::Scene {

class InGameHud : public engine::Component, public Seams::IInGameDisplay {
  public:
    // Set with the scene.
    engine::ui::Text* m_LevelText = nullptr;
    engine::ui::Text* m_CoinsText = nullptr;
    engine::ui::Text* m_HintText = nullptr;
    engine::ui::Text* m_ToastText = nullptr;
    engine::ui::CanvasGroup* m_ToastGroup = nullptr;
    engine::GameObject* m_MainPanel = nullptr;  // the screen is shown exactly when it is active
    float toastFadeSeconds = 0.3f;
    float toastHoldSeconds = 0.5f;
    float balancePulseScale = 1.25f;
    float balancePulseSeconds = 0.25f;

    void LevelText(const std::string& text);
    void HintText(const std::string& text);
    std::int64_t CoinBalance() const { return _balance; }
    void CoinBalance(std::int64_t balance);

    bool IsShown() const;
    // Set by the screens' overlays (options, dialogs, level-clear banner).
    void SetOverlayActive(bool active) { _overlay = active; }

    void ShowToast(const std::string& text) override;
    void SetBalanceDisplay(std::int64_t balance) override { CoinBalance(balance); }
    void ShowCoinFlyToBalance(engine::Vector2 worldFrom, std::int64_t amount,
                              std::function<void()> onLanded) override;
    bool IsInputBlocked() const override { return _overlay || !IsShown(); }

    std::string_view typeName() const override { return "InGameHud"; }

  protected:
    void onDestroy() override;

  private:
    std::int64_t _balance = 0;
    bool _overlay = false;
    engine::TweenPtr _toast, _pulse;
};

}  // namespace Quenlit::Glyphwell::Scene
