// Services that the game controller reaches but that later parts of the game bring: the services
// of the start-up path. The player's coins go through the account manager, sounds and music through
// the sound manager.
//
// Each is a small interface with a process-wide slot. An empty slot means "that service does not
// exist yet": the controller then does nothing for it.
// Installed objects are not owned. Main thread only. Slots are emptied by the process reset.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>


namespace Quenlit::Glyphwell::Seams {

// The start-up path's services, in the order the controller reaches them.
class IStartupServices {
  public:
    virtual ~IStartupServices() = default;
};

struct ControllerSeams {
    // Never null: does nothing until a later issue installs its services.
    static IStartupServices& Startup();
    static void SetStartup(IStartupServices* startup);
};

}  // namespace Quenlit::Glyphwell::Seams
