/*
 * Shares on the desktop by copying to the clipboard and showing a toast, and in the fake by
 * queueing sheets for a test to close. The desktop posts its result to the engine; the fake holds
 * each callback until closeShareSheet supplies the result.
 */
#include <string>

#include "engine/Engine.h"
#include "platform/native/NativePlugin.h"

namespace platform::native {

void DesktopNativePlugin::showShareSheet(const ShareSheet& sheet, ShareSheetClosed onClosed) {
    engine::Engine* engine = engine::Engine::current();
    if (engine == nullptr) {
        // Without an engine there is nothing to post to, so this report comes inside the call.
        if (onClosed) onClosed(ShareResult::Cancelled);
        return;
    }
    std::string clip;
    // Empty parts add no line: text "Hi" with only a picture "a.png" gives two lines.
    for (const std::string* part : {&sheet.text, &sheet.url, &sheet.imagePath}) {
        if (part->empty()) continue;
        if (!clip.empty()) clip += '\n';
        clip += *part;
    }
    const bool copied = engine->application().setClipboardText(clip);
    showToast(!copied                   ? kCopyFailedToast
              : sheet.imagePath.empty() ? kLinkCopiedToast
                                        : kScreenshotLinkCopiedToast);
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
    // Oldest sheet first, removed before its callback runs, so the callback may open or close
    // another.
    ShareSheetClosed onClosed = std::move(_openSheets.front());
    _openSheets.erase(_openSheets.begin());
    if (onClosed) onClosed(result);
    return true;
}

}  // namespace platform::native
