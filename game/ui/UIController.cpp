/*
 * Ties the scene's screens to the game controller. On start it fills the screens' callback slots;
 * after that a click runs a lambda that reads the state of that moment and either opens another
 * screen, opens a link or hands over to the game controller. Every frame, update handles the
 * start-up shortcut to a level, the notice about saved progress and the back key. A screen left
 * null in the scene is skipped, so a scene with only some of them still works.
 */
#include "game/ui/UIController.h"

#include <string>

#include "anvil/common/core/ProcessState.h"
#include "anvil/common/logger/Log.h"
#include "anvil/common/storage/StorageManager.h"
#include "engine/Engine.h"
#include "engine/Input.h"
#include "game/board/ComplimentUI.h"
#include "game/config/GameConfig.h"
#include "game/controller/GameBehaviour.h"
#include "game/ui/BackButtonHandler.h"
#include "game/ui/BonusDialogUI.h"
#include "game/ui/BonusWordsUI.h"
#include "game/ui/BrowserSignInDialogUI.h"
#include "game/ui/CollectedWordsUI.h"
#include "game/ui/DailyCalendarUI.h"
#include "game/ui/DailyCalendarUI.h"
#include "game/ui/FacebookCodeDialogUI.h"
#include "game/ui/FriendsScreenUI.h"
#include "game/ui/InGameOptionsUI.h"
#include "game/ui/InGameScreen.h"
#include "game/ui/InviteScreenUI.h"
#include "game/ui/LevelClearUI.h"
#include "game/ui/LevelSelectUI.h"
#include "game/ui/MainMenuUI.h"
#include "game/ui/MessageDialogUI.h"
#include "game/ui/MessageText.h"
#include "game/ui/OtherGamesUI.h"
#include "game/ui/RatingDialogUI.h"
#include "game/ui/SettingsScreenUI.h"
#include "game/ui/SlotMachineScreen.h"
#include "game/ui/SplashScreenUI.h"
#include "game/ui/TutorialScreenUI.h"
#include "platform/ads/AdsSdk.h"
#include "platform/native/NativePlugin.h"

