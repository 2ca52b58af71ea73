/*
 * Shows a sign-in code with a countdown and passes button presses on to callbacks. SetPrompt fills
 * the labels and may run while the dialog is up. Show and Hide keep _open, which prevents a second
 * push on the back-key stack and lets update count down only while the dialog is open. Hide by
 * itself does not run the cancel callback.
 */
#include "game/ui/FacebookCodeDialogUI.h"

#include <algorithm>
#include <cmath>

#include "engine/Engine.h"
#include "game/ui/BackButtonHandler.h"

namespace Quenlit::Glyphwell::UI {

namespace {
void setText(engine::ui::Text* label, const std::string& text) {
    if (label != nullptr) label->setText(text);
}

// "7:00", "0:09".
std::string minutesAndSeconds(int seconds) {
    // Minutes are not split into hours: 65 gives "1:05" and 3600 gives "60:00".
    const int s = seconds % 60;
    return std::to_string(seconds / 60) + (s < 10 ? ":0" : ":") + std::to_string(s);
}

std::string withoutScheme(const std::string& address) {
    const auto scheme = address.find("://");
    std::string shown = scheme == std::string::npos ? address : address.substr(scheme + 3);
    while (!shown.empty() && shown.back() == '/') shown.pop_back();
    return shown;
}
}  // namespace

void FacebookCodeDialogUI::SetPrompt(const std::string& userCode, const std::string& address,
                                     double expiresAt, bool browserOpened) {
    _userCode = userCode;
    _expiresAt = expiresAt;
    // The count is clamped to 0 or more, so -1 never matches it and the refresh below writes the
    // line even when the seconds left are unchanged.
    _shownSeconds = -1;
    setText(m_UserCodeText, userCode);
    setText(m_AddressText, withoutScheme(address));
    BrowserOpened(browserOpened);
    refreshTimeLeft();
}

void FacebookCodeDialogUI::BrowserOpened(bool opened) {
    setText(m_BrowserNoteText, opened ? browserOpenedNote : browserFailedNote);
    if (m_BrowserNoteText != nullptr)
        m_BrowserNoteText->setColor(opened ? noteOpenedColour : noteFailedColour);
}

std::string FacebookCodeDialogUI::TimeLeftText() const {
    return m_TimeLeftText != nullptr ? m_TimeLeftText->text() : std::string();
}

void FacebookCodeDialogUI::refreshTimeLeft() {
    const engine::Engine* running = engine::Engine::current();
    const double now = running != nullptr ? running->time().unscaledTime() : 0;
    // Whole seconds, rounded up: the line reads 0:00 only when the time is up.
    const int seconds = std::max(0, static_cast<int>(std::ceil(_expiresAt - now)));
    // With 8.2 s left the count is 9. Later frames return here until it changes, so the label is
    // not rewritten every frame.
    if (seconds == _shownSeconds) return;
    _shownSeconds = seconds;
    if (seconds == 0) {
        setText(m_TimeLeftText, expiredText);
        return;
    }
    std::string line = timeLeftFormat;
    const auto at = line.find("{0}");
    // A format without the placeholder is shown as it stands.
    if (at != std::string::npos) line.replace(at, 3, minutesAndSeconds(seconds));
    setText(m_TimeLeftText, line);
}

void FacebookCodeDialogUI::update() {
    if (_open) refreshTimeLeft();
}

void FacebookCodeDialogUI::Show() {
    if (_open) return;
    _open = true;
    BackButtonHandler::PushToBackButtonStack(this);
    ShowDialog();
}

void FacebookCodeDialogUI::Hide() {
    if (!_open) return;
    _open = false;
    HideDialog();
}

void FacebookCodeDialogUI::OnCopyCodeButtonClicked() {
    if (OnCopyCodeButtonClickedCallback) OnCopyCodeButtonClickedCallback();
}

void FacebookCodeDialogUI::OnOpenBrowserButtonClicked() {
    if (OnOpenBrowserButtonClickedCallback) OnOpenBrowserButtonClickedCallback();
}

void FacebookCodeDialogUI::OnCancelButtonClicked() {
    // Closed first, so a callback that calls Hide finds _open false and returns at once. The
    // callback runs even when the dialog was not up.
    Hide();
    if (OnCancelButtonClickedCallback) {
        // Runs from a copy, so the callback may replace or clear the member without destroying the
        // function being run.
        auto callback = OnCancelButtonClickedCallback;
        callback();
    }
}

}  // namespace Quenlit::Glyphwell::UI
