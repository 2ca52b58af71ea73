// The in-game options dialog: home, settings, chapters and resume. Each button first closes the
// dialog and then runs its callback; nothing sets the resume callback, so resume only closes it.
#pragma once

#include <functional>

#include "game/ui/UIBase.h"

namespace Quenlit::Glyphwell::UI {

class InGameOptionsUI : public DialogUI {
  public:
    using Callback = std::function<void()>;

    Callback OnHomeButtonClickedCallback;
    Callback OnSettingsButtonClickedCallback;
    Callback OnChapterButtonClickedCallback;
    Callback OnResumeButtonClickedCallback;

    void Show() override;

    void OnHomeButtonClicked() { closeThen(OnHomeButtonClickedCallback); }
    void OnSettingsButtonClicked() { closeThen(OnSettingsButtonClickedCallback); }
    void OnChapterButtonClicked() { closeThen(OnChapterButtonClickedCallback); }
    void OnResumeButtonClicked() { closeThen(OnResumeButtonClickedCallback); }

    std::string_view typeName() const override { return "InGameOptionsUI"; }

  private:
    void closeThen(const Callback& callback);
};

}  // namespace Quenlit::Glyphwell::UI
