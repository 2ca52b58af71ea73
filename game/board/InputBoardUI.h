// The letter wheel: places the level's letters on a circle, shuffles them, plays their selection
// and answer animations, and hands each new level on to the grid and the bonus-word box.
//
// Slot s sits at 90° + s·360°/n (slot 0 at the top) at m_Radius from the centre; `indexes` says
// which letter stands in which slot (slot s holds letter indexes[s]). Everything the player touches
// is a slot. Main thread only.
#pragma once

#include <cstdint>
#include <random>
#include <string>
#include <vector>

#include "engine/Component.h"
#include "engine/GameObject.h"
#include "engine/Math.h"

namespace Quenlit::Glyphwell::UI {

class LetterUI;
class LineDrawer;
class TextPreViewUI;
class WordRegion;

class InputBoardUI : public engine::Component {
  public:
    // Set with the scene.
    engine::GameObject* m_CenterAnchor = nullptr;  // centre of the wheel; tiles hang under it
    LetterUI* m_Letter = nullptr;                  // template of the tiles (pool key)
    float m_Radius = 10;
    TextPreViewUI* textPreview = nullptr;
    WordRegion* wordRegion = nullptr;  // the grid; WordRegion::Instance() when not set
    LineDrawer* lineDrawer = nullptr;  // the line drawer; LineDrawer::instance when not set

    // State (read by the line drawer, the autoplay driver and tests).
    bool m_bInited = false;
    std::vector<LetterUI*> m_Letters;  // tiles in letter order
    int m_iLetters = 0;
    std::string panWord;                                  // letters in slot order
    std::vector<engine::Vector3> m_letterPositions;       // slot positions, world, z = 0
    std::vector<engine::Vector3> m_letterLocalPositions;  // relative to the centre
    std::vector<int> indexes;
    std::vector<char> m_strAllLetterWord;

    void Load(const std::vector<std::string>& a_lstWordList, const std::vector<std::string>& a_lstBonusWords,
              const std::vector<std::string>& a_lstWordsAlreadyDetected,
              const std::vector<std::string>& a_lstBonusWordsAlreadyDetected,
              const std::vector<char>& a_lstletters, int a_iBonusLetterLine, int a_iBonusLetters,
              std::int64_t a_fBonus);
    // A new arrangement, always different from the current one (needs two letters or more); the
    // wheel reads differently too unless every letter is the same.
    void Shuffle();
    // The shuffle's generator is seeded from the system at creation; a fixed seed repeats its
    // arrangements (tests).
    void SeedShuffle(std::uint32_t seed);

    // Tile animations by slot (−1: every tile).
    void LetterSelected(int a_iIndex);
    void LetterDeselected(int a_iIndex);
    void CorrectInput(const std::vector<int>& currentIndexes);
    void WorngInput(const std::vector<int>& currentIndexes);
    void LevelClear();

    // The slots' world positions again from the centre's transform, handed on to the line drawer
    // (the screen was laid out anew: a window turned between portrait and landscape). The
    // arrangement and the word in progress stay.
    void RefreshSlotPositions();

    // The tile standing in slot s (null when out of range).
    LetterUI* TileInSlot(int slot) const;
    // The slot of the first letter (in slot order) equal to `letter` that is not in `used`; −1 when
    // none. For the autoplay driver.
    int SlotOfLetter(char letter, const std::vector<int>& used) const;

    // The fixed starting permutation for a wheel of n letters.
    static std::vector<int> StartingPermutation(int n);

    std::string_view typeName() const override { return "InputBoardUI"; }

  private:
    void GetPanWord();
    void placeTiles(bool animated);
    std::mt19937 _shuffleRng{std::random_device{}()};
};

}  // namespace Quenlit::Glyphwell::UI
