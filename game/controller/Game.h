// The game's start-up component: the last service the library's Initializer brings up. At creation
// it sets the log level (VERBOSE in a development build, QUIET otherwise), registers with the native
// plug-in's connectivity monitor and starts it, then brings up the game's services in order: the
// advert manager, GameBehaviour, the notification manager and GameLevelLoader.
//
// Connectivity reports arrive through NetworkConnectivityChangedEvent and are passed on to the
// subscribers of OnNetworkConnectivityChanged. Main thread only.
#pragma once

#include <cstdint>
#include <functional>

#include "anvil/common/core/SingletonBehaviour.h"
#include "engine/Event.h"

namespace Quenlit::Glyphwell {

using NetworkConnectivityCallback = std::function<void(bool aIsConnected)>;

class Game : public Anvil::Common::Core::SingletonBehaviour<Game> {
  public:
    // Subscribe and unsubscribe to connectivity changes. The id is for unsubscribing.
    static std::uint32_t SubscribeNetworkConnectivityChanged(NetworkConnectivityCallback callback);
    static void UnsubscribeNetworkConnectivityChanged(std::uint32_t id);
    static std::size_t NetworkConnectivitySubscriberCount();

    // The native plug-in's report of a change.
    void NetworkConnectivityChangedEvent(bool aIsConnected);

    // The native plug-in's current connectivity.
    static bool IsConnected();

    // Fills the library start-up's slots with the services this game has (storage, downloads and
    // Game itself); the account services join when they exist. Call before the scene is built.
    static void RegisterStartupSteps();

  protected:
    void awake() override;
};

}  // namespace Quenlit::Glyphwell
