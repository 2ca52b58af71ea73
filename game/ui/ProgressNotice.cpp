/*
 * Tells the player, through the shared message dialog, that saved progress was set aside or cannot
 * be saved. Update first settles a warning it showed earlier, then shows at most one new notice,
 * and only when the dialog is free. Each kind is told once, as its flag stays set.
 */
#include "game/ui/ProgressNotice.h"

#include "engine/Preferences.h"
#include "game/ui/MessageDialogUI.h"

namespace Quenlit::Glyphwell::UI {

std::string ProgressNotice::CannotSaveMessage(const std::string& cause) {
    return "Your progress cannot be saved: " + cause +
           ". The game keeps it while it runs and saves it as soon as it can.";
}

std::string ProgressNotice::KeptAsideMessage(const std::filesystem::path& keptAs) {
    return "Your saved progress was damaged and could not be read. It is kept as " +
           keptAs.filename().string() + " in the game's data folder, and the game starts afresh.";
}

std::string ProgressNotice::EntryKeptAsideMessage() {
    return "Your saved progress could not be read. It is kept aside in the game's data folder, and the game "
           "starts afresh.";
}

void ProgressNotice::Update(const engine::Preferences& preferences, MessageDialogUI* dialog,
                            bool entryKeptAside) {
    if (dialog == nullptr) return;
    if (!_cannotSaveShown.empty()) {
        // The dialog is shared, so the warning is recognised by its exact text.
        const bool stillOurs = dialog->IsShown() && dialog->Message() == _cannotSaveShown;
        // A save that works ends the warning; one the player closed, or another message took over,
        // is no longer ours to close.
        if (stillOurs && preferences.saveProblem().empty()) dialog->Hide(std::function<void()>{});
        if (!stillOurs || preferences.saveProblem().empty()) _cannotSaveShown.clear();
    }
    // A notice that finds the dialog in use is not marked as told, so a later Update can still
    // show it.
    if (dialog->IsShown()) return;
    if (!_toldKeptAside && (!preferences.keptAside().empty() || entryKeptAside)) {
        _toldKeptAside = true;
        // The file's own notice wins when both causes hold, as it can name the file kept.
        show(*dialog, !preferences.keptAside().empty() ? KeptAsideMessage(preferences.keptAside())
                                                       : EntryKeptAsideMessage());
        return;
    }
    if (!_toldCannotSave && !preferences.saveProblem().empty()) {
        _toldCannotSave = true;
        // The text is stored because the problem's wording may differ by the next comparison.
        _cannotSaveShown = CannotSaveMessage(preferences.saveProblem());
        show(*dialog, _cannotSaveShown);
    }
}

void ProgressNotice::show(MessageDialogUI& dialog, std::string message) {
    // The empty second label leaves "OK" as the only answer, which the back key then gives too.
    dialog.SetData(TITLE, message, "OK", nullptr, "", nullptr, false, nullptr);
    dialog.Show();
}

}  // namespace Quenlit::Glyphwell::UI
