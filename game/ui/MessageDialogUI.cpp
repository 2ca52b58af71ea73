/*
 * Fills the dialog, shows it and turns each answer into a hide followed by that answer's callback.
 * SetData clears the previous question through ResetData and then writes labels and callbacks;
 * Show comes after it. The label setters also decide what is visible, and OnBackButtonPressed
 * relies on the second label to tell a question from a notice.
 */
#include "game/ui/MessageDialogUI.h"

#include "engine/ui/FocusScope.h"
#include "game/ui/BackButtonHandler.h"

namespace Quenlit::Glyphwell::UI {

namespace {
std::string textOf(const engine::ui::Text* t) {
    return t != nullptr ? t->text() : std::string();
}
// An empty value hides the object given as shown; either pointer may be null and is then skipped.
void setLabel(engine::ui::Text* label, engine::GameObject* shown, const std::string& value) {
    if (label != nullptr) label->setText(value);
    if (shown != nullptr) shown->setActive(!value.empty());
}
engine::GameObject* objectOf(engine::Component* c) {
    return c != nullptr ? &c->gameObject() : nullptr;
}
}  // namespace

std::string MessageDialogUI::Title() const {
    return textOf(_titleText);
}
void MessageDialogUI::Title(const std::string& value) {
    setLabel(_titleText, objectOf(_titleText), value);
}
std::string MessageDialogUI::Message() const {
    return textOf(_messageText);
}
void MessageDialogUI::Message(const std::string& value) {
    setLabel(_messageText, objectOf(_messageText), value);
}
std::string MessageDialogUI::Button1Text() const {
    return textOf(_button1Text);
}
void MessageDialogUI::Button1Text(const std::string& value) {
    // The button's object is passed, not the label's, so an empty text removes the whole button.
    setLabel(_button1Text, objectOf(Button1), value);
}
std::string MessageDialogUI::Button2Text() const {
    return textOf(_button2Text);
}
void MessageDialogUI::Button2Text(const std::string& value) {
    setLabel(_button2Text, objectOf(Button2), value);
}

void MessageDialogUI::SetData(const std::string& a_strTitleText, const std::string& a_strMessageText,
                              const std::string& a_strButton1Text, Callback a_button1Callback,
                              const std::string& a_strButton2Text, Callback a_button2Callback,
                              bool a_bShowCloseButton, Callback a_closeButtonCallback) {
    // Comes first, because it would wipe anything already filled in.
    ResetData();
    Title(a_strTitleText);
    Message(a_strMessageText);
    Button1Text(a_strButton1Text);
    button1Callback = std::move(a_button1Callback);
    Button2Text(a_strButton2Text);
    button2Callback = std::move(a_button2Callback);
    if (CloseButton != nullptr) CloseButton->gameObject().setActive(a_bShowCloseButton);
    closeButtonCallback = std::move(a_closeButtonCallback);
}

// Lasts until ResetData makes Button1 the primary again. Without a FocusScope on the dialog it has
// no effect.
void MessageDialogUI::FocusTheSecondAnswer() {
    if (auto* scope = gameObject().getComponent<engine::ui::FocusScope>()) scope->primary = Button2;
}

// The empty texts also hide the title, the message and both buttons. The close button's visibility
// is left as it is; SetData sets it each time.
void MessageDialogUI::ResetData() {
    if (auto* scope = gameObject().getComponent<engine::ui::FocusScope>()) scope->primary = Button1;
    Title("");
    Message("");
    Button1Text("");
    Button2Text("");
    button1Callback = nullptr;
    button2Callback = nullptr;
    closeButtonCallback = nullptr;
}

void MessageDialogUI::Show() {
    BackButtonHandler::PushToBackButtonStack(this);
    ShowDialog();
}

void MessageDialogUI::Hide(std::function<void()> a_onHideComplete) {
    HideDialog(std::move(a_onHideComplete));
}

// With "Yes" and "No" this answers "No"; with "OK" and an empty second label it answers "OK".
void MessageDialogUI::OnBackButtonPressed() {
    if (Button2Text().empty())
        OnButton1Clicked();
    else
        OnButton2Clicked();
}

// Each button hands its callback to the hide: the stored one may be replaced before it runs (a
// callback that fills the dialog again), so the one to run is taken now.
void MessageDialogUI::OnButton1Clicked() {
    Hide([cb = button1Callback] {
        if (cb) cb();
    });
}

void MessageDialogUI::OnButton2Clicked() {
    Hide([cb = button2Callback] {
        if (cb) cb();
    });
}

void MessageDialogUI::OnCloseButtonClicked() {
    // Runs its own callback, not the second button's, so closing from the corner can differ from
    // answering "No".
    Hide([cb = closeButtonCallback] {
        if (cb) cb();
    });
}

}  // namespace Quenlit::Glyphwell::UI
