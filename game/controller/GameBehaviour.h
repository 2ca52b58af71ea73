// The game controller: one shared component for the whole run. It owns the player's settings and
// the names of every stored value, knows where the game's sprites and clips are, brings the game
// from its first frame to the main menu, and is the one gateway for sound effects and coins.
//
// Start-up (main thread): GameBehaviour is brought up by Game. At creation it starts the
// configuration load, subscribes to connectivity changes and to the advert SDK's start report; on
// the first read of Instance() its initialize() loads the settings and finds "GameResources".
// Sound effects go to the SoundManager in the scene, music through GameMusic; the screenshot
// component lives on the controller's own object.
#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "anvil/accounts/AccountType.h"
#include "anvil/accounts/ReturnCode.h"
#include "anvil/common/core/SingletonBehaviour.h"
#include "engine/Event.h"
#include "engine/Math.h"
#include "game/daily/DailyRules.h"
#include "platform/analytics/AnalyticsClient.h"

namespace Quenlit::Anvil::Services::Accounts {
class Player;
}

namespace Quenlit::Glyphwell {

class GameConfig;
class GameResources;
namespace Utilities {
class ScreenshotUtil;
}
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
    // The letters bought with hints on the lines of the level in progress not found yet.
    static constexpr const char* HINTED_LETTERS = "hntcells";
    // A chapter's reward from the clear that stored it until it is collected.
    static constexpr const char* CHAPTER_REWARD = "chrwd";
    static constexpr const char* BONUS_WORDS = "bw";
    static constexpr const char* ALL_BONUS_WORDS_DETETCTED = "abw";
    static constexpr const char* BONUS_WORDS_DETECTED = "bnswords";
    static constexpr const char* BONUS_WORDS_PROGRESS = "bwprg";
    static constexpr const char* BONUS_WORDS_PROGRESS_STEP_REPEATE = "bwprstrep";
    static constexpr const char* APPLICATION_DATA = "appdata";
    static constexpr const char* ACCOUNT_DATA = "acdata";
    static constexpr const char* DAILY_BONUS_TIMESTAMP = "daybns";
    // The daily spin's prize from its opening until it is collected.
    static constexpr const char* DAILY_BONUS_PRIZE = "daybnsprz";
    static constexpr const char* FB_LOGIN_PROMPT_TIMESTAMP = "fbloginprm";
    static constexpr const char* LAST_LOGIN = "logintype";
    static constexpr const char* DAILY_NOFIFICATION = "ntfdaily";
    static constexpr const char* RATED_US = "rated";
    // The rating reward from the moment it is earned until it is collected.
    static constexpr const char* RATING_BONUS_PRIZE = "ratebnsprz";
    static constexpr const char* TUTORIAL_SHOWN = "tutorialshown";
    // The daily puzzles' streak and days, one JSON object (DailyState) under "gmdatadaily".
    static constexpr const char* DAILY_PUZZLE = "daily";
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
    // The first profile has been delivered (whatever the sign-in's result): the splash may now give
    // way to the main menu, unless a level is being played.
    void OnFirstProfileDelivered();

    // Sign-in (GameBehaviourSignIn.cpp). The automatic sign-in at start (and after Retry) uses the
    // last login type kept in the local store ("acdata"/"logintype"), Google Play when it is unknown
    // or the device kind. Where Google sign-in is not available (the desktop without it configured)
    // Google Play sign-ins are made offline with the Google Play kind, with no dialog. Every outcome
    // comes back to LoginCompleteCallback, ProfileUpdatedCallback and NewlyCreatedCallback.
    Anvil::Services::Accounts::AccountType GetLastLoginType() const;
    void DoAutoLogin();
    // Signs in with Facebook when the Facebook client is ready; otherwise nothing.
    void LoginToFacebook();
    void PerformLogin(Anvil::Services::Accounts::AccountType a_eType);
    void PerformOfflineLogin(Anvil::Services::Accounts::AccountType a_eType);
    // Signs out (back to the main menu from a level) and signs in with Google Play.
    void LogOutFromFacebook();
    void LoginCompleteCallback(Anvil::Services::Accounts::ReturnCode a_eCode,
                               Anvil::Services::Accounts::AccountType a_eType);
    void ProfileUpdatedCallback(Anvil::Services::Accounts::ReturnCode a_eCode);
    void NewlyCreatedCallback();
    // The local player's account type is FACEBOOK.
    static bool IsFacebookPlayer();
    // The Facebook client has started (without a configured application it never does).
    static bool IsFacebookAvailable();
    // Google sign-in can work here (configured, or a stand-in given).
    static bool IsGoogleSignInAvailable();
    // The parameters of the "login" usage event, in order: type, uid, level.
    std::vector<std::pair<std::string, std::string>> LoginEventParameters() const;
    // The sign-in dialogs' buttons: the Facebook code to the clipboard (with a toast), its page in
    // the browser again, and the end of a sign-in that waits for the player (Facebook's code, or
    // Google's consent page in the browser).
    void CopyFacebookLoginCode();
    void OpenFacebookLoginPage();
    void CancelFacebookLogin();
    void CancelBrowserSignIn();

