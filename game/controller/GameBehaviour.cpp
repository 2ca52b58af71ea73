/*
 * Brings the game from its first frame to the main menu, and handles the stored settings, sound
 * effects and connectivity reports. Three things must be in place before the splash gives way: the
 * splash timer has run out, a profile has been delivered and the configuration is loaded. They may
 * finish in any order, so each one's handler records its own result, tests the others, and the
 * last to arrive makes the transition. With configuration at 1 s, profile at 2 s and the timer at
 * 4 s, the timer's handler does it; a profile at 6 s would do it itself.
 */
#include "game/controller/GameBehaviour.h"

#include "anvil/accounts/AccountManager.h"
#include "anvil/common/logger/Log.h"
#include "anvil/common/storage/StorageManager.h"
#include "anvil/common/timer/TimerManager.h"
#include "engine/Engine.h"
#include "game/config/GameConfig.h"
#include "game/controller/Game.h"
#include "game/controller/GameResources.h"
#include "game/services/GameMusic.h"
#include "game/services/ScreenshotUtil.h"
#include "game/services/SoundManager.h"
#include "game/ui/InGameScreen.h"
#include "game/ui/MainMenuUI.h"
#include "game/ui/SplashScreenUI.h"
#include "game/ui/UIController.h"
#include "platform/ads/AdsSdk.h"

