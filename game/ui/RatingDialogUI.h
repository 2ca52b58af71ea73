// The rating dialog: a message and two buttons. The buttons only run their callbacks (the rating
// offer's rate-now callback closes the dialog first); the back key closes it and pays nothing.
#pragma once

#include <functional>
#include <string>

#include "engine/ui/Text.h"
#include "game/ui/BackButtonHandler.h"
#include "game/ui/UIBase.h"

namespace Quenlit::Glyphwell::UI {

class RatingDialogUI : public DialogUI {
  public:
    using Callback = std::function<void()>;

    engine::ui::Text* _messageText = nullptr;
    Callback OnRateNowButtonClickedCallback;
    Callback OnRateLaterButtonClickedCallback;

    std::string Message() const { return _messageText != nullptr ? _messageText->text() : std::string(); }
    void Message(const std::string& text) {
        if (_messageText != nullptr) _messageText->setText(text);
    }

    void Show() override {
        BackButtonHandler::PushToBackButtonStack(this);
        ShowDialog();
    }
    void OnRateNowButtonClicked() {
        if (OnRateNowButtonClickedCallback) OnRateNowButtonClickedCallback();
    }
    void OnRateLaterButtonClicked() {
        if (OnRateLaterButtonClickedCallback) OnRateLaterButtonClickedCallback();
    }

    std::string_view typeName() const override { return "RatingDialogUI"; }
};

}  // namespace Quenlit::Glyphwell::UI
