/*
 * Implements the native plug-in for the desktop, a scriptable fake of it, and the process-wide
 * slot that holds the one in use. The desktop version derives a device id, judges connectivity
 * from the network interfaces, launches registered apps and opens web links. Its reminders live in
 * DesktopNotifications, and when session timers have been set up each change is passed on to them
 * as well. Results reach the game through the handlers, which both versions call directly on the
 * caller's thread.
 */
#include "platform/native/NativePlugin.h"

#include <ifaddrs.h>
#include <net/if.h>
#include <sys/socket.h>

#include <cctype>
#include <cstdint>
#include <fstream>
#include <mutex>
#include <random>
#include <utility>

#include "engine/Engine.h"
#include "platform/backend/BackendClient.h"
#include "platform/social/SocialPlatform.h"

namespace platform::native {

namespace {
constexpr std::string_view kGooglePlayGamesPackage = "com.google.android.play.games";
}  // namespace

namespace {

// Writes the high four bits first, so the byte 0x3a becomes "3a" and n bytes give 2n digits.
std::string hexOf(const std::uint8_t* bytes, std::size_t n) {
    static const char* kDigits = "0123456789abcdef";
    std::string out;
    for (std::size_t i = 0; i < n; ++i) {
        out.push_back(kDigits[bytes[i] >> 4]);
        out.push_back(kDigits[bytes[i] & 15]);
    }
    return out;
}

// Takes the first line of the first file that has one. An empty result means neither file gave an
// id, and the caller must find another source.
std::string readMachineId() {
    for (const char* path : {"/etc/machine-id", "/var/lib/dbus/machine-id"}) {
        std::ifstream in(path);
        std::string id;
        if (in && std::getline(in, id) && !id.empty()) return id;
    }
    return {};
}

// The mutex guards the pointer only, not the plug-in's own methods.
struct Current {
    std::mutex mutex;
    std::shared_ptr<NativePlugin> plugin;
};

// A function-local static is built on first use, under the language's own locking, so the slot can
// be used during the start-up of other static objects.
Current& current() {
    static Current c;
    return c;
}

}  // namespace

// Computed once and then cached. With a machine id the result is the same in every run; the random
// fallback holds only as long as this object, as nothing here saves it.
std::string DesktopNativePlugin::deviceUniqueIdentifier() {
    if (!_deviceId.empty()) return _deviceId;
    std::string source = readMachineId();
    if (source.empty()) {
        std::random_device rd;
        for (int i = 0; i < 4; ++i) source += std::to_string(rd());
    }
    // Keyed with the game's name and hashed (FNV-1a, 64 bits) so that the raw machine id never
    // leaves the machine and the result means nothing to other programs.
    source = "glyphwell-device:" + source;
    // Each byte is XORed in before the multiplication, which wraps modulo 2^64. Changing the
    // prefix, the constants or this order would give every machine a new id.
    std::uint64_t hash = 14695981039346656037ULL;
    for (unsigned char ch : source) {
        hash ^= ch;
        hash *= 1099511628211ULL;
    }
    std::uint8_t bytes[8];
    // Most significant byte first: i = 0 shifts by 56 and i = 7 by 0. The text therefore does not
    // depend on the machine's byte order.
    for (int i = 0; i < 8; ++i) bytes[i] = static_cast<std::uint8_t>(hash >> (56 - 8 * i));
    _deviceId = hexOf(bytes, 8);  // 16 hex digits, the shape of an android_id
    return _deviceId;
}

bool DesktopNativePlugin::hasLaunchIntent(std::string_view packageId) {
    // The desktop has no Google Play Games app: "installed" means Google sign-in can work here.
    if (packageId == kGooglePlayGamesPackage) return social::googlePlayGames().IsAvailable();
    return _apps.find(packageId) != _apps.end();
}

namespace {
// Gives one entry per address, so an interface with both IPv4 and IPv6 appears twice, which does
// no harm to a search for one usable entry. Nothing is returned when the system call fails, which
// differs from an empty list.
std::optional<std::vector<DesktopNativePlugin::NetworkInterface>> systemInterfaces() {
    ifaddrs* interfaces = nullptr;
    if (::getifaddrs(&interfaces) != 0) return std::nullopt;
    std::vector<DesktopNativePlugin::NetworkInterface> list;
    for (ifaddrs* i = interfaces; i != nullptr; i = i->ifa_next) {
        if (i->ifa_addr == nullptr) continue;
        const int family = i->ifa_addr->sa_family;
        // Entries of other families say nothing about IP, so an interface without an IP address
        // does not count as a network.
        if (family != AF_INET && family != AF_INET6) continue;
        const unsigned flags = i->ifa_flags;
        list.push_back({(flags & IFF_UP) != 0, (flags & IFF_RUNNING) != 0, (flags & IFF_LOOPBACK) != 0});
    }
    ::freeifaddrs(interfaces);
    return list;
}
}  // namespace

bool DesktopNativePlugin::IsLoopbackAddress(std::string_view url) {
    const auto scheme = url.find("://");
    if (scheme == std::string_view::npos) return false;
    std::string_view host = url.substr(scheme + 3);
    host = host.substr(0, host.find_first_of("/?#"));
    // Must come before the port is cut off, since "user:password@" holds a colon of its own. The
    // last '@' is the one that ends the user information.
    if (const auto at = host.rfind('@'); at != std::string_view::npos) host = host.substr(at + 1);
    // An IPv6 host has colons inside its brackets, so it is settled before the cut at ':'. Only
    // the short spelling "::1" is recognised.
    if (!host.empty() && host.front() == '[') {
        const auto close = host.find(']');
        if (close == std::string_view::npos) return false;
        return host.substr(1, close - 1) == "::1";
    }
    host = host.substr(0, host.find(':'));
    std::string lower;
    for (char c : host) lower += static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    if (lower == "localhost") return true;
    // 127.a.b.c: four decimal parts of at most three digits, the first 127.
    if (lower.rfind("127.", 0) != 0) return false;
    int parts = 2, digits = 0;  // "127" and the part being read
    for (std::size_t i = 4; i < lower.size(); ++i) {
        if (lower[i] == '.') {
            if (digits == 0) return false;
            ++parts;
            digits = 0;
        } else if (std::isdigit(static_cast<unsigned char>(lower[i])) && digits < 3) {
            ++digits;
        } else {
            return false;
        }
    }
    // The digit test turns away a text that ends in a dot.
    return parts == 4 && digits > 0;
}

bool DesktopNativePlugin::isConnected() {
    // An _interfaces function, when set, replaces the system's list.
    const auto interfaces = _interfaces ? _interfaces() : systemInterfaces();
    if (!interfaces) return true;  // cannot tell: let the requests find out
    bool loopbackUp = false;
    for (const NetworkInterface& i : *interfaces) {
        // Up is the administrative setting and running the working state; an interface needs both
        // to count.
        if (!i.up || !i.running) continue;
        if (!i.loopback) return true;
        loopbackUp = true;
    }
    // A machine without a network still reaches a backend on itself.
    return loopbackUp && IsLoopbackAddress(backend::backendClient().Endpoint());
}

// Looks only among the registered apps and throws when there is no launcher, so a caller can tell
// a missing app from a launch that went ahead.
void DesktopNativePlugin::launchApp(std::string_view packageId) {
    const auto it = _apps.find(packageId);
    if (it == _apps.end()) throw NativePluginError("no launch intent for " + std::string(packageId));
    it->second();
}

// Registering the same package again replaces its launcher.
void DesktopNativePlugin::registerApp(std::string packageId, Launcher launcher) {
    _apps[std::move(packageId)] = std::move(launcher);
}

std::string FakeNativePlugin::deviceUniqueIdentifier() {
    return deviceId;
}

bool FakeNativePlugin::hasLaunchIntent(std::string_view packageId) {
    // Recorded before the failure check, so a query that throws is in the list too.
    queries.emplace_back(packageId);
    if (!queryFailure.empty()) {
        // A set failure works once: it is cleared before the throw, and the next query is answered
        // normally. The explicit clear is needed because a moved-from string has no promised
        // content.
        const std::string message = std::move(queryFailure);
        queryFailure.clear();
        throw NativePluginError(message);
    }
    for (const auto& app : installedApps)
        if (app == packageId) return true;
    return false;
}

void FakeNativePlugin::launchApp(std::string_view packageId) {
    // Also used up by one call. A launch that fails this way is not added to `launches`.
    if (!launchFailure.empty()) {
        const std::string message = std::move(launchFailure);
        launchFailure.clear();
        throw NativePluginError(message);
    }
    launches.emplace_back(packageId);
}

// The state is stored in any case, but the handler hears of it only once monitoring has started.
void FakeNativePlugin::reportConnectivity(bool isConnected) {
    connected = isConnected;
    if (_connectivityMonitorStarted && _connectivityHandler) _connectivityHandler(isConnected);
}

// Notifications ------------------------------------------------------------------------------------

void DesktopNativePlugin::handRemindersToTheSession(
    std::shared_ptr<CommandRunner> runner, std::filesystem::path program,
    std::vector<std::pair<std::string, std::string>> environment) {
    // A non-null _timers is what the other methods test before they pass reminders on. Calling
    // this again replaces the object along with its program and environment.
    _timers = std::make_unique<ReminderTimers>(std::move(runner));
    _timers->setProgram(std::move(program));
    _timers->setEnvironment(std::move(environment));
}

// Hands every stored reminder to the timers again, which covers those scheduled in earlier runs.
// It then announces the reminder that launched the game, so the handlers must be set before this
// call.
void DesktopNativePlugin::registerNotificationTypes(std::int32_t types) {
    _notificationTypes = types;
    const std::filesystem::path file = _notifications.filePath();
    if (_timers && !file.empty())
        for (const LocalNotification& n : _notifications.scheduled())
            _timers->schedule(n, file.parent_path());
    if (!_launchId.empty()) {
        // Emptied before the handler runs, so registering again, even from inside the handler,
        // does not announce the same launch twice.
        const std::string id = std::exchange(_launchId, std::string());
        // If the reminder is no longer in the schedule, the handler still gets a notification,
        // with the id alone filled in.
        LocalNotification launched;
        launched.id = id;
        for (const LocalNotification& n : _notifications.scheduled())
            if (n.id == id) launched = n;
        if (_notificationHandlers.didLaunchWithLocalNotification)
            _notificationHandlers.didLaunchWithLocalNotification(launched);
    }
}

// The schedule comes first because it gives out the id under which the timer is kept and later
// cancelled. Without a file path the reminder lives in memory only, and no timer is set.
std::string DesktopNativePlugin::scheduleLocalNotification(const LocalNotification& notification) {
    const std::string id = _notifications.schedule(notification);
    const std::filesystem::path file = _notifications.filePath();
    if (_timers && !file.empty()) {
        LocalNotification scheduled = notification;
        scheduled.id = id;
        _timers->schedule(scheduled, file.parent_path());
    }
    return id;
}

// The reminder has to leave both places: a timer left behind could still fire for one the schedule
// no longer holds.
void DesktopNativePlugin::cancelLocalNotification(const std::string& id) {
    _notifications.cancel(id);
    if (_timers) _timers->cancel(id);
}

void DesktopNativePlugin::cancelAllLocalNotifications() {
    _notifications.cancelAll();
    if (_timers) _timers->cancelAll();
}

// `why` may be null and is written only when the answer is Unavailable; otherwise the caller's
// text stays as it was.
NativePlugin::ClosedReminders DesktopNativePlugin::closedReminders(std::string* why) const {
    if (!_timers) {
        if (why != nullptr) *why = "reminders are not handed to the session in this run";
        return ClosedReminders::Unavailable;
    }
    switch (_timers->state()) {
        case ReminderTimers::State::Unknown:
            return ClosedReminders::Unknown;
        case ReminderTimers::State::Available:
            return ClosedReminders::Available;
        case ReminderTimers::State::Unavailable:
            break;
    }
    if (why != nullptr) *why = _timers->problem();
    return ClosedReminders::Unavailable;
}

// Answers at once, before returning, with an empty token and an error text, so a caller that waits
// for the handler is not left waiting.
void DesktopNativePlugin::registerForRemoteNotifications() {
    if (_notificationHandlers.didFinishRegisterForRemoteNotification)
        _notificationHandlers.didFinishRegisterForRemoteNotification(
            {}, std::string("remote notifications are not available on the desktop"));
}

void DesktopNativePlugin::pollNotifications() {
    // With the session's timers on the job, a reminder coming due now is theirs to show: the game
    // only rolls it on, so it never comes twice.
    const bool timersShow = _timers && _timers->active();
    // Has to come before poll(), which copies the shower for each send. The empty string it
    // returns counts as success, so these reminders do not turn up as failures.
    if (timersShow)
        _notifications.setShower([](const std::string&, const std::string&) { return std::string(); });
    DesktopNotifications::Outcome outcome = _notifications.poll();
    if (timersShow) outcome.shown.clear();
    for (const LocalNotification& n : outcome.shown)
        if (_notificationHandlers.didReceiveLocalNotification)
            _notificationHandlers.didReceiveLocalNotification(n);
    for (const auto& [n, error] : outcome.failed)
        if (_notificationHandlers.didFailToShowNotification)
            _notificationHandlers.didFailToShowNotification(n, error);
}

// Keeps a copy with an id of its own, "fake-" and a running number, and never shows it. Tests
// deliver notifications by calling the methods below.
std::string FakeNativePlugin::scheduleLocalNotification(const LocalNotification& notification) {
    LocalNotification kept = notification;
    kept.id = "fake-" + std::to_string(_nextNotification++);
    scheduled.push_back(kept);
    return kept.id;
}

void FakeNativePlugin::launchWithLocalNotification(const LocalNotification& n) {
    if (_notificationHandlers.didLaunchWithLocalNotification)
        _notificationHandlers.didLaunchWithLocalNotification(n);
}
void FakeNativePlugin::receiveLocalNotification(const LocalNotification& n) {
    if (_notificationHandlers.didReceiveLocalNotification)
        _notificationHandlers.didReceiveLocalNotification(n);
}
void FakeNativePlugin::launchWithRemoteNotification(const LocalNotification& n) {
    if (_notificationHandlers.didLaunchWithRemoteNotification)
        _notificationHandlers.didLaunchWithRemoteNotification(n);
}
void FakeNativePlugin::receiveRemoteNotification(const LocalNotification& n) {
    if (_notificationHandlers.didReceiveRemoteNotification)
        _notificationHandlers.didReceiveRemoteNotification(n);
}
void FakeNativePlugin::finishRemoteRegistration(const std::string& token,
                                                const std::optional<std::string>& error) {
    if (_notificationHandlers.didFinishRegisterForRemoteNotification)
        _notificationHandlers.didFinishRegisterForRemoteNotification(token, error);
}

// Makes the desktop plug-in on first use if none was set. The caller gets a plain reference that
// shares no ownership, so it must not be kept across a setNativePlugin() call that could release
// the object.
NativePlugin& nativePlugin() {
    Current& c = current();
    std::lock_guard<std::mutex> guard(c.mutex);
    if (!c.plugin) c.plugin = std::make_shared<DesktopNativePlugin>();
    return *c.plugin;
}

// Setting null empties the slot, and the next nativePlugin() call creates a new desktop plug-in.
void setNativePlugin(std::shared_ptr<NativePlugin> plugin) {
    Current& c = current();
    std::lock_guard<std::mutex> guard(c.mutex);
    c.plugin = std::move(plugin);
}

bool NativePlugin::IsWebLink(std::string_view url) {
    auto startsWith = [url](std::string_view scheme) {
        if (url.size() <= scheme.size()) return false;
        for (std::size_t i = 0; i < scheme.size(); ++i)
            if (std::tolower(static_cast<unsigned char>(url[i])) != scheme[i]) return false;
        return true;
    };
    if (!startsWith("http://") && !startsWith("https://")) return false;
    // No control characters or spaces: the opener gets the link as one argument, as typed.
    for (char c : url)
        if (static_cast<unsigned char>(c) <= 0x20 || c == 0x7F) return false;
    return true;
}

// The link check comes first, so a refused link never reaches the engine. Without a running engine
// the answer is false.
bool DesktopNativePlugin::openURL(std::string_view url) {
    if (!IsWebLink(url)) return false;
    engine::Engine* e = engine::Engine::current();
    return e != nullptr && e->application().openURL(std::string(url));
}

// Applies the same link check as the desktop, so `openedUrls` holds only links that passed it,
// whatever openResult says.
bool FakeNativePlugin::openURL(std::string_view url) {
    if (!IsWebLink(url)) return false;
    openedUrls.emplace_back(url);
    return openResult;
}

}  // namespace platform::native
