// The game controller's sign-in: which account kind it signs in with, what it does with each outcome
// (the "OOPS" dialogs with Retry and Play Offline), the last login type in the local store, what the
// menus show once the profile is loaded, Facebook log-in and log-out, the welcome coins, and the
// dialogs of sign-ins that wait for the player (Facebook's code, Google's consent page).
#include <string>

#include "anvil/accounts/AccountManager.h"
#include "anvil/accounts/FacebookManager.h"
#include "anvil/common/extensions/StringsExtensions.h"
#include "anvil/common/logger/Log.h"
#include "anvil/common/storage/StorageManager.h"
#include "engine/Engine.h"
#include "game/config/GameConfig.h"
#include "game/controller/GameBehaviour.h"
#include "game/controller/GameResources.h"
#include "game/ui/BrowserSignInDialogUI.h"
#include "game/ui/FacebookCodeDialogUI.h"
#include "game/ui/InGameScreen.h"
#include "game/ui/MainMenuUI.h"
#include "game/ui/MessageDialogUI.h"
#include "game/ui/SettingsScreenUI.h"
#include "game/ui/UIController.h"
#include "platform/native/NativePlugin.h"
#include "platform/social/SocialPlatform.h"

namespace Quenlit::Glyphwell {

using Anvil::Common::Extensions::StringsExtensions;
using Anvil::Common::Utilities::Logger::Log;
using Anvil::Common::Utilities::Storage::StorageManager;
using Anvil::Services::Accounts::AccountManager;
using Anvil::Services::Accounts::AccountType;
using Anvil::Services::Accounts::FacebookManager;
using Anvil::Services::Accounts::ReturnCode;

namespace {

const GameConfig::GameData& gameData() {
    static const GameConfig::GameData defaults{};
    auto config = GameConfig::Config();
    return config != nullptr ? config->GameDataConfig : defaults;
}

void storeLastLoginType(AccountType type) {
    StorageManager::Local().set(GameBehaviour::ACCOUNT_DATA, GameBehaviour::LAST_LOGIN, toString(type));
}

// The callbacks hold no pointer to the controller: a reply that arrives after the controller has gone
// (a quit while signing in) finds no instance and does nothing.
AccountManager::LoginCallback onLoginComplete() {
    return [](ReturnCode code, AccountType type) {
        if (GameBehaviour::HasInstance()) GameBehaviour::Instance()->LoginCompleteCallback(code, type);
    };
}
AccountManager::ProfileUpdatedCallback onProfileUpdated() {
    return [](ReturnCode code) {
        if (GameBehaviour::HasInstance()) GameBehaviour::Instance()->ProfileUpdatedCallback(code);
    };
}
AccountManager::NewAccountCallback onNewlyCreated() {
    return [] {
        if (GameBehaviour::HasInstance()) GameBehaviour::Instance()->NewlyCreatedCallback();
    };
}

UIController* screens() {
    return UIController::Instance();
}

// The "OOPS" dialog of a failed sign-in: no close button.
void showOops(const std::string& text, const std::string& button1, std::function<void()> action1,
              const std::string& button2, std::function<void()> action2) {
    UIController* ui = screens();
    if (ui == nullptr || ui->MessageDialog() == nullptr) {
        Log::Warning("GAME: No message dialog for => {0}", text);
        return;
    }
    ui->MessageDialog()->SetData("OOPS", text, button1, std::move(action1), button2, std::move(action2),
                                 false, nullptr);
    ui->MessageDialog()->Show();
}

}  // namespace

AccountType GameBehaviour::GetLastLoginType() const {
    std::string stored;
    StorageManager::Local().get(ACCOUNT_DATA, LAST_LOGIN, stored);
    return StringsExtensions::ToEnum(stored, AccountType::UNKNOWN);
}

bool GameBehaviour::IsFacebookPlayer() {
    return AccountManager::LocalPlayer().AccountType() == AccountType::FACEBOOK;
}

bool GameBehaviour::IsFacebookAvailable() {
    return FacebookManager::Instance()->IsReady();
}

bool GameBehaviour::IsGoogleSignInAvailable() {
    return platform::social::googlePlayGames().IsAvailable();
}

void GameBehaviour::DoAutoLogin() {
    m_bAutoLogin = true;
    AccountType type = GetLastLoginType();
    if (type == AccountType::UNKNOWN || type == AccountType::DEVICE) type = AccountType::GOOGLEPLAY;
    if (type == AccountType::GOOGLEPLAY)
        _loginWithGooglePlay();
    else
        PerformLogin(type);
}

void GameBehaviour::_loginWithGooglePlay() {
    if (!IsGoogleSignInAvailable()) {
        // Without Google sign-in the Google Play kind would only ever answer "install Google Play
        // Games", advice a desktop player cannot follow: play on this device's profile at once. It
        // stays what it was asked as: automatic from DoAutoLogin, the player's own after a log-out.
        PerformOfflineLogin(AccountType::GOOGLEPLAY);
        return;
    }
    PerformLogin(AccountType::GOOGLEPLAY);
}

void GameBehaviour::LoginToFacebook() {
    if (!FacebookManager::Instance()->IsReady()) return;
    PerformLogin(AccountType::FACEBOOK);
}

void GameBehaviour::PerformLogin(AccountType a_eType) {
    _presentSignInWaits();
    AccountManager::Instance()->Login(a_eType, onLoginComplete(), onProfileUpdated(), onNewlyCreated());
}

void GameBehaviour::_presentSignInWaits() {
    // Set before every sign-in, so whichever Facebook client and Google sign-in are in place (tests
    // and the stand-ins replace them) show their waits. The presenters look the dialogs up each time:
    // a wait that ends after the scene has gone finds none.
    FacebookManager::Instance()->SetLoginPromptPresenter([](const platform::facebook::LoginPrompt* prompt) {
        UIController* ui = screens();
        UI::FacebookCodeDialogUI* dialog = ui != nullptr ? ui->FacebookCodeDialog() : nullptr;
        if (dialog == nullptr) return;
        if (prompt == nullptr) {
            dialog->Hide();
            return;
        }
        dialog->SetPrompt(prompt->UserCode, prompt->Address, prompt->ExpiresAt, prompt->BrowserOpened);
        dialog->Show();
    });
    platform::social::googlePlayGames().SetBrowserWaitPresenter([](bool waiting) {
        UIController* ui = screens();
        UI::BrowserSignInDialogUI* dialog = ui != nullptr ? ui->BrowserSignInDialog() : nullptr;
        if (dialog == nullptr) return;
        if (waiting)
            dialog->Show();
        else
            dialog->Hide();
    });
}

void GameBehaviour::CopyFacebookLoginCode() {
    UIController* ui = screens();
    UI::FacebookCodeDialogUI* dialog = ui != nullptr ? ui->FacebookCodeDialog() : nullptr;
    if (dialog == nullptr || dialog->UserCode().empty()) return;
    const bool copied = engine::Engine::instance().application().setClipboardText(dialog->UserCode());
    platform::native::nativePlugin().showToast(copied ? dialog->codeCopiedToast : dialog->codeNotCopiedToast);
}

void GameBehaviour::OpenFacebookLoginPage() {
    const bool opened = FacebookManager::Instance()->OpenLoginPage();
    UIController* ui = screens();
    if (UI::FacebookCodeDialogUI* dialog = ui != nullptr ? ui->FacebookCodeDialog() : nullptr)
        dialog->BrowserOpened(opened);
}

void GameBehaviour::CancelFacebookLogin() {
    FacebookManager::Instance()->CancelLogin();
}

void GameBehaviour::CancelBrowserSignIn() {
    platform::social::googlePlayGames().CancelSignIn();
}

void GameBehaviour::PerformOfflineLogin(AccountType a_eType) {
    AccountManager::Instance()->LoginOfflineMode(a_eType, onLoginComplete(), onProfileUpdated(),
                                                 onNewlyCreated());
}

void GameBehaviour::LogOutFromFacebook() {
    if (AccountManager::IsLoggedIn()) {
        if (UIController* ui = screens()) {
            if (ui->InGameScreen() != nullptr && ui->InGameScreen()->IsShown()) {
                ui->InGameScreen()->Hide();
                if (ui->MainMenu() != nullptr && !ui->MainMenu()->IsShown()) ui->MainMenu()->Show();
            }
        }
        AccountManager::Instance()->Logout();
        storeLastLoginType(AccountType::UNKNOWN);
    }
    _loginWithGooglePlay();
}

void GameBehaviour::LoginCompleteCallback(ReturnCode a_eCode, AccountType a_eType) {
    if (a_eCode == ReturnCode::OK) {
        storeLastLoginType(AccountManager::LocalPlayer().AccountType());
        _reportLoginEvent();
        _migrateStoredKeys();
        return;
    }
    if (a_eCode == ReturnCode::BUSY) {
        showOops("Attempt already in progress", "OK", nullptr, "", nullptr);
        return;
    }
    // The player ended the Facebook sign-in from its code dialog: no failure to tell them about, and
    // the screen stays as it was.
    if (a_eCode == ReturnCode::USER_CANCELLED && a_eType == AccountType::FACEBOOK) return;
    auto retry = [] {
        if (HasInstance()) Instance()->DoAutoLogin();
    };
    auto offline = [a_eType] {
        if (HasInstance()) Instance()->PerformOfflineLogin(a_eType);
    };
    switch (a_eType) {
        case AccountType::FACEBOOK:
            showOops("Failed to login to facebook.", "Retry", retry, "Play Offline", offline);
            break;
        case AccountType::GOOGLEPLAY:
            showOops(a_eCode == ReturnCode::GOOGLE_PLAY_UPDATE_NEEDED
                         ? "Please install the latest version of Google Play Games to continue!"
                         : "Failed to login to Google Play.",
                     "Retry", retry, "Play Offline", offline);
            break;
        case AccountType::GAMECENTER:
            showOops(
                "Failed to login to Game Center. Please play offline or relaunch the application to try "
                "logging in again.",
                "Quit", [] { engine::Engine::instance().application().quit(); }, "Play Offline", offline);
            break;
        default:
            // The device kind (the offline sign-in's closing report) and UNKNOWN: nothing to offer.
            break;
    }
}

void GameBehaviour::ProfileUpdatedCallback(ReturnCode a_eCode) {
    if (a_eCode == ReturnCode::OK) {
        const bool facebookPlayer = IsFacebookPlayer();
        if (UIController* ui = screens()) {
            if (UI::SettingsScreenUI* settings = ui->SettingsScreen()) {
                settings->FBButtonText(facebookPlayer ? "Log Out" : "Log In");
                settings->facebookAvailable = IsFacebookAvailable();
            }
            if (UI::MainMenuUI* menu = ui->MainMenu()) _setMainMenuFacebookButton(*menu);
        }
        if (!facebookPlayer) _checkForFacebookLoginPrompt();
    }
    OnFirstProfileDelivered();
    if (!m_bAutoLogin) _checkForDailyBonus();
    // The automatic sign-in ends with its profile step, also when it went on offline from its
    // failure dialog, so a later sign-in from the menus counts as the player's own.
    m_bAutoLogin = false;
}

void GameBehaviour::NewlyCreatedCallback() {
    if (IsFacebookPlayer()) {
        _showLoginBonus(gameData().FBLoginBonus);
        return;
    }
    auto config = GameConfig::Config();
    const std::int64_t deposit = config != nullptr && config->GamePlayConfigData
                                     ? config->GamePlayConfigData->InitialCoinDeposite
                                     : GameConfig::GamePlayConfig{}.InitialCoinDeposite;
    addCoinsToPlayerBalance(deposit);
}

void GameBehaviour::_setMainMenuFacebookButton(UI::MainMenuUI& menu) const {
    const bool facebookPlayer = IsFacebookPlayer();
    const bool available = IsFacebookAvailable();
    if (_gameResources != nullptr)
        menu.FacebookIcon(_gameResources->Sprite(facebookPlayer ? "Icon-Friends" : "Icon-Facebook"));
    menu.ShowFriendsGlyph(facebookPlayer);
    menu.FacebookBonusAmount(std::to_string(gameData().FBLoginBonus) + " COINS");
    // Without a started Facebook client the button could do nothing and the badge would promise
    // what it cannot give.
    if (menu.m_FacebookButton != nullptr) menu.m_FacebookButton->gameObject().setActive(available);
    menu.ShowFacebookBonus(!facebookPlayer && available);
}

std::vector<std::pair<std::string, std::string>> GameBehaviour::LoginEventParameters() const {
    const auto& player = AccountManager::LocalPlayer();
    return {{"type", toString(player.AccountType())},
            {"uid", player.Id()},
            {"level", std::to_string(GetPlayerLevel())}};
}

// Links to the level flow and the rewards ---------------------------------------------------------
// Each of these is one call into a part of the game that lives in its own file; until that part is
// there, the nearest thing that already exists stands in.

void GameBehaviour::_reportLoginEvent() {
    ReportAnalyticsEvent({"login", LoginEventParameters()});
}

void GameBehaviour::_migrateStoredKeys() {
    ShortenDetectedBonusWordsKeys();
}

void GameBehaviour::_checkForFacebookLoginPrompt() {
    CheckForFacebookLoginPrompt();
}

void GameBehaviour::_checkForDailyBonus() {
    CheckForDailyBonus();
}

void GameBehaviour::_showLoginBonus(std::int64_t a_lBonus) {
    SetupAndShowBonusDialog("LOGIN BONUS", a_lBonus);
}

}  // namespace Quenlit::Glyphwell
