// The paged screen promoting the maker's other games, one page each. Each download button first
// closes the screen, then runs its callback (nobody sets Tansy's, so that one only closes).
#pragma once

#include <functional>

#include "game/ui/PagedDialogUI.h"

namespace Quenlit::Glyphwell::UI {

class OtherGamesUI : public PagedDialogUI {
  public:
    using Callback = std::function<void()>;

    Callback OnDownloadMarlowButtonClickedCallback;
    Callback OnDownloadKestrelButtonClickedCallback;
    Callback OnDownloadTansyButtonClickedCallback;

    void OnMarlowDownloadButtonClicked() { closeThen(OnDownloadMarlowButtonClickedCallback); }
    void OnKestrelDownloadButtonClicked() { closeThen(OnDownloadKestrelButtonClickedCallback); }
    void OnTansyDownloadButtonClicked() { closeThen(OnDownloadTansyButtonClickedCallback); }

    std::string_view typeName() const override { return "OtherGamesUI"; }

  private:
    void closeThen(const Callback& callback) {
        Hide();
        if (callback) callback();
    }
};

}  // namespace Quenlit::Glyphwell::UI