    void OnNetworkConnectivityChanged(bool aIsConnected);

    // Level select (GameBehaviourScreens.cpp). The chapter entries are made once, when the
    // configuration has arrived; their locks are refreshed each time the screen opens; play and
    // replay hide the screen and start the level.
    void PrepareLevelSelectScreen();
    void UpdateAndShowLevelSelectScreen();
    void OnPlayLevelButtonClicked(std::int32_t i_aLevel);
    void OnReplayLevelButtonClicked(std::int32_t i_aLevel);
    std::vector<UI::ChapterItemUI*> _ChapterList;

    // Coins: the local player's balance, through the account manager (GameBehaviourRewards.cpp).
    // A negative amount is refused by the account manager, with its error log.
    // Nothing is paid or taken while no player profile is loaded (logged as an error).
    std::int64_t GetPlayerCoinBalance() const;
    void addCoinsToPlayerBalance(std::int64_t a_longChips);
    void subtractCoinsFromPlayerBalance(std::int64_t a_longChips);

    // Saved progress (GameBehaviourProgress.cpp). Every value lives in the local player's data map
    // and is written through the account manager. A stored value that does not parse reads as absent
    // (logged once per read, the stored text left as it is).
    std::int32_t GetPlayerLevel() const;
    static std::int32_t GetPlayerLevel(const Anvil::Services::Accounts::Player& aPlayer);
    void SetPlayerLevel(std::int32_t a_iLevel);
    std::int32_t LastUnlockedLevel() const { return GetPlayerLevel(); }
    std::vector<std::string> GetDetectedWords() const;
    void SaveDetectedWords(const std::vector<std::string>& a_lstWords);
    // The letters bought with hints in the highest unlocked level, per grid word not found yet: how
    // many of its first letters are shown, in the order first hinted. Stored as a JSON object
    // ({"CAT":1,"HORSE":2}) under "gmdatahntcells", emptied with the found words when the level is
    // cleared; a replay keeps none.
    std::vector<std::pair<std::string, std::int32_t>> GetHintedLetters() const;
    std::vector<std::string> GetDetectedBonusWords(std::int32_t a_iLevel);
    void SaveDetectedBonusWords(std::int32_t a_iLevel, const std::vector<std::string>& a_lstBonusWords);
    std::int32_t GetDetectedBonusWordCount() const;
    void SetDetectedBonusWordCount(std::int32_t a_iCount);
    std::int32_t GetDetectedBonusWordProgress() const;
    void SetDetectedBonusWordProgress(std::int32_t a_iWordProgress);
    std::int32_t GetDetectedBonusWordProgressStepRepeate() const;
    void SetDetectedBonusWordProgressStepRepeate(std::int32_t a_iWordProgressStepRepeate);
    // The "abw" list: levels whose bonus words are all found.
    std::vector<std::int32_t> GetAllBonusWordsLevels() const;
    // Moves the older per-level bonus-word keys to the short form (run after every sign-in).
    void ShortenDetectedBonusWordsKeys();

    // Level flow (GameBehaviourLevelFlow.cpp).
    void ResumeGame(std::int32_t a_iLevel);
    void SetupAndShowLevel();

