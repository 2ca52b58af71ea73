// The native plug-in: the phone's own services that the engine does not cover: the device
// identifier, finding and launching other installed apps, the connectivity monitor, the share sheet
// and the one-line toast. The interface grows with the game.
//
// Threads: main thread only. Failures of the platform itself are thrown as NativePluginError with
// the platform's message; "not installed" is an answer, not a failure.
#pragma once

#include <functional>
#include <map>
#include <memory>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "platform/native/ShareSheet.h"

namespace platform::native {

class NativePluginError : public std::runtime_error {
  public:
    using std::runtime_error::runtime_error;
};

class NativePlugin {
  public:
    virtual ~NativePlugin() = default;

    // A stable identifier of this device (on Android the secure setting "android_id").
    virtual std::string deviceUniqueIdentifier() = 0;

    // Whether the package manager has a launch intent for `packageId`.
    virtual bool hasLaunchIntent(std::string_view packageId) = 0;
    // Starts the app's launch intent from the current activity; throws NativePluginError on failure.
    virtual void launchApp(std::string_view packageId) = 0;

    // Network connectivity monitor. The handler receives every change (true = connected) on the main
    // thread once the monitor is started; isConnected() is the current state. The desktop has no
    // monitor of its own (no change is ever reported); its isConnected() looks at the interfaces.
    using ConnectivityHandler = std::function<void(bool aIsConnected)>;
    virtual void setConnectivityHandler(ConnectivityHandler handler) {
        _connectivityHandler = std::move(handler);
    }
    virtual void startConnectivityMonitor() { _connectivityMonitorStarted = true; }
    virtual bool isConnected() { return true; }
    bool connectivityMonitorStarted() const { return _connectivityMonitorStarted; }

    // Share sheet: offers the content to the apps that take it, and reports once, on the main
    // thread and never from inside this call, that the sheet has closed (onClosed may be empty).
    virtual void showShareSheet(const ShareSheet& sheet, ShareSheetClosed onClosed) = 0;

    // A short line shown briefly over whatever is on screen (a phone's toast). The game installs
    // the presenter that draws it; without one the line goes nowhere.
    using ToastPresenter = std::function<void(const std::string& text)>;
    void setToastPresenter(ToastPresenter presenter) { _toastPresenter = std::move(presenter); }
    virtual void showToast(const std::string& text) {
        if (_toastPresenter) _toastPresenter(text);
    }

    // Opens a web link in the system's browser or store. Only http and https links are opened (the
    // links come from the downloaded configuration); false when refused or when nothing could open it.
    virtual bool openURL(std::string_view url) = 0;
    // Whether a link is one openURL would hand on.
    static bool IsWebLink(std::string_view url);

  protected:
    ConnectivityHandler _connectivityHandler;
    bool _connectivityMonitorStarted = false;
    ToastPresenter _toastPresenter;
};

// The desktop's stand-in. The device identifier is the machine id of the system (/etc/machine-id,
// else /var/lib/dbus/machine-id), hashed so that the raw id never leaves the machine; when neither
// exists, a random identifier is made once per process. The desktop knows no other apps unless they
// are registered with a launcher; the Google Play Games app counts as installed when the desktop's
// Google sign-in is available.
class DesktopNativePlugin : public NativePlugin {
  public:
    using Launcher = std::function<void()>;

    std::string deviceUniqueIdentifier() override;
    bool hasLaunchIntent(std::string_view packageId) override;
    void launchApp(std::string_view packageId) override;
    // The desktop's own view: some network interface other than loopback is up, running and has an
    // address. (Whether the internet behind it answers is for the requests to find out.)
    bool isConnected() override;

    void registerApp(std::string packageId, Launcher launcher);

    // The desktop has no share sheet: the text, the address and the picture's path go onto the
    // clipboard (one per line, empty ones left out) through the engine's application, the toast
    // says so ("Link copied to the clipboard", or "Screenshot saved, link copied to the clipboard"
    // when a picture came with it), and the sheet reports itself closed at the next frame: Shared,
    // or Cancelled when the clipboard refused the text. Needs a running engine; without one the
    // sheet reports Cancelled at once.
    void showShareSheet(const ShareSheet& sheet, ShareSheetClosed onClosed) override;

    // Through the running engine's application, whose opener the window backend installs (the
    // system's browser); a headless run has none and opens nothing.
    bool openURL(std::string_view url) override;

  private:
    std::string _deviceId;
    std::map<std::string, Launcher, std::less<>> _apps;
};

// A scriptable plug-in for tests: set the answers, inject failures, read what was asked.
class FakeNativePlugin : public NativePlugin {
  public:
    std::string deviceUniqueIdentifier() override;
    bool hasLaunchIntent(std::string_view packageId) override;
    void launchApp(std::string_view packageId) override;

    std::string deviceId = "fake-device-id";
    std::vector<std::string> installedApps;
    // When not empty, the next query (or launch) throws NativePluginError with this message.
    std::string queryFailure;
    std::string launchFailure;

    std::vector<std::string> queries;
    std::vector<std::string> launches;

    // Links asked for (web links only, as the desktop opens them); openResult is the answer.
    bool openURL(std::string_view url) override;
    std::vector<std::string> openedUrls;
    bool openResult = true;

    // Connectivity: the state isConnected() answers, and a scripted change that reaches the handler
    // (only once the monitor has been started, as on a phone).
    bool connected = true;
    bool isConnected() override { return connected; }
    void reportConnectivity(bool isConnected);

    // Share sheet: every sheet shown is recorded and stays open until closeShareSheet.
    void showShareSheet(const ShareSheet& sheet, ShareSheetClosed onClosed) override;
    // Closes the oldest open sheet with the result; false when none is open.
    bool closeShareSheet(ShareResult result);
    std::vector<ShareSheet> shareSheets;
    std::vector<std::string> toasts;
    void showToast(const std::string& text) override {
        toasts.push_back(text);
        NativePlugin::showToast(text);
    }

  private:
    std::vector<ShareSheetClosed> _openSheets;
};

// The process-wide plug-in (a DesktopNativePlugin until another is set; nullptr restores that).
NativePlugin& nativePlugin();
void setNativePlugin(std::shared_ptr<NativePlugin> plugin);

}  // namespace platform::native
