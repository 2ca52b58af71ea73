/*
 * Writes and reads a row's label; without one, setting does nothing and reading gives an empty
 * string.
 */
#include "game/ui/BonusWordItemUI.h"

namespace Quenlit::Glyphwell::UI {

void BonusWordItemUI::WordText(const std::string& text) {
    if (m_WordText == nullptr) return;
    m_WordText->setText("");
    m_WordText->setText(text);
}

std::string BonusWordItemUI::WordText() const {
    return m_WordText != nullptr ? m_WordText->text() : std::string();
}

}  // namespace Quenlit::Glyphwell::UI
