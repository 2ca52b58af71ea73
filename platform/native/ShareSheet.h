// What the native share sheet is given and what it reports. On a phone the sheet lists the apps that
// can take the text, the address and the picture; the desktop has no sheet and puts them on the
// clipboard instead (DesktopNativePlugin::showShareSheet).
#pragma once

#include <functional>
#include <string>

namespace platform::native {

struct ShareSheet {
    std::string text;       // the message, may be empty
    std::string url;        // the address shared with it, may be empty
    std::string imagePath;  // a picture file to attach; empty for none
    // Where the player last touched, in screen pixels (origin top-left): tablets show the sheet as
    // a popover pointing there; phones and the desktop ignore it.
    float anchorX = 0, anchorY = 0;
};

// How the sheet closed. Shared: the content went somewhere (on the desktop: onto the clipboard);
// Cancelled: the player closed it, or the system could not take the content.
enum class ShareResult { Shared, Cancelled };

using ShareSheetClosed = std::function<void(ShareResult)>;

// The texts the desktop sheet's toast shows.
inline constexpr const char* kLinkCopiedToast = "Link copied to the clipboard";
inline constexpr const char* kCopyFailedToast = "Could not copy the link";
// With a picture: "Screenshot saved: ~/Pictures/Glyphwell/85_....jpg" on a line before the above.
inline constexpr const char* kScreenshotSavedToast = "Screenshot saved: ";

}  // namespace platform::native
