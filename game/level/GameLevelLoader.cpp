#include "game/level/GameLevelLoader.h"

#include <nlohmann/json.hpp>

#include "anvil/common/logger/Log.h"
#include "anvil/common/utilities/Helpers.h"
#include "engine/Engine.h"
#include "engine/JsonLimits.h"
#include "game/config/GameConfig.h"

namespace Quenlit::Glyphwell {

using Anvil::Common::Utilities::Helpers;
using Anvil::Common::Utilities::Logger::Log;

GameLevelLoader::GameLevelLoader()
    : m_textSource([](std::string_view path) -> engine::FileRead {
          engine::Engine* current = engine::Engine::current();
          if (current == nullptr) return {};
          return current->resources().readText(path, kLevelFile);
      }),
      m_randomSource([] { return Helpers::getRNG().nextDouble(); }) {}

const GameLevelLoader::Puzzle* GameLevelLoader::GetPuzzle(std::int32_t level) {
    if (const auto it = m_loadedPuzzels.find(level); it != m_loadedPuzzels.end()) return &it->second;
    const std::string path = LevelResourcePath(level);
    const engine::FileRead read = m_textSource ? m_textSource(path) : engine::FileRead{};
    if (read.missing()) {
        Log::Error("GameLevelLoader::getPuzzle Game config file not found - {0}", path);
        return nullptr;
    }
    std::string error = read.reason;
    auto puzzle = read.ok() ? ReadLevelForBoard(read.bytes, error) : std::nullopt;
    if (!puzzle) {
        // A damaged file reads as missing: the board never sees half a level, and nothing is cached
        // so a repaired file is picked up on the next request.
        Log::Error("GameLevelLoader::getPuzzle Level file refused - {0}: {1}", path, error);
        return nullptr;
    }
    return &m_loadedPuzzels.emplace(level, std::move(*puzzle)).first->second;
}

const std::vector<std::string>* GameLevelLoader::GetWords(std::int32_t level) {
    const Puzzle* puzzle = GetPuzzle(level);
    return puzzle ? &puzzle->answersMain : nullptr;
}

const std::vector<std::string>* GameLevelLoader::GetBonusWords(std::int32_t level) {
    const Puzzle* puzzle = GetPuzzle(level);
    return puzzle ? &puzzle->answersBonus : nullptr;
}

const std::vector<char>* GameLevelLoader::GetLettersToShow(std::int32_t level) {
    const Puzzle* puzzle = GetPuzzle(level);
    return puzzle ? &puzzle->lettersUsed : nullptr;
}

std::int32_t GameLevelLoader::GetBonusLetterLine(std::int32_t level) {
    const Puzzle* puzzle = GetPuzzle(level);
    return puzzle ? static_cast<std::int32_t>(puzzle->answersMain.size()) : -1;
}

std::int32_t GameLevelLoader::GetBonusLetters(std::int32_t level) {
    // The reader refuses files without grid words, so a cached level always has a last word.
    const Puzzle* puzzle = GetPuzzle(level);
    return puzzle ? static_cast<std::int32_t>(puzzle->answersMain.back().size()) : -1;
}

std::int64_t GameLevelLoader::GetBonus(std::int32_t level) {
    if (level % 2 == 0) return -1;
    const auto config = GameConfig::Config();
    if (!config || !config->GamePlayConfigData || !config->GamePlayConfigData->BonusStarWord) return -1;
    const auto& amounts = *config->GamePlayConfigData->BonusStarWord;
    if (amounts.empty() || GetPuzzle(level) == nullptr) return -1;
    // Each amount is offered with half the chance of the one before. Reaching the last index pays the
    // first amount: the economy is tuned for the first amount being the usual one and the last a cap
    // that is never paid, so a list of two always pays the first.
    for (std::size_t i = 0; i < amounts.size(); ++i) {
        if (i + 1 == amounts.size()) return amounts.front();
        if (m_randomSource() > 0.5) return amounts[i];
    }
    return -1;  // not reached: the list is not empty
}

std::int32_t GameLevelLoader::LastLevel() const {
    const auto config = GameConfig::Config();
    return config && config->GamePlayConfigData ? config->GamePlayConfigData->LevelCount : 0;
}

std::int32_t GameLevelLoader::GetTotalChapters() const {
    const auto config = GameConfig::Config();
    if (!config || !config->ChapterConfigData || !config->ChapterConfigData->ChapterLevelMapData ||
        config->ChapterConfigData->ChapterLevelMapData->empty())
        return -1;
    return config->ChapterConfigData->ChapterLevelMapData->back().ChapterUpTo;
}

const std::vector<std::int32_t>& GameLevelLoader::ChapterLevelMapData() {
    static const std::vector<std::int32_t> kNoConfiguration{0};
    if (ChapterLevelMap) return *ChapterLevelMap;
    const auto config = GameConfig::Config();
    if (!config) return kNoConfiguration;  // built once a configuration is present

    std::vector<std::int32_t> map{0};
    const std::int32_t chapters = GetTotalChapters();
    if (chapters > 0) {
        const auto& entries = *config->ChapterConfigData->ChapterLevelMapData;
        std::size_t k = 0;
        for (std::int32_t c = 1; c <= chapters; ++c) {
            map.push_back(entries[k].Levels);
            if (c == entries[k].ChapterUpTo && k + 1 < entries.size()) ++k;
        }
    }
    ChapterLevelMap = std::move(map);
    return *ChapterLevelMap;
}

std::int32_t GameLevelLoader::IsLastLevelOfChapter(std::int32_t level) {
    const auto& map = ChapterLevelMapData();
    std::int64_t sum = 0;
    for (std::size_t c = 1; c < map.size(); ++c) {
        sum += map[c];
        if (sum == level) return static_cast<std::int32_t>(c);
    }
    return -1;
}

bool GameLevelLoader::IsAllBonusWordCollected(std::int32_t level,
                                              const std::vector<std::string>& a_lstBonusWords) {
    const Puzzle* puzzle = GetPuzzle(level);
    // Only the count is compared, not which words.
    return puzzle == nullptr || a_lstBonusWords.size() == puzzle->answersBonus.size();
}

bool GameLevelLoader::IsAllBonusWordCollectedForLevel(std::int32_t level) const {
    const auto value = m_playerData ? m_playerData(ALL_BONUS_WORDS_KEY) : std::nullopt;
    if (!value) return false;
    // A damaged stored value counts as "not all found" rather than throwing into the board.
    if (engine::jsonNestsDeeperThan(*value)) return false;
    const auto list = nlohmann::json::parse(*value, nullptr, /*allow_exceptions=*/false);
    if (!list.is_array()) return false;
    for (const auto& entry : list) {
        // Compared as numbers of the 32-bit range: an unsigned 18446744073709551615 is not level -1.
        if (entry.is_number_unsigned()) {
            if (level >= 0 && entry.get<std::uint64_t>() == static_cast<std::uint64_t>(level)) return true;
        } else if (entry.is_number_integer() && entry.get<std::int64_t>() == level) {
            return true;
        }
    }
    return false;
}

}  // namespace Quenlit::Glyphwell
