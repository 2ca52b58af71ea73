// glyphwell-tool config [--content-url URL] [--timeout SECONDS]: runs the game's configuration loader
// through the engine loop and prints the configuration it settles on, then where it came from. A
// download still open after SECONDS is given up, and the loader then falls back to the built-in copy
// as it does for any failed download.
#include <chrono>
#include <cmath>
#include <iostream>
#include <thread>

#include "anvil/common/core/ProcessState.h"
#include "anvil/common/download/DownloadManager.h"
#include "anvil/common/logger/Log.h"
#include "engine/Engine.h"
#include "game/config/GameConfig.h"
#include "game/config/GameConfigDocument.h"
#include "platform/http/CurlHttpClient.h"
#include "platform/http/EngineDispatcher.h"
#include "platform/http/Url.h"
#include "tools/glyphwell-tool/ToolCommand.h"

namespace {

using namespace Quenlit::Anvil::Common::Utilities::Logger;
using Quenlit::Glyphwell::GameConfig;

// Error lines go to stderr, so that stdout holds only the configuration and the source line.
class StderrErrorSink final : public ILoggerSink {
  public:
    const std::string& Name() const override { return name_; }
    void Push(const std::vector<LogEntry>& entries) override {
        for (const auto& [level, line] : entries) {
            if (level == LogLevel::ERROR) std::cerr << line.substr(0, line.find("\n\n[STACK]")) << "\n";
        }
    }

  private:
    std::string name_ = "TOOL-STDERR";
};

using Quenlit::Anvil::Common::Utilities::Storage::Download;
using Quenlit::Anvil::Common::Utilities::Storage::DownloadManager;

// Runs frames in real time until the load has run its callback or the time is up.
bool runUntilLoaded(engine::Engine& engine, const bool& loaded, std::chrono::duration<double> limit) {
    const auto deadline = std::chrono::steady_clock::now() + limit;
    constexpr double kFrame = 1.0 / 60.0;
    while (!loaded && std::chrono::steady_clock::now() < deadline) {
        engine.step(kFrame);
        Log::Flush();
        std::this_thread::sleep_for(std::chrono::duration<double>(kFrame));
    }
    Log::Flush();
    return loaded;
}

int run(const std::vector<std::string>& args) {
    // By default a little longer than the configuration download's own deadline, so that the game's
    // limit, not the tool's, ends a stalled server.
    const platform::http::ClientSettings client{};
    double timeoutSeconds = std::chrono::duration<double>(Download::DOCUMENT_DEADLINE).count() + 5;
    for (std::size_t i = 0; i < args.size(); ++i) {
        if (args[i] == "--content-url" && i + 1 < args.size()) {
            if (!GameConfig::SetContentUrl(args[++i])) {
                return glwtool::fail("config",
                                     "--content-url needs an absolute http or https address, not '" +
                                         platform::http::loggableUrl(args[i]) + "'");
            }
        } else if (args[i] == "--timeout" && i + 1 < args.size()) {
            try {
                std::size_t used = 0;
                timeoutSeconds = std::stod(args[++i], &used);
                if (used != args[i].size()) throw std::invalid_argument("trailing text");
            } catch (const std::exception&) {
                timeoutSeconds = -1;
            }
            // NaN and infinity would make the wait endless or undefined; zero would not wait at all.
            if (!(timeoutSeconds > 0) || !std::isfinite(timeoutSeconds))
                return glwtool::fail("config", "--timeout needs a positive number of seconds");
        } else {
            return glwtool::fail("config", "unknown argument '" + args[i] +
                                               "' (usage: config [--content-url URL] [--timeout SECONDS])");
        }
    }

    engine::Engine engine;
    Log::enableStackTrace(false);
    Log::addSink("TOOL-STDERR", std::make_shared<StderrErrorSink>());
    platform::http::setDefaultClient(
        std::make_shared<platform::http::CurlHttpClient>(client, platform::http::engineDispatcher(engine)));

    bool loaded = false;
    GameConfig::LoadGameConfig([&loaded] { loaded = true; });
    if (!runUntilLoaded(engine, loaded, std::chrono::duration<double>(timeoutSeconds))) {
        // Out of patience: the download ends as aborted, a failure like any other, and the loader
        // takes its built-in copy. The abort reaches the loader within a frame or two.
        for (const auto& download : DownloadManager::Instance()->Queue()) download->abort();
        runUntilLoaded(engine, loaded, std::chrono::seconds(5));
    }
    // The client's worker posts into the engine: stop it before the engine goes.
    platform::http::setDefaultClient(nullptr);

    const auto config = GameConfig::Config();
    if (!loaded || !config) return glwtool::fail("config", "no configuration was loaded");
    std::cout << Quenlit::Glyphwell::ToJson(*config).dump(2) << "\n";
    std::cout << "source: "
              << (GameConfig::Source() == GameConfig::ConfigSource::Downloaded ? "downloaded" : "built-in")
              << "\n";
    return 0;
}

const glwtool::ToolCommand command(
    "config", "[--content-url URL] [--timeout SECONDS]",
    "load the game configuration as the game does (download, else the built-in copy, also when the "
    "download is still open after SECONDS); print it as JSON and its source",
    run);

}  // namespace
