// The library's start-up component, placed in the first scene. When it is created it sets up the
// HTTP client, registers the logger's engine sink and brings up the services by reading their
// Instance, in this order: LogHandler, MessageQueue, TimerManager, StorageManager, DownloadManager,
// FacebookManager, AccountManager, Game.
//
// The services from StorageManager on live in rooms that build on this one, so each of them is
// brought up through its start-up slot: the room that owns the service fills the slot (typically
// with `[] { StorageManager::Instance(); }`) before the scene is created. An empty slot is skipped.
#pragma once

#include <array>
#include <cstddef>
#include <functional>
#include <string_view>

#include "engine/Component.h"

namespace Quenlit::Anvil::Common::Core {

enum class StartupSlot : std::size_t {
    StorageManager = 0,
    DownloadManager,
    FacebookManager,
    AccountManager,
    Game,
};
inline constexpr std::size_t kStartupSlotCount = 5;

std::string_view toString(StartupSlot slot);

class Initializer : public engine::Component {
  public:
    // Fills (or, with an empty function, clears) a start-up slot. Main thread, before the scene.
    static void setStartupStep(StartupSlot slot, std::function<void()> bringUp);
    // Whether start-up makes the process-wide libcurl client (default on). A test harness that has
    // installed a fake client with platform::http::setDefaultClient turns it off to keep the fake.
    static void setHttpClientSetup(bool enabled);
    // Empties every slot (part of a process restart).
    static void clearStartupSteps();

    std::string_view typeName() const override { return "Initializer"; }

  protected:
    void awake() override;
};

}  // namespace Quenlit::Anvil::Common::Core
