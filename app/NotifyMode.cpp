/*
 * Shows one reminder as a desktop notice without starting the engine, and ties a windowed game run
 * to the player's session. runNotifyMode settles the data folder, the icon and the program's own
 * path, then hands over to ReminderNotice::Run, whose result becomes the exit code.
 * joinThePlayersSession leaves headless and offscreen runs alone; otherwise it gives the desktop
 * plugin a command runner and the session's environment.
 */
#include "NotifyMode.h"

#include <cstdlib>
#include <iostream>
#include <memory>
#include <string>
#include <string_view>
#include <system_error>
#include <utility>
#include <vector>

#include "AssetsLocation.h"
#include "engine/DataFolder.h"
#include "platform/native/CommandRunner.h"
#include "platform/native/NativePlugin.h"
#include "platform/native/ReminderNotice.h"

namespace glyphwell::app {

namespace {

// The /proc link names the running binary even when argv[0] is a bare name found through PATH. If
// the link cannot be read, argv[0] is made absolute against the working directory.
std::filesystem::path thisProgram(const char* argv0) {
    std::error_code ec;
    std::filesystem::path p = std::filesystem::read_symlink("/proc/self/exe", ec);
    if (!ec) return p;
    return std::filesystem::absolute(argv0 != nullptr ? argv0 : "glyphwell", ec);
}

bool offscreenVideo() {
    const char* driver = std::getenv("SDL_VIDEODRIVER");
    if (driver == nullptr) return false;
    const std::string_view d = driver;
    return d == "offscreen" || d == "dummy";
}

}  // namespace

int runNotifyMode(const AppOptions& options, const char* argv0) {
    std::optional<std::filesystem::path> folder;
    if (!options.dataDir.empty())
        folder = std::filesystem::absolute(options.dataDir);
    else
        folder = engine::resolveDataFolder(std::span<const std::string_view>{});
    if (!folder) {
        std::cerr << "glyphwell: no data folder: set HOME or XDG_DATA_HOME, or give --data-dir\n";
        return 1;
    }
    const std::filesystem::path icon = locateAssets(argv0) / "icons" / "glyphwell-128.png";
    // A missing icon file becomes an empty path, so the notice is still shown.
    const std::string iconPath = std::filesystem::exists(icon) ? icon.string() : std::string();
    platform::native::SystemCommandRunner runner;
    std::string message;
    const int code = platform::native::ReminderNotice::Run(
        {options.notify, *folder, thisProgram(argv0)}, runner,
        [&iconPath](const std::string& title, const std::string& body, std::chrono::seconds wait,
                    std::string& error) {
            return platform::native::ReminderNotice::ShowWithLibnotify(title, body, iconPath, wait, error);
        },
        message);
    if (!message.empty()) std::cerr << "glyphwell: " << message << "\n";
    return code;
}

void joinThePlayersSession(const AppOptions& options) {
    if (options.headless || offscreenVideo()) return;
    // With a plugin of another kind the cast gives null and the run goes on unchanged.
    auto* desktop = dynamic_cast<platform::native::DesktopNativePlugin*>(&platform::native::nativePlugin());
    if (desktop == nullptr) return;
    // What the reminder's notice needs of this session: its bus (the notification service) and its
    // display (the game the notice starts).
    std::vector<std::pair<std::string, std::string>> environment;
    // Unset and empty variables are left out: with DISPLAY=:0 and WAYLAND_DISPLAY empty, only
    // DISPLAY is passed on.
    for (const char* name :
         {"DBUS_SESSION_BUS_ADDRESS", "DISPLAY", "WAYLAND_DISPLAY", "XAUTHORITY", "XDG_RUNTIME_DIR"})
        if (const char* value = std::getenv(name); value != nullptr && *value != '\0')
            environment.emplace_back(name, value);
    desktop->handRemindersToTheSession(std::make_shared<platform::native::SystemCommandRunner>(), {},
                                       std::move(environment));
    desktop->usePlayersFolders();
}

}  // namespace glyphwell::app
