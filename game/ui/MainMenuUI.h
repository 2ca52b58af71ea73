// The main menu: play, settings, more games and the Facebook button with its bonus badge, and the
// coin-balance panel that appears while a reward is paid. A full screen; the back key asks whether
// to quit. Main thread only.
#pragma once

#include <cstdint>
#include <functional>
#include <string>

#include "engine/Sprite.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/ui/UIBase.h"

namespace Quenlit::Glyphwell::UI {

class MainMenuUI : public FullScreenUI {
  public:
    using Callback = std::function<void()>;

    // Set with the scene.
    engine::ui::Image* m_FacebookButton = nullptr;
    engine::GameObject* m_FacebookBonusPanel = nullptr;
    engine::ui::Text* m_FacebookBonusAmountText = nullptr;
    // Where the game has no sprite art (the desktop), the button's mark is a glyph: the Facebook
    // mark, or the friends mark for a player signed in with Facebook.
    engine::ui::Text* m_FacebookGlyph = nullptr;
    std::string facebookGlyph, friendsGlyph;
    // The daily puzzle's button and its badge: today's state and the streak.
    engine::ui::Text* m_DailyStateText = nullptr;
    engine::ui::Button* m_CalendarButton = nullptr;
    engine::GameObject* m_CoinBalancePanel = nullptr;
    engine::ui::Text* m_BalanceText = nullptr;
    PanelAnimation m_CoinBalanceShowTween;
    float balanceScaleUp = 1.5f;
    float balanceScaleSeconds = 0.25f;

    // Set once by the screen controller.
    Callback OnSettingsButtonClickedCallback;
    Callback OnPlayNowButtonClickedCallback;
    Callback OnMoreGamesButtonClickedCallback;
    Callback OnFacebookButtonClickedCallback;
    Callback OnDailyButtonClickedCallback;
    Callback OnCalendarButtonClickedCallback;
    std::function<std::string()> DailyStateSource;

    void Show() override;
    void Hide() override;
    using UIBase::Hide;
    // "QUIT" / "Are you sure you want to quit?": "Yes" quits the game.
    void OnBackButtonPressed() override;

    // Reading gives the button image's own sprite; writing sets its override sprite.
    engine::SpritePtr FacebookIcon() const;
    void FacebookIcon(engine::SpritePtr sprite);
    void ShowFacebookBonus(bool show);
    void ShowFriendsGlyph(bool friends);
    void FacebookBonusAmount(const std::string& text);
    // "NEW", "IN PROGRESS" or "DONE", with the streak when there is one ("DONE · 3-DAY STREAK").
    void DailyState(const std::string& text);
    std::string DailyState() const;

    // The panel with the balance written at once; a_OnShowComplete when its animation ends.
    void ShowCoinBalance(Callback a_OnShowComplete);
    // Without smoothing: written at once (the counting target stays). With smoothing: counts from
    // the last smooth target; the same target again does nothing and runs no completion.
    void SetCoinBalance(std::int64_t a_lValue, bool a_bSmoothIncrement, Callback a_OnSetComplete);
    void HideCoinBalance();
    std::int64_t CoinBalanceTarget() const { return m_longCoinBalanceCurrent; }

    // Bound to the buttons by the scene.
    void OnSettingsButtonClicked();
    void OnPlayNowButtonClicked();
    void OnMoreGamesButtonClicked();
    void OnFacebookButtonClicked();
    void OnDailyButtonClicked();
    void OnCalendarButtonClicked();

    std::string_view typeName() const override { return "MainMenuUI"; }

  protected:
    void onDestroy() override;

  private:
    std::int64_t m_longCoinBalanceCurrent = 0;
    engine::TweenPtr _scale;
};

}  // namespace Quenlit::Glyphwell::UI