    // Rewards owed: a chapter's reward is stored with the clear that earns it (in the write that
    // moves the stored level on) and the daily spin's prize with its opening; each stays owed until
    // collected, so a stop in between offers it again at the next start. OfferOwedRewards puts the
    // next one on the slot machine (a chapter reward first; then, on the main menu, the daily check,
    // elsewhere a daily prize still owed in its period); each collection offers the next. Nothing
    // while the slot machine is up or no profile is loaded. The rating reward is stored with the
    // rated flag and owed the same way; it comes on the bonus dialog, over the slot machine if that
    // is up, unless the bonus dialog is showing already.
    struct ChapterReward {
        std::int32_t chapter = 0;
        std::int64_t coins = 0;
    };
    std::optional<ChapterReward> GetOwedChapterReward() const;
    std::optional<std::int64_t> GetOwedDailyBonus() const;
    std::optional<std::int64_t> GetOwedRatingBonus() const;
    void OfferOwedRewards();

    // Rewards (GameBehaviourRewards.cpp). The daily bonus: due once per DailyBonusTimeSeconds, paid
    // on the slot machine, with a daily reminder scheduled for when the next one is due.
    void CheckForDailyBonus();
    void SetupAndShowDailybonus();
    // Rewarded videos: the advert services start once per run; the free-coins action; a completed
    // video's reward; the interstitial step of the level flow, which shows nothing.
    void InitializeAdServices();
    void ShowV4VCAdIfAvailable();
    void onAdRewardComplete(bool a_bSuccess, std::int32_t a_iAmount);
    void ShowInterstitialAdIfAvailable(std::function<void()> a_OnComplete);
    // The bonus dialog: the coins are paid when it is collected (button or back key).
    void SetupAndShowBonusDialog(const std::string& a_strTitle, std::int64_t a_lBonus);
    // The rating offer: the store page, then (2 s of game time later) the rated flag and the reward
    // owed, in one write, and the reward on the bonus dialog.
    static constexpr float RATING_REWARD_DELAY_SECONDS = 2.0f;
    // True when the rating dialog is now shown (never again once the player went to rate).
    bool ShowRatingDialog();
    void openInAppStore();
    void RateNow();
    // Whether the player has gone to rate the game ("acdatarated" reads as true).
    static bool HasRated();
    // Whether the rating offer follows the clear of a_iLevel: every |interval| levels, never for 0.
    static bool IsRatingOfferDueAfterLevel(std::int32_t a_iLevel, std::int32_t a_iInterval);
    // The Facebook-login prompt: only a stored earlier prompt time, old enough, leads to another.
    void CheckForFacebookLoginPrompt();
    void SetupAndShowFacebookLoginPrompt();

    // Level flow, handed to the level-flow service when one is installed.
    void OnWordDetected(const std::string& a_strWord);
    // A grid word completed by hints: recorded like a found word on the frontier level.
    void OnHintCompletedWord(const std::string& a_strWord);
    // A hint bought on the line of a_strWord, now showing a_iRevealed letters: the price is taken and,
    // on the frontier level, the letters (or, when the line is complete, the found word) are stored in
    // the same write.
    void OnHintBought(std::int64_t a_lPrice, const std::string& a_strWord, std::int32_t a_iRevealed);
    void OnBonusWordDetected(const std::vector<std::string>& a_strWords, std::int32_t a_iNumberOfWords);
    void OnLevelClear();
    void ShowDialogAfterLevel(std::int32_t a_iLevelCompleted);
    void OnChapterClear(std::int32_t a_iChapter);
    void OnGameFinish();
    // The chapter reward's range [min, max) for a chapter, from the built-in table and the
    // configuration's ChapterBonusList.
    static std::pair<std::int32_t, std::int32_t> ChapterRewardRange(std::int32_t a_iChapter,
                                                                    const GameConfig* config);

    // Observers of the flow, for the autoplay bot and tests (each may be empty): a level put on the
    // board, a level cleared (a frontier level after its stored changes), a level found complete at set-up,
    // the end of the game (after the stored level went back to 1).
    std::function<void(std::int32_t level)> onLevelShown, onLevelCleared, onLevelRecovered;
    // A level that could not be set up (its file missing or damaged); the player is sent back to the
    // main menu with a notice.
    std::function<void(std::int32_t level)> onLevelUnreadable;
    std::function<void()> onGameFinished;
    // Coins added to the balance (after the profile holds them), with the new balance.
    std::function<void(std::int64_t amount, std::int64_t balance)> onCoinsPaid;
    // A new bonus word stored for a level (after the write).
    std::function<void(std::int32_t level, const std::string& word)> onBonusWordRecorded;

