/*
 * Empties the log buffer into the sinks on every late update.
 */
#include "anvil/common/logger/LogHandler.h"

#include "anvil/common/logger/Log.h"

namespace Quenlit::Anvil::Common::Utilities::Logger {

void LogHandler::lateUpdate() {
    Log::Flush();
}

}  // namespace Quenlit::Anvil::Common::Utilities::Logger
