#include "anvil/common/core/Initializer.h"

#include <chrono>

#include "anvil/common/core/MessageQueue.h"
#include "anvil/common/logger/Log.h"
#include "anvil/common/logger/LogHandler.h"
#include "anvil/common/timer/TimerManager.h"
#include "platform/http/HttpClient.h"

namespace Quenlit::Anvil::Common::Core {

namespace {
bool& httpSetupFlag() {
    static bool enabled = true;
    return enabled;
}
bool httpSetupEnabled() {
    return httpSetupFlag();
}

std::array<std::function<void()>, kStartupSlotCount>& slots() {
    static std::array<std::function<void()>, kStartupSlotCount> s;
    static const bool resetRegistered = [] {
        registerProcessReset([] {
            Initializer::clearStartupSteps();
            httpSetupFlag() = true;
        });
        return true;
    }();
    (void)resetRegistered;
    return s;
}
}  // namespace

std::string_view toString(StartupSlot slot) {
    switch (slot) {
        case StartupSlot::StorageManager:
            return "StorageManager";
        case StartupSlot::DownloadManager:
            return "DownloadManager";
        case StartupSlot::FacebookManager:
            return "FacebookManager";
        case StartupSlot::AccountManager:
            return "AccountManager";
        case StartupSlot::Game:
            return "Game";
    }
    return "UNKNOWN";
}

void Initializer::setStartupStep(StartupSlot slot, std::function<void()> bringUp) {
    slots()[static_cast<std::size_t>(slot)] = std::move(bringUp);
}

void Initializer::setHttpClientSetup(bool enabled) {
    slots();  // makes sure the restart hook is registered
    httpSetupFlag() = enabled;
}

void Initializer::clearStartupSteps() {
    for (auto& s : slots()) s = nullptr;
}

void Initializer::awake() {
    // 0. The build's log level before the first line: a player's build keeps its console quiet from
    //    the start (and pays for no stack block of a line it would never show); Game sets it again.
    //    Its warnings and errors are one line each; a development build keeps their stack blocks.
    const bool development = engine().application().isDevelopmentBuild();
    Utilities::Logger::Log::setLogLevel(development ? Utilities::Logger::LogLevel::VERBOSE
                                                    : Utilities::Logger::LogLevel::QUIET);
    Utilities::Logger::Log::enableSingleLineMode(!development);
    // 1. The HTTP client: low latency (TCP_NODELAY) and a 10-second connect time-out, then its
    //    one-time set-up. Completions come back on the main thread through the engine's queue.
    if (httpSetupEnabled()) {
        platform::http::ClientSettings http;
        http.lowLatency = true;
        http.connectTimeout = std::chrono::seconds(10);
        // The engine of the moment, not this one: a restarted game gets its own.
        platform::http::setup(http, [](std::function<void()> work) {
            if (engine::Engine* e = engine::Engine::current()) e->post(std::move(work));
        });
    }
    // 2. The engine console adds no stack traces of its own; the logger writes its own block.
    // 3. The logger's engine sink.
    Utilities::Logger::Log::initialize();
    // 4. The services, in their fixed order.
    Utilities::Logger::LogHandler::Instance();
    MessageQueue::Instance();
    Utilities::Timer::TimerManager::Instance();
    for (const auto& bringUp : slots())
        if (bringUp) bringUp();
}

}  // namespace Quenlit::Anvil::Common::Core