    // The daily puzzle (GameBehaviourDaily.cpp). The player's local date, unless a test or the bot's
    // --date has fixed it; the state as stored; the rewards from the configuration (built-in default).
    std::function<DailyDate()> dailyClock;
    DailyDate DailyToday() const;
    DailyState GetDailyState() const;
    DailyRewards GetDailyRewards() const;
    // Puts the day's puzzle on the board (today, or one of the 30 days before): false, with a notice,
    // for a day out of reach or a puzzle that cannot be read.
    bool PlayDailyPuzzle(const DailyDate& day);
    // The main menu's badge for today: "NEW", "IN PROGRESS" or "DONE", and the streak when there is one.
    std::string DailyButtonState() const;
    // The daily reminder's text: the daily bonus, and the day's puzzle with the streak it would keep.
    std::string DailyReminderMessage() const;
    // The day on the board while a daily puzzle is played.
    const std::optional<DailyDate>& DailyDayOnBoard() const { return _dailyDay; }
    // A daily puzzle cleared (after its stored changes), with what it paid.
    std::function<void(const DailyDate& day, const DailyClear& clear)> onDailyCleared;
    // A daily puzzle put on the board; one that could not be (not playable, no readable puzzle).
    std::function<void(const DailyDate&day)> onDailyShown, onDailyUnplayable;

    // Reports a usage event to the analytics client (logged by name at debug level).
    void ReportAnalyticsEvent(platform::analytics::Event event);

    // Bonus-word prize ladder (GameBehaviourBonusWords.cpp).
    std::int32_t GetBonusWordsTargetWords() const;
    std::int64_t GetBonusWordsAmount() const;
    void UpdateAndShowBonusWordsScreen(bool a_bShowScreen);
    void CollectedBonusWord();
    void ShowCollectedBonusWordsDialog();

    // Sharing (GameBehaviourSocial.cpp). AskAFriend captures the screen and shares the game's store
    // page with the picture: through Facebook's link-share dialog when Facebook has started, else
    // through the native share sheet (on the desktop: a line for the friend and the store link on
    // the clipboard, the picture kept in the player's pictures folder and named in the toast). A
    // press while a capture runs does nothing. ShareBranchLink offers the invitation
    // text and the configured short link on the native share sheet, then thanks the player,
    // whatever the sheet's result.
    void AskAFriend();
    void ShareBranchLink();
    // Invitations (GameBehaviourSocial.cpp). ShowInviteScreen opens Facebook's own friend picker for
    // friends who do not play yet. OnClickCustomInvite invites the invite screen's selected rows (at
    // most MaximumInvitesAtATime, in list order) in one app request. FillInviteScreen fills the invite
    // screen's rows from Facebook's invitable friends, page by page, with the loading indicator while
    // they come (a player not signed in with Facebook gets the no-friends notice).
    void ShowInviteScreen();
    void OnClickCustomInvite();
    void FillInviteScreen();
    Utilities::ScreenshotUtil* Screenshots() const { return _screenshotUtil; }

    void initialize() override;

  protected:
    void awake() override;
    void onDestroy() override;

  private:
    // A change of the local player's data map: a value of nullopt removes the key. A batch of them
    // lands in one write of the profile.
    using DataChange = std::pair<std::string, std::optional<std::string>>;

