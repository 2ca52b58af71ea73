/*
 * Hooks the game into the library start-up and relays network changes to subscribers.
 * RegisterStartupSteps gives each slot a function, and the one for Game leads to awake, which sets
 * up logging and the plug-in before it creates the game's services. A report travels from the
 * plug-in's handler through the engine's queue to NetworkConnectivityChangedEvent, then to the
 * listeners. The listener list belongs to the process and not to a Game, so subscribing needs no
 * Game to exist.
 */
#include "game/controller/Game.h"

#include "anvil/accounts/AccountManager.h"
#include "anvil/accounts/FacebookManager.h"
#include "anvil/common/core/Initializer.h"
#include "anvil/common/core/ProcessState.h"
#include "anvil/common/download/DownloadManager.h"
#include "anvil/common/logger/Log.h"
#include "anvil/common/storage/StorageManager.h"
#include "engine/Engine.h"
#include "game/controller/GameBehaviour.h"
#include "game/level/GameLevelLoader.h"
#include "game/services/ChartboostManager.h"
#include "game/services/NativeNotificationManager.h"
#include "glw/BuildSettings.h"
#include "platform/native/NativePlugin.h"

namespace Quenlit::Glyphwell {

using Anvil::Common::Utilities::Logger::Log;
using Anvil::Common::Utilities::Logger::LogLevel;

namespace {

engine::Event<bool>& connectivityEvent() {
    static engine::Event<bool> event;
    // This initialiser runs once, at first use, so the reset hook is registered once however often
    // the event is fetched. The hook empties the event but leaves the object in place, so
    // references to it stay valid.
    static const bool resetRegistered = [] {
        Anvil::Common::Core::registerProcessReset([] { event.removeAllListeners(); });
        return true;
    }();
    (void)resetRegistered;
    return event;
}

}  // namespace

std::uint32_t Game::SubscribeNetworkConnectivityChanged(NetworkConnectivityCallback callback) {
    return connectivityEvent().addListener(std::move(callback));
}

void Game::UnsubscribeNetworkConnectivityChanged(std::uint32_t id) {
    connectivityEvent().removeListener(id);
}

std::size_t Game::NetworkConnectivitySubscriberCount() {
    return connectivityEvent().listenerCount();
}

void Game::NetworkConnectivityChangedEvent(bool aIsConnected) {
    Log::Debug("GAME: Network status => connected={0}", aIsConnected);
    if (connectivityEvent().listenerCount() > 0) connectivityEvent().invoke(aIsConnected);
}

bool Game::IsConnected() {
    return platform::native::nativePlugin().isConnected();
}

void Game::RegisterStartupSteps() {
    using Anvil::Common::Core::Initializer;
    using Anvil::Common::Core::StartupSlot;
    // Each step is a function that calls Instance(), so the service is created when the step runs,
    // not when it is registered here.
    Initializer::setStartupStep(StartupSlot::StorageManager,
                                [] { Anvil::Common::Utilities::Storage::StorageManager::Instance(); });
    Initializer::setStartupStep(StartupSlot::DownloadManager,
                                [] { Anvil::Common::Utilities::Storage::DownloadManager::Instance(); });
    Initializer::setStartupStep(StartupSlot::FacebookManager,
                                [] { Anvil::Services::Accounts::FacebookManager::Instance(); });
    Initializer::setStartupStep(StartupSlot::AccountManager,
                                [] { Anvil::Services::Accounts::AccountManager::Instance(); });
    Initializer::setStartupStep(StartupSlot::Game, [] { Game::Instance(); });
}

void Game::awake() {
    SingletonBehaviour::awake();
    if (gameObject().isDestroyed()) return;  // a second Game: it goes away at once

    engine::Engine* running = engine::Engine::current();
    // The running engine's own answer wins; the build constant stands in only when no engine is
    // current.
    const bool development =
        running ? running->application().isDevelopmentBuild() : glw::build::kDevelopmentBuild;
    Log::setLogLevel(development ? LogLevel::VERBOSE : LogLevel::QUIET);

    // The plug-in may report from its own thread on a phone; the report is handed to the main
    // thread through the engine's queue, and goes to whichever Game is current by then.
    auto& plugin = platform::native::nativePlugin();
    // The handler is set before the monitor starts, so a report made during the start already has
    // somewhere to go.
    plugin.setConnectivityHandler([](bool isConnected) {
        auto deliver = [isConnected] {
            // Checked when the queued function runs, because the Game may have gone since the
            // report was posted.
            if (Game::HasInstance()) Game::Instance()->NetworkConnectivityChangedEvent(isConnected);
        };
        // With no current engine there is no queue to post to, and the report is dropped.
        if (engine::Engine* e = engine::Engine::current()) e->post(deliver);
    });
    plugin.startConnectivityMonitor();

    Services::Ads::ChartboostManager::Instance();
    GameBehaviour::Instance();
    NativeNotificationManager::Instance();
    GameLevelLoader::Instance();
}

}  // namespace Quenlit::Glyphwell
