/*
 * Offers the word of a grid line or dialog row to the word card. lateUpdate polls for a word and
 * for the card, and switches the button to match; a press runs OnTapped, which fetches the word
 * afresh.
 */
#include "game/ui/FoundWordTap.h"

#include "engine/GameObject.h"
#include "game/board/LineWord.h"
#include "game/ui/BonusWordItemUI.h"
#include "game/ui/WordCardUI.h"

namespace Quenlit::Glyphwell::UI {

void FoundWordTap::awake() {
    // A clone's button starts without listeners: each tap wires its own.
    if (m_Button != nullptr) m_Button->onClick.addListener([this] { OnTapped(); });
}

bool FoundWordTap::OnGrid() const {
    return gameObject().getComponent<LineWord>() != nullptr;
}

std::string FoundWordTap::Word() const {
    // A line not yet shown yields an empty string, so its answer is not given away.
    if (const LineWord* line = gameObject().getComponent<LineWord>())
        return line->IsShown() ? line->Answer() : std::string();
    if (const BonusWordItemUI* row = gameObject().getComponent<BonusWordItemUI>()) return row->WordText();
    return {};
}

// Follows the same cases as Word() and must stay in step with it; lateUpdate asks this without
// building the word.
bool FoundWordTap::hasWord() const {
    if (const LineWord* line = gameObject().getComponent<LineWord>()) return line->IsShown();
    const BonusWordItemUI* row = gameObject().getComponent<BonusWordItemUI>();
    return row != nullptr && row->m_WordText != nullptr && !row->m_WordText->text().empty();
}

void FoundWordTap::OnTapped() {
    WordCardUI* card = WordCardUI::Instance();
    const std::string word = Word();
    // Checked again here, since OnTapped is public and does not look at the button's state.
    if (card == nullptr || word.empty()) return;
    card->Tapped(word, OnGrid() ? WordCardUI::Placement::OverGrid : WordCardUI::Placement::Centre,
                 gameObject().transform().worldRect());
}

void FoundWordTap::lateUpdate() {
    if (m_Button == nullptr) return;
    const bool takes = hasWord() && WordCardUI::Instance() != nullptr && WordCardUI::CardsOn();
    if (m_Button->interactable() != takes) m_Button->setInteractable(takes);
}

}  // namespace Quenlit::Glyphwell::UI
