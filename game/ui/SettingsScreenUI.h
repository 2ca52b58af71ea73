// The settings dialog: switches for sounds, music and notifications (stored through the game
// controller's settings) and for the word cards (WordCardUI), and buttons for how to play, the privacy
// policy, Facebook and sharing. The buttons only run their callbacks; the back key closes the dialog. Main
// thread only.
#pragma once

#include <functional>
#include <string>

#include "engine/ui/Text.h"
#include "engine/ui/Toggle.h"
#include "game/ui/UIBase.h"

namespace Quenlit::Glyphwell::UI {

class SettingsScreenUI : public DialogUI {
  public:
    using Callback = std::function<void()>;

    // Set with the scene.
    engine::ui::Toggle* m_SoundToggle = nullptr;
    engine::ui::Toggle* m_MusicToggle = nullptr;
    engine::ui::Toggle* m_NotificationsToggle = nullptr;
    engine::ui::Toggle* m_WordCardsToggle = nullptr;  // the meaning of a found word on a tap
    engine::ui::Text* m_FacebookButtonText = nullptr;
    engine::GameObject* m_FacebookButton = nullptr;

    // Set once by the screen controller.
    Callback OnHowToPlayButtonClickedCallback;
    Callback OnPrivacyPolicyButtonClickedCallback;
    Callback OnFacebookButtonClickedCallback;
    Callback OnShareButtonClickedCallback;

    // The Facebook button is shown only while the Facebook client can do something (set by the
    // screen controller from the client's state).
    bool facebookAvailable = true;

    void Show() override;
    std::string FBButtonText() const;
    void FBButtonText(const std::string& text);

    // Bound to the switches' value-changed events by the scene.
    void OnSoundsToggleChanged();
    void OnMusicToggleChanged();
    void OnNotificationsToggleChanged();
    void OnWordCardsToggleChanged();

    void OnHowToPlayButtonClicked();
    void OnPrivacyPolicyButtonClicked();
    void OnFacebookButtonClicked();
    void OnShareButtonClicked();

    std::string_view typeName() const override { return "SettingsScreenUI"; }

  private:
    bool _filling = false;  // the switches are being set from the settings, not by the player
};

}  // namespace Quenlit::Glyphwell::UI
