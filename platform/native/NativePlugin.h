// The native plug-in: the phone's own services that the engine does not cover: the device
// identifier, finding and launching other installed apps, the connectivity monitor, local
// notifications, the share sheet and the one-line toast.
//
// Threads: main thread only. Failures of the platform itself are thrown as NativePluginError with
// the platform's message; "not installed" is an answer, not a failure.
#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "platform/native/CommandRunner.h"
#include "platform/native/DesktopNotifications.h"
#include "platform/native/LocalNotification.h"
#include "platform/native/ReminderTimers.h"
#include "platform/native/ShareSheet.h"
#include "platform/native/UserDirs.h"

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

    // Where the player's pictures go (a phone's gallery; the desktop's pictures folder), when there
    // is such a place; the screenshots shared are kept there. When the place could not be read (a
    // damaged folders file), why, in `why`.
    virtual std::optional<std::filesystem::path> picturesFolder(std::string* why = nullptr) {
        (void)why;
        return std::nullopt;
    }

    // Opens a web link in the system's browser or store. Only http and https links are opened (the
    // links come from the downloaded configuration); false when refused or when nothing could open it.
    virtual bool openURL(std::string_view url) = 0;
    // Whether a link is one openURL would hand on.
    static bool IsWebLink(std::string_view url);

    // Local notifications. The handlers are called on the main thread. A notification scheduled
    // belongs to the device: it outlives the app and fires while the app is not running.
    struct NotificationHandlers {
        // Registration for remote notifications finished: the device token, or the error.
        std::function<void(const std::string& deviceToken, const std::optional<std::string>& error)>
            didFinishRegisterForRemoteNotification;
        std::function<void(const LocalNotification&)> didLaunchWithLocalNotification;
        std::function<void(const LocalNotification&)> didLaunchWithRemoteNotification;
        std::function<void(const LocalNotification&)> didReceiveLocalNotification;
        std::function<void(const LocalNotification&)> didReceiveRemoteNotification;
        // A notification that came due could not be shown (the desktop without a notification
        // service): the reason.
        std::function<void(const LocalNotification&, const std::string& error)> didFailToShowNotification;
    };
    virtual void setNotificationHandlers(NotificationHandlers handlers) {
        _notificationHandlers = std::move(handlers);
    }
    // The kinds of notification (NotificationType bits) the app uses.
    virtual void registerNotificationTypes(std::int32_t types) = 0;
    // Schedules the notification and returns its id.
    virtual std::string scheduleLocalNotification(const LocalNotification& notification) = 0;
    virtual void cancelLocalNotification(const std::string& id) = 0;
    virtual void cancelAllLocalNotifications() = 0;
    virtual void registerForRemoteNotifications() = 0;
    // Delivers, through the handlers, what has happened since the last call (the desktop shows the
    // reminders that have come due). The notification manager calls it about once a second.
    virtual void pollNotifications() {}
    // Whether scheduled notifications fire while the app is not running (a phone's always do):
    // unknown until looked into; when not, why.
    enum class ClosedReminders { Unknown, Available, Unavailable };
    virtual ClosedReminders closedReminders(std::string* why) const {
        (void)why;
        return ClosedReminders::Available;
    }

  protected:
    ConnectivityHandler _connectivityHandler;
    bool _connectivityMonitorStarted = false;
    ToastPresenter _toastPresenter;
    NotificationHandlers _notificationHandlers;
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
    // address; or, when the game backend is on this machine (a stand-in on 127.0.0.1), the loopback
    // interface is. (Whether the internet behind it answers is for the requests to find out.)
    bool isConnected() override;
    // An interface with an address, as the check above sees it.
    struct NetworkInterface {
        bool up = false;
        bool running = false;
        bool loopback = false;
    };
    // Lists the interfaces that have an IPv4 or IPv6 address; nullopt when they cannot be listed (the
    // check then answers connected). Tests give their own; the default asks the system.
    using InterfaceLister = std::function<std::optional<std::vector<NetworkInterface>>()>;
    void setInterfaceLister(InterfaceLister lister) { _interfaces = std::move(lister); }
    // Whether the absolute address names this machine (localhost, 127.0.0.0/8, ::1).
    static bool IsLoopbackAddress(std::string_view url);

    void registerApp(std::string packageId, Launcher launcher);

    // The desktop has no share sheet: the text and the address go onto the clipboard (one per line,
    // empty ones left out) through the engine's application, the toast says so ("Link copied to the
    // clipboard"; with a picture, a line before it naming the saved file, "Screenshot saved:
    // ~/Pictures/Glyphwell/85_....jpg": a path on this machine is of no use to a friend, so it is
    // not on the clipboard), and the sheet reports itself closed at the next frame: Shared, or
    // Cancelled when the clipboard refused the text. Needs a running engine; without one the sheet
    // reports Cancelled at once.
    void showShareSheet(const ShareSheet& sheet, ShareSheetClosed onClosed) override;

    // The player's pictures folder (UserDirs::Pictures) once usePlayersFolders() was called (the
    // game in a player's session does; tests and headless runs keep their pictures in the data
    // folder). `environment` stands in for the process's (tests).
    std::optional<std::filesystem::path> picturesFolder(std::string* why = nullptr) override;
    void usePlayersFolders(UserDirs::Environment environment = {});

    // Through the running engine's application, whose opener the window backend installs (the
    // system's browser); a headless run has none and opens nothing.
    bool openURL(std::string_view url) override;

    // Notifications kept in the data folder and shown through the desktop's notification service
    // (DesktopNotifications). Remote notifications do not exist on the desktop: registering for
    // them reports an error.
    //
    // Once handRemindersToTheSession() has been called (the game in a player's session does; tests
    // and headless runs do not), every reminder scheduled is also handed to the session's systemd
    // user manager as a timer (ReminderTimers), so it comes while the game is closed; cancelling
    // stops it. Registering the notification kinds (at the start of a run) hands the reminders
    // still scheduled over again, as the session's timers end with it. Once the user manager has
    // been found, a reminder coming due while the game runs is left to its timer (rolled on here
    // without being shown twice); without one, the game shows it, as before.
    void registerNotificationTypes(std::int32_t types) override;
    std::string scheduleLocalNotification(const LocalNotification& notification) override;
    void cancelLocalNotification(const std::string& id) override;
    void cancelAllLocalNotifications() override;
    void registerForRemoteNotifications() override;
    void pollNotifications() override;
    ClosedReminders closedReminders(std::string* why) const override;
    DesktopNotifications& notifications() { return _notifications; }
    std::int32_t notificationTypes() const { return _notificationTypes; }

    // Hands the reminders to the session's user manager through `runner` (see above); `program` is
    // the game the timers start (empty: this program), `environment` what its notice needs of
    // this session (the bus, the display).
    void handRemindersToTheSession(std::shared_ptr<CommandRunner> runner, std::filesystem::path program = {},
                                   std::vector<std::pair<std::string, std::string>> environment = {});
    ReminderTimers* reminderTimers() { return _timers.get(); }
    // The run was started from the notification of reminder `id` (`glyphwell --notify`'s action):
    // the launch is reported to the handlers when the notification kinds are registered.
    void setLaunchNotification(std::string id) { _launchId = std::move(id); }

  private:
    std::string _deviceId;
    InterfaceLister _interfaces;
    DesktopNotifications _notifications;
    std::unique_ptr<ReminderTimers> _timers;
    bool _playersFolders = false;
    UserDirs::Environment _environment;
    std::string _launchId;
    std::int32_t _notificationTypes = 0;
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

    // The pictures folder the fake answers with (none by default: the data folder is used).
    std::optional<std::filesystem::path> pictures;
    std::optional<std::filesystem::path> picturesFolder(std::string* = nullptr) override { return pictures; }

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

    // Notifications: what was scheduled and cancelled, and events raised by the test.
    void registerNotificationTypes(std::int32_t types) override { registeredTypes.push_back(types); }
    std::string scheduleLocalNotification(const LocalNotification& notification) override;
    void cancelLocalNotification(const std::string& id) override {
        cancelled.push_back(id);
        std::erase_if(scheduled, [&id](const LocalNotification& n) { return n.id == id; });
    }
    void cancelAllLocalNotifications() override {
        ++cancelAllCalls;
        scheduled.clear();
    }
    void registerForRemoteNotifications() override { ++remoteRegistrations; }
    std::vector<std::int32_t> registeredTypes;
    std::vector<LocalNotification> scheduled;
    std::vector<std::string> cancelled;
    int cancelAllCalls = 0;
    int remoteRegistrations = 0;
    void launchWithLocalNotification(const LocalNotification& n);
    void receiveLocalNotification(const LocalNotification& n);
    void launchWithRemoteNotification(const LocalNotification& n);
    void receiveRemoteNotification(const LocalNotification& n);
    void finishRemoteRegistration(const std::string& token, const std::optional<std::string>& error);

  private:
    std::vector<ShareSheetClosed> _openSheets;
    int _nextNotification = 1;
};

// The process-wide plug-in (a DesktopNativePlugin until another is set; nullptr restores that).
NativePlugin& nativePlugin();
void setNativePlugin(std::shared_ptr<NativePlugin> plugin);

}  // namespace platform::native
