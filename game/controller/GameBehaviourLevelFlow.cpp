// The controller's level flow: which level is on the board, how it is set up from its file and the
// saved progress, what a found word records, and the sequence after a full grid (banner, the curtain
// or the chapter reward on the slot machine, the dialogs after a level, the end of the game).
//
// The stored level moves before anything is shown, and the stored changes of a clear (the next level,
// the emptied found-word and hinted-letter lists, a chapter's reward now owed) land in one write of
// the profile: a crash at any moment either replays the level with its found words or starts the next
// one with the reward still to collect, never loses a level's words or its reward. The last level
// keeps its words until the game starts over, so the end of the game is never skipped either.
#include <algorithm>
#include <cctype>
#include <limits>
#include <nlohmann/json.hpp>

#include "anvil/accounts/AccountManager.h"
#include "anvil/common/logger/Log.h"
#include "anvil/common/timer/TimerManager.h"
#include "anvil/common/utilities/Helpers.h"
#include "game/config/GameConfig.h"
#include "game/controller/GameBehaviour.h"
#include "game/controller/GameFlowScreens.h"
#include "game/level/GameLevelLoader.h"
#include "game/ui/UIController.h"
#include "platform/analytics/AnalyticsClient.h"

namespace Quenlit::Glyphwell {

using Anvil::Common::Utilities::Logger::Log;
using Anvil::Common::Utilities::Timer::TimerClock;
using Anvil::Common::Utilities::Timer::TimerManager;
using Anvil::Common::Utilities::Timer::TimerType;
using Anvil::Services::Accounts::AccountManager;

namespace {

constexpr double kBannerHoldSeconds = 0.25;

std::string upper(std::string s) {
    std::transform(s.begin(), s.end(), s.begin(), [](unsigned char c) { return char(std::toupper(c)); });
    return s;
}

// Every grid word has a found entry equal to it ignoring case, and there are as many entries.
bool allGridWordsFound(const std::vector<std::string>& grid, const std::vector<std::string>& found) {
    if (grid.empty() || found.size() != grid.size()) return false;
    std::vector<std::string> entries;
    for (const std::string& f : found) entries.push_back(upper(f));
    for (const std::string& word : grid)
        if (std::find(entries.begin(), entries.end(), upper(word)) == entries.end()) return false;
    return true;
}

void after(double seconds, std::function<void()> action) {
    TimerManager::Instance()->addTimer(
        TimerType::ONESHOT, TimerClock::REALTIME, static_cast<float>(seconds), {},
        [action = std::move(action)](std::int32_t, const std::any&) { action(); });
}

const std::string kLevelKey = std::string(GameBehaviour::GAME_PLAY_SAVE_DATA) + GameBehaviour::CURRENT_LEVEL;
const std::string kWordsKey = std::string(GameBehaviour::GAME_PLAY_SAVE_DATA) + GameBehaviour::WORDS_DETECTED;
const std::string kHintsKey = std::string(GameBehaviour::GAME_PLAY_SAVE_DATA) + GameBehaviour::HINTED_LETTERS;
const std::string kChapterRewardKey =
    std::string(GameBehaviour::GAME_PLAY_SAVE_DATA) + GameBehaviour::CHAPTER_REWARD;

}  // namespace

// Setting up a level ---------------------------------------------------------------------------------

void GameBehaviour::ResumeGame(std::int32_t a_iLevel) {
    m_iCurrentLevel = a_iLevel == -1 ? GetPlayerLevel() : a_iLevel;
    SetupAndShowLevel();
}

void GameBehaviour::SetupAndShowLevel() {
    _dailyDay.reset();
    GameLevelLoader* levels = GameLevelLoader::Instance();
    bool frontier = m_iCurrentLevel == GetPlayerLevel();
    const GameLevelLoader::Puzzle* puzzle = levels->GetPuzzle(m_iCurrentLevel);
    if (puzzle == nullptr) {
        _onLevelUnreadable(m_iCurrentLevel);
        return;
    }
    std::vector<std::string> found = GetDetectedWords();
    const std::int32_t lastLevel = levels->LastLevel();

    // Every grid word stored but the clear never reported (the game stopped in between): the level
    // counts as cleared and the next one is set up, silently, with the chapter's reward owed when it
    // ended one. The last level has no next one: its full board comes up and the end of the game
    // runs over it.
    bool finishGame = false, rewardOwed = false;
    if (frontier && lastLevel > 0 && allGridWordsFound(puzzle->answersMain, found)) {
        if (m_iCurrentLevel >= lastLevel) {
            finishGame = true;
            Log::Info("GAME: Level {0}, the last, found complete at set-up; the game is finished",
                      m_iCurrentLevel);
        } else {
            const std::int32_t recovered = m_iCurrentLevel;
            const std::int32_t chapter = levels->IsLastLevelOfChapter(recovered);
            ++m_iCurrentLevel;
            std::vector<DataChange> changes{
                {kLevelKey, std::to_string(m_iCurrentLevel)}, {kWordsKey, "[]"}, {kHintsKey, std::nullopt}};
            if (chapter != -1) changes.push_back(_chapterRewardChange(chapter));
            rewardOwed = chapter != -1;
            _writeData(std::move(changes));
            Log::Info("GAME: Level {0} found complete at set-up; moving on to level {1}", recovered,
                      m_iCurrentLevel);
            found.clear();
            frontier = m_iCurrentLevel == GetPlayerLevel();
            if (onLevelRecovered) onLevelRecovered(recovered);
            puzzle = levels->GetPuzzle(m_iCurrentLevel);
            if (puzzle == nullptr) {
                _onLevelUnreadable(m_iCurrentLevel);
                return;
            }
        }
    }
    const GameConfig* config = GameConfig::Config().get();
    const std::int64_t hintCoins =
        config != nullptr && config->GamePlayConfigData ? config->GamePlayConfigData->HintCoins : 0;

    // A board loaded full never reports a clear: the end of the game is run from here instead.
    _levelClearReported = finishGame;
    GameFlowScreens::ShowLevelInfo(m_iCurrentLevel, hintCoins, GetPlayerCoinBalance());
    const std::int64_t bonus = finishGame ? -1 : levels->GetBonus(m_iCurrentLevel);
    const std::vector<std::string> alreadyFound = frontier ? found : std::vector<std::string>{};
    const std::vector<std::string> bonusFound = GetDetectedBonusWords(m_iCurrentLevel);
    const bool star = frontier && bonus > 0;
    // Letters bought with hints belong to the level in progress; a replay starts empty.
    const auto hinted = frontier ? GetHintedLetters() : std::vector<std::pair<std::string, std::int32_t>>{};
    GameFlowScreens::LoadLevel(puzzle->answersMain, puzzle->answersBonus, alreadyFound, bonusFound,
                               puzzle->lettersUsed, star ? levels->GetBonusLetterLine(m_iCurrentLevel) : -1,
                               star ? levels->GetBonusLetters(m_iCurrentLevel) : 0, star ? bonus : 0, hinted);
    GameFlowScreens::ShowInGameScreen();
    UIController::RefreshFreeCoinsButton();
    if (onLevelShown) onLevelShown(m_iCurrentLevel);
    if (finishGame) {
        if (onLevelRecovered) onLevelRecovered(m_iCurrentLevel);
        OnGameFinish();
        return;
    }
    if (rewardOwed) OfferOwedRewards();
}

void GameBehaviour::_onLevelUnreadable(std::int32_t a_iLevel) {
    // The level loader has said why (the file missing or refused).
    Log::Info("GAME: Level {0} has no readable level file", a_iLevel);
    // Nothing to play: back to the main menu once the player has read why.
    _showMessage("OOPS!", "Level " + std::to_string(a_iLevel) + " could not be loaded.", "OK",
                 [] {
                     GameFlowScreens::HideInGameScreen();
                     GameFlowScreens::ShowMainMenu();
                 },
                 "", {}, false, {});
    if (onLevelUnreadable) onLevelUnreadable(a_iLevel);
}

// Found words ----------------------------------------------------------------------------------------

void GameBehaviour::OnWordDetected(const std::string& a_strWord) {
    if (_dailyDay) return _dailyWordFound(a_strWord);
    if (m_iCurrentLevel != GetPlayerLevel()) return;  // a replay records nothing
    auto words = GetDetectedWords();
    words.push_back(a_strWord);
    SaveDetectedWords(words);
}

void GameBehaviour::OnHintCompletedWord(const std::string& a_strWord) {
    if (_dailyDay) return _dailyWordFound(a_strWord);
    if (m_iCurrentLevel != GetPlayerLevel()) return;
    auto words = GetDetectedWords();
    if (std::find(words.begin(), words.end(), a_strWord) != words.end()) return;
    words.push_back(a_strWord);
    SaveDetectedWords(words);
}

void GameBehaviour::OnHintBought(std::int64_t a_lPrice, const std::string& a_strWord,
                                 std::int32_t a_iRevealed) {
    if (_dailyDay) return _dailyHintBought(a_lPrice, a_strWord, a_iRevealed);
    // The coins and the letter they bought land in one write: a stop at any moment keeps both or
    // neither. A replay keeps no letters (it starts empty the next time).
    std::vector<DataChange> changes;
    if (m_iCurrentLevel == GetPlayerLevel()) changes = _hintChanges(a_strWord, a_iRevealed);
    _changeCoins(a_lPrice, false, std::move(changes));
}

void GameBehaviour::OnBonusWordDetected(const std::vector<std::string>& a_strWords,
                                        std::int32_t a_iNumberOfWords) {
    if (_dailyDay) return _dailyBonusWords(a_strWords, a_iNumberOfWords);
    // The level's list and the prize count change in one write, so a found word is never recorded
    // without being counted (or counted without being recorded).
    std::vector<DataChange> changes = _bonusWordsChanges(m_iCurrentLevel, a_strWords);
    changes.push_back(
        {BONUS_WORDS, std::to_string(std::int64_t{GetDetectedBonusWordCount()} + a_iNumberOfWords)});
    _writeData(std::move(changes));
    if (onBonusWordRecorded && !a_strWords.empty()) onBonusWordRecorded(m_iCurrentLevel, a_strWords.back());
}

// Level cleared --------------------------------------------------------------------------------------

void GameBehaviour::OnLevelClear() {
    // One clear per level set up: a second report of the same full grid (the grid checks its
    // completion after every word) must not clear the next level, which the first one stored.
    if (_levelClearReported || !GameFlowScreens::IsGridFull()) {
        Log::Debug("GAME: Level {0} reported clear again; ignored", m_iCurrentLevel);
        return;
    }
    _levelClearReported = true;
    if (_dailyDay) return _dailyClear();
    if (m_iCurrentLevel != GetPlayerLevel()) {
        if (onLevelCleared) onLevelCleared(m_iCurrentLevel);
        // The replayed board has nothing left to do: the back key leaves the level select for the
        // main menu rather than for it.
        GameFlowScreens::ShowLevelSelect();
        GameFlowScreens::LevelSelectBackToMainMenu();
        return;
    }
    GameLevelLoader* levels = GameLevelLoader::Instance();
    if (m_iCurrentLevel == levels->LastLevel()) {
        // The found words stay until the game starts over (OnGameFinish), so a stop during the
        // banner finishes the game again at the next start.
        if (onLevelCleared) onLevelCleared(m_iCurrentLevel);
        OnGameFinish();
        return;
    }
    const std::int32_t chapter = levels->IsLastLevelOfChapter(m_iCurrentLevel);
    const std::int32_t cleared = m_iCurrentLevel;
    ++m_iCurrentLevel;
    // The chapter's reward is owed from this write on, until it is collected.
    std::vector<DataChange> changes{
        {kLevelKey, std::to_string(m_iCurrentLevel)}, {kWordsKey, "[]"}, {kHintsKey, std::nullopt}};
    if (chapter != -1) changes.push_back(_chapterRewardChange(chapter));
    _writeData(std::move(changes));
    if (onLevelCleared) onLevelCleared(cleared);

    const auto& player = AccountManager::LocalPlayer();
    platform::analytics::Event event{"level",
                                     {{"type", Anvil::Services::Accounts::toString(player.AccountType())},
                                      {"uid", player.Id()},
                                      {"level", std::to_string(GetPlayerLevel())}}};
    ReportAnalyticsEvent(std::move(event));

    GameFlowScreens::ShowLevelClearBanner(
        chapter == -1 ? "LEVEL CLEAR" : "CHAPTER CLEAR", [chapter, cleared] {
            after(kBannerHoldSeconds, [chapter, cleared] {
                GameFlowScreens::HideLevelClearBanner([chapter, cleared] {
                    if (HasInstance()) Instance()->_afterLevelClearBanner(chapter, cleared);
                });
            });
        });
}

void GameBehaviour::_afterLevelClearBanner(std::int32_t chapter, std::int32_t cleared) {
    if (chapter == -1) {
        GameFlowScreens::PlayCurtain([cleared] {
            if (!HasInstance()) return;
            Instance()->ShowDialogAfterLevel(cleared);
            Instance()->SetupAndShowLevel();
        });
        return;
    }
    OnChapterClear(chapter);
    ShowDialogAfterLevel(cleared);
    SetupAndShowLevel();
}

void GameBehaviour::ShowDialogAfterLevel(std::int32_t a_iLevelCompleted) {
    const GameConfig* config = GameConfig::Config().get();
    if (config == nullptr) return;
    if (config->GamePlayConfigData && a_iLevelCompleted == config->GamePlayConfigData->PrizeBoxAfterLevel)
        UpdateAndShowBonusWordsScreen(true);
    if (IsRatingOfferDueAfterLevel(a_iLevelCompleted, config->GameDataConfig.RateUsAfterLevelInterval))
        GameFlowScreens::ShowRatingDialog();
}

std::pair<std::int32_t, std::int32_t> GameBehaviour::ChapterRewardRange(std::int32_t a_iChapter,
                                                                        const GameConfig* config) {
    std::int32_t min = 0, max = 0;
    if (a_iChapter <= 5) {
        min = 100, max = 150;
    } else if (a_iChapter <= 10) {
        min = 11, max = 15;
    } else if (a_iChapter <= 20) {
        min = 16, max = 20;
    } else {
        min = (a_iChapter / 10) * 10;
        max = min + 9;
    }
    if (config != nullptr && config->ChapterConfigData && config->ChapterConfigData->ChapterBonusList)
        for (const auto& entry : *config->ChapterConfigData->ChapterBonusList)
            if (entry.Chapter == a_iChapter && entry.Bonus) {
                min = static_cast<std::int32_t>(entry.Bonus->Min);
                max = static_cast<std::int32_t>(entry.Bonus->Max);
            }
    return {min, max};
}

GameBehaviour::DataChange GameBehaviour::_chapterRewardChange(std::int32_t a_iChapter) {
    const auto [min, max] = ChapterRewardRange(a_iChapter, GameConfig::Config().get());
    // A configured range upside down pays its lower bound rather than failing the draw.
    const std::int32_t reward =
        max > min ? Anvil::Common::Utilities::Helpers::getRNG().next(min, max) : std::max(min, 0);
    Log::Info("GAME: Chapter {0} cleared: reward {1} coins", a_iChapter, reward);
    nlohmann::ordered_json owed{{"chapter", a_iChapter}, {"coins", reward}};
    return {kChapterRewardKey, owed.dump()};
}

std::optional<GameBehaviour::ChapterReward> GameBehaviour::GetOwedChapterReward() const {
    const auto text = _readData(kChapterRewardKey);
    if (!text) return std::nullopt;
    const auto doc = nlohmann::json::parse(*text, nullptr, /*allow_exceptions=*/false);
    if (doc.is_object() && doc.contains("chapter") && doc["chapter"].is_number_integer() &&
        doc.contains("coins") && doc["coins"].is_number_integer()) {
        const auto chapter = doc["chapter"].get<std::int64_t>();
        const auto coins = doc["coins"].get<std::int64_t>();
        if (chapter >= 1 && chapter <= std::numeric_limits<std::int32_t>::max() && coins >= 0)
            return ChapterReward{static_cast<std::int32_t>(chapter), coins};
    }
    Log::Warning("GAME: PROGRESS: Stored value under {0} does not parse; read as absent", kChapterRewardKey);
    return std::nullopt;
}

void GameBehaviour::OnChapterClear(std::int32_t a_iChapter) {
    // The reward was drawn and stored with the clear; a call without one draws it now.
    std::optional<ChapterReward> owed = GetOwedChapterReward();
    if (!owed || owed->chapter != a_iChapter) {
        _writeData({_chapterRewardChange(a_iChapter)});
        owed = GetOwedChapterReward();
    }
    if (owed) _showChapterReward(*owed);
}

void GameBehaviour::OnGameFinish() {
    GameFlowScreens::ShowLevelClearBanner("CONGRATULATIONS!", [] {
        if (!HasInstance()) return;
        GameBehaviour* game = Instance();
        // The game starts over from the first level; its found words go in the same write.
        game->m_iCurrentLevel = 1;
        game->_writeData({{kLevelKey, "1"}, {kWordsKey, "[]"}, {kHintsKey, std::nullopt}});
        if (game->onGameFinished) game->onGameFinished();
        GameFlowScreens::HideLevelClearBanner([] {
            GameFlowScreens::HideInGameScreen();
            GameFlowScreens::ShowMainMenu();
        });
    });
}

// Analytics ------------------------------------------------------------------------------------------

void GameBehaviour::ReportAnalyticsEvent(platform::analytics::Event event) {
    // The parameters may carry the player's id: only the event's name goes to the log.
    Log::Debug("ANALYTICS: Event => {0}", event.name);
    platform::analytics::client().reportEvent(std::move(event));
}

}  // namespace Quenlit::Glyphwell
