/*
 * Passes values between the level flow and the prize screen's widgets, and button presses on to
 * the callbacks. The widgets hold the state, so a getter reads back what its widget has. A missing
 * widget is tolerated: its setter does nothing, and its getter gives an empty string, zero or
 * false.
 */
#include "game/ui/BonusWordsUI.h"

#include "game/ui/BackButtonHandler.h"

namespace Quenlit::Glyphwell::UI {

void BonusWordsUI::BonusAmount(const std::string& text) {
    if (m_BonusAmountText != nullptr) m_BonusAmountText->setText(text);
}
std::string BonusWordsUI::BonusAmount() const {
    return m_BonusAmountText != nullptr ? m_BonusAmountText->text() : std::string();
}
void BonusWordsUI::CollectedWords(const std::string& text) {
    if (m_CollectedWordsText != nullptr) m_CollectedWordsText->setText(text);
}
std::string BonusWordsUI::CollectedWords() const {
    return m_CollectedWordsText != nullptr ? m_CollectedWordsText->text() : std::string();
}
void BonusWordsUI::Progress(float value) {
    if (m_ProgressSlider != nullptr) m_ProgressSlider->setValue(value);
}
float BonusWordsUI::Progress() const {
    return m_ProgressSlider != nullptr ? m_ProgressSlider->value() : 0.0f;
}
// The button's interactable flag is the state that the getter reports; the group changes the look
// alone, to 0.4 opacity by default when disabled.
void BonusWordsUI::IsCollectEnabled(bool enabled) {
    if (m_CollectButton != nullptr) m_CollectButton->setInteractable(enabled);
    if (m_CollectButtonGroup != nullptr)
        m_CollectButtonGroup->setAlpha(enabled ? 1.0f : collectDisabledAlpha);
}
bool BonusWordsUI::IsCollectEnabled() const {
    return m_CollectButton != nullptr && m_CollectButton->interactable();
}
engine::Vector2 BonusWordsUI::CollectButtonPosition() const {
    return m_CollectButton != nullptr ? m_CollectButton->gameObject().transform().position()
                                      : engine::Vector2{};
}

void BonusWordsUI::Show() {
    BackButtonHandler::PushToBackButtonStack(this);
    ShowDialog();
}

void BonusWordsUI::Hide() {
    HideDialog();
}

void BonusWordsUI::OnBackButtonPressed() {
    OnCloseButtonClicked();
}

void BonusWordsUI::OnBonusWordsButtonClicked() {
    if (OnBonusWordsButtonClickedCallback) OnBonusWordsButtonClickedCallback();
}
void BonusWordsUI::OnTutorialButtonClicked() {
    if (OnTutorialButtonClickedCallback) OnTutorialButtonClickedCallback();
}
// Leaves the screen open and does not check whether collecting is enabled; the callback decides
// what follows.
void BonusWordsUI::OnCollectButtonClicked() {
    if (OnCollectButtonClickedCallback) OnCollectButtonClickedCallback();
}
// The back key comes through here too, so both ways of closing start the hide first and then run
// the callback.
void BonusWordsUI::OnCloseButtonClicked() {
    Hide();
    if (OnCloseButtonClickedCallback) OnCloseButtonClickedCallback();
}

}  // namespace Quenlit::Glyphwell::UI
