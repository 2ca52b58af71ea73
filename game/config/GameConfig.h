// The game's tunable numbers, texts and links, read from one JSON document downloaded at every start
// (the copy built into the game is the fallback). GameConfig is both the record of that document and
// the loader that fetches it; every reader goes through GameConfig::Config().
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace Quenlit::Glyphwell {

// Defaults of the links when the document names none.
namespace GameConfigLinks {
inline constexpr const char* APP_BRANCH_LINK = "https://glyphwell.quenlit.example/get";
inline constexpr const char* MAKER_WEB_SITE = "https://www.quenlit.example/";
inline constexpr const char* MARLOW_STORE_LINK = "https://marlow.quenlit.example/get";
inline constexpr const char* KESTREL_STORE_LINK = "https://kestrel.quenlit.example/get";
inline constexpr const char* PRIVACY_POLICY_PATH = "/content/glw/docs/privacy.html";
}  // namespace GameConfigLinks

class GameConfig {
  public:
    struct BonusRange {
        std::int64_t Min = 0;
        std::int64_t Max = 0;
    };

    struct GameData {
        GameData();  // the privacy link's default depends on the content server setting
        std::string AppBranchLink = GameConfigLinks::APP_BRANCH_LINK;
        bool ShowMoreGameLink = true;
        std::string MoreGameLink = GameConfigLinks::MAKER_WEB_SITE;
        std::string MarlowPromotionalLink = GameConfigLinks::MARLOW_STORE_LINK;
        std::string KestrelPromotionalLink = GameConfigLinks::KESTREL_STORE_LINK;
        std::string PrivacyPolicyLink;
        std::int32_t MaximumInvitesAtATime = 50;
        std::int32_t InvitesFriendPageSize = 100;
        std::int32_t FirstFBLoginAfterLevel = 12;
        std::int32_t RateUsAfterLevelInterval = 15;
        std::int64_t RatingCoinReward = 200;
        std::string RatingDialogText = "Rate us and get 200 FREE COINS";
        std::int64_t FBLoginPromptTimeSeconds = 86400;
        std::int64_t FBLoginBonus = 500;
    };

    struct GamePlayConfig {
        std::int64_t InitialCoinDeposite = 200;  // the document's key is spelled so
        std::int64_t HintCoins = 120;
        std::optional<BonusRange> DailyBonus;
        std::int64_t DailyBonusTimeSeconds = 86400;
        std::int32_t LevelCount = 2000;
        std::int32_t AskAFriendAfterLevel = 4;
        std::int32_t FirstDailySpinAfterLevel = 8;
        std::int32_t ThemeDialogAfterLevel = 16;
        std::int32_t PrizeBoxAfterLevel = 20;
        std::optional<std::vector<std::int32_t>> BonusStarWord;
    };

    struct BonusWordConfig {
        bool Enabled = true;
        std::int32_t WordCountStart = 5;
        std::int32_t WordCountMax = 50;
        std::int32_t WordCountAdderStep = 5;
        std::int32_t StepRepeateTime = 2;  // the document's key is spelled so
        std::int32_t CoinBonusStart = 14;
        std::int32_t CoinBonusAdderStep = 14;
        std::int32_t AdditionalBonusStart = 7;
        std::int32_t AdditionalBonusAdderStep = 7;
    };

    struct ChapterBonus {
        std::int32_t Chapter = 0;
        std::optional<BonusRange> Bonus;
    };

    // Chapters after the previous entry's ChapterUpTo, up to and including this one, have Levels each.
    struct ChapterLevelMap {
        std::int32_t ChapterUpTo = 0;
        std::int32_t Levels = 0;
    };

    struct ChapterConfig {
        std::optional<std::vector<ChapterBonus>> ChapterBonusList;
        std::optional<std::vector<ChapterLevelMap>> ChapterLevelMapData;
    };

    // The daily puzzle's coins: StreakCoins[n-1] for a clear that makes a streak of n days (the last
    // entry for longer streaks), PastDayCoins for a past day played late. Absent: these defaults.
    struct DailyPuzzleConfig {
        std::vector<std::int64_t> StreakCoins{50, 60, 70, 80, 90, 100, 125};
        std::int64_t PastDayCoins = 25;
    };

    std::string iOSOverride;      // accepted, never applied
    std::string androidOverride;  // a JSON object as text, merged over the document when loaded
    GameData GameDataConfig;
    // The loader only accepts documents that hold all three, so readers of Config() may use them as
    // they are.
    std::optional<GamePlayConfig> GamePlayConfigData;
    std::optional<BonusWordConfig> BonusWordConfigData;
    std::optional<ChapterConfig> ChapterConfigData;
    std::optional<DailyPuzzleConfig> DailyPuzzleConfigData;

    // The current configuration; nullptr until the first document has been read. It is replaced as a
    // whole, so a reader that keeps the pointer keeps consistent old values.
    static std::shared_ptr<const GameConfig> Config();

    // Starts a load (main thread): the document from the content server, or the built-in copy when the
    // download fails or its text is not a usable configuration; without a content server (an empty
    // address, the default build) the built-in copy at the next frame, with one INFO line. a_Callback runs
    // once, on the main thread, after a configuration has been set. While a load runs, a second call is
    // refused with an error log and its callback never runs.
    static void LoadGameConfig(std::function<void()> a_Callback);

    // Where the document is fetched from: the content server base address followed by CONFIG_PATH (a
    // query of the base address stays after the path, a fragment is dropped); empty without a server.
    static std::string ConfigUrl();
    // Changes the content server base address (scheme and host, e.g. "http://127.0.0.1:8080") for this
    // process; the desktop game's --content-url and the maintainers' tool call it before the first load.
    // Returns false, changing nothing, for a text that is not an absolute http or https address.
    static bool SetContentUrl(const std::string& baseUrl);

    // Where the current configuration came from (diagnostics and the maintainers' tool).
    enum class ConfigSource { None, Downloaded, BuiltIn };
    static ConfigSource Source();

    static constexpr const char* CONFIG_PATH = "/content/glw/game-config.json";
    static constexpr const char* CONFIG_RESOURCE = "Config/game-config";
    static constexpr const char* CONFIG_GROUP = "config";

    // Forgets the current configuration, any load in progress and a changed content address, as if the
    // process had just started (the library's process reset calls it too).
    static void ResetForRestart();

    // Makes `config` the current configuration (the loader, and tests of its readers).
    static void SetConfig(std::shared_ptr<const GameConfig> config);
};

}  // namespace Quenlit::Glyphwell
