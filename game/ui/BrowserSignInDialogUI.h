// The dialog shown while a sign-in waits for the player in the browser (Google's consent page): a
// title, one line telling the player to finish there, and CANCEL. The sign-in closes it when the
// browser answers or the wait times out; CANCEL and the back key close it at once and run the cancel
// callback, which ends the sign-in as a failed one.
//
// The panel, its scale-in and the blocker with its fade are DialogUI's. Layout, colours and texts are
// scene data (game/scene/SignInScene). Main thread only.
#pragma once

#include <functional>
#include <string_view>

#include "engine/ui/Text.h"
#include "game/ui/UIBase.h"

namespace Quenlit::Glyphwell::UI {

class BrowserSignInDialogUI : public DialogUI {
  public:
    // Set with the scene.
    engine::ui::Text* m_MessageText = nullptr;

    std::function<void()> OnCancelButtonClickedCallback;

    // Shows the dialog unless it is up already.
    void Show() override;
    // Closes it; nothing when it is not up.
    void Hide() override;
    using UIBase::Hide;
    // The back key cancels, exactly like CANCEL.
    void OnBackButtonPressed() override { OnCancelButtonClicked(); }
    // Bound to CANCEL by the scene.
    void OnCancelButtonClicked();

    std::string_view typeName() const override { return "BrowserSignInDialogUI"; }

  private:
    bool _open = false;
};

}  // namespace Quenlit::Glyphwell::UI
