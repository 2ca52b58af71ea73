/*
 * Fills the bonus dialog's labels and runs the collect callback after telling the dialog to hide.
 */
#include "game/ui/BonusDialogUI.h"

#include "game/ui/BackButtonHandler.h"

namespace Quenlit::Glyphwell::UI {

void BonusDialogUI::TitleText(const std::string& text) {
    if (m_TitleText == nullptr) return;
    m_TitleText->setText("");
    m_TitleText->setText(text);
}

void BonusDialogUI::ValueText(const std::string& text) {
    if (m_ValueText == nullptr) return;
    m_ValueText->setText("");
    m_ValueText->setText(text);
}

void BonusDialogUI::Show() {
    BackButtonHandler::PushToBackButtonStack(this);
    ShowDialog();
}

void BonusDialogUI::OnCollectButtonClicked() {
    Hide();
    if (OnCollectButtonClickedCallback) {
        // Calls a copy, so the callback can set a new one on this dialog without destroying the
        // function that is running.
        auto callback = OnCollectButtonClickedCallback;
        callback();
    }
}

}  // namespace Quenlit::Glyphwell::UI
