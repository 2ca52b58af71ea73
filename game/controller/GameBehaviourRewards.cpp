// The controller's rewards: the coin wrappers over the account manager, the daily bonus on the slot
// machine with its reminder, and the rewarded-video adverts.
#include <algorithm>
#include <cctype>
#include <charconv>
#include <cmath>

#include "anvil/accounts/AccountManager.h"
#include "anvil/common/extensions/StringsExtensions.h"
#include "anvil/common/logger/Log.h"
#include "anvil/common/storage/StorageManager.h"
#include "anvil/common/timer/TimerManager.h"
#include "anvil/common/utilities/Helpers.h"
#include "engine/Engine.h"
#include "game/config/GameConfig.h"
#include "game/controller/GameBehaviour.h"
#include "game/controller/ProfileDate.h"
#include "game/services/ChartboostManager.h"
#include "game/services/NativeNotificationManager.h"
#include "game/ui/BonusDialogUI.h"
#include "game/ui/CoinFlyAnimator.h"
#include "game/ui/InGameScreen.h"
#include "game/ui/MainMenuUI.h"
#include "game/ui/MessageDialogUI.h"
#include "game/ui/RatingDialogUI.h"
#include "game/ui/SlotMachineScreen.h"
#include "game/ui/TutorialScreenUI.h"
#include "game/ui/UIController.h"
#include "glw/BuildSettings.h"

