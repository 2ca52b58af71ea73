// The general question and notice dialog: a title, a message, one or two buttons and a close button
// in the corner, over a blocker that darkens and catches touches below. Callers fill it with
// SetData and then Show it. A button first closes the dialog and, once the panel is inactive, runs
// its callback, so a callback may fill and show the dialog again. Main thread only.
#pragma once

#include <functional>
#include <string>

#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "game/ui/UIBase.h"

namespace Quenlit::Glyphwell::UI {

class MessageDialogUI : public DialogUI {
  public:
    using Callback = std::function<void()>;

    // Set with the scene, in declaration order.
    engine::ui::Text* _titleText = nullptr;
    engine::ui::Text* _messageText = nullptr;
    engine::ui::Button* Button1 = nullptr;
    engine::ui::Text* _button1Text = nullptr;
    engine::ui::Button* Button2 = nullptr;
    engine::ui::Text* _button2Text = nullptr;
    engine::ui::Button* CloseButton = nullptr;
    Callback button1Callback;
    Callback button2Callback;
    Callback closeButtonCallback;

    // Reading gives the label's text; writing sets it and shows the label (title, message) or the
    // button (the two button labels) exactly when the text is not empty.
    std::string Title() const;
    void Title(const std::string& value);
    std::string Message() const;
    void Message(const std::string& value);
    std::string Button1Text() const;
    void Button1Text(const std::string& value);
    std::string Button2Text() const;
    void Button2Text(const std::string& value);

    // A question whose first answer leaves (the game, a level): the focus starts on the second, so an
    // Enter pressed out of habit keeps the player where they are. Until the next SetData.
    void FocusTheSecondAnswer();

    // Fills the dialog (after ResetData); does not show it.
    void SetData(const std::string& a_strTitleText, const std::string& a_strMessageText,
                 const std::string& a_strButton1Text, Callback a_button1Callback,
                 const std::string& a_strButton2Text, Callback a_button2Callback, bool a_bShowCloseButton,
                 Callback a_closeButtonCallback);
    void ResetData();

    // No check whether the dialog is already shown: a second Show lists it twice.
    void Show() override;
    // The parameterless Hide does nothing on this dialog: it closes through its buttons, the back
    // key or Hide(callback).
    void Hide() override {}
    void Hide(std::function<void()> a_onHideComplete) override;
    // Two buttons: acts as the second ("No"); one button: acts as it.
    void OnBackButtonPressed() override;

    // Bound to the three buttons by the scene.
    void OnButton1Clicked();
    void OnButton2Clicked();
    void OnCloseButtonClicked();

    std::string_view typeName() const override { return "MessageDialogUI"; }
};

}  // namespace Quenlit::Glyphwell::UI
