// The native plug-in: the phone's own services that the engine does not cover. This interface
// grows with the game (connectivity, notifications and the share sheet join it later); so far it
// answers the device identifier and finds and launches other installed apps.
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

    // Opens a web link in the system's browser or store. Only http and https links are opened (the
    // links come from the downloaded configuration); false when refused or when nothing could open it.
    virtual bool openURL(std::string_view url) = 0;
    // Whether a link is one openURL would hand on.
    static bool IsWebLink(std::string_view url);

  protected:
    ConnectivityHandler _connectivityHandler;
    bool _connectivityMonitorStarted = false;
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
};

// The process-wide plug-in (a DesktopNativePlugin until another is set; nullptr restores that).
NativePlugin& nativePlugin();
void setNativePlugin(std::shared_ptr<NativePlugin> plugin);

}  // namespace platform::native
