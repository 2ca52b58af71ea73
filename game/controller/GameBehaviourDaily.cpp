// The controller's daily puzzle: the day's puzzle on the in-game screen, its found words, hints and
// bonus words kept per day in the profile ("gmdatadaily"), and the clear that pays by the streak.
// The level flow hands its board reports here while a daily puzzle is on the board; the player's
// level, its found words and the chapters are never touched.
#include <algorithm>
#include <nlohmann/json.hpp>

#include "anvil/accounts/AccountManager.h"
#include "anvil/common/logger/Log.h"
#include "anvil/common/timer/TimerManager.h"
#include "game/config/GameConfig.h"
#include "game/controller/GameBehaviour.h"
#include "game/controller/GameFlowScreens.h"
#include "game/daily/DailyPuzzles.h"
#include "game/ui/LevelClearUI.h"
#include "game/ui/UIController.h"

namespace Quenlit::Glyphwell {

using Anvil::Common::Utilities::Logger::Log;
using Anvil::Common::Utilities::Timer::TimerClock;
using Anvil::Common::Utilities::Timer::TimerManager;
using Anvil::Common::Utilities::Timer::TimerType;
using Anvil::Services::Accounts::AccountManager;

namespace {

const std::string kDailyKey = std::string(GameBehaviour::GAME_PLAY_SAVE_DATA) + GameBehaviour::DAILY_PUZZLE;
constexpr double kBannerHoldSeconds = 0.6;
// Days kept in the profile: the 30 playable ones and the rest of the calendar's month.
constexpr long kDaysKept = 62;

}  // namespace

DailyDate GameBehaviour::DailyToday() const {
    return dailyClock ? dailyClock() : DailyDate::LocalToday();
}

DailyState GameBehaviour::GetDailyState() const {
    const auto text = _readData(kDailyKey);
    if (!text) return {};
    const auto json = nlohmann::json::parse(*text, nullptr, /*allow_exceptions=*/false);
    if (json.is_discarded())
        Log::Warning("GAME: PROGRESS: Stored value under {0} does not parse; read as absent", kDailyKey);
    return DailyState::FromJson(json);
}

DailyRewards GameBehaviour::GetDailyRewards() const {
    DailyRewards rewards;
    const auto config = GameConfig::Config();
    if (config && config->DailyPuzzleConfigData) {
        rewards.streakCoins = config->DailyPuzzleConfigData->StreakCoins;
        rewards.pastDayCoins = config->DailyPuzzleConfigData->PastDayCoins;
    }
    return rewards;
}

void GameBehaviour::_writeDailyState(const DailyState& state) {
    _writeData({{kDailyKey, state.toJson().dump()}});
}

std::string GameBehaviour::DailyButtonState() const {
    const DailyDate today = DailyToday();
    const DailyState state = GetDailyState();
    std::string text;
    switch (DailyRules::Status(state, today)) {
        case DailyDayStatus::New:
            text = "NEW";
            break;
        case DailyDayStatus::InProgress:
            text = "IN PROGRESS";
            break;
        case DailyDayStatus::Done:
            text = "DONE";
            break;
    }
    const int streak = DailyRules::ShownStreak(state, today);
    if (streak > 0) text += " \u00B7 " + std::to_string(streak) + "-DAY STREAK";
    return text;
}

std::string GameBehaviour::DailyReminderMessage() const {
    // The reminder fires on a later day: the streak it can keep is the one standing after today.
    const DailyDate today = DailyToday();
    const DailyState state = GetDailyState();
    const int streak =
        DailyRules::Status(state, today) == DailyDayStatus::Done ? DailyRules::ShownStreak(state, today) : 0;
    std::string text = "Your daily bonus is ready, and a new daily puzzle";
    if (streak > 0) text += " to keep your " + std::to_string(streak) + "-day streak";
    return text + "! Touch here to play.";
}

bool GameBehaviour::PlayDailyPuzzle(const DailyDate& day) {
    const DailyDate today = DailyToday();
    std::string error;
    const auto puzzle = DailyRules::IsPlayable(day, today) ? DailyPuzzles::ForDate(day, error) : std::nullopt;
    if (!puzzle) {
        if (error.empty()) error = day.format() + " is not one of the days that can be played";
        Log::Error("GAME: Daily puzzle of {0} cannot be played: {1}", day.format(), error);
        _showMessage("OOPS!", "The daily puzzle of " + day.format() + " could not be loaded.", "OK", {}, "",
                     {}, false, {});
        if (onDailyUnplayable) onDailyUnplayable(day);
        return false;
    }
    const DailyState state = GetDailyState();
    const auto it = state.days.find(day.serial());
    const DailyDayRecord record = it != state.days.end() ? it->second : DailyDayRecord{};
    // A day done plays again from an empty board, recording nothing.
    const bool done = record.done;
    const GameConfig* config = GameConfig::Config().get();
    const std::int64_t hintCoins =
        config != nullptr && config->GamePlayConfigData ? config->GamePlayConfigData->HintCoins : 0;
    _dailyDay = day;
    _levelClearReported = false;
    GameFlowScreens::ShowLevelInfo(0, hintCoins, GetPlayerCoinBalance());
    GameFlowScreens::ShowCaption("Daily puzzle, " + day.format());
    GameFlowScreens::LoadLevel(puzzle->answersMain, puzzle->answersBonus,
                               done ? std::vector<std::string>{} : record.found, record.bonus,
                               puzzle->lettersUsed, -1, 0, 0,
                               done ? std::vector<std::pair<std::string, std::int32_t>>{} : record.hints);
    GameFlowScreens::ShowInGameScreen();
    UIController::RefreshFreeCoinsButton();
    if (onDailyShown) onDailyShown(day);
    Log::Info("GAME: Daily puzzle of {0} (pool entry {1}) on the board", day.format(),
              DailyRules::PuzzleIndex(day, DailyPuzzles::kPoolSize) + 1);
    return true;
}

void GameBehaviour::_dailyWordFound(const std::string& word) {
    DailyState state = GetDailyState();
    DailyDayRecord& record = state.days[_dailyDay->serial()];
    if (record.done || std::find(record.found.begin(), record.found.end(), word) != record.found.end())
        return;
    record.found.push_back(word);
    record.hints.erase(std::remove_if(record.hints.begin(), record.hints.end(),
                                      [&](const auto& h) { return h.first == word; }),
                       record.hints.end());
    _writeDailyState(state);
}

void GameBehaviour::_dailyHintBought(std::int64_t price, const std::string& word, std::int32_t revealed) {
    DailyState state = GetDailyState();
    DailyDayRecord& record = state.days[_dailyDay->serial()];
    std::vector<DataChange> changes;
    if (!record.done) {
        auto it = std::find_if(record.hints.begin(), record.hints.end(),
                               [&](const auto& h) { return h.first == word; });
        if (it == record.hints.end())
            record.hints.emplace_back(word, revealed);
        else
            it->second = revealed;
        if (static_cast<std::size_t>(revealed) >= word.size()) {
            record.hints.erase(std::remove_if(record.hints.begin(), record.hints.end(),
                                              [&](const auto& h) { return h.first == word; }),
                               record.hints.end());
            if (std::find(record.found.begin(), record.found.end(), word) == record.found.end())
                record.found.push_back(word);
        }
        changes.push_back({kDailyKey, state.toJson().dump()});
    }
    // The coins and the letter in one write, as in a level.
    _changeCoins(price, false, std::move(changes));
}

void GameBehaviour::_dailyBonusWords(const std::vector<std::string>& words, std::int32_t count) {
    if (words.empty()) return;
    DailyState state = GetDailyState();
    const std::string& word = words.back();
    // A day done pays nothing again, bonus words included; a word counts once a day.
    if (!DailyRules::BonusWordCounts(state, *_dailyDay, word)) return;
    state.days[_dailyDay->serial()].bonus.push_back(word);
    _writeData({{kDailyKey, state.toJson().dump()},
                {BONUS_WORDS, std::to_string(std::int64_t{GetDetectedBonusWordCount()} + count)}});
}

void GameBehaviour::_dailyClear() {
    const DailyDate day = *_dailyDay;
    const DailyDate today = DailyToday();
    DailyState state = GetDailyState();
    const DailyClear clear = DailyRules::Clear(state, day, today, GetDailyRewards());
    // A done day keeps only that it is done.
    DailyDayRecord& record = state.days[day.serial()];
    record.found.clear();
    record.hints.clear();
    state.forgetBefore(today.serial() - kDaysKept);
    std::vector<DataChange> changes{{kDailyKey, state.toJson().dump()}};
    if (clear.coins > 0)
        _changeCoins(clear.coins, true, std::move(changes));
    else
        _writeData(std::move(changes));
    Log::Info("GAME: Daily puzzle of {0} cleared: {1} coins, streak {2}", day.format(), clear.coins,
              clear.streak);
    _refreshDailyReminder();
    if (onDailyCleared) onDailyCleared(day, clear);

    std::string label = "DAILY CLEAR";
    if (clear.countsForStreak)
        label = clear.streak == 1 ? "STREAK STARTED!" : std::to_string(clear.streak) + "-DAY STREAK!";
    GameFlowScreens::ShowLevelClearBanner(label, [coins = clear.coins] {
        // The coins fly from just under the banner's label, leaving its words readable, to the balance.
        // The game goes back to the menu once they have landed and the balance has counted them up.
        constexpr float kBadgeBelowLabel = 50;  // from the label's lower edge to the badge's centre
        constexpr double kBalanceCountSeconds = 1.0;
        UIController* ui = UIController::Instance();
        const UI::LevelClearUI* banner = ui != nullptr ? ui->LevelClearPanel() : nullptr;
        engine::Vector2 from{};
        if (banner != nullptr && banner->m_LabelText != nullptr) {
            const engine::Rect label = banner->m_LabelText->gameObject().transform().worldRect();
            from = {label.center().x, label.y - kBadgeBelowLabel};
        }
        auto after = [](double seconds, std::function<void()> then) {
            TimerManager::Instance()->addTimer(
                TimerType::ONESHOT, TimerClock::REALTIME, static_cast<float>(seconds), {},
                [then = std::move(then)](std::int32_t, const std::any&) { then(); });
        };
        auto toMenu = [] {
            GameFlowScreens::HideLevelClearBanner([] {
                GameFlowScreens::HideInGameScreen();
                GameFlowScreens::ShowMainMenu();
            });
        };
        if (coins > 0)
            GameFlowScreens::FlyCoinsToBalance(coins, from, [after, toMenu] {
                after(kBalanceCountSeconds + kBannerHoldSeconds, toMenu);
            });
        else
            after(kBannerHoldSeconds, toMenu);
    });
}

}  // namespace Quenlit::Glyphwell
