/*
 * Puts the dialog on the back-button stack before showing it, and treats an unset callback as a
 * plain close.
 */
#include "game/ui/InGameOptionsUI.h"

#include "game/ui/BackButtonHandler.h"

namespace Quenlit::Glyphwell::UI {

void InGameOptionsUI::Show() {
    BackButtonHandler::PushToBackButtonStack(this);
    ShowDialog();
}

void InGameOptionsUI::closeThen(const Callback& callback) {
    Hide();
    if (callback) callback();
}

}  // namespace Quenlit::Glyphwell::UI