namespace Quenlit::Glyphwell {

using Anvil::Common::Utilities::Logger::Log;
using Anvil::Common::Utilities::Storage::ReturnCode;
using Anvil::Common::Utilities::Storage::StorageManager;
using Anvil::Common::Utilities::Timer::TimerClock;
using Anvil::Common::Utilities::Timer::TimerManager;
using Anvil::Common::Utilities::Timer::TimerType;

// Start-up -----------------------------------------------------------------------------------------

void GameBehaviour::awake() {
    SingletonBehaviour::awake();
    // The base class may have destroyed this object during its awake. Returning here leaves both
    // listener handles at 0, so onDestroy has nothing to unsubscribe.
    if (gameObject().isDestroyed()) return;

    // The load can finish after the controller is gone, so the callback looks the instance up
    // again instead of capturing this.
    GameConfig::LoadGameConfig([] {
        if (HasInstance()) Instance()->onGameConfigLoaded();
    });
    // This callback does capture this, so the subscription must end in onDestroy, before the
    // object goes away.
    _connectivityListener = Game::SubscribeNetworkConnectivityChanged(
        [this](bool connected) { OnNetworkConnectivityChanged(connected); });
    _advertStartListener = platform::ads::adsSdk().didInitialize.addListener([](bool success) {
        if (HasInstance()) Instance()->_onAdvertInitialization(success);
    });
}

void GameBehaviour::onDestroy() {
    // A handle of 0 means no subscription. Resetting it after removal keeps a second call from
    // removing the same listener again.
    if (_connectivityListener != 0) Game::UnsubscribeNetworkConnectivityChanged(_connectivityListener);
    _connectivityListener = 0;
    if (_advertStartListener != 0) platform::ads::adsSdk().didInitialize.removeListener(_advertStartListener);
    _advertStartListener = 0;
    SingletonBehaviour::onDestroy();
}

void GameBehaviour::initialize() {
    SingletonBehaviour::initialize();
    LoadSettings();
    if (engine::GameObject* holder = scene().findByName(GO_GAME_RESOURCES))
        _gameResources = holder->getComponent<GameResources>();
    // The game goes on without the holder; Resources() then returns null, and callers have to
    // allow for that.
    if (_gameResources == nullptr)
        Log::Warning("GAME: No {0} in the scene: no sprites or clips", GO_GAME_RESOURCES);
    _screenshotUtil = gameObject().getComponent<Utilities::ScreenshotUtil>();
    if (_screenshotUtil == nullptr) _screenshotUtil = gameObject().addComponent<Utilities::ScreenshotUtil>();
}

void GameBehaviour::ShowSplash() {
    GameMusic::OnSplashShown();
    if (UIController* ui = UIController::Instance(); ui != nullptr && ui->SplashScreen() != nullptr)
        ui->SplashScreen()->Show();
    // The splash can be shown again, but the timer is started once per controller, so a later call
    // does not extend the wait.
    if (_splashTimerStarted) return;
    _splashTimerStarted = true;
    TimerManager::Instance()->addTimer(TimerType::ONESHOT, TimerClock::REALTIME, SPLASH_SCREEN_SECONDS, {},
                                       [](std::int32_t, const std::any&) {
                                           if (HasInstance()) Instance()->SplashScreenTimeOut();
                                       });
}

void GameBehaviour::SplashScreenTimeOut() {
    m_bSplashScreenTimeOut = true;
    if (m_bLoggedIn && GameConfig::Config() != nullptr) TransitFromSplashToMainMenu();
}

void GameBehaviour::onGameConfigLoaded() {
    // A start straight into a level has signed in already, before its board opened.
    if (!m_bLoggedIn && !m_bAutoLogin) DoAutoLogin();
    // The level select entries need the configuration, and are made before the main menu can open.
    PrepareLevelSelectScreen();
    if (m_bSplashScreenTimeOut && m_bLoggedIn && GameConfig::Config() != nullptr)
        TransitFromSplashToMainMenu();
}

void GameBehaviour::OnFirstProfileDelivered() {
    m_bLoggedIn = true;
    const UIController* ui = UIController::Instance();
    // A profile that arrives while a level is on screen must not pull the player out to the main
    // menu.
    const bool inGame = ui != nullptr && ui->InGameScreen() != nullptr && ui->InGameScreen()->IsShown();
    if (m_bSplashScreenTimeOut && GameConfig::Config() != nullptr && !inGame) TransitFromSplashToMainMenu();
}

void GameBehaviour::TransitFromSplashToMainMenu() {
    UIController* ui = UIController::Instance();
    // With the menu already up, a repeated transition neither hides the splash nor offers owed
    // rewards again.
    if (ui != nullptr && ui->MainMenu() != nullptr && ui->MainMenu()->IsShown()) return;
    if (ui != nullptr && ui->SplashScreen() != nullptr) ui->SplashScreen()->Hide();
    ShowMainMenu();
}

void GameBehaviour::ShowMainMenu() {
    if (UIController* ui = UIController::Instance(); ui != nullptr && ui->MainMenu() != nullptr)
        ShowMainMenuScreen(*ui->MainMenu());
    // A chapter reward left owed by an earlier run comes first; the daily check follows it.
    OfferOwedRewards();
}

// Settings load and save ----------------------------------------------------------------------------

void GameBehaviour::LoadSettings() {
    std::string stored;
    const ReturnCode rc = StorageManager::Local().get(SETTINGS_SECTION, SETTINGS_DATA, stored);
    // Any failed read, such as on a first run, stores the settings currently in memory, which are
    // all on in a new controller.
    if (rc != ReturnCode::OK) {
        SaveSettings();
        return;
    }
    auto read = Settings::FromJSON(stored);
    if (!read) {
        // Only this program writes the record, so unreadable text means a damaged entry: the
        // defaults take its place (and are stored) rather than leaving the game without settings.
        Log::Warning("SETTINGS: Stored settings unreadable, defaults used");
        // Reset explicitly, because a later reload could otherwise keep switches changed since
        // start-up.
        _settings = Settings();
        SaveSettings();
        return;
    }
    _settings = *read;
    Log::Debug("SETTINGS: Loaded =>\n{0}", _settings.toJSON());
}

void GameBehaviour::SaveSettings() {
    const std::string json = _settings.toJSON();
    StorageManager::Local().set(SETTINGS_SECTION, SETTINGS_DATA, json);
    Log::Debug("SETTINGS: Saved =>\n{0}", json);
}

// Sound ------------------------------------------------------------------------------------------

void GameBehaviour::PlaySound(std::string_view key, bool loop) {
    SoundManager* soundManager = SoundManager::Instance();
    // The switch is read on every call, so turning Sounds off blocks new effects but does not stop
    // a loop already playing here.
    if (soundManager == nullptr || !_settings.Sounds()) return;
    soundManager->Play(key, loop, true);
}

// Connectivity -----------------------------------------------------------------------------------

void GameBehaviour::OnNetworkConnectivityChanged(bool aIsConnected) {
    Log::Debug("GLWGAME: Network status => connected={0}", aIsConnected);
    // Each report of a connection tries again until _adsInitialized is set, so a start made
    // offline gets its advert services later.
    if (aIsConnected && !_adsInitialized) InitializeAdServices();
}

}  // namespace Quenlit::Glyphwell