namespace Quenlit::Glyphwell {

using Anvil::Common::Utilities::Logger::Log;

namespace {
// Dereferences the instance unchecked, so the game controller must exist before a callback or
// update gets here.
GameBehaviour& game() {
    return *GameBehaviour::Instance();
}

// Takes a pointer to the wanted member, so one lookup serves every link. Without a loaded
// configuration the member's built-in default is used. The string is returned by value because
// that default lives in a temporary.
std::string configLink(std::string GameConfig::GameData::*member) {
    auto config = GameConfig::Config();
    return config != nullptr ? config->GameDataConfig.*member : GameConfig::GameData{}.*member;
}
}  // namespace

void UIController::awake() {
    // The static initialiser runs once per process, so the reset is registered once however many
    // controllers awake. The reset clears the static pointer, which would otherwise outlive the
    // scene it points into.
    static const bool resetRegistered = [] {
        Anvil::Common::Core::registerProcessReset([] { s_instance = nullptr; });
        return true;
    }();
    (void)resetRegistered;
    s_instance = this;
}

void UIController::onDestroy() {
    // A newer controller may have taken the pointer in its own awake; then it is left alone.
    if (s_instance == this) s_instance = nullptr;
    // The presenter captures this controller and its toast, so the plug-in, which outlives both,
    // has to let go of it here.
    if (m_ShareToast != nullptr) platform::native::nativePlugin().setToastPresenter({});
}

// A screen that is not set counts as not shown. With countCompliment false, a compliment on
// display alone gives false, while the other overlays still count. Settings, tutorial and message
// dialog are not asked.
bool UIController::IsInGameSubMenuActive(bool countCompliment) const {
    if (m_InGameOptions != nullptr && m_InGameOptions->IsShown()) return true;
    if (m_SlotMachineScreen != nullptr && m_SlotMachineScreen->IsShown()) return true;
    if (m_BonusDialog != nullptr && m_BonusDialog->IsShown()) return true;
    if (m_LevelSelectUI != nullptr && m_LevelSelectUI->IsShown()) return true;
    if (countCompliment && m_Compliment != nullptr && m_Compliment->IsShown()) return true;
    if (m_LevelClear != nullptr && m_LevelClear->IsShown()) return true;
    return false;
}

void UIController::OpenURL(const std::string& url) {
    if (url.empty()) {
        Log::Warning("GAME: No link configured for this button");
        return;
    }
    platform::native::NativePlugin& plugin = platform::native::nativePlugin();
    if (plugin.openURL(url)) return;
    // The player is told on screen; the console stays quiet. Without a browser the player still gets
    // the address, to open it elsewhere.
    Log::Info("GAME: The link could not be opened");
    // Without a running engine there is no clipboard; copied is then false and the toast does not
    // promise a copy.
    engine::Engine* running = engine::Engine::current();
    const bool copied = running != nullptr && running->application().setClipboardText(url);
    plugin.showToast(copied ? "Could not open the link: copied to the clipboard" : "Could not open the link");
}

bool UIController::HasAdsNetwork() {
    return platform::ads::adsSdk().hasNetwork();
}

// Static, so it may be called when no controller exists; it then does nothing. With no network and
// the rating already given, the test is false || !true and the button goes.
void UIController::RefreshFreeCoinsButton() {
    UIController* ui = Instance();
    if (ui == nullptr || ui->m_FreeCoinsButton == nullptr) return;
    ui->m_FreeCoinsButton->setActive(HasAdsNetwork() || !GameBehaviour::HasRated());
}

void UIController::update() {
    // The maintainers' shortcut to a level opens it once the player is signed in (the progress is
    // the profile's).
    if (startAtLevel != 0 && !_levelOpened && game().m_bLoggedIn) {
        // Set before the level is opened, so the attempt is made once, even if the level cannot be
        // loaded.
        _levelOpened = true;
        // The day wins over the level number, but startAtLevel must still be non-zero to get here.
        // With startAtLevel -1 and no day, -1 goes on to ResumeGame, which opens the stored level.
        if (startAtDaily)
            game().PlayDailyPuzzle(*startAtDaily);
        else if (m_InGameScreen == nullptr || !m_InGameScreen->IsShown())
            game().ResumeGame(startAtLevel);
        // A reward left owed by an earlier run comes up over the level (not over a level that could
        // not be loaded: that notice leads to the main menu).
        if (m_InGameScreen == nullptr || m_InGameScreen->IsShown()) game().OfferOwedRewards();
    }
    {
        using Anvil::Common::Utilities::Storage::StorageManager;
        // Runs every frame, so it has to stay above the early return of the back key below. The
        // storage is asked only once its instance exists; until then false is passed.
        _progressNotice.Update(
            engine().preferences(), m_MessageDialog,
            StorageManager::HasInstance() && StorageManager::Instance()->keptUnreadableEntry());
    }
    engine::Input& input = engine().input();
    if (!input.backPressed()) return;
    // Consumed before it is handled, so that one press closes one screen.
    input.consumeBack();
    UI::BackButtonHandler::ProcessBackKey();
}

void UIController::start() {
    // The wiring comes before both ways of starting, so the buttons already work when the first
    // screen appears.
    WireScreens();
    if (startAtLevel != 0) return;  // opened once signed in (update)
    if (showSplashAtStart) game().ShowSplash();
}

void UIController::OnFreeChipsButtonClicked() {
    if (!HasAdsNetwork()) {
        // No video can ever come: the button offers the rating (whose reward is coins) until it has
        // been taken up, and then goes.
        m_bRatingForFreeCoinShowed = true;
        // When no rating dialog came up, the button is judged again: it disappears if the player
        // has rated and stays otherwise.
        if (!GameBehaviour::Instance()->ShowRatingDialog()) RefreshFreeCoinsButton();
        return;
    }
    // With a network, the first click offers the rating and ends there if the dialog came up. If
    // it did not, the same click goes on to the video, as do later clicks. The flag lives in this
    // object, so a new controller offers the rating again.
    if (!m_bRatingForFreeCoinShowed) {
        const bool shown = GameBehaviour::Instance()->ShowRatingDialog();
        m_bRatingForFreeCoinShowed = true;
        if (shown) return;
    }
    // Reported before the video is asked for, so it counts requests, not videos played.
    game().ReportAnalyticsEvent({"v4vc", {}});
    GameBehaviour::Instance()->ShowV4VCAdIfAvailable();
}

// Each slot is assigned, not added to, so a second call replaces the callbacks with equal ones.
// The lambdas capture this and must not be called after the controller is gone.
void UIController::WireScreens() {
    const bool facebook = GameBehaviour::IsFacebookAvailable();
    RefreshFreeCoinsButton();

    if (UI::MessageText* toast = m_ShareToast)
        platform::native::nativePlugin().setToastPresenter([this, toast](const std::string& text) {
            // Decided for each message, since the same toast serves the menus and the levels.
            const bool overLevel = m_InGameScreen != nullptr && m_InGameScreen->IsShown();
            toast->transform().setAnchoredPosition(overLevel ? m_ShareToastLevelCentre : m_ShareToastCentre);
            toast->ShowMessage(text);
        });

    if (UI::MainMenuUI* menu = m_MainMenu) {
        // Without a configured Facebook client its button could do nothing on this desktop.
        if (!facebook && menu->m_FacebookButton != nullptr)
            menu->m_FacebookButton->gameObject().setActive(false);
        menu->OnSettingsButtonClickedCallback = [this] {
            if (m_SettingsScreen == nullptr) return;
            // The label is set on each opening, because the player may have signed in or out since
            // the last one.
            m_SettingsScreen->FBButtonText(GameBehaviour::IsFacebookPlayer() ? "Logout" : "Login");
            m_SettingsScreen->Show();
        };
        menu->OnFacebookButtonClickedCallback = [] {
            if (GameBehaviour::IsFacebookPlayer())
                game().ShowInviteScreen();
            else
                game().LoginToFacebook();
        };
        menu->OnMoreGamesButtonClickedCallback = [this] {
            // Read on the click, not at wiring, so a configuration loaded later still decides
            // between the link and the screen.
            auto config = GameConfig::Config();
            const bool link = config != nullptr ? config->GameDataConfig.ShowMoreGameLink
                                                : GameConfig::GameData{}.ShowMoreGameLink;
            if (link)
                OpenURL(configLink(&GameConfig::GameData::MoreGameLink));
            else if (m_OtherGamesScreen != nullptr)
                m_OtherGamesScreen->Show();
        };
        menu->OnPlayNowButtonClickedCallback = [this] {
            m_MainMenu->Hide();
            game().ResumeGame(-1);
        };
        menu->DailyStateSource = [] { return game().DailyButtonState(); };
        menu->OnCalendarButtonClickedCallback = [this] {
            if (m_DailyCalendar == nullptr) return;
            // The month is filled in from the game's current day, state and rewards before the
            // calendar is shown.
            m_DailyCalendar->ShowMonth(game().DailyToday(), game().GetDailyState(),
                                       game().GetDailyRewards().pastDayCoins);
            m_DailyCalendar->Show();
        };
        menu->OnDailyButtonClickedCallback = [this] {
            m_MainMenu->Hide();
            // The menu is hidden first and comes back when the puzzle could not be opened;
            // otherwise the player would face an empty scene.
            if (!game().PlayDailyPuzzle(game().DailyToday())) m_MainMenu->Show();
        };
    }

    if (UI::DailyCalendarUI* calendar = m_DailyCalendar) {
        if (m_MainMenu != nullptr) calendar->m_Opener = m_MainMenu->m_CalendarButton;
        calendar->OnDayChosenCallback = [this](const DailyDate& day) {
            if (m_MainMenu != nullptr) m_MainMenu->Hide();
            // The same fallback as the daily button: a day that cannot be opened leads back to the
            // menu.
            if (!game().PlayDailyPuzzle(day) && m_MainMenu != nullptr) m_MainMenu->Show();
        };
    }

    if (UI::SettingsScreenUI* settings = m_SettingsScreen) {
        settings->facebookAvailable = facebook;
        settings->OnShareButtonClickedCallback = [] { game().ShareBranchLink(); };
        settings->OnFacebookButtonClickedCallback = [this] {
            if (GameBehaviour::IsFacebookPlayer()) {
                if (m_MessageDialog == nullptr) return;
                // Logging out happens only from the Yes button's callback; No is given none.
                m_MessageDialog->SetData(
                    "LOGOUT",
                    "If you log out from Facebook, progress will not synchronize across the devices. Are you "
                    "sure "
                    "you want to log out?",
                    "Yes", [] { game().LogOutFromFacebook(); }, "No", nullptr, true, nullptr);
                m_MessageDialog->Show();
                return;
            }
            // Signing in starts from the main menu, so a level in play is left first. The menu is
            // shown only if it is not up yet, since Show would restart its animation.
            if (m_InGameScreen != nullptr && m_InGameScreen->IsShown()) m_InGameScreen->Hide();
            if (m_MainMenu != nullptr && !m_MainMenu->IsShown()) m_MainMenu->Show();
            game().LoginToFacebook();
        };
        settings->OnHowToPlayButtonClickedCallback = [this] {
            if (m_TutorialScreen != nullptr) m_TutorialScreen->Show();
        };
        settings->OnPrivacyPolicyButtonClickedCallback = [] {
            OpenURL(configLink(&GameConfig::GameData::PrivacyPolicyLink));
        };
    }

    if (UI::InGameOptionsUI* options = m_InGameOptions) {
        options->OnChapterButtonClickedCallback = [] { game().UpdateAndShowLevelSelectScreen(); };
        options->OnSettingsButtonClickedCallback = [this] {
            if (m_SettingsScreen != nullptr) m_SettingsScreen->Show();
        };
        options->OnHomeButtonClickedCallback = [this] {
            if (m_InGameScreen != nullptr) m_InGameScreen->Hide();
            if (m_MainMenu != nullptr && !m_MainMenu->IsShown()) m_MainMenu->Show();
        };
    }

    if (UI::InGameScreen* screen = m_InGameScreen) {
        screen->OnSettingsButtonClickedCallback = [this] {
            if (m_InGameOptions != nullptr) m_InGameOptions->Show();
        };
        screen->OnTopCenterButtonClickedCallback = [] { game().UpdateAndShowBonusWordsScreen(true); };
        screen->OnAskAFriendsButtonClickedCallback = [] { game().AskAFriend(); };
        screen->OnFreeChipsButtonClickedCallback = [this] { OnFreeChipsButtonClicked(); };
    }

    if (UI::FriendsScreenUI* friends = m_FriendsScreen) {
        friends->OnInviteButtonClickedCallback = [this] {
            // The friends screen leaves before the invitations open, so the two do not stack.
            m_FriendsScreen->Hide();
            game().ShowInviteScreen();
        };
    }

    if (UI::InviteScreenUI* invite = m_InviteScreen) {
        invite->OnInviteButtonClickedCallback = [] { game().OnClickCustomInvite(); };
        // The list is filled when the screen reports that it is shown, so whoever opens it need
        // not fill it.
        invite->OnShownCallback = [] { game().FillInviteScreen(); };
    }

    if (UI::BonusWordsUI* bonus = m_BonusWords) {
        // The found words and How to play open over the prize screen, which stays: closing them (the
        // back key included) goes back to it.
        bonus->OnBonusWordsButtonClickedCallback = [] { game().ShowCollectedBonusWordsDialog(); };
        bonus->OnTutorialButtonClickedCallback = [this] {
            // Looks for a heading containing "bonus word"; without one the tutorial opens on its
            // first page.
            if (m_TutorialScreen != nullptr) m_TutorialScreen->ShowPageAbout("bonus word");
        };
        bonus->OnCollectButtonClickedCallback = [] { game().CollectedBonusWord(); };
    }

    if (UI::FacebookCodeDialogUI* code = m_FacebookCodeDialog) {
        code->OnCopyCodeButtonClickedCallback = [] { game().CopyFacebookLoginCode(); };
        code->OnOpenBrowserButtonClickedCallback = [] { game().OpenFacebookLoginPage(); };
        code->OnCancelButtonClickedCallback = [] { game().CancelFacebookLogin(); };
    }
    // Cancel goes to the game controller, which owns the waiting sign-in; nothing here hides the
    // dialog.
    if (UI::BrowserSignInDialogUI* browser = m_BrowserSignInDialog)
        browser->OnCancelButtonClickedCallback = [] { game().CancelBrowserSignIn(); };

    if (UI::OtherGamesUI* other = m_OtherGamesScreen) {
        // Needs no capture, as OpenURL is static. The address is looked up on the click, and an
        // empty one only logs a warning.
        other->OnDownloadMarlowButtonClickedCallback = [] {
            OpenURL(configLink(&GameConfig::GameData::MarlowPromotionalLink));
        };
        other->OnDownloadKestrelButtonClickedCallback = [] {
            OpenURL(configLink(&GameConfig::GameData::KestrelPromotionalLink));
        };
    }
}

}  // namespace Quenlit::Glyphwell
