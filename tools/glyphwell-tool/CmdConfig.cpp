// glyphwell-tool config [--content-url URL] [--timeout SECONDS]: runs the game's configuration loader
// through the engine loop and prints the configuration it settles on, then where it came from.
#include <chrono>
#include <cmath>
#include <iostream>
#include <thread>

#include "anvil/common/core/ProcessState.h"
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

int run(const std::vector<std::string>& args) {
    // Longer than the client's whole transfer (connect plus transfer time-outs), so a stalled server
    // ends in the game's own fallback to the built-in copy, not in the tool giving up first.
    const platform::http::ClientSettings client{};
    double timeoutSeconds =
        std::chrono::duration<double>(client.connectTimeout + client.transferTimeout).count() + 5;
    for (std::size_t i = 0; i < args.size(); ++i) {
        if (args[i] == "--content-url" && i + 1 < args.size()) {
            if (!GameConfig::SetContentUrl(args[++i])) {
                return glwtool::fail(
                    "config", "--content-url needs an absolute http or https address, not '" +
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
            return glwtool::fail("config",
                                 "unknown argument '" + args[i] + "' (usage: config [--content-url URL])");
        }
    }

    engine::Engine engine;
    Log::enableStackTrace(false);
    Log::addSink("TOOL-STDERR", std::make_shared<StderrErrorSink>());
    platform::http::setDefaultClient(
        std::make_shared<platform::http::CurlHttpClient>(client, platform::http::engineDispatcher(engine)));

    bool loaded = false;
    GameConfig::LoadGameConfig([&loaded] { loaded = true; });
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::duration<double>(timeoutSeconds);
    constexpr double kFrame = 1.0 / 60.0;
    while (!loaded && std::chrono::steady_clock::now() < deadline) {
        engine.step(kFrame);
        Log::Flush();
        std::this_thread::sleep_for(std::chrono::duration<double>(kFrame));
    }
    Log::Flush();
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
    "load the game configuration as the game does (download, else the built-in copy); print it as JSON and "
    "its source",
    run);

}  // namespace
