// Application facts (from the build settings) and acts: quit, open a link, pause/quit
// notifications. Engine owns one (Engine::application()). Main thread only.
#pragma once

#include <filesystem>
#include <functional>
#include <string>
#include <vector>

namespace engine {

class Application {
  public:
    Application();

    // From glw/BuildSettings.h at start-up; settable for tests.
    const std::string& packageIdentifier() const { return packageIdentifier_; }
    const std::string& version() const { return version_; }
    bool isDevelopmentBuild() const { return developmentBuild_; }
    void setPackageIdentifier(std::string id) { packageIdentifier_ = std::move(id); }
    void setVersion(std::string v) { version_ = std::move(v); }
    void setDevelopmentBuild(bool dev) { developmentBuild_ = dev; }

    // The persistent data folder (where the preferences file lives).
    const std::filesystem::path& persistentDataPath() const { return dataPath_; }
    void setPersistentDataPath(std::filesystem::path p) { dataPath_ = std::move(p); }

    // Asks the host loop to end after the current frame (the desktop loop, the harness).
    void quit() { quitRequested_ = true; }
    bool quitRequested() const { return quitRequested_; }
    void clearQuitRequest() { quitRequested_ = false; }

    // Opens a link in the system's browser through the hook the platform installs. Every link is
    // also recorded (openedUrls) so tests can check it. Returns false when no hook is set.
    bool openURL(const std::string& url);
    void setOpenURLHook(std::function<bool(const std::string&)> hook) { openURLHook_ = std::move(hook); }
    const std::vector<std::string>& openedUrls() const { return openedUrls_; }

    // The system clipboard's text, through the hooks the platform installs (the desktop backend uses
    // SDL's clipboard). Without hooks (headless runs, tests) the text is kept in memory, so the
    // clipboard behaves the same everywhere. setClipboardText returns false when the system refused.
    bool setClipboardText(const std::string& text);
    std::string clipboardText() const;
    void setClipboardHooks(std::function<bool(const std::string&)> set, std::function<std::string()> get) {
        clipboardSetHook_ = std::move(set);
        clipboardGetHook_ = std::move(get);
    }

    bool isPaused() const { return paused_; }
    bool isQuitting() const { return quitting_; }

  private:
    friend class Engine;
    std::string packageIdentifier_, version_;
    bool developmentBuild_ = false;
    std::filesystem::path dataPath_;
    std::function<bool(const std::string&)> openURLHook_;
    std::vector<std::string> openedUrls_;
    std::function<bool(const std::string&)> clipboardSetHook_;
    std::function<std::string()> clipboardGetHook_;
    std::string clipboard_;
    bool quitRequested_ = false, paused_ = false, quitting_ = false;
};

}  // namespace engine
