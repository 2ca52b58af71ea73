// Process-wide state of the library, put back as if the process had just started. The test
// harness calls resetProcessState() between "quitting" and "starting" the game in one process.
#pragma once

#include <functional>

namespace Quenlit::Anvil::Common::Core {

// Registers a function that returns one piece of process-wide state to its initial value. Pieces
// register themselves when they are first used (a singleton type when its instance is set, a pool
// type when its map is first touched). Thread-safe.
void registerProcessReset(std::function<void()> reset);

// Resets the logger (sinks, buffer, mask, flags), the shared random generator, every singleton
// registration and every pool map. Scene objects are not touched: the engine that owns them is
// expected to be destroyed by the caller. Main thread, with no frame running.
void resetProcessState();

}  // namespace Quenlit::Anvil::Common::Core
