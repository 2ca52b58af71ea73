// The screen controller: one per scene, holding a reference to every screen and dialog. It turns
// the back key (Escape) into a call on the topmost shown screen, answers whether an in-game overlay
// is up (the letter wheel ignores touches then), and on the scene's first frame connects the menus'
// buttons to the game controller's operations, then asks the game controller for the splash screen
// (or, for the maintainers' "--level N", opens that level straight away).
//
// Buttons lead to the game controller's operations (levels, sign-in, rewards, invitations, sharing).
// Links open through the native plug-in (the system's browser). Main thread only.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "engine/Component.h"
#include "engine/GameObject.h"
#include "engine/Math.h"
#include "game/daily/DailyDate.h"
#include "game/ui/ProgressNotice.h"

namespace Quenlit::Glyphwell::UI {
class BonusWordsUI;
class BrowserSignInDialogUI;
class CollectedWordsUI;
class BonusDialogUI;
class ComplimentUI;
class FacebookCodeDialogUI;
class FriendsScreenUI;
class InviteScreenUI;
class InGameOptionsUI;
class InGameScreen;
class LevelClearUI;
class LevelSelectUI;
class MessageText;
class MainMenuUI;
class MessageDialogUI;
class OtherGamesUI;
class DailyCalendarUI;
class RatingDialogUI;
class SettingsScreenUI;
class SlotMachineScreen;
class SplashScreenUI;
class TransitionEffect;
class TutorialScreenUI;
class WordCardUI;
}  // namespace Quenlit::Glyphwell::UI

namespace Quenlit::Glyphwell {

class UIController : public engine::Component {
  public:
    static UIController* Instance() { return s_instance; }

    // Set with the scene.
    UI::FriendsScreenUI* m_FriendsScreen = nullptr;
    UI::BonusDialogUI* m_BonusDialog = nullptr;
    UI::InGameOptionsUI* m_InGameOptions = nullptr;
    UI::InviteScreenUI* m_InviteScreen = nullptr;
    UI::LevelSelectUI* m_LevelSelectUI = nullptr;
    UI::MainMenuUI* m_MainMenu = nullptr;
    UI::MessageDialogUI* m_MessageDialog = nullptr;
    UI::OtherGamesUI* m_OtherGamesScreen = nullptr;
    UI::DailyCalendarUI* m_DailyCalendar = nullptr;
    UI::SettingsScreenUI* m_SettingsScreen = nullptr;
    UI::SplashScreenUI* m_SplashScreen = nullptr;
    UI::TutorialScreenUI* m_TutorialScreen = nullptr;
    UI::RatingDialogUI* m_RatingDialog = nullptr;
    UI::InGameScreen* m_InGameScreen = nullptr;
    UI::LevelClearUI* m_LevelClear = nullptr;
    UI::ComplimentUI* m_Compliment = nullptr;
    UI::SlotMachineScreen* m_SlotMachineScreen = nullptr;
    UI::TransitionEffect* m_TransitionEffect = nullptr;
    // The native plug-in's toast line (the desktop share sheet's "Link copied to the clipboard"),
    // drawn over every screen: low on the screen, and, over a level, high, under its top bar, clear
    // of the SHUFFLE and HINT buttons (centres set with the scene).
    UI::MessageText* m_ShareToast = nullptr;
    engine::Vector2 m_ShareToastCentre, m_ShareToastLevelCentre;
    UI::BonusWordsUI* m_BonusWords = nullptr;
    UI::CollectedWordsUI* m_CollectedWords = nullptr;
    // The dialogs of sign-ins that wait for the player: Facebook's code, Google's consent page.
    UI::FacebookCodeDialogUI* m_FacebookCodeDialog = nullptr;
    UI::BrowserSignInDialogUI* m_BrowserSignInDialog = nullptr;
    // The in-game screen's free-coins button (the "+" beside the balance).
    engine::GameObject* m_FreeCoinsButton = nullptr;
    // The meaning of a found word (over the grid or the found-words dialog; it holds nothing up).
    UI::WordCardUI* m_WordCard = nullptr;

