/*
 * Lays out a level's grid words as pooled lines and judges what the player does to them. Load
 * picks the columns, rows and cell size and fills the lines, and SetLinesPosition then places them
 * from those stored numbers. A word from the wheel goes through CheckAnswer and a bought letter
 * through HintClick; both may fill a line and so lead to CheckGameComplete, which reports the
 * clear. Words already found are filled during Load, while hinted letters are put back by
 * ShowHintedLetters, which needs the lines Load has built.
 */
#include "game/board/WordRegion.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <stdexcept>

#include "anvil/common/timer/TimerManager.h"
#include "anvil/common/utilities/ObjectPooler.h"
#include "game/board/BoardSeams.h"
#include "game/board/Cell.h"
#include "game/board/Compliment.h"
#include "game/board/InputBoardUI.h"
#include "game/board/LineWord.h"
#include "game/board/TextPreViewUI.h"
#include "game/config/GameConfig.h"

namespace Quenlit::Glyphwell::UI {

namespace {
using LinePool = Quenlit::Glyphwell::Utilities::ObjectPooler<LineWord, std::int32_t>;
using Quenlit::Anvil::Common::Utilities::Timer::TimerClock;
using Quenlit::Anvil::Common::Utilities::Timer::TimerManager;
using Quenlit::Anvil::Common::Utilities::Timer::TimerType;

std::string upper(std::string s) {
    // The cast matters: std::toupper is undefined for a negative char, which a byte above 127 can
    // be.
    for (char& c : s) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return s;
}

// With no configuration loaded, or one without its gameplay section, the price is the struct's own
// default of 120.
std::int64_t hintPrice() {
    const auto config = Quenlit::Glyphwell::GameConfig::Config();
    if (config && config->GamePlayConfigData) return config->GamePlayConfigData->HintCoins;
    return Quenlit::Glyphwell::GameConfig::GamePlayConfig{}.HintCoins;
}
}  // namespace

void WordRegion::awake() {
    s_instance = this;
}

void WordRegion::onDestroy() {
    // Another region may have awoken since and taken the slot, so only the current holder empties
    // it.
    if (s_instance == this) s_instance = nullptr;
}

engine::RectTransform& WordRegion::gridRect() const {
    return rt != nullptr ? *rt : transform();
}

void WordRegion::Load(const std::vector<std::string>& a_lstWordList,
                      const std::vector<std::string>& a_lstBonusWords,
                      const std::vector<std::string>& a_lstWordsAlreadyDetected, int a_iBonusLetterLine,
                      int a_iBonusLetters, std::int64_t a_fBonus) {
    if (a_lstWordList.empty()) return;
    if (lineWordTemplate == nullptr)
        throw std::logic_error("WordRegion: no word-line template set with the scene");
    const std::int32_t key = lineWordTemplate->gameObject().instanceId();
    if (!m_bInited || !LinePool::ContainsKey(key)) {
        LinePool::SetBaseObject(key, lineWordTemplate);
        m_bInited = true;
    }
    // The previous level's lines go back to the pool before new ones are drawn, so they can be
    // reused at once. Each gives up its cells and leaves the grid first, so nothing of the old
    // level stays under it.
    for (LineWord* line : lines) {
        line->ReleaseCells();
        line->gameObject().setParent(nullptr, false);
        line->gameObject().setActive(false);
        LinePool::ReturnToPool(key, line);
    }
    lines.clear();
    validWords.clear();
    for (const std::string& w : a_lstBonusWords) validWords.push_back(upper(w));

    numWords = static_cast<int>(a_lstWordList.size());
    numCol = numWords <= 4 ? 1 : (numWords <= 10 ? 2 : 3);
    // Rounded up, so only the last column can be short: 7 words in 2 columns give 4 rows, filled 4
    // and 3.
    numRow = (numWords + numCol - 1) / numCol;

    // Width in letters: the last word of every column.
    int letters = 0;
    // A column is measured by its last word alone, so the list must put the longest word of each
    // column last. The loop visits the full columns; a short last column is added after it. With 7
    // words in 4 rows these are words 4 and 7.
    for (int p = numRow; p <= numWords; p += numRow)
        letters += static_cast<int>(a_lstWordList[static_cast<std::size_t>(p - 1)].size());
    if (numWords % numCol != 0) letters += static_cast<int>(a_lstWordList.back().size());
    const float L = static_cast<float>(letters);

    const engine::Rect area = gridRect().rect();
    const float W = area.width, H = area.height;
    const float rows = static_cast<float>(numRow), cols = static_cast<float>(numCol);
    hasLongLine = false;
    startFirstColX = 0;
    if (numCol == 1) {
        // The height holds the rows, a 0.08 cell gap between them and 0.4 of a cell above and
        // below. Four rows take 4 + 0.24 + 0.8 = 5.04 cells, so a height of 504 gives cells of
        // 100.
        cellSize = H / (rows + Const::CELL_GAP_COEF * (rows - 1) + 2 * Const::COL_GAP_COEF);
        const float w = W / (L + Const::CELL_GAP_COEF * (L - 1));
        if (w < cellSize) {
            // The width is the tighter limit here, so height is left over; the flag makes
            // LinePosition spread it between the rows.
            hasLongLine = true;
            cellSize = w;
        }
    } else {
        // Total width in cells: the letters, the gaps inside each word and the wider gaps between
        // columns. Words of 4 and 6 letters give 10 + 0.08 * 8 + 0.4 = 11.04.
        const float B = L + Const::CELL_GAP_COEF * (L - cols) + Const::COL_GAP_COEF * (cols - 1);
        cellSize = W / B;
        const float h = H / (rows + Const::CELL_GAP_COEF * (rows + 1));
        if (h < cellSize) {
            cellSize = h;
            // When the height decides, the columns no longer fill the width, so half of what
            // remains goes to their left.
            startFirstColX = (W - B * cellSize) * 0.5f;
        }
    }
    cellSize = std::min(cellSize, Const::CELL_MAX_SIZE);

    engine::GameObject& grid = gridRect().gameObject();
    std::vector<std::string> found;
    found.reserve(a_lstWordsAlreadyDetected.size());
    for (const std::string& w : a_lstWordsAlreadyDetected) found.push_back(upper(w));
    for (int k = 0; k < numWords; ++k) {
        LineWord* line = LinePool::RetrieveFromPool(key);
        line->gameObject().setActive(true);
        line->SetAnswer(upper(a_lstWordList[static_cast<std::size_t>(k)]));
        line->SetCellSize(cellSize);
        line->SetLineWidth();
        // The parameter counts from 1, so 3 means k == 2, and -1 matches no line.
        const bool starLine = k == a_iBonusLetterLine - 1;
        line->SetIsBonusLine(starLine);
        line->SetBonus(a_fBonus);
        const bool alreadyFound = std::find(found.begin(), found.end(), line->Answer()) != found.end();
        // A star line found earlier is built with no bonus letters.
        line->Build(starLine && !alreadyFound ? a_iBonusLetters : 0);
        if (alreadyFound) line->SetProgressFull();
        line->gameObject().setParent(&grid, false);
        engine::RectTransform& lrt = line->transform();
        // Anchors and pivot all sit at the bottom-left corner, so the anchored position is exactly
        // what LinePosition returns.
        lrt.setAnchors({0, 0}, {0, 0});
        lrt.setPivot({0, 0});
        lrt.setLocalScale(1.0f);
        lrt.setLocalRotation(0);
        lrt.setAnchoredPosition({0, 0});
        lines.push_back(line);
    }
    // Placing waits until every line is in, because a column's x depends on the widths of lines in
    // the columns before it.
    SetLinesPosition();
}

engine::Vector2 WordRegion::LinePosition(std::size_t i) const {
    if (i >= lines.size()) return {};
    const engine::Rect area = gridRect().rect();
    const float W = area.width, H = area.height;
    const int index = static_cast<int>(i);
    if (numCol == 1) {
        const float x = W * 0.5f - lines[i]->LineWidth() * 0.5f;
        // Row 0 is the bottom one as y grows upwards, so the first word of four gets r = 3.
        const float r = static_cast<float>(numRow - 1 - index);
        if (!hasLongLine)
            return {x, Const::COL_GAP_COEF * cellSize + r * (cellSize + Const::CELL_GAP_COEF * cellSize)};
        // The spare height is shared equally, with a gap above and below too. For a height of 500
        // and four cells of 80, g is 36 and the top line sits at 36 + 3 * 116 = 384.
        const float g = (H - static_cast<float>(numRow) * cellSize) / static_cast<float>(numRow + 1);
        return {x, g + r * (cellSize + g)};
    }
    const int c = index / numRow;
    float x = startFirstColX;
    for (int col = 0; col < c; ++col) {
        // Columns before c are full, so their last line always exists.
        const std::size_t last = static_cast<std::size_t>(numRow * (col + 1) - 1);
        x += lines[last]->LineWidth() + Const::COL_GAP_COEF * cellSize;
    }
    const float r = static_cast<float>(numRow - 1 - (index - c * numRow));
    const float g = (H - cellSize * static_cast<float>(numRow)) / static_cast<float>(numRow + 1);
    return {x, r * cellSize + (r + 1) * g};
}

// May be called again after the grid's rectangle changes: positions use the current rectangle, but
// the cell size and column start stay as Load set them.
void WordRegion::SetLinesPosition() {
    for (std::size_t i = 0; i < lines.size(); ++i) lines[i]->transform().setAnchoredPosition(LinePosition(i));
    if (onLinesPlaced) onLinesPlaced();
}

// Grid answers are stored in upper case and checkWord is compared as it comes, so it must be in
// upper case. Grid words are tried before bonus words; an unknown single letter gets no reaction
// except the preview's fade.
void WordRegion::CheckAnswer(const std::string& checkWord, const std::vector<int>& currentIndexes) {
    IBoardServices& services = BoardSeams::Get();
    TextPreViewUI* preview = textPreview;
    if (preview == nullptr && TextPreViewUI::HasInstance()) preview = TextPreViewUI::Instance();

    LineWord* line = nullptr;
    for (LineWord* l : lines)
        if (l->Answer() == checkWord) {
            line = l;
            break;
        }

    if (line == nullptr) {
        if (std::find(validWords.begin(), validWords.end(), upper(checkWord)) != validWords.end()) {
            services.ProcessBonusWord(checkWord);
        } else if (checkWord.size() >= 2) {
            if (preview != nullptr) preview->SetWrongColor();
            if (m_InputBoard != nullptr) m_InputBoard->WorngInput(currentIndexes);
            if (compliment != nullptr) compliment->WorngInput();
        }
    } else if (!line->IsShown()) {
        if (m_InputBoard != nullptr) m_InputBoard->CorrectInput(currentIndexes);
        if (preview != nullptr) preview->SetAnswerColor();
        line->ShowAnswer();
        // Recorded before the counter is told: the first word of a streak checks the completion at
        // once, and a clear moves the player on to the next level, whose found-word list the word
        // must not land in.
        services.OnWordDetected(checkWord);
        if (compliment != nullptr) {
            // The completion check is handed over to run when the compliment calls back. The
            // region may be gone by then, hence the lifeline test before this is used.
            compliment->CorrectInput([this, life = lifeline()] {
                if (!life.expired()) CheckGameComplete();
            });
        } else {
            CheckGameComplete();
        }
    } else {
        services.PlaySound("word-already-found", false);
        services.ShowToast(ALREADY_FOUND_TOAST);
        if (preview != nullptr) preview->SetExistColor();
    }

    // The fade is scheduled whatever the outcome, so the colour set above stays visible for a
    // moment.
    if (preview != nullptr)
        TimerManager::Instance()->addTimer(
            TimerType::ONESHOT, TimerClock::REALTIME, PREVIEW_FADE_DELAY, {},
            [preview](std::int32_t, const std::any&) { preview->FadeOut(); }, preview->lifeline());
}

bool WordRegion::AllWordsShown() const {
    // all_of is true for an empty range, so the first test keeps a grid with no level from
    // counting as finished.
    return !lines.empty() &&
           std::all_of(lines.begin(), lines.end(), [](const LineWord* line) { return line->IsShown(); });
}

// Nothing records that a clear was reported, so each call on a full grid reports it again.
bool WordRegion::CheckGameComplete() {
    for (const LineWord* line : lines)
        if (!line->IsShown()) return false;
    if (m_InputBoard != nullptr) {
        m_InputBoard->LevelClear();
    } else {
        BoardSeams::Get().OnLevelClear();
    }
    return true;
}

void WordRegion::HintClick() {
    IBoardServices& services = BoardSeams::Get();
    services.ReportEvent("hint");
    const std::int64_t balance = services.GetPlayerCoinBalance();
    const std::int64_t price = hintPrice();
    // The click has been reported by now, but a balance below the price ends here with nothing
    // revealed or charged, as does a grid with no unfinished line.
    if (balance < price) return;
    LineWord* line = nullptr;
    for (LineWord* l : lines)
        if (!l->IsShown()) {
            line = l;
            break;
        }
    if (line == nullptr) return;
    line->ShowHint();
    services.SetBalanceDisplay(balance - price);
    int revealed = 0;
    // Counted after ShowHint, so the total includes the new letter and any shown before it.
    for (const Cell* cell : line->Cells()) revealed += cell->IsShown ? 1 : 0;
    // The payment and the letter it bought (or the word it completed) are kept together, before the
    // completion check: after a clear the next level is the player's highest.
    services.OnHintBought(price, line->Answer(), revealed);
    CheckGameComplete();
}

void WordRegion::ShowHintedLetters(const std::vector<std::pair<std::string, std::int32_t>>& hinted) {
    for (const auto& [word, count] : hinted) {
        const std::string answer = upper(word);
        for (LineWord* line : lines) {
            if (line->Answer() != answer || line->IsShown()) continue;
            // Never the whole word: a word shown in full is a found word, and those are loaded as such.
            const std::size_t shown =
                std::min(static_cast<std::size_t>(std::max(count, 0)), line->Cells().size() - 1);
            // The second bound is for a line without cells, where size() - 1 wraps round to a huge
            // number and limits nothing.
            for (std::size_t k = 0; k < shown && k < line->Cells().size(); ++k)
                if (!line->Cells()[k]->IsShown) line->Cells()[k]->ShowHintedAtRest();
            break;
        }
    }
}

}  // namespace Quenlit::Glyphwell::UI
