// The dialog of a Facebook sign-in that waits for the player (the desktop's device login): the code
// to enter, large and as the service gives it, the address to enter it at, whether the browser opened
// that page, the time the code has left, and COPY CODE, OPEN BROWSER and CANCEL. It stays up for the
// whole wait; the sign-in closes it when the wait ends (authorised, expired, refused). CANCEL and the
// back key close it at once and run the cancel callback, which ends the sign-in.
//
// The panel, its scale-in and the blocker with its fade are DialogUI's. Layout, colours, texts and
// timings are scene data (game/scene/SignInScene). Main thread only.
#pragma once

#include <functional>
#include <string>
#include <string_view>

#include "engine/ui/Text.h"
#include "game/ui/UIBase.h"

namespace Quenlit::Glyphwell::UI {

class FacebookCodeDialogUI : public DialogUI {
  public:
    // Set with the scene.
    engine::ui::Text* m_UserCodeText = nullptr;
    engine::ui::Text* m_AddressText = nullptr;
    engine::ui::Text* m_BrowserNoteText = nullptr;
    engine::ui::Text* m_TimeLeftText = nullptr;
    std::string browserOpenedNote;  // under the address when the browser shows the page
    std::string browserFailedNote;  // when it could not be opened
    engine::Color noteOpenedColour;
    engine::Color noteFailedColour;
    std::string timeLeftFormat;      // "{0}" is the time left as m:ss
    std::string expiredText;         // once the time is up, until the sign-in ends the wait
    std::string codeCopiedToast;     // what COPY CODE says when the code is on the clipboard
    std::string codeNotCopiedToast;  // and when the clipboard refused it

    std::function<void()> OnCopyCodeButtonClickedCallback;
    std::function<void()> OnOpenBrowserButtonClickedCallback;
    std::function<void()> OnCancelButtonClickedCallback;

    // Fills the dialog for a waiting sign-in: the code, the address (shown without its scheme), when
    // the code runs out (engine unscaled time) and whether the browser opened the page.
    void SetPrompt(const std::string& userCode, const std::string& address, double expiresAt,
                   bool browserOpened);
    void BrowserOpened(bool opened);
    const std::string& UserCode() const { return _userCode; }
    // The time-left line as it reads now.
    std::string TimeLeftText() const;

    // Shows the dialog unless it is up already (a new prompt only refills it).
    void Show() override;
    // Closes it (the wait is over); nothing when it is not up.
    void Hide() override;
    using UIBase::Hide;
    // The back key cancels, exactly like CANCEL.
    void OnBackButtonPressed() override { OnCancelButtonClicked(); }

    // Bound to the buttons by the scene.
    void OnCopyCodeButtonClicked();
    void OnOpenBrowserButtonClicked();
    void OnCancelButtonClicked();

    std::string_view typeName() const override { return "FacebookCodeDialogUI"; }

  protected:
    void update() override;

  private:
    void refreshTimeLeft();
    std::string _userCode;
    double _expiresAt = 0;
    int _shownSeconds = -1;
    bool _open = false;
};

}  // namespace Quenlit::Glyphwell::UI
