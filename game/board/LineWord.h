// One word slot of the grid: a row of square cells holding one grid word. Built from the answer and
// the cell size, filled at once (a word found earlier), filled by letters flying in from the preview
// (a word just found; the star line pays its coin bonus), or revealed one letter at a time by
// hints. Lines and cells come from pools and are reused from level to level. Main thread only.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "engine/Component.h"
#include "engine/Coroutine.h"
#include "engine/GameObject.h"

namespace Quenlit::Glyphwell::UI {

class Cell;

class LineWord : public engine::Cloneable<LineWord> {
  public:
    static constexpr float CELL_GAP_COEF = 0.08f;
    static constexpr double LETTER_FLIGHT_INTERVAL = 0.1;

    // The cell template of the shared cell pool; set with the scene.
    Cell* cellTemplate = nullptr;

    const std::string& Answer() const { return m_strAnswer; }
    void SetAnswer(const std::string& answer) { m_strAnswer = answer; }
    float LineWidth() const { return m_fLineWidth; }
    bool IsShown() const { return m_bIsShown; }
    float CellSize() const { return m_fCellSize; }
    void SetCellSize(float size) { m_fCellSize = size; }
    std::int64_t Bonus() const { return m_longBonus; }
    void SetBonus(std::int64_t bonus) { m_longBonus = bonus; }
    bool IsBonusLine() const { return m_bBonusLine; }
    void SetIsBonusLine(bool isBonus) { m_bBonusLine = isBonus; }
    const std::vector<Cell*>& Cells() const { return m_Cells; }

    // LineWidth = n·s + (n − 1)·s·0.08; the rectangle becomes LineWidth × s.
    void SetLineWidth();
    // Takes the cells from the pool; the first a_iBonusLetters are star cells.
    void Build(int a_iBonusLetters);
    void SetProgressFull();
    void ShowAnswer();
    void ShowHint();
    // Returns every cell to the pool (the grid does this before returning the line).
    void ReleaseCells();
    // The letter flight of ShowAnswer is still running.
    bool IsFilling() const { return _filling; }

    void remapReferences(const engine::CloneMap& map) override;
    std::string_view typeName() const override { return "LineWord"; }

  private:
    engine::Coroutine flyLetters();

    std::string m_strAnswer;
    float m_fLineWidth = 0;
    bool m_bIsShown = false;
    float m_fCellSize = 0;
    bool m_bInited = false;
    std::vector<Cell*> m_Cells;
    int m_iLetters = 0;
    std::int64_t m_longBonus = 0;
    bool m_bBonusLine = false;
    bool _filling = false;
    engine::CoroutineHandle _flight{};
};

}  // namespace Quenlit::Glyphwell::UI