namespace Quenlit::Glyphwell {

using Anvil::Common::Extensions::StringsExtensions;
using Anvil::Common::Utilities::Helpers;
using Anvil::Common::Utilities::Logger::Log;
using Anvil::Common::Utilities::Storage::StorageManager;
using Anvil::Common::Utilities::Timer::TimerClock;
using Anvil::Common::Utilities::Timer::TimerManager;
using Anvil::Common::Utilities::Timer::TimerType;
using Anvil::Services::Accounts::AccountManager;
using Services::Ads::ChartboostManager;
namespace StorageCodes = Anvil::Common::Utilities::Storage;

namespace {

constexpr const char* DAILY_REMINDER_TITLE = "Come and get your free coins!";
// The spin runs this long before the reels are told where to stop.
constexpr float SPIN_SECONDS = 3.0f;

// A screen of the scene's screen controller, or null when there is none.
template <class T>
T* screenOf(T* (UIController::*property)() const) {
    // The getter comes in as a member pointer and is called on the controller of this moment.
    // Callbacks that run seconds later call this again instead of holding a screen pointer
    // captured when they were scheduled, and each caller has to handle null.
    UIController* ui = UIController::Instance();
    return ui != nullptr ? (ui->*property)() : nullptr;
}

UI::SlotMachineScreen* slotMachine() {
    return screenOf(&UIController::SlotMachine);
}

// Flies coins from a point to the balance; `landed` runs when they arrive (at once without an
// animator).
void flyCoins(std::int64_t amount, engine::Vector2 from, std::function<void()> landed) {
    // With an animator, `landed` is moved into its callback, so the return below matters: falling
    // through would test and call a moved-from function. Either path accepts an empty `landed`.
    if (UI::CoinFlyAnimator* flights = UI::CoinFlyAnimator::Instance()) {
        flights->ShowCoinFlyToBalance(amount, from, [landed = std::move(landed)](std::int64_t) {
            if (landed) landed();
        });
        return;
    }
    if (landed) landed();
}

// The coins of a collected reward, seen arriving at the main menu's balance panel: the panel
// shows, the coins fly from `from`, the balance counts up to the player's balance and the panel
// hides a second after.
void flyCoinsToMenuBalance(UI::MainMenuUI& menu, std::int64_t amount, engine::Vector2 from) {
    menu.ShowCoinBalance({});
    flyCoins(amount, from, [] {
        // The flight ends after this function has returned, so the menu and the controller are
        // both looked up again. If either is gone, the count-up is skipped, and with it the timer
        // that hides the panel. The balance is read on landing, not at take-off.
        UI::MainMenuUI* shown = screenOf(&UIController::MainMenu);
        if (shown == nullptr || !GameBehaviour::HasInstance()) return;
        shown->SetCoinBalance(GameBehaviour::Instance()->GetPlayerCoinBalance(), true, [] {
            TimerManager::Instance()->addTimer(TimerType::ONESHOT, TimerClock::REALTIME, 1.0f, {},
                                               [](std::int32_t, const std::any&) {
                                                   if (auto* menu = screenOf(&UIController::MainMenu))
                                                       menu->HideCoinBalance();
                                               });
        });
    });
}

// A null object gives the fixed point (540, 960), so callers can pass on the result of a missing
// screen or button without a check of their own and the flight still has a starting point.
engine::Vector2 centreOf(const engine::GameObject* object) {
    return object != nullptr ? object->transform().worldRect().center() : engine::Vector2{540, 960};
}

// Prefix and name are joined with no separator. A value is found again only under the same pair,
// so changing either constant orphans what existing profiles hold.
std::string profileKey(const char* prefix, const char* name) {
    return std::string(prefix) + name;
}

// Keeps a missing entry (nullopt) apart from one stored as empty text (an engaged, empty string).
// CheckForDailyBonus depends on the difference: the first means the bonus is due, the second ends
// the check. The text is copied, so no pointer into the player's data outlives the call.
std::optional<std::string> profileValue(std::string_view key) {
    const std::string* value = AccountManager::LocalPlayer().Data().find(key);
    if (value == nullptr) return std::nullopt;
    return *value;
}

// A reward owed under an account key: absent, or a whole number of coins; anything else reads as
// absent (and says so once in the log).
std::optional<std::int64_t> owedAmount(const char* name) {
    const auto text = profileValue(profileKey(GameBehaviour::ACCOUNT_DATA, name));
    if (!text || text->empty()) return std::nullopt;
    std::int64_t prize = 0;
    const auto [end, ec] = std::from_chars(text->data(), text->data() + text->size(), prize);
    if (ec != std::errc() || end != text->data() + text->size() || prize < 0) {
        Log::Warning("GAME: PROGRESS: Stored value under {0} does not parse; read as absent",
                     profileKey(GameBehaviour::ACCOUNT_DATA, name));
        return std::nullopt;
    }
    return prize;
}

// Shared result handler for the profile writes in this part of the controller. A failed write is
// only logged: the flow that started it has already moved on, and nothing is retried or rolled
// back.
void onDataAdded(Anvil::Services::Accounts::ReturnCode code) {
    if (code != Anvil::Services::Accounts::ReturnCode::OK)
        Log::Error("GameBehaviour::AddDataCallback Error while adding data to account");
}

// Text that reads as a boolean the way the phone game reads one: "true" or "false" in any letter
// case, with surrounding white space.
std::optional<bool> parseBoolean(std::string_view text) {
    while (!text.empty() && std::isspace(static_cast<unsigned char>(text.front()))) text.remove_prefix(1);
    while (!text.empty() && std::isspace(static_cast<unsigned char>(text.back()))) text.remove_suffix(1);
    std::string lower(text);
    std::transform(lower.begin(), lower.end(), lower.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    // Only the two words count once trimmed and lowered: " TRUE " reads as true, while "1", "yes"
    // and empty text give nullopt. A caller that wants a plain yes or no must therefore choose
    // what unreadable text means, as HasRated does with value_or(false).
    if (lower == "true") return true;
    if (lower == "false") return false;
    return std::nullopt;
}

// HasInstance is asked first so that Instance() is reached only when a manager exists.
// _scheduleDailyReminder makes no such check itself, so its callers must ask here beforehand.
bool notificationServiceReady() {
    return NativeNotificationManager::HasInstance() && NativeNotificationManager::Instance()->isReady();
}

}  // namespace

// Coins ------------------------------------------------------------------------------------------

std::int64_t GameBehaviour::GetPlayerCoinBalance() const {
    return AccountManager::LocalPlayer().Coins();
}

void GameBehaviour::addCoinsToPlayerBalance(std::int64_t a_longChips) {
    _changeCoins(a_longChips, true, {});
}

void GameBehaviour::subtractCoinsFromPlayerBalance(std::int64_t a_longChips) {
    _changeCoins(a_longChips, false, {});
}

void GameBehaviour::_changeCoins(std::int64_t a_lAmount, bool a_bAdd, std::vector<DataChange> changes) {
    // Before a profile is loaded there is no balance to change: the coins would land in a profile
    // that is never stored.
    if (!AccountManager::IsLoggedIn()) {
        Log::Error("GAME: No player profile loaded: {0} coins not {1}", a_lAmount, a_bAdd ? "paid" : "taken");
        return;
    }
    std::vector<AccountManager::DataChange> batch;
    batch.reserve(changes.size());
    for (auto& [k, value] : changes) batch.push_back({std::move(k), std::move(value)});
    const bool withData = !batch.empty();
    auto done = [a_lAmount, a_bAdd, withData](Anvil::Services::Accounts::ReturnCode rc,
                                              std::int64_t balance) {
        if (rc != Anvil::Services::Accounts::ReturnCode::OK) {
            if (withData) Log::Error("GameBehaviour::AddDataCallback Error while adding data to account");
            return;
        }
        // Whoever watches the payments (the autoplay bot) hears of each once the profile holds it.
        if (a_bAdd && HasInstance() && Instance()->onCoinsPaid) Instance()->onCoinsPaid(a_lAmount, balance);
    };
    if (a_bAdd)
        AccountManager::Instance()->addCoins(a_lAmount, batch, std::move(done));
    else
        AccountManager::Instance()->subtractCoins(a_lAmount, batch, std::move(done));
}

// Daily bonus ------------------------------------------------------------------------------------

void GameBehaviour::CheckForDailyBonus() {
    Log::Info("GAME: CheckForDailyBonus");
    const auto stored = profileValue(profileKey(ACCOUNT_DATA, DAILY_BONUS_TIMESTAMP));
    if (!stored) {
        SetupAndShowDailybonus();
        return;
    }
    if (stored->empty()) return;
    const auto last = ProfileDate::Parse(*stored);
    if (!last) {
        // A time that reads in no known form counts as no time: the bonus is due, and handing it out
        // writes a readable time in its place.
        Log::Warning(
            "GAME: CheckForDailyBonus: The time of the last daily bonus is unreadable; the bonus is due");
        SetupAndShowDailybonus();
        return;
    }
    const auto config = GameConfig::Config();
    const std::int64_t period =
        config && config->GamePlayConfigData ? config->GamePlayConfigData->DailyBonusTimeSeconds : 86400;
    const double elapsed = ProfileDate::SecondsBetween(*last, ProfileDate::DateTime::UtcNow());
    if (elapsed >= static_cast<double>(period)) {
        SetupAndShowDailybonus();
        return;
    }
    // Opened earlier in this period and never collected: it is offered again.
    _offerOwedDailyBonus();
    if (notificationServiceReady() && _settings.Notifications())
        _scheduleDailyReminder(period - static_cast<std::int64_t>(std::floor(elapsed)));
}

// Switching the reminders off cancels every scheduled one; switching them on schedules nothing until
// the next daily-bonus check.
void GameBehaviour::Settings::Notifications(bool on) {
    // The switch is stored even when the notification service is not ready; only the cancelling is
    // skipped then. The reminder id kept in local storage is not cleared, so the next
    // _scheduleDailyReminder cancels that id once more before it schedules.
    _notifications = on;
    if (!on && notificationServiceReady())
        NativeNotificationManager::Instance()->CancelAllLocalNotifications();
}

void GameBehaviour::_scheduleDailyReminder(std::int64_t a_iFireAfterSec) {
    NativeNotificationManager* notifications = NativeNotificationManager::Instance();
    auto& local = StorageManager::Local();
    std::string id;
    if (local.get(APPLICATION_DATA, DAILY_NOFIFICATION, id) == StorageCodes::ReturnCode::OK && !id.empty())
        notifications->CancelLocalNotification(id);
    id = notifications->SendLocalNotification(DAILY_REMINDER_TITLE, DailyReminderMessage(), a_iFireAfterSec,
                                              {}, NativeNotificationManager::RepeatInterval::DAY);
    local.set(APPLICATION_DATA, DAILY_NOFIFICATION, id);
}

// The reminder's text names the streak today's daily puzzle keeps: after a clear, a standing reminder
// is sent again for the same time with the text of the new state. No reminder standing, nothing is sent.
void GameBehaviour::_refreshDailyReminder() {
    if (!notificationServiceReady() || !_settings.Notifications()) return;
    std::string id;
    auto& local = StorageManager::Local();
    if (local.get(APPLICATION_DATA, DAILY_NOFIFICATION, id) != StorageCodes::ReturnCode::OK || id.empty())
        return;
    const auto stored = profileValue(profileKey(ACCOUNT_DATA, DAILY_BONUS_TIMESTAMP));
    const auto last = stored ? ProfileDate::Parse(*stored) : std::nullopt;
    if (!last) return;
    const auto config = GameConfig::Config();
    const std::int64_t period =
        config && config->GamePlayConfigData ? config->GamePlayConfigData->DailyBonusTimeSeconds : 86400;
    const double elapsed = ProfileDate::SecondsBetween(*last, ProfileDate::DateTime::UtcNow());
    const std::int64_t left = period - static_cast<std::int64_t>(std::floor(elapsed));
    // Already due: the next daily-bonus check hands the bonus out and schedules the next reminder.
    if (left > 0) _scheduleDailyReminder(left);
}

void GameBehaviour::SetupAndShowDailybonus() {
    Log::Info("GAME: SetupAndShowDailybonus");
    if (!AccountManager::IsLoggedIn()) {
        // The prize and its time belong to a profile: without one nothing is handed out.
        Log::Warning("GAME: SetupAndShowDailybonus: No player profile loaded yet");
        return;
    }
    const auto config = GameConfig::Config();
    const std::int64_t period =
        config && config->GamePlayConfigData ? config->GamePlayConfigData->DailyBonusTimeSeconds : 86400;
    GameConfig::BonusRange range{50, 250};
    if (config && config->GamePlayConfigData && config->GamePlayConfigData->DailyBonus)
        range = *config->GamePlayConfigData->DailyBonus;
    const auto min = static_cast<std::int32_t>(range.Min), max = static_cast<std::int32_t>(range.Max);
    const std::string stamp = ProfileDate::Format(ProfileDate::DateTime::UtcNow());
    if (max < min) {
        AccountManager::Instance()->addData(profileKey(ACCOUNT_DATA, DAILY_BONUS_TIMESTAMP), stamp,
                                            onDataAdded);
        if (notificationServiceReady() && _settings.Notifications()) _scheduleDailyReminder(period);
        Log::Error("GAME: SetupAndShowDailybonus: The daily bonus range is empty => Min={0} Max={1}", min,
                   max);
        return;
    }
    const std::int64_t prize = Helpers::getRNG().next(min, max);
    // The next bonus is counted from now; the prize is owed from now until collected (within the
    // period), in the same write.
    AccountManager::Instance()->addData(
        {{profileKey(ACCOUNT_DATA, DAILY_BONUS_TIMESTAMP), stamp},
         {profileKey(ACCOUNT_DATA, DAILY_BONUS_PRIZE), std::to_string(prize)}},
        onDataAdded);
    if (notificationServiceReady() && _settings.Notifications()) _scheduleDailyReminder(period);

    if (slotMachine() == nullptr) {
        Log::Warning("GAME: SetupAndShowDailybonus: No slot machine in the scene");
        return;
    }
    _showSlotMachine(prize, [](std::int64_t p) {
        if (HasInstance()) Instance()->_collectDailyBonus(p);
    });
}

std::optional<std::int64_t> GameBehaviour::GetOwedDailyBonus() const {
    return owedAmount(DAILY_BONUS_PRIZE);
}

bool GameBehaviour::_offerOwedDailyBonus() {
    const auto prize = GetOwedDailyBonus();
    if (!prize) return false;
    UI::SlotMachineScreen* slots = slotMachine();
    if (slots == nullptr || slots->IsShown()) return false;
    // Owed for the period it was opened in; after that a fresh bonus is due instead.
    const auto stored = profileValue(profileKey(ACCOUNT_DATA, DAILY_BONUS_TIMESTAMP));
    const auto opened = stored ? ProfileDate::Parse(*stored) : std::nullopt;
    const auto config = GameConfig::Config();
    const std::int64_t period =
        config && config->GamePlayConfigData ? config->GamePlayConfigData->DailyBonusTimeSeconds : 86400;
    if (!opened || ProfileDate::SecondsBetween(*opened, ProfileDate::DateTime::UtcNow()) >= double(period))
        return false;
    Log::Info("GAME: The daily bonus opened earlier is still owed: {0} coins", *prize);
    _showSlotMachine(*prize, [](std::int64_t p) {
        if (HasInstance()) Instance()->_collectDailyBonus(p);
    });
    return true;
}

void GameBehaviour::_collectDailyBonus(std::int64_t a_lPrize) {
    // Paid once: a prize no longer owed (collected already) is not paid again.
    if (GetOwedDailyBonus() != a_lPrize) {
        Log::Warning("GAME: The daily bonus is not owed any more: nothing paid");
        return;
    }
    UI::SlotMachineScreen* slots = slotMachine();
    _payReward(a_lPrize, centreOf(slots != nullptr ? slots->CollectButton() : nullptr),
               {{profileKey(ACCOUNT_DATA, DAILY_BONUS_PRIZE), std::nullopt}});
    _showTutorialOnce();
}

// The slot machine and the owed rewards -----------------------------------------------------------

void GameBehaviour::_showSlotMachine(std::int64_t a_lPrize, std::function<void(std::int64_t)> collect) {
    UI::SlotMachineScreen* slots = slotMachine();
    if (slots == nullptr) return;
    // A machine still hiding after a collection comes back as a new showing.
    if (!slots->IsShown() || slots->IsCollected()) slots->Show();
    slots->PrepareSlots();
    slots->OnSpinButtonClickedCallback = [a_lPrize] {
        TimerManager::Instance()->addTimer(TimerType::ONESHOT, TimerClock::REALTIME, SPIN_SECONDS, {},
                                           [a_lPrize](std::int32_t, const std::any&) {
                                               if (auto* machine = slotMachine())
                                                   machine->StopSlotMachine(
                                                       {}, UI::SlotMachineScreen::PrizeDigits(a_lPrize));
                                           });
    };
    slots->OnCollectButtonClickedCallback = [a_lPrize, collect = std::move(collect)] { collect(a_lPrize); };
    slots->OnHiddenCallback = nullptr;
}

void GameBehaviour::_showChapterReward(const ChapterReward& a_reward) {
    if (slotMachine() == nullptr) {
        // No machine in the scene: the reward is still the player's.
        _collectChapterReward(a_reward);
        return;
    }
    _showSlotMachine(a_reward.coins, [a_reward](std::int64_t) {
        if (HasInstance()) Instance()->_collectChapterReward(a_reward);
    });
    // What else is owed comes once this one is out of the way.
    if (UI::SlotMachineScreen* slots = slotMachine())
        slots->OnHiddenCallback = [] {
            if (HasInstance()) Instance()->OfferOwedRewards();
        };
}

void GameBehaviour::_collectChapterReward(const ChapterReward& a_reward) {
    const auto owed = GetOwedChapterReward();
    if (!owed || owed->chapter != a_reward.chapter || owed->coins != a_reward.coins) {
        Log::Warning("GAME: The reward of chapter {0} is not owed any more: nothing paid", a_reward.chapter);
        return;
    }
    UI::SlotMachineScreen* slots = slotMachine();
    _payReward(a_reward.coins, centreOf(slots != nullptr ? slots->CollectButton() : nullptr),
               {{profileKey(GAME_PLAY_SAVE_DATA, CHAPTER_REWARD), std::nullopt}});
}

void GameBehaviour::_payReward(std::int64_t a_lAmount, engine::Vector2 a_from,
                               std::vector<DataChange> a_changes) {
    UI::MainMenuUI* menu = screenOf(&UIController::MainMenu);
    UI::InGameScreen* inGame = screenOf(&UIController::InGameScreen);
    if (menu != nullptr && menu->IsShown()) {
        flyCoinsToMenuBalance(*menu, a_lAmount, a_from);
    } else if (inGame != nullptr && inGame->IsShown()) {
        flyCoins(a_lAmount, a_from, [] {
            if (!HasInstance()) return;
            if (auto* screen = screenOf(&UIController::InGameScreen))
                screen->CoinBalance(Instance()->GetPlayerCoinBalance());
        });
    }
    // Paid at once, before any animation ends, in the same write as what it settles.
    _changeCoins(a_lAmount, true, std::move(a_changes));
}

void GameBehaviour::OfferOwedRewards() {
    // The rating reward has a dialog of its own, shown over the slot machine if that is up.
    _offerOwedRatingBonus();
    UI::SlotMachineScreen* slots = slotMachine();
    // One at a time: whatever is on the machine offers the next when it is collected.
    if (slots != nullptr && slots->IsShown()) return;
    if (const auto owed = GetOwedChapterReward()) {
        Log::Info("GAME: The reward of chapter {0} is still owed: {1} coins", owed->chapter, owed->coins);
        _showChapterReward(*owed);
        return;
    }
    UI::MainMenuUI* menu = screenOf(&UIController::MainMenu);
    if (menu != nullptr && menu->IsShown())
        CheckForDailyBonus();
    else
        _offerOwedDailyBonus();
}

void GameBehaviour::_showTutorialOnce() {
    auto& local = StorageManager::Local();
    std::string shown;
    if (local.get(ACCOUNT_DATA, TUTORIAL_SHOWN, shown) == StorageCodes::ReturnCode::OK && parseBoolean(shown))
        return;
    // This flag lives in the local store, not in the player's profile data, where the rating flag
    // and the daily-bonus time are kept.
    local.set(ACCOUNT_DATA, TUTORIAL_SHOWN, "true");
    if (UI::TutorialScreenUI* tutorial = screenOf(&UIController::TutorialScreen)) tutorial->Show();
}

// Rewarded videos ----------------------------------------------------------------------------------

void GameBehaviour::_onAdvertInitialization(bool success) {
    if (success) {
        Log::Info("ADS: Starting up Chartboost services...");
        // Reached only on success. After a failure _adsInitialized stays false, so a later
        // successful report can still start the services.
        InitializeAdServices();
    } else {
        Log::Error("ADS: Chartboost initialization failed!");
    }
}

void GameBehaviour::InitializeAdServices() {
    // Set-up runs once per controller: a repeated success report returns here, before the SDK is
    // initialized or the reward callback registered a second time.
    if (_adsInitialized) return;
    _adsInitialized = true;
    std::vector<ChartboostManager::AdvertType> adverts{ChartboostManager::AdvertType::RewardedVideo,
                                                       ChartboostManager::AdvertType::Interstitial};
    std::vector<ChartboostManager::Location> locations{platform::ads::DEFAULT_LOCATION};
    // The network knows the player by a digest of the device id, never by the id itself.
    std::string userId = StringsExtensions::ToSHA1(Helpers::getDeviceUniqueIdentifier());
    // Lower-casing fixes one spelling of the digest. Another letter case or another hash would
    // present the same device to the network under a different user id.
    std::transform(userId.begin(), userId.end(), userId.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    ChartboostManager* ads = ChartboostManager::Instance();
    ads->initializeSDK(userId, std::move(adverts), std::move(locations));
    // The amount comes from the advert service. It is not paid here: onAdRewardComplete opens the
    // bonus dialog, and the coins follow when the player collects.
    ads->SetOnCompleteRewardedVideo([](const ChartboostManager::Location&, std::int32_t reward) {
        if (HasInstance()) Instance()->onAdRewardComplete(true, reward);
    });
}

void GameBehaviour::ShowV4VCAdIfAvailable() {
    ChartboostManager* ads = ChartboostManager::Instance();
    if (ads->IsAdvertAvailable(ChartboostManager::AdvertType::RewardedVideo)) {
        // Starting the video is all that happens here. Its reward arrives through the callback
        // that InitializeAdServices registered, so that must have run first for a watched video to
        // pay.
        platform::ads::adsSdk().showRewardedVideo(platform::ads::DEFAULT_LOCATION);
        return;
    }
    _showMessage("OOPS!", "Free coins are not available right now. Please try again later", "OK", {}, "", {},
                 false, {});
    // Requests a video now, so that a later press has a chance of finding one ready.
    ads->CacheAds(ChartboostManager::AdvertType::RewardedVideo);
}

void GameBehaviour::onAdRewardComplete(bool a_bSuccess, std::int32_t a_iAmount) {
    if (!a_bSuccess) return;
    SetupAndShowBonusDialog("FREE COINS!", static_cast<std::int64_t>(a_iAmount));
}

void GameBehaviour::ShowInterstitialAdIfAvailable(std::function<void()> a_OnComplete) {
    // Interstitials are never shown: the caller goes straight on.
    if (a_OnComplete) a_OnComplete();
}

// Bonus dialog -----------------------------------------------------------------------------------

void GameBehaviour::SetupAndShowBonusDialog(const std::string& a_strTitle, std::int64_t a_lBonus) {
    UI::BonusDialogUI* dialog = screenOf(&UIController::BonusDialog);
    if (dialog == nullptr) {
        // Without the dialog the reward is still the player's.
        Log::Warning("GAME: No bonus dialog in the scene: {0} paid at once", a_strTitle);
        addCoinsToPlayerBalance(a_lBonus);
        return;
    }
    dialog->TitleText(a_strTitle);
    dialog->ValueText(std::to_string(a_lBonus));
    dialog->Show();
    // The callback keeps its own copy of the amount, so what is paid equals the value shown. Each
    // set-up replaces it together with the texts, which lets the video reward and the rating bonus
    // share one dialog.
    dialog->OnCollectButtonClickedCallback = [a_lBonus] {
        if (HasInstance()) Instance()->_collectBonus(a_lBonus);
    };
}

// Pays a bonus collected from the dialog and picks the animation by the screen on view: the main
// menu first, otherwise the game screen, otherwise none. The coins are paid in all three cases.
// The flight starts at the value text, or at the fallback point without a dialog.
void GameBehaviour::_collectBonus(std::int64_t a_lBonus) {
    UI::BonusDialogUI* dialog = screenOf(&UIController::BonusDialog);
    const engine::Vector2 from = centreOf(dialog != nullptr ? dialog->ValueTextGO() : nullptr);
    UI::MainMenuUI* menu = screenOf(&UIController::MainMenu);
    UI::InGameScreen* inGame = screenOf(&UIController::InGameScreen);
    if (menu != nullptr && menu->IsShown()) {
        flyCoinsToMenuBalance(*menu, a_lBonus, from);
    } else if (inGame != nullptr && inGame->IsShown()) {
        flyCoins(a_lBonus, from, [] {
            // Without an animator the landing callback runs at once, before the payment at the end
            // of this method. The 0.05 second delay puts the reading of the balance after that
            // call in either case.
            TimerManager::Instance()->addTimer(
                TimerType::ONESHOT, TimerClock::REALTIME, 0.05f, {}, [](std::int32_t, const std::any&) {
                    if (!HasInstance()) return;
                    if (auto* screen = screenOf(&UIController::InGameScreen))
                        screen->CoinBalance(Instance()->GetPlayerCoinBalance());
                });
        });
    }
    // Paid at once, before any animation ends.
    addCoinsToPlayerBalance(a_lBonus);
}

// The rating offer and the store page --------------------------------------------------------------

void GameBehaviour::openInAppStore() {
    // On the desktop the store page is a web address (a setting of the build), opened in the
    // system's browser.
    UIController::OpenURL(glw::build::kStoreUrl);
}

void GameBehaviour::RateNow() {
    openInAppStore();
    // The fixed-step clock stands still while the game is away, so this fires about 2 s after the
    // player is back from the store.
    TimerManager::Instance()->addTimer(
        TimerType::ONESHOT, TimerClock::REALTIME, RATING_REWARD_DELAY_SECONDS, {},
        [](std::int32_t, const std::any&) {
            if (!HasInstance()) return;
            // Earned once: a second press of "rate now" before this fired earns nothing more.
            if (HasRated()) return;
            const auto config = GameConfig::Config();
            const std::int64_t reward = config ? config->GameDataConfig.RatingCoinReward : 200;
            // The flag and the reward owed in one write: a stop before the collection offers the
            // reward again at the next start, and the offer never comes back to earn it twice.
            AccountManager::Instance()->addData(
                {{profileKey(ACCOUNT_DATA, RATED_US), "true"},
                 {profileKey(ACCOUNT_DATA, RATING_BONUS_PRIZE), std::to_string(reward)}},
                onDataAdded);
            UIController::RefreshFreeCoinsButton();
            Instance()->_offerOwedRatingBonus();
        });
}

std::optional<std::int64_t> GameBehaviour::GetOwedRatingBonus() const {
    return owedAmount(RATING_BONUS_PRIZE);
}

bool GameBehaviour::_offerOwedRatingBonus() {
    const auto prize = GetOwedRatingBonus();
    if (!prize) return false;
    UI::BonusDialogUI* dialog = screenOf(&UIController::BonusDialog);
    if (dialog == nullptr) {
        // Without the dialog the reward is still the player's.
        _collectRatingBonus(*prize);
        return true;
    }
    // Another reward on the dialog keeps it; this one stays owed for a later offer.
    if (dialog->IsShown()) return false;
    Log::Info("GAME: The rating reward is owed: {0} coins", *prize);
    dialog->TitleText("RATING BONUS");
    dialog->ValueText(std::to_string(*prize));
    dialog->Show();
    dialog->OnCollectButtonClickedCallback = [p = *prize] {
        if (HasInstance()) Instance()->_collectRatingBonus(p);
    };
    return true;
}

void GameBehaviour::_collectRatingBonus(std::int64_t a_lPrize) {
    // Paid once: a reward no longer owed (collected already) is not paid again.
    if (GetOwedRatingBonus() != a_lPrize) {
        Log::Warning("GAME: The rating reward is not owed any more: nothing paid");
        return;
    }
    UI::BonusDialogUI* dialog = screenOf(&UIController::BonusDialog);
    _payReward(a_lPrize, centreOf(dialog != nullptr ? dialog->ValueTextGO() : nullptr),
               {{profileKey(ACCOUNT_DATA, RATING_BONUS_PRIZE), std::nullopt}});
}

// Returns true only when the dialog was actually put up; a player who has already rated and a
// scene without the dialog both give false.
bool GameBehaviour::ShowRatingDialog() {
    if (HasRated()) return false;
    UI::RatingDialogUI* rating = screenOf(&UIController::RatingDialog);
    if (rating == nullptr) return false;
    const auto config = GameConfig::Config();
    rating->Message(config ? config->GameDataConfig.RatingDialogText
                           : std::string("Rate us and get 200 FREE COINS"));
    rating->OnRateNowButtonClickedCallback = [] {
        // The dialog goes away before the store page opens, so it is not waiting on screen when
        // the player returns and the bonus dialog appears.
        if (auto* dialog = screenOf(&UIController::RatingDialog)) dialog->Hide();
        if (HasInstance()) Instance()->RateNow();
    };
    rating->Show();
    return true;
}

// A missing, empty or unreadable flag counts as not rated, just like "false", so in doubt the
// offer is still made.
bool GameBehaviour::HasRated() {
    const auto rated = profileValue(profileKey(ACCOUNT_DATA, RATED_US));
    return rated && !rated->empty() && parseBoolean(*rated).value_or(false);
}

// True for each level that is a multiple of the interval: with 5, levels 5, 10 and 15 are due,
// while 7 % 5 = 2 is not. An interval of 0 switches the offer off and also keeps the remainder
// from dividing by zero.
bool GameBehaviour::IsRatingOfferDueAfterLevel(std::int32_t a_iLevel, std::int32_t a_iInterval) {
    if (a_iInterval == 0) return false;
    // The sign of the interval is ignored, so -5 works like 5. It is widened to 64 bits before
    // negation because the lowest 32-bit value has no positive counterpart in 32 bits.
    const std::int64_t every = a_iInterval < 0 ? -static_cast<std::int64_t>(a_iInterval) : a_iInterval;
    return a_iLevel % every == 0;
}

// The Facebook-login prompt ------------------------------------------------------------------------

void GameBehaviour::CheckForFacebookLoginPrompt() {
    const auto stored = profileValue(profileKey(ACCOUNT_DATA, FB_LOGIN_PROMPT_TIMESTAMP));
    // The opposite of the daily bonus: with no stored time nothing is shown. This check only
    // repeats a prompt whose time has been recorded before, and SetupAndShowFacebookLoginPrompt is
    // what records it.
    if (!stored || stored->empty()) return;
    const auto last = ProfileDate::Parse(*stored);
    if (!last) {
        Log::Warning("GAME: CheckForFacebookLoginPrompt: The time of the last prompt is unreadable");
        return;
    }
    const auto config = GameConfig::Config();
    // A wait of exactly the configured length is already enough. Without a configuration it is
    // 86400 seconds, so a prompt 90000 seconds old is shown again and one 80000 seconds old is
    // not.
    const double wait = static_cast<double>(config ? config->GameDataConfig.FBLoginPromptTimeSeconds : 86400);
    if (ProfileDate::SecondsBetween(*last, ProfileDate::DateTime::UtcNow()) >= wait)
        SetupAndShowFacebookLoginPrompt();
}

void GameBehaviour::SetupAndShowFacebookLoginPrompt() {
    // The time is recorded as the prompt goes up, so the next wait runs from now whichever button
    // the player presses.
    AccountManager::Instance()->addData(profileKey(ACCOUNT_DATA, FB_LOGIN_PROMPT_TIMESTAMP),
                                        ProfileDate::Format(ProfileDate::DateTime::UtcNow()), onDataAdded);
    const auto config = GameConfig::Config();
    const std::int64_t bonus = config ? config->GameDataConfig.FBLoginBonus : 500;
    // The bonus is only quoted in the text; this method pays nothing. "Not Now" has no action
    // attached, and "Login" starts the login.
    _showMessage("FACEBOOK",
                 "Login your Faebook account and claim your " + std::to_string(bonus) + " free gift coins!",
                 "Not Now", {}, "Login",
                 [] {
                     if (HasInstance()) Instance()->LoginToFacebook();
                 },
                 true, {});
}

// Dialogs ----------------------------------------------------------------------------------------

void GameBehaviour::_showMessage(const std::string& a_strTitle, const std::string& a_strMessage,
                                 const std::string& a_strButton1, std::function<void()> a_button1,
                                 const std::string& a_strButton2, std::function<void()> a_button2,
                                 bool a_bShowClose, std::function<void()> a_close) {
    UI::MessageDialogUI* dialog = screenOf(&UIController::MessageDialog);
    // Without a dialog none of the three callbacks is called, so a caller must not rely on one of
    // them to carry its flow forward.
    if (dialog == nullptr) {
        Log::Warning("GAME: No message dialog in the scene for {0}", a_strTitle);
        return;
    }
    // One dialog serves all messages, so its texts, callbacks and close button are replaced as a
    // set before it is shown.
    dialog->SetData(a_strTitle, a_strMessage, a_strButton1, std::move(a_button1), a_strButton2,
                    std::move(a_button2), a_bShowClose, std::move(a_close));
    dialog->Show();
}

}  // namespace Quenlit::Glyphwell
