/*
 * Turns a share request into clipboard text and a toast on the desktop, and into a recorded sheet
 * that a test closes by hand in the fake. The desktop copies first, because both the toast and the
 * reported result depend on whether the copy worked.
 */
#include <cstdlib>
#include <string>

#include "engine/Engine.h"
#include "platform/native/NativePlugin.h"

namespace platform::native {

namespace {

// A path as a player reads it: the home folder as "~".
std::string shownPath(const std::string& path) {
    const char* home = std::getenv("HOME");
    if (home == nullptr || *home == '\0') return path;
    std::string h = home;
    while (h.size() > 1 && h.back() == '/') h.pop_back();
    // The slash after the prefix must match too: with HOME=/home/ann, /home/ann/a.jpg becomes
    // ~/a.jpg, while /home/anna/a.jpg comes back whole.
    if (path.size() > h.size() && path.compare(0, h.size(), h) == 0 && path[h.size()] == '/')
        return "~" + path.substr(h.size());
    return path;
}

}  // namespace

std::optional<std::filesystem::path> DesktopNativePlugin::picturesFolder(std::string* why) {
    if (!_playersFolders) return std::nullopt;
    std::string error;
    auto folder = UserDirs::Pictures(error, _environment);
    // Overwrites whatever the caller had in `why`, even when a folder was found; with the players'
    // folders off it is left untouched.
    if (why != nullptr) *why = error;
    return folder;
}

void DesktopNativePlugin::usePlayersFolders(UserDirs::Environment environment) {
    _playersFolders = true;
    _environment = std::move(environment);
}

void DesktopNativePlugin::showShareSheet(const ShareSheet& sheet, ShareSheetClosed onClosed) {
    engine::Engine* engine = engine::Engine::current();
    if (engine == nullptr) {
        if (onClosed) onClosed(ShareResult::Cancelled);
        return;
    }
    std::string clip;
    for (const std::string* part : {&sheet.text, &sheet.url}) {
        if (part->empty()) continue;
        // The separator goes in only after earlier text, so a sheet with just an address gives no
        // leading blank line.
        if (!clip.empty()) clip += '\n';
        clip += *part;
    }
    const bool copied = engine->application().setClipboardText(clip);
    std::string toast = copied ? kLinkCopiedToast : kCopyFailedToast;
    if (!sheet.imagePath.empty()) toast = kScreenshotSavedToast + shownPath(sheet.imagePath) + "\n" + toast;
    showToast(toast);
    // A phone reports the sheet's end later, from its own activity; so does this one, so callers
    // never see the report inside their own call.
    const ShareResult result = copied ? ShareResult::Shared : ShareResult::Cancelled;
    engine->post([onClosed = std::move(onClosed), result] {
        if (onClosed) onClosed(result);
    });
}

void FakeNativePlugin::showShareSheet(const ShareSheet& sheet, ShareSheetClosed onClosed) {
    shareSheets.push_back(sheet);
    _openSheets.push_back(std::move(onClosed));
}

bool FakeNativePlugin::closeShareSheet(ShareResult result) {
    if (_openSheets.empty()) return false;
    // The callback leaves the queue before it runs, so it may itself show or close a sheet.
    ShareSheetClosed onClosed = std::move(_openSheets.front());
    _openSheets.erase(_openSheets.begin());
    if (onClosed) onClosed(result);
    return true;
}

}  // namespace platform::native
