// glyphwell: the game. Parses the command line, builds the engine with the desktop backend (or
// headless), puts up the chosen scene and runs the loop.
//
// Exit codes: 0 done; 1 the game could not run (no display, missing font, unusable data folder, a
// saved progress file that cannot be read, screenshot not written); 2 a bad command line.
#include <atomic>
#include <chrono>
#include <csignal>
#include <functional>
#include <iostream>
#include <string>
#include <thread>
#include <vector>

#include "AccountOptions.h"
#include "AppOptions.h"
#include "AssetsLocation.h"
#include "GameScenes.h"
#include "LevelScene.h"
#include "NotifyMode.h"
#include "ScriptSession.h"
#include "anvil/common/download/Download.h"
#include "engine/DataFolder.h"
#include "engine/Engine.h"
#include "engine/InstanceLock.h"
#include "engine/WindowPlacement.h"
#include "engine/imaging/ImageConvert.h"
#include "engine/sdl/DesktopBackend.h"
#include "engine/sdl/Png.h"
#include "engine/sdl/WidgetGallery.h"
#include "game/config/GameConfig.h"
#include "glw/BuildSettings.h"
#include "platform/analytics/AnalyticsClient.h"
#include "platform/http/HttpClient.h"
#include "platform/http/Url.h"
#include "platform/native/NativePlugin.h"

namespace {

using glyphwell::app::AppOptions;

// The scenes the executable can start. Later scenes (the game's own, "--level N") join this table.
struct SceneEntry {
    const char* name;
    const char* summary;
    // Returns an error line, or an empty string when the scene is up.
    std::function<std::string(engine::Engine&, const AppOptions&)> build;
};

const std::vector<SceneEntry>& sceneTable() {
    static const std::vector<SceneEntry> table = [] {
        std::vector<SceneEntry> t = {
            {"game", "the whole game, from the splash screen", glyphwell::app::buildGameScene},
            {"gallery", "every engine widget on one page, for checking the desktop backend by eye",
             [](engine::Engine& e, const AppOptions&) {
                 engine::sdl::WidgetGallery::build(e);
                 return std::string();
             }},
            {"level", "the in-game screen on a level (--level N, default 1; --autoplay plays it)",
             glyphwell::app::buildLevelScene},
        };
        // One scene per screen and dialog, for pictures.
        for (const auto& screen : glyphwell::app::screenScenes()) {
            const std::string name = screen.name;
            t.push_back({screen.name, screen.summary, [name](engine::Engine& e, const AppOptions& o) {
                             return glyphwell::app::buildScreenScene(e, o, name);
                         }});
        }
        return t;
    }();
    return table;
}

// The preferences entry that keeps the window's size and place between runs.
constexpr const char* kPlacementKey = "window.placement";

// Players start at the splash screen; the gallery is for checking the backend.
const char* kDefaultScene = "game";

void printUsage() {
    std::cout
        << "glyphwell " << glw::build::kVersion << ": a letter-wheel word puzzle game\n"
        << "usage: glyphwell [options]\n"
        << "  --size WxH         window size in points (default: the size it had when last closed,\n"
        << "                     at first 540x960, portrait)\n"
        << "  --frames N         quit after N frames\n"
        << "  --screenshot FILE  write the last frame as a PNG before quitting\n"
        << "  --data-dir DIR     where progress and settings are kept\n"
        << "                     (default $XDG_DATA_HOME/glyphwell or ~/.local/share/glyphwell)\n"
        << "  --headless         no window and no sound (frames of 1/60 s); --size still gives the\n"
        << "                     screens the window shape to lay out for\n"
        << "  --level N          skip the splash and the menus: sign in as the game does, then play\n"
        << "                     level N (the level scene)\n"
        << "  --autoplay         the bot plays the level; with --headless it runs in simulated\n"
        << "                     time and prints one summary line a level (exit 1 when not cleared)\n"
        << "  --daily            the daily puzzle instead of a level; with --autoplay the bot clears it\n"
        << "                     and prints one line\n"
        << "  --date YYYY-MM-DD  with --daily: that day's puzzle (today or one of the 30 days before;\n"
        << "                     the clock is not moved)\n"
        << "  --today YYYY-MM-DD the daily puzzle's calendar set to that day instead of the clock's\n"
        << "                     (for tests and pictures)\n"
        << "  --until N          with --autoplay: play on from the stored level until level N is\n"
        << "                     cleared (past the last level: the whole game, then the menu)\n"
        << "  --content-url URL  the content server to read the game configuration from\n"
        << "                     (http or https; default "
        << (*glw::build::kContentUrl ? glw::build::kContentUrl : "none: the built-in configuration") << ")\n"
        << "  --backend-url URL  the game backend for cloud save (a stand-in: glyphwell-tool backend serve)\n"
        << "  --stand-in-sign-in google:ID|facebook:ID\n"
        << "                     sign in as that player without a browser (stand-in backend only)\n"
        << "  --script FILE      play the steps of FILE (press, key, pad, type, drag, scroll, wait,\n"
        << "                     settle, shot, size, expect, absent, tree; one a line) and exit 0 when\n"
        << "                     all pass, 1 naming the failing line; headless in simulated time\n"
        << "  --notify ID        show reminder ID (what a reminder's session timer runs; no window,\n"
        << "                     no sound) and wait until it is opened or closed\n"
        << "  --from-notification ID\n"
        << "                     the run was started from reminder ID's notification\n"
        << "  --scene NAME       the scene to start (default " << kDefaultScene << "):\n";
    for (const SceneEntry& s : sceneTable())
        std::cout << "                       " << s.name << ": " << s.summary << "\n";
    std::cout << "  --version          the game's version\n"
              << "  --help             this text\n"
              << "Without a display, run with SDL_VIDEODRIVER=offscreen (and SDL_AUDIODRIVER=dummy).\n";
}

std::atomic<bool> g_stop{false};

void onSignal(int) {
    g_stop = true;
}

// Frames of a fixed 1/60 s with the headless backends. Unbounded runs keep real-time pace so the
// game behaves as it would in a window; a bounded run goes as fast as it can, except while `keepPace`
// says so (by default: while a network request is open, so that a reply has the frames it would
// have in a window instead of the run racing past them).
void runHeadless(
    engine::Engine& engine, std::int64_t frames, bool asFastAsPossible,
    const std::function<bool()>& keepPace = [] { return platform::http::openRequestCount() > 0; }) {
    std::signal(SIGINT, onSignal);
    std::signal(SIGTERM, onSignal);
    constexpr double kFrame = 1.0 / 60.0;
    for (std::int64_t n = 0; !g_stop && (frames == 0 || n < frames); ++n) {
        engine.step(kFrame);
        if (engine.application().quitRequested()) break;
        const bool paced = (frames == 0 && !asFastAsPossible) || (keepPace && keepPace());
        if (paced) std::this_thread::sleep_for(std::chrono::microseconds(16667));
    }
    engine.notifyApplicationPause(true);
    engine.notifyApplicationQuit();
}

}  // namespace

