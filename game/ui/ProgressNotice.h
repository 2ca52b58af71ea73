// Tells the player, in the game's message dialog, what the preferences store knows about their
// saved progress:
// - it cannot be saved, and why ("no space left on the device"): once a run. The changes stay in
//   memory and every change tries again; the dialog stays until dismissed, and closes by itself
//   when a later save works.
// - it was found damaged and kept aside (under which name): once, at start.
// While the dialog holds another message the notice waits for it to close. The screen controller
// polls it once a frame. Main thread only.
#pragma once

#include <filesystem>
#include <string>

namespace engine {
class Preferences;
}

namespace Quenlit::Glyphwell::UI {

class MessageDialogUI;

class ProgressNotice {
  public:
    static constexpr const char* TITLE = "OOPS!";

    void Update(const engine::Preferences& preferences, MessageDialogUI* dialog);

    static std::string CannotSaveMessage(const std::string& cause);
    static std::string KeptAsideMessage(const std::filesystem::path& keptAs);

  private:
    void show(MessageDialogUI& dialog, std::string message);

    bool _toldKeptAside = false;
    bool _toldCannotSave = false;
    std::string _cannotSaveShown;  // the warning's text while it is up
};

}  // namespace Quenlit::Glyphwell::UI
