// The game controller: one shared component for the whole run. It owns the player's settings and
// the names of every stored value, knows where the game's sprites and clips are, brings the game
// from its first frame to the main menu, and is the one gateway for sound effects and coins.
//
// Start-up (main thread): GameBehaviour is brought up by Game. At creation it starts the
// configuration load, subscribes to connectivity changes and to the advert SDK's start report; on
// the first read of Instance() its initialize() loads the settings and finds "GameResources".
// Services that later parts of the game bring (sound manager, account manager, menus, sign-in,
// adverts, notifications, screenshots) are reached through game/seams/ControllerSeams.h and do
// nothing while absent.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "anvil/common/core/SingletonBehaviour.h"
#include "engine/Event.h"

namespace Quenlit::Glyphwell {

class GameResources;
namespace UI {
class ChapterItemUI;
class MainMenuUI;
}  // namespace UI

class GameBehaviour : public Anvil::Common::Core::SingletonBehaviour<GameBehaviour> {
  public:
    // The player's switches, all on when created. Stored as
    // {"_sounds":true,"_music":true,"_notifications":true}.
    class Settings {
      public:
        bool Sounds() const { return _sounds; }
        void Sounds(bool on) { _sounds = on; }
        bool Music() const { return _music; }
        void Music(bool on) { _music = on; }
        bool Notifications() const { return _notifications; }
        // Switching off also cancels every scheduled notification, when the notification service
        // is there and ready.
        void Notifications(bool on);

        std::string toJSON() const;
        std::string ToString() const { return toJSON(); }
        // A record read from stored text: members missing (or not booleans) stay on, other members
        // are ignored. Text that is not a JSON object gives no record.
        static std::optional<Settings> FromJSON(std::string_view text);

      private:
        bool _sounds = true;
        bool _music = true;
        bool _notifications = true;
    };

    // Names of the stored values. Profile keys join a prefix and a name ("gmdata" + "lvl"); local
    // store values are addressed by a section and a key.
    static constexpr const char* GAME_PLAY_SAVE_DATA = "gmdata";
    static constexpr const char* CURRENT_LEVEL = "lvl";
    static constexpr const char* WORDS_DETECTED = "wrdfound";
    static constexpr const char* BONUS_WORDS = "bw";
    static constexpr const char* ALL_BONUS_WORDS_DETETCTED = "abw";
    static constexpr const char* BONUS_WORDS_DETECTED = "bnswords";
    static constexpr const char* BONUS_WORDS_PROGRESS = "bwprg";
    static constexpr const char* BONUS_WORDS_PROGRESS_STEP_REPEATE = "bwprstrep";
    static constexpr const char* APPLICATION_DATA = "appdata";
    static constexpr const char* ACCOUNT_DATA = "acdata";
    static constexpr const char* DAILY_BONUS_TIMESTAMP = "daybns";
    static constexpr const char* FB_LOGIN_PROMPT_TIMESTAMP = "fbloginprm";
    static constexpr const char* LAST_LOGIN = "logintype";
    static constexpr const char* DAILY_NOFIFICATION = "ntfdaily";
    static constexpr const char* RATED_US = "rated";
    static constexpr const char* TUTORIAL_SHOWN = "tutorialshown";
    static constexpr const char* SETTINGS_SECTION = "settings";
    static constexpr const char* SETTINGS_DATA = "data";

    // Seconds the splash screen stays up at least.
    static constexpr float SPLASH_SCREEN_SECONDS = 4.0f;

    // Fields, in the order the game's other parts know them.
    std::string GO_GAME_RESOURCES = "GameResources";
    bool _adsInitialized = false;
    bool m_bSplashScreenTimeOut = false;
    bool m_bLoggedIn = false;
    std::int32_t m_iCurrentLevel = 1;
    bool m_bAutoLogin = false;

    GameResources* Resources() const { return _gameResources; }
    Settings& SettingsData() { return _settings; }
    const Settings& SettingsData() const { return _settings; }

    void LoadSettings();
    void SaveSettings();

    // Plays a sound effect through the sound manager, overlapping what already plays; only when a
    // sound manager exists and Sounds is on. Nothing is reported otherwise.
    void PlaySound(std::string_view key, bool loop = false);

    // Start-up path to the main menu.
    void ShowSplash();
    void SplashScreenTimeOut();
    void onGameConfigLoaded();
    void TransitFromSplashToMainMenu();
    void ShowMainMenu();
    // The sign-in flow's profile-updated step (the sign-in issue calls it).
    void OnFirstProfileDelivered();

    void OnNetworkConnectivityChanged(bool aIsConnected);

    // Level select (GameBehaviourScreens.cpp). The chapter entries are made once, when the
    // configuration has arrived; their locks are refreshed each time the screen opens; play and
    // replay hide the screen and start the level.
    void PrepareLevelSelectScreen();
    void UpdateAndShowLevelSelectScreen();
    void OnPlayLevelButtonClicked(std::int32_t i_aLevel);
    void OnReplayLevelButtonClicked(std::int32_t i_aLevel);
    std::vector<UI::ChapterItemUI*> _ChapterList;

    // Coins: the local player's balance, through the coin account.
    std::int64_t GetPlayerCoinBalance() const;
    void addCoinsToPlayerBalance(std::int64_t a_longChips);
    void subtractCoinsFromPlayerBalance(std::int64_t a_longChips);

    // Level flow, handed to the level-flow service when one is installed.
    void OnWordDetected(const std::string& a_strWord);
    void OnHintCompletedWord(const std::string& a_strWord);
    void OnBonusWordDetected(const std::string& a_strWord);
    void OnLevelClear();

    void initialize() override;

  protected:
    void awake() override;
    void onDestroy() override;

  private:
    void _onAdvertInitialization(bool success);
    // The main menu's part of ShowMainMenu: Facebook icon and badge, then shown when it is not.
    void ShowMainMenuScreen(UI::MainMenuUI& menu);

    GameResources* _gameResources = nullptr;
    Settings _settings;
    std::uint32_t _connectivityListener = 0;
    bool _splashTimerStarted = false;
};

}  // namespace Quenlit::Glyphwell
