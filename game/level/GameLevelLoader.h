// The one source of level content: reads a level's file the first time it is asked for, keeps it for
// the rest of the run, and answers the grid words, bonus words, wheel letters, the star-word coin
// bonus and where a level stands in the configured chapters.
//
// Main thread only. Lists are handed out by pointer into the cache (never copies); nullptr means the
// level has no readable file. A file that is missing, not a regular file of a level file's size (see
// kLevelFile), not valid JSON, or otherwise refused by ParseLevelText is logged as an error naming
// the resource and why, and is not cached, so a later request tries again.
#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "anvil/common/core/SingletonBehaviour.h"
#include "game/level/LevelFile.h"

namespace Quenlit::Glyphwell {

class GameLevelLoader : public Anvil::Common::Core::SingletonBehaviour<GameLevelLoader> {
  public:
    using Puzzle = LevelPuzzle;

    // The key of the player's data map that lists, as a JSON array of level numbers, the levels whose
    // bonus words have all been found.
    static constexpr const char* ALL_BONUS_WORDS_KEY = "abw";

    // Where level texts come from, with what went wrong; by default the current engine's resources
    // (a source that knows only "text or nothing" converts to it).
    using TextSource = std::function<engine::FileRead(std::string_view resourcePath)>;
    // A uniform draw in [0, 1]; by default the shared generator (Helpers::getRNG()).
    using RandomSource = std::function<double()>;
    // A value of the local player's data map, or none; set by whoever owns the player profile.
    using PlayerDataLookup = std::function<std::optional<std::string>(std::string_view key)>;

    GameLevelLoader();

    const Puzzle* GetPuzzle(std::int32_t level);
    const std::vector<std::string>* GetWords(std::int32_t level);
    const std::vector<std::string>* GetBonusWords(std::int32_t level);
    const std::vector<char>* GetLettersToShow(std::int32_t level);

    // The star line: the number of grid words (the last line, counted from 1), or -1 without a file.
    std::int32_t GetBonusLetterLine(std::int32_t level);
    // How many star cells the star line has (the last grid word's length), or -1 without a file.
    std::int32_t GetBonusLetters(std::int32_t level);
    // The star-word coin bonus for this showing of the level, drawn afresh on every call from the
    // configuration's BonusStarWord list; -1 for even levels, an empty list or a level without a file.
    std::int64_t GetBonus(std::int32_t level);

    // The configuration's LevelCount (0 while no configuration is present).
    std::int32_t LastLevel() const;
    // The chapter map: entry 0 is 0, entry c is the number of levels of chapter c. Built from the
    // configuration on first use and kept for the run; while no configuration is present it reads
    // as [0] and is not kept.
    const std::vector<std::int32_t>& ChapterLevelMapData();
    // ChapterUpTo of the configuration's last chapter entry, or -1 when it lists none.
    std::int32_t GetTotalChapters() const;
    // The chapter c of which `level` is the last level, else -1.
    std::int32_t IsLastLevelOfChapter(std::int32_t level);

    // True when the level has no file, or when the list holds as many entries as the level has bonus
    // words (counts only; which words are listed is not looked at).
    bool IsAllBonusWordCollected(std::int32_t level, const std::vector<std::string>& a_lstBonusWords);
    // True when the player's "abw" list contains `level`.
    bool IsAllBonusWordCollectedForLevel(std::int32_t level) const;

    void SetTextSource(TextSource source) { m_textSource = std::move(source); }
    void SetRandomSource(RandomSource source) { m_randomSource = std::move(source); }
    void SetPlayerDataLookup(PlayerDataLookup lookup) { m_playerData = std::move(lookup); }

  private:
    std::map<std::int32_t, Puzzle> m_loadedPuzzels;
    std::optional<std::vector<std::int32_t>> ChapterLevelMap;
    TextSource m_textSource;
    RandomSource m_randomSource;
    PlayerDataLookup m_playerData;
};

}  // namespace Quenlit::Glyphwell