int main(int argc, char** argv) {
    std::vector<std::string> args(argv + 1, argv + argc);
    AppOptions options;
    if (std::string problem = glyphwell::app::parseOptions(args, options); !problem.empty()) {
        std::cerr << "glyphwell: " << problem << " (try --help)\n";
        return 2;
    }
    if (options.help) {
        printUsage();
        return 0;
    }
    if (options.version) {
        std::cout << "glyphwell " << glw::build::kVersion << "\n";
        return 0;
    }
    // A reminder's timer: no engine, no window, no sound.
    if (!options.notify.empty()) return glyphwell::app::runNotifyMode(options, argc > 0 ? argv[0] : nullptr);
    if (!options.fromNotification.empty())
        if (auto* desktop =
                dynamic_cast<platform::native::DesktopNativePlugin*>(&platform::native::nativePlugin()))
            desktop->setLaunchNotification(options.fromNotification);
    const bool levelAsked = options.level > 0 || options.autoplay || options.until > 0 || options.daily;
    const std::string sceneName = !options.scene.empty() ? options.scene
                                  : levelAsked           ? "level"
                                                         : kDefaultScene;
    const SceneEntry* scene = nullptr;
    for (const SceneEntry& s : sceneTable())
        if (sceneName == s.name) scene = &s;
    if (!scene) {
        std::cerr << "glyphwell: unknown scene " << sceneName << " (try --help)\n";
        return 2;
    }

    if (!options.contentUrl.empty() && !Quenlit::Glyphwell::GameConfig::SetContentUrl(options.contentUrl)) {
        std::cerr << "glyphwell: --content-url " << platform::http::loggableUrl(options.contentUrl)
                  << ": expected an absolute http or https address (try --help)\n";
        return 2;
    }
    if (std::string problem = glyphwell::app::applyAccountOptions(options); !problem.empty()) {
        std::cerr << "glyphwell: " << problem << " (try --help)\n";
        return 2;
    }
    // Downloaded pictures may be PNG as well as JPEG; SDL_image decodes them, window or not.
    Quenlit::Anvil::Common::Utilities::Storage::Download::AddImageDecoder(
        [](std::span<const std::uint8_t> bytes) -> std::optional<engine::Image> {
            std::string problem;
            engine::imaging::Picture picture = engine::sdl::decodePicture(bytes, problem);
            if (!problem.empty()) return std::nullopt;
            return engine::imaging::toImage(picture);
        });

    glyphwell::app::ScriptSession script;
    if (!options.script.empty()) {
        std::string problem;
        if (!script.Load(options.script, problem)) {
            std::cerr << "glyphwell: " << problem << "\n";
            return 1;
        }
    }

    std::optional<std::filesystem::path> dataDir;
    if (!options.dataDir.empty()) {
        dataDir = std::filesystem::path(options.dataDir);
    } else {
        dataDir = engine::resolveDataFolder(std::span<const std::string_view>{});
    }

    engine::EngineConfig engineConfig;
    engineConfig.assetsDir = glyphwell::app::locateAssets(argc > 0 ? argv[0] : nullptr);
    engine::Engine engine(engineConfig);
    if (!dataDir) {
        std::cerr << "glyphwell: no data folder: set HOME or XDG_DATA_HOME, or give --data-dir\n";
        return 1;
    }
    // One game per data folder: a second start brings the running one's window to the front, or says
    // why it cannot start. A folder where no lock can be made (read-only) is left to the store to judge.
    std::unique_ptr<engine::InstanceLock> instance;
    if (engine::ensureFolder(*dataDir) &&
        engine::InstanceLock::acquire(*dataDir, instance) == engine::InstanceLock::Outcome::HeldByAnother) {
        if (!options.headless && engine::InstanceLock::knock(*dataDir)) {
            std::cerr << "glyphwell: already running with the data folder " << dataDir->string()
                      << "; its window was brought to the front\n";
            return 0;
        }
        std::cerr << "glyphwell: another Glyphwell is running with the data folder " << dataDir->string()
                  << "; close it first, or give another --data-dir\n";
        return 1;
    }
    if (std::string problem; !engine.setDataFolder(*dataDir, &problem)) {
        // The saved progress may be there and only out of reach: the game does not start over it.
        if (engine.preferences().unreadable())
            std::cerr << "glyphwell: the saved progress cannot be read: " << problem
                      << "; nothing was changed (make it readable, or move it away to start afresh)\n";
        else
            std::cerr << "glyphwell: cannot use the data folder: " << problem << "\n";
        return 1;
    }

    auto buildScene = [&]() {
        std::string problem = scene->build(engine, options);
        if (!problem.empty()) std::cerr << "glyphwell: " << problem << "\n";
        return problem.empty();
    };
    const bool scripted = !options.script.empty();
    if (options.headless) {
        // No window, but a window's shape still: --size lays the screens out as for it.
        if (options.sizeGiven)
            engine.canvas().setScreenSize(
                {static_cast<float>(options.width), static_cast<float>(options.height)});
        if (!buildScene()) return 2;
        if (scripted) {
            script.Start(engine, {});
            runHeadless(engine, options.frames, true, [&script] { return script.WaitingOnNetwork(); });
            return script.Finish();
        }
        runHeadless(engine, options.frames, options.autoplay);
        platform::analytics::client().flush();
        return sceneName == "level" ? glyphwell::app::finishLevelScene(engine, options) : 0;
    }

    engine::sdl::DesktopBackend::Options backendOptions;
    engine::sdl::WindowOptions& window = backendOptions.window;
    window.width = options.width;
    window.height = options.height;
    window.icon = engine.resources().root() / "icons" / "glyphwell-128.png";
    // The window opens as the player left it; --size asks for a size of its own (and the place
    // is then the desktop's to choose).
    if (!options.sizeGiven) {
        if (auto remembered = engine::WindowPlacement::parse(engine.preferences().getString(kPlacementKey))) {
            window.width = remembered->width;
            window.height = remembered->height;
            window.positioned = remembered->positioned;
            window.x = remembered->x;
            window.y = remembered->y;
        }
    }
    std::string error;
    auto backend = engine::sdl::DesktopBackend::create(engine, backendOptions, error);
    if (!backend) {
        std::cerr << "glyphwell: " << error << "\n";
        if (error.rfind("no display", 0) == 0)
            std::cerr << "glyphwell: to run without a display use SDL_VIDEODRIVER=offscreen, or --headless\n";
        return 1;
    }
    if (instance) {
        engine::sdl::DesktopBackend* desktop = backend.get();
        instance->listen([desktop] { desktop->requestRaise(); });
    }
    // Knocks stop being answered before the window goes (the lock itself is held to the end).
    struct Deaf {
        engine::InstanceLock* lock;
        ~Deaf() {
            if (lock != nullptr) lock->stopListening();
        }
    } deafAtTheEnd{instance.get()};
    glyphwell::app::joinThePlayersSession(options);
    if (!buildScene()) return 2;
    if (scripted)
        script.Start(
            engine,
            [&backend](const std::string& file) { return engine::sdl::savePng(backend->readFrame(), file); },
            [&backend](int w, int h) { return backend->resizeWindow(w, h); });
    engine::sdl::RunOptions run;
    run.maxFrames = options.frames;
    run.screenshot = options.screenshot;
    run.placementKey = kPlacementKey;
    const int result = backend->run(run);
    platform::analytics::client().flush();
    if (scripted) return result != 0 ? result : script.Finish();
    const int level = sceneName == "level" ? glyphwell::app::finishLevelScene(engine, options) : 0;
    return result != 0 ? result : level;
}
