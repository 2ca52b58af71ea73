// The crossword-style grid of the current level: one word line per grid word, laid out in one to
// three columns inside the grid's rectangle. Decides the cell size and where every line goes,
// checks each word formed on the wheel against the grid and the level's bonus words, reveals a
// letter for a hint, and reports the level cleared when every line is filled.
//
// Placed in the in-game screen once and reused for every level. Positions are local to the grid's
// rectangle with the origin at its bottom-left corner; a line's position is its bottom-left
// corner. Main thread only.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "engine/Component.h"
#include "engine/GameObject.h"
#include "engine/RectTransform.h"

namespace Quenlit::Glyphwell::UI {

class Compliment;
class InputBoardUI;
class LineWord;
class TextPreViewUI;

class WordRegion : public engine::Component {
  public:
    struct Const {
        static constexpr float CELL_GAP_COEF = 0.08f;
        static constexpr float COL_GAP_COEF = 0.4f;
        static constexpr float CELL_MAX_SIZE = 120.0f;
    };
    // Texts of the system.
    static constexpr const char* ALREADY_FOUND_TOAST = "You've found this word already!";
    // Delay before the preview fades, and the fade.
    static constexpr float PREVIEW_FADE_DELAY = 0.2f;

    // The grid of the in-game screen (set when the component is created).
    static WordRegion* Instance() { return s_instance; }

    // Set with the scene.
    InputBoardUI* m_InputBoard = nullptr;
    TextPreViewUI* textPreview = nullptr;
    Compliment* compliment = nullptr;
    LineWord* lineWordTemplate = nullptr;  // template of the word-line pool
    engine::RectTransform* rt = nullptr;   // the grid's rectangle; own rectangle when not set
    // Runs whenever the lines have been placed (every level loaded, every relayout), so what the
    // scene draws round the grid follows the level it holds.
    std::function<void()> onLinesPlaced;

    // State of the current level (read by the scene, the autoplay driver and tests).
    bool m_bInited = false;
    std::vector<LineWord*> lines;
    std::vector<std::string> validWords;
    int numWords = 0;
    int numCol = 0;
    int numRow = 0;
    float cellSize = 0;
    float startFirstColX = 0;
    bool hasLongLine = false;

    // Lays out a level (an empty grid-word list is ignored). a_iBonusLetterLine counts from 1 (−1
    // for none).
    void Load(const std::vector<std::string>& a_lstWordList, const std::vector<std::string>& a_lstBonusWords,
              const std::vector<std::string>& a_lstWordsAlreadyDetected, int a_iBonusLetterLine,
              int a_iBonusLetters, std::int64_t a_fBonus);
    void SetLinesPosition();
    // Checks a word formed on the wheel; currentIndexes are the wheel slots that formed it.
    void CheckAnswer(const std::string& checkWord, const std::vector<int>& currentIndexes);
    // Reports the level cleared (through the wheel) and returns true when every line is shown.
    bool CheckGameComplete();
    // Every line of the grid filled (no side effects; the clear may still be waiting for a banner).
    bool AllWordsShown() const;
    void HintClick();
    // Letters bought with hints in an earlier showing of the level: the first `count` cells of each
    // listed word's line show their letter with the hint look, at once and silently (a line is never
    // completed this way; unknown words are passed over). Call after Load.
    void ShowHintedLetters(const std::vector<std::pair<std::string, std::int32_t>>& hinted);

    // Where line i sits (bottom-left corner, grid-local); for the scene and tests.
    engine::Vector2 LinePosition(std::size_t i) const;

    std::string_view typeName() const override { return "WordRegion"; }

  protected:
    void awake() override;
    void onDestroy() override;

  private:
    engine::RectTransform& gridRect() const;
    static inline WordRegion* s_instance = nullptr;
};

}  // namespace Quenlit::Glyphwell::UI
