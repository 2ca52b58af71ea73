/*
 * Fills the settings switches from the stored values whenever the dialog opens, and writes a
 * switch back when the player flips it. The two directions are kept apart by _filling: Show raises
 * it while it sets the switches, and the toggle handlers return at once while it is up, so filling
 * neither saves nor plays a sound. Each handler reads the new value from its own switch. The
 * remaining buttons run a callback if one is set and otherwise do nothing.
 */
#include "game/ui/SettingsScreenUI.h"

#include "game/controller/GameBehaviour.h"
#include "game/controller/GameResources.h"
#include "game/services/GameMusic.h"
#include "game/ui/BackButtonHandler.h"
#include "game/ui/InGameScreen.h"
#include "game/ui/MainMenuUI.h"
#include "game/ui/UIController.h"
#include "game/ui/WordCardUI.h"

namespace Quenlit::Glyphwell::UI {

void SettingsScreenUI::Show() {
    BackButtonHandler::PushToBackButtonStack(this);
    if (GameBehaviour::HasInstance()) {
        const GameBehaviour::Settings& s = GameBehaviour::Instance()->SettingsData();
        _filling = true;
        if (m_SoundToggle != nullptr) m_SoundToggle->setIsOn(s.Sounds());
        if (m_MusicToggle != nullptr) m_MusicToggle->setIsOn(s.Music());
        if (m_NotificationsToggle != nullptr) m_NotificationsToggle->setIsOn(s.Notifications());
        _filling = false;
    }
    // Filled outside the instance check because this value comes from WordCardUI, so the switch is
    // right even without a game controller.
    _filling = true;
    if (m_WordCardsToggle != nullptr) m_WordCardsToggle->setIsOn(WordCardUI::CardsOn());
    _filling = false;
    if (m_FacebookButton != nullptr) m_FacebookButton->setActive(facebookAvailable);
    ShowDialog();
}

std::string SettingsScreenUI::FBButtonText() const {
    return m_FacebookButtonText != nullptr ? m_FacebookButtonText->text() : std::string();
}

void SettingsScreenUI::FBButtonText(const std::string& text) {
    if (m_FacebookButtonText != nullptr) m_FacebookButtonText->setText(text);
}

void SettingsScreenUI::OnSoundsToggleChanged() {
    if (_filling || m_SoundToggle == nullptr || !GameBehaviour::HasInstance()) return;
    GameBehaviour* game = GameBehaviour::Instance();
    game->SettingsData().Sounds(m_SoundToggle->isOn());
    // Only switching on plays the click; switching off stays silent.
    if (m_SoundToggle->isOn()) PlaySound("toggle");
    game->SaveSettings();
}

void SettingsScreenUI::OnMusicToggleChanged() {
    if (_filling || m_MusicToggle == nullptr || !GameBehaviour::HasInstance()) return;
    GameBehaviour* game = GameBehaviour::Instance();
    game->SettingsData().Music(m_MusicToggle->isOn());
    UIController* ui = UIController::Instance();
    // Both flags fall back to false when the UI controller or the screen in question does not
    // exist.
    const bool menuShown = ui != nullptr && ui->MainMenu() != nullptr && ui->MainMenu()->IsShown();
    const bool inGameShown = ui != nullptr && ui->InGameScreen() != nullptr && ui->InGameScreen()->IsShown();
    // The call says which screen is up but not the new value, which is why the setting is stored
    // before it.
    GameMusic::OnMusicSettingChanged(menuShown, inGameShown);
    game->SaveSettings();
}

void SettingsScreenUI::OnNotificationsToggleChanged() {
    if (_filling || m_NotificationsToggle == nullptr || !GameBehaviour::HasInstance()) return;
    GameBehaviour* game = GameBehaviour::Instance();
    game->SettingsData().Notifications(m_NotificationsToggle->isOn());
    game->SaveSettings();
}

void SettingsScreenUI::OnWordCardsToggleChanged() {
    if (_filling || m_WordCardsToggle == nullptr) return;
    // The value goes to WordCardUI and not into the controller's settings, so neither the instance
    // check nor SaveSettings of the other handlers appears here.
    WordCardUI::CardsOn(m_WordCardsToggle->isOn());
    if (m_WordCardsToggle->isOn()) PlaySound("toggle");
}

void SettingsScreenUI::OnHowToPlayButtonClicked() {
    if (OnHowToPlayButtonClickedCallback) OnHowToPlayButtonClickedCallback();
}
void SettingsScreenUI::OnPrivacyPolicyButtonClicked() {
    if (OnPrivacyPolicyButtonClickedCallback) OnPrivacyPolicyButtonClickedCallback();
}
void SettingsScreenUI::OnFacebookButtonClicked() {
    if (OnFacebookButtonClickedCallback) OnFacebookButtonClickedCallback();
}
void SettingsScreenUI::OnShareButtonClicked() {
    if (OnShareButtonClickedCallback) OnShareButtonClickedCallback();
}

}  // namespace Quenlit::Glyphwell::UI
