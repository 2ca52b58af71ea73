/*
 * Passes each buffered line to the engine console call that fits its severity, in list order.
 */
#include "anvil/common/logger/LoggerSinkEngine.h"

#include "engine/Console.h"

namespace Quenlit::Anvil::Common::Utilities::Logger {

void LoggerSinkEngine::Push(const std::vector<LogEntry>& entries) {
    for (const auto& [level, line] : entries) {
        // Whole values are matched, not bits: DEFAULT (14) contains the ERROR bit, yet it falls to
        // the default branch.
        switch (level) {
            case LogLevel::DEBUG:
            case LogLevel::INFO:
                engine::Console::log(line);
                break;
            case LogLevel::WARNING:
                engine::Console::warning(line);
                break;
            case LogLevel::ERROR:
                engine::Console::error(line);
                break;
            default:
                break;  // not a single level: nothing the console can show
        }
    }
}

}  // namespace Quenlit::Anvil::Common::Utilities::Logger
