// The bonus-word prize ladder: how many bonus words the next prize needs and what it pays, the prize
// screen's texts, collecting the prize, and the dialog that lists the found bonus words of the
// level or daily puzzle on the board.
//
// With step p: target T(p) = WordCountStart + p * WordCountAdderStep, prize P(p) = CoinBonusStart +
// p * CoinBonusAdderStep. Each step pays StepRepeateTime prizes, then the ladder climbs, until the
// target reaches WordCountMax; the last step repeats for ever.
#include <algorithm>
#include <cctype>

#include "anvil/common/logger/Log.h"
#include "game/board/BonusWord.h"
#include "game/config/GameConfig.h"
#include "game/controller/GameBehaviour.h"
#include "game/controller/GameFlowScreens.h"
#include "game/daily/DailyPuzzles.h"
#include "game/level/GameLevelLoader.h"
#include "game/ui/BonusWordItemUI.h"
#include "game/ui/BonusWordsUI.h"
#include "game/ui/CollectedWordsUI.h"

namespace Quenlit::Glyphwell {

using Anvil::Common::Utilities::Logger::Log;

namespace {

GameConfig::BonusWordConfig ladder() {
    const auto config = GameConfig::Config();
    return config && config->BonusWordConfigData ? *config->BonusWordConfigData
                                                 : GameConfig::BonusWordConfig{};
}

}  // namespace

std::int32_t GameBehaviour::GetBonusWordsTargetWords() const {
    const auto l = ladder();
    const std::int64_t target =
        std::int64_t{l.WordCountStart} + std::int64_t{GetDetectedBonusWordProgress()} * l.WordCountAdderStep;
    return static_cast<std::int32_t>(std::clamp<std::int64_t>(target, INT32_MIN, INT32_MAX));
}

std::int64_t GameBehaviour::GetBonusWordsAmount() const {
    const auto l = ladder();
    return std::int64_t{l.CoinBonusStart} +
           std::int64_t{GetDetectedBonusWordProgress()} * l.CoinBonusAdderStep;
}

void GameBehaviour::UpdateAndShowBonusWordsScreen(bool a_bShowScreen) {
    UI::BonusWordsUI* screen = GameFlowScreens::BonusWordsScreen();
    if (screen == nullptr) return;
    const std::int32_t k = GetDetectedBonusWordCount();
    const std::int32_t target = GetBonusWordsTargetWords();
    screen->BonusAmount(std::to_string(GetBonusWordsAmount()));
    screen->IsCollectEnabled(k >= target);
    screen->CollectedWords(std::to_string(k) + "/" + std::to_string(target));
    screen->Progress(k < target && target > 0 ? static_cast<float>(k) / static_cast<float>(target) : 1.0f);
    if (a_bShowScreen) screen->Show();
}

void GameBehaviour::CollectedBonusWord() {
    const std::int32_t k = GetDetectedBonusWordCount();
    const std::int32_t target = GetBonusWordsTargetWords();
    if (k < target) return;
    const std::int64_t prize = GetBonusWordsAmount();
    UI::BonusWordsUI* screen = GameFlowScreens::BonusWordsScreen();

    const auto l = ladder();
    std::int32_t repeats = GetDetectedBonusWordProgressStepRepeate();
    std::int32_t step = GetDetectedBonusWordProgress();
    if (repeats < l.StepRepeateTime) {
        ++repeats;
    } else if (target < l.WordCountMax) {
        repeats = 1;
        ++step;
    }
    // The ladder and the count move in one write, before the coins: a crash between the two leaves
    // the prize unpaid rather than paid twice from the same words.
    _writeData(
        {{std::string(GAME_PLAY_SAVE_DATA) + BONUS_WORDS_PROGRESS_STEP_REPEATE, std::to_string(repeats)},
         {std::string(GAME_PLAY_SAVE_DATA) + BONUS_WORDS_PROGRESS, std::to_string(step)},
         {BONUS_WORDS, std::to_string(k - target)}});

    GameFlowScreens::FlyCoinsToBalance(
        prize, screen != nullptr ? screen->CollectButtonPosition() : engine::Vector2{});
    addCoinsToPlayerBalance(prize);
    Log::Info("GAME: Bonus-word prize collected: {0} coins", prize);

    UpdateAndShowBonusWordsScreen(false);
    if (UI::BonusWord* box = UI::BonusWord::Instance()) box->UpdatePrizeAvailable(true);
    if (screen != nullptr) screen->Hide();
}

void GameBehaviour::ShowCollectedBonusWordsDialog() {
    UI::CollectedWordsUI* dialog = GameFlowScreens::CollectedWordsDialog();
    if (dialog == nullptr) return;
    dialog->ClearBonusWordFoundEntries();
    std::vector<std::string> words;
    bool complete = false;
    if (_dailyDay) {
        // A daily puzzle keeps its bonus words with its day, not under a level's keys.
        const DailyState state = GetDailyState();
        if (const auto it = state.days.find(_dailyDay->serial()); it != state.days.end())
            words = it->second.bonus;
        std::string error;
        if (const auto puzzle = DailyPuzzles::ForDate(*_dailyDay, error)) {
            const auto& all = puzzle->answersBonus;
            complete = !all.empty() && std::all_of(all.begin(), all.end(), [&](const std::string& w) {
                return std::find(words.begin(), words.end(), w) != words.end();
            });
        }
    } else {
        const auto all = GetAllBonusWordsLevels();
        complete = std::find(all.begin(), all.end(), m_iCurrentLevel) != all.end();
        if (complete) {
            if (const auto* list = GameLevelLoader::Instance()->GetBonusWords(m_iCurrentLevel)) words = *list;
        } else {
            words = GetDetectedBonusWords(m_iCurrentLevel);
        }
    }
    for (std::string word : words) {
        std::transform(word.begin(), word.end(), word.begin(),
                       [](unsigned char c) { return char(std::toupper(c)); });
        if (UI::BonusWordItemUI* item = dialog->AddBonusWordItem()) item->WordText(word);
    }
    dialog->AllWordsFound(complete);
    dialog->Show();
}

}  // namespace Quenlit::Glyphwell
