// Tells the player, in the game's message dialog, what the preferences store knows about their
// saved progress:
// - it cannot be saved, and why ("no space left on the device"): once a run. The changes stay in
//   memory and every change tries again; the dialog stays until dismissed, and closes by itself
//   when a later save works.
// - it was found damaged and kept aside (the file under which name, or the store's entry inside it):
//   once, at start.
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

    // `entryKeptAside`: the store's document in the file could not be read and was kept beside it.
    void Update(const engine::Preferences& preferences, MessageDialogUI* dialog, bool entryKeptAside = false);

    static std::string CannotSaveMessage(const std::string& cause);
    static std::string KeptAsideMessage(const std::filesystem::path& keptAs);
    static std::string EntryKeptAsideMessage();

  private:
    void show(MessageDialogUI& dialog, std::string message);

    bool _toldKeptAside = false;
    bool _toldCannotSave = false;
    std::string _cannotSaveShown;  // the warning's text while it is up
};

}  // namespace Quenlit::Glyphwell::UI
