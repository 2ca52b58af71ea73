/*
 * Takes its identity from the build settings and routes links and clipboard text through optional
 * platform hooks.
 */
#include "engine/Application.h"

#include "glw/BuildSettings.h"

namespace engine {

Application::Application()
    : packageIdentifier_(glw::build::kPackageId),
      version_(glw::build::kVersion),
      developmentBuild_(glw::build::kDevelopmentBuild) {}

bool Application::openURL(const std::string& url) {
    openedUrls_.push_back(url);
    return openURLHook_ ? openURLHook_(url) : false;
}

bool Application::setClipboardText(const std::string& text) {
    // With a set hook the in-memory copy stays unchanged, so install the get hook along with it.
    if (clipboardSetHook_) return clipboardSetHook_(text);
    clipboard_ = text;
    return true;
}

std::string Application::clipboardText() const {
    return clipboardGetHook_ ? clipboardGetHook_() : clipboard_;
}

}  // namespace engine