    // Instead of the menus: once the start-up has signed the player in, open this level (-1: the
    // player's stored level; 0: the usual start), unless the in-game screen is shown by then.
    std::int32_t startAtLevel = 0;
    // With startAtLevel set: the daily puzzle of this day opens instead of a level.
    std::optional<DailyDate> startAtDaily;
    // False: the first frame only wires the screens (for pictures of one screen).
    bool showSplashAtStart = true;

    UI::FriendsScreenUI* FriendsScreen() const { return m_FriendsScreen; }
    UI::BonusDialogUI* BonusDialog() const { return m_BonusDialog; }
    UI::InGameOptionsUI* InGameOptiosScreen() const { return m_InGameOptions; }
    UI::InviteScreenUI* InviteScreen() const { return m_InviteScreen; }
    UI::LevelSelectUI* LevelSelectScreen() const { return m_LevelSelectUI; }
    UI::MainMenuUI* MainMenu() const { return m_MainMenu; }
    UI::MessageDialogUI* MessageDialog() const { return m_MessageDialog; }
    UI::OtherGamesUI* OtherGamesScreen() const { return m_OtherGamesScreen; }
    UI::SettingsScreenUI* SettingsScreen() const { return m_SettingsScreen; }
    UI::SplashScreenUI* SplashScreen() const { return m_SplashScreen; }
    UI::TutorialScreenUI* TutorialScreen() const { return m_TutorialScreen; }
    UI::RatingDialogUI* RatingDialog() const { return m_RatingDialog; }
    UI::InGameScreen* InGameScreen() const { return m_InGameScreen; }
    UI::LevelClearUI* LevelClearPanel() const { return m_LevelClear; }
    UI::ComplimentUI* ComplimentPanel() const { return m_Compliment; }
    UI::SlotMachineScreen* SlotMachine() const { return m_SlotMachineScreen; }
    UI::TransitionEffect* TransitionEffect() const { return m_TransitionEffect; }
    UI::BonusWordsUI* BonusWordsScreen() const { return m_BonusWords; }
    UI::CollectedWordsUI* CollectedWordsDialog() const { return m_CollectedWords; }
    UI::FacebookCodeDialogUI* FacebookCodeDialog() const { return m_FacebookCodeDialog; }
    UI::BrowserSignInDialogUI* BrowserSignInDialog() const { return m_BrowserSignInDialog; }
    UI::WordCardUI* WordCard() const { return m_WordCard; }

    // The in-game options, the slot machine, the bonus dialog, the level select, the compliment or
    // the level-clear banner is shown.
    bool IsInGameSubMenuActive(bool countCompliment = true) const;

    // Opens a link in the system's browser (through the native plug-in). When it cannot be opened
    // (no browser), the address goes to the clipboard and the toast says so.
    static void OpenURL(const std::string& url);

    // Whether rewarded videos can come at all (an advertising network stands behind the SDK).
    static bool HasAdsNetwork();
    // The free-coins button is shown while it can lead somewhere: always with an advertising
    // network; without one, while the rating offer (its only reward) has not been taken up.
    static void RefreshFreeCoinsButton();

    bool RatingForFreeCoinShowed() const { return m_bRatingForFreeCoinShowed; }

    // Sets every screen's callbacks (the first frame does it; calling it again changes nothing).
    void WireScreens();

    std::string_view typeName() const override { return "UIController"; }

  protected:
    void awake() override;
    void start() override;
    void update() override;
    void onDestroy() override;

  private:
    void OnFreeChipsButtonClicked();
    bool m_bRatingForFreeCoinShowed = false;
    bool _levelOpened = false;
    // Progress that cannot be saved, or was found damaged: told in the message dialog.
    UI::ProgressNotice _progressNotice;
    static inline UIController* s_instance = nullptr;
};

}  // namespace Quenlit::Glyphwell
