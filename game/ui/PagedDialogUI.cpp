/*
 * Opens a paged dialog and keeps its pages, indicators and buttons in step. Show, ShowAt and the
 * two turning methods go through ShowPanel, which alone sets m_iCurrentPanel.
 */
#include "game/ui/PagedDialogUI.h"

#include "game/ui/BackButtonHandler.h"

namespace Quenlit::Glyphwell::UI {

void PagedDialogUI::Show() {
    ShowAt(0);
}

void PagedDialogUI::ShowAt(std::int32_t a_iIndex) {
    BackButtonHandler::PushToBackButtonStack(this);
    ShowPanel(a_iIndex);
    ShowDialog();
}

void PagedDialogUI::ShowPanel(std::int32_t a_iIndex) {
    const auto count = static_cast<std::int32_t>(m_Pages.size());
    if (count == 0) return;
    // Of 5 pages, index 9 becomes 4 and index -2 becomes 0.
    if (a_iIndex < 0) a_iIndex = 0;
    if (a_iIndex >= count) a_iIndex = count - 1;
    m_iCurrentPanel = a_iIndex;
    for (engine::GameObject* page : m_Pages)
        if (page != nullptr) page->setActive(false);
    if (m_Pages[static_cast<std::size_t>(a_iIndex)] != nullptr)
        m_Pages[static_cast<std::size_t>(a_iIndex)]->setActive(true);
    // Indicators are counted separately, so their number need not match the pages.
    for (std::size_t i = 0; i < m_PageIndicators.size(); ++i) {
        engine::GameObject* indicator = m_PageIndicators[i];
        if (indicator == nullptr) continue;
        if (engine::GameObject* lit = indicator->find("On"))
            lit->setActive(static_cast<std::int32_t>(i) == a_iIndex);
    }
    // A single page is both first and last: only the finish button shows.
    if (m_NextButton != nullptr) m_NextButton->setActive(a_iIndex < count - 1);
    if (m_FinishButton != nullptr) m_FinishButton->setActive(a_iIndex == count - 1);
    if (m_PreviousButton != nullptr) m_PreviousButton->setActive(a_iIndex != 0);
}

void PagedDialogUI::NextPanel() {
    // The cast keeps the subtraction signed: with no pages the limit is -1 and nothing turns.
    if (m_iCurrentPanel < static_cast<std::int32_t>(m_Pages.size()) - 1) ShowPanel(m_iCurrentPanel + 1);
}

void PagedDialogUI::PreviousPanel() {
    if (m_iCurrentPanel > 0) ShowPanel(m_iCurrentPanel - 1);
}

}  // namespace Quenlit::Glyphwell::UI
