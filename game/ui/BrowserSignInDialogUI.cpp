/*
 * Opens and closes the sign-in dialog; _open drops repeated calls, so each showing pushes one
 * back-key entry.
 */
#include "game/ui/BrowserSignInDialogUI.h"

#include "game/ui/BackButtonHandler.h"

namespace Quenlit::Glyphwell::UI {

void BrowserSignInDialogUI::Show() {
    if (_open) return;
    _open = true;
    BackButtonHandler::PushToBackButtonStack(this);
    ShowDialog();
}

void BrowserSignInDialogUI::Hide() {
    if (!_open) return;
    _open = false;
    HideDialog();
}

void BrowserSignInDialogUI::OnCancelButtonClicked() {
    Hide();
    if (OnCancelButtonClickedCallback) {
        // Runs a copy, so the callback may replace or clear the member while running.
        auto callback = OnCancelButtonClickedCallback;
        callback();
    }
}

}  // namespace Quenlit::Glyphwell::UI
