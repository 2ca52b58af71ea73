/*
 * Shows one answer as a row of pooled cells and opens them in one of three ways. Build takes the
 * cells and lays them out from m_strAnswer. After that, SetProgressFull opens the whole row at
 * once, ShowAnswer pays a bonus line's coins and animates the letters one after another, and
 * ShowHint opens the first cell still hidden. The cells go back to the pool through ReleaseCells,
 * which Build calls before taking new ones.
 */
#include "game/board/LineWord.h"

#include "anvil/common/utilities/ObjectPooler.h"
#include "game/board/BoardSeams.h"
#include "game/board/Cell.h"

namespace Quenlit::Glyphwell::UI {

namespace {
using CellPool = Quenlit::Glyphwell::Utilities::ObjectPooler<Cell, std::int32_t>;
}

void LineWord::SetLineWidth() {
    const float n = static_cast<float>(m_strAnswer.size());
    const float s = m_fCellSize;
    // n cells have n − 1 gaps between them: four letters at cell size 10 give 40 + 30 ·
    // CELL_GAP_COEF, which is also where Build puts the right edge of the last cell.
    m_fLineWidth = n > 0 ? n * s + (n - 1) * s * CELL_GAP_COEF : 0;
    transform().setSizeDelta({m_fLineWidth, s});
}

void LineWord::ReleaseCells() {
    if (cellTemplate == nullptr) {
        m_Cells.clear();
        return;
    }
    const std::int32_t key = cellTemplate->gameObject().instanceId();
    for (Cell* cell : m_Cells) {
        cell->ResetHintLook();
        cell->gameObject().setActive(false);
        if (CellPool::ContainsKey(key)) CellPool::ReturnToPool(key, cell);
    }
    m_Cells.clear();
}

void LineWord::Build(int a_iBonusLetters) {
    // flyLetters holds its own list of cell pointers, so it must stop before ReleaseCells gives
    // those cells back for reuse. A stopped flight never reaches its last lines, hence the reset
    // of _filling here.
    if (_flight.valid()) {
        stopCoroutine(_flight);
        _flight = {};
    }
    _filling = false;
    if (cellTemplate == nullptr) throw std::logic_error("LineWord: no cell template set with the scene");
    const std::int32_t key = cellTemplate->gameObject().instanceId();
    // Every line shares the one pool of the template; the first line to build registers it.
    if (!m_bInited || !CellPool::ContainsKey(key)) {
        if (!CellPool::ContainsKey(key)) CellPool::SetBaseObject(key, cellTemplate);
        m_bInited = true;
    }
    ReleaseCells();
    m_bIsShown = false;
    m_iLetters = static_cast<int>(m_strAnswer.size());
    if (m_iLetters == 0) return;

    const float s = m_fCellSize;
    for (int k = 0; k < m_iLetters; ++k) {
        Cell* cell = CellPool::RetrieveFromPool(key);
        engine::GameObject& object = cell->gameObject();
        object.setActive(true);
        cell->IsShown = false;
        if (cell->m_LetterText != nullptr) cell->m_LetterText->setText("");
        cell->SetLetter(std::string(1, m_strAnswer[static_cast<std::size_t>(k)]));
        cell->SetIsBonusLetter(k < a_iBonusLetters);
        cell->ResetHintLook();
        if (cell->m_LetterText != nullptr)
            cell->m_LetterText->gameObject().transform().setLocalScale(s / Cell::LETTER_DESIGN_SIZE);
        object.setParent(&gameObject(), false);
        engine::RectTransform& rt = object.transform();
        rt.setAnchors({0, 0}, {0, 0});
        rt.setPivot({0.5f, 0.5f});
        rt.setSizeDelta({s, s});
        rt.setLocalScale(1.0f);
        rt.setLocalRotation(0);
        // Measured from the line's lower left corner to the cell's centre, as the anchors and
        // pivot above set it. At size 10, cell 2 is centred at x = 25 + 20 · CELL_GAP_COEF, y = 5.
        rt.setAnchoredPosition({s * 0.5f + static_cast<float>(k) * (s + CELL_GAP_COEF * s), s * 0.5f});
        m_Cells.push_back(cell);
    }
}

void LineWord::SetProgressFull() {
    m_bIsShown = true;
    for (Cell* cell : m_Cells) {
        cell->IsShown = true;
        cell->ShowText();
    }
}

void LineWord::ShowAnswer() {
    m_bIsShown = true;
    // Marked before the letters start to animate, so ShowHint finds nothing to open while they are
    // still on their way.
    for (Cell* cell : m_Cells) cell->IsShown = true;
    if (m_bBonusLine && !m_Cells.empty()) {
        IBoardServices& services = BoardSeams::Get();
        engine::RectTransform& first = m_Cells.front()->transform();
        const engine::Vector2 from = first.transformPoint(first.rect().center());
        services.addCoinsToPlayerBalance(m_longBonus);
        // The coins are credited before the flight is requested. The callback captures nothing
        // from the line and reads the balance afresh when it runs.
        services.ShowCoinFlyToBalance(from, m_longBonus, [] {
            IBoardServices& s = BoardSeams::Get();
            s.SetBalanceDisplay(s.GetPlayerCoinBalance());
        });
    }
    if (_flight.valid()) stopCoroutine(_flight);
    _filling = true;
    _flight = startCoroutine(flyLetters());
}

engine::Coroutine LineWord::flyLetters() {
    const std::vector<Cell*> cells = m_Cells;
    for (std::size_t k = 0; k < cells.size(); ++k) {
        if (k > 0) co_await engine::waitSeconds(LETTER_FLIGHT_INTERVAL);
        cells[k]->IsShown = true;
        cells[k]->Animate();
    }
    _filling = false;
    _flight = {};
}

void LineWord::ShowHint() {
    for (std::size_t k = 0; k < m_Cells.size(); ++k) {
        Cell* cell = m_Cells[k];
        if (cell->IsShown) continue;
        cell->ShowHint();
        // The search goes from the front, so when it stops at the last cell, those before it are
        // already shown.
        if (k + 1 == m_Cells.size()) m_bIsShown = true;
        return;
    }
}

void LineWord::remapReferences(const engine::CloneMap& map) {
    cellTemplate = map.mapAs(cellTemplate);
    // A copy owns none of the template's cells.
    m_Cells.clear();
    m_bInited = false;
    m_bIsShown = false;
    _filling = false;
    _flight = {};
}

}  // namespace Quenlit::Glyphwell::UI