    void _onAdvertInitialization(bool success);
    void _shareScreenshot(const std::string& a_strFilePath);
    // Rewards (GameBehaviourRewards.cpp).
    void _scheduleDailyReminder(std::int64_t a_iFireAfterSec);
    void _refreshDailyReminder();
    void _collectDailyBonus(std::int64_t a_lPrize);
    // The slot machine with a prize: spin stops the reels on its digits, collect runs `collect`
    // (the screen has started hiding) and, once it has hidden, offers the next owed reward.
    void _showSlotMachine(std::int64_t a_lPrize, std::function<void(std::int64_t)> collect);
    void _showChapterReward(const ChapterReward& a_reward);
    void _collectChapterReward(const ChapterReward& a_reward);
    // A daily prize owed from an opening within the current period goes back on the machine.
    bool _offerOwedDailyBonus();
    // The rating reward still owed goes on the bonus dialog; collecting pays it once.
    bool _offerOwedRatingBonus();
    void _collectRatingBonus(std::int64_t a_lPrize);
    // The coins of a reward seen arriving at the main menu's balance or the in-game balance, from a
    // point, and paid at once with the data changes in the same write.
    void _payReward(std::int64_t a_lAmount, engine::Vector2 a_from, std::vector<DataChange> a_changes);
    void _collectBonus(std::int64_t a_lBonus);
    void _showTutorialOnce();
    void _showMessage(const std::string& a_strTitle, const std::string& a_strMessage,
                      const std::string& a_strButton1, std::function<void()> a_button1,
                      const std::string& a_strButton2, std::function<void()> a_button2, bool a_bShowClose,
                      std::function<void()> a_close);
    // The main menu's part of ShowMainMenu: Facebook icon and badge, then shown when it is not.
    void ShowMainMenuScreen(UI::MainMenuUI& menu);
    // The main menu's Facebook icon, bonus text and badge for the local player.
    void _setMainMenuFacebookButton(UI::MainMenuUI& menu) const;
    // Signs in with Google Play, or (where Google sign-in is not available) offline with the Google
    // Play kind.
    void _loginWithGooglePlay();
    // Connects the sign-ins that wait for the player to their dialogs.
    void _presentSignInWaits();
    // Links to the level flow and the rewards (GameBehaviourSignIn.cpp).
    void _reportLoginEvent();
    void _migrateStoredKeys();
    void _checkForFacebookLoginPrompt();
    void _checkForDailyBonus();
    void _showLoginBonus(std::int64_t a_lBonus);

    // The local player's data map, through the account manager (GameBehaviourProgress.cpp).
    std::optional<std::string> _readData(std::string_view key) const;
    void _writeData(std::vector<DataChange> changes);
    std::int32_t _readNumber(std::string_view key, std::int32_t absent) const;
    void _writeNumber(std::string_view key, std::int64_t value);
    // The stored changes for a level's found bonus words: its list, or (all found) the level joining
    // "abw" and its list removed.
    std::vector<DataChange> _bonusWordsChanges(std::int32_t a_iLevel, const std::vector<std::string>& words);
    // The level-clear sequence's steps after the banner (GameBehaviourLevelFlow.cpp).
    void _afterLevelClearBanner(std::int32_t chapter, std::int32_t cleared);
    // The stored change that makes a chapter's reward owed: drawn now, collected later.
    DataChange _chapterRewardChange(std::int32_t a_iChapter);
    // The stored changes that take a hint's letters: the level's hinted letters with this line at
    // `revealed`, or (line complete) the word among the found words and out of the hinted ones.
    std::vector<DataChange> _hintChanges(const std::string& word, std::int32_t revealed);
    // The stored level's file could not be read: the notice, then the main menu.
    void _onLevelUnreadable(std::int32_t a_iLevel);
    // Coins through the account manager, with data changes in the same write of the profile.
    void _changeCoins(std::int64_t a_lAmount, bool a_bAdd, std::vector<DataChange> changes);
    bool _levelClearReported = false;
    // The daily puzzle on the board, if one is; the level flow's handlers hand over to these.
    std::optional<DailyDate> _dailyDay;
    void _writeDailyState(const DailyState& state);
    void _dailyWordFound(const std::string& word);
    void _dailyHintBought(std::int64_t price, const std::string& word, std::int32_t revealed);
    void _dailyBonusWords(const std::vector<std::string>& words, std::int32_t count);
    void _dailyClear();

    GameResources* _gameResources = nullptr;
    Utilities::ScreenshotUtil* _screenshotUtil = nullptr;
    Settings _settings;
    std::uint32_t _connectivityListener = 0;
    std::uint32_t _advertStartListener = 0;
    bool _splashTimerStarted = false;
};

}  // namespace Quenlit::Glyphwell
