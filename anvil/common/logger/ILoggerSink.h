// An output for log lines, registered with Log::addSink.
#pragma once

#include <string>
#include <utility>
#include <vector>

#include "anvil/common/logger/LogLevel.h"

namespace Quenlit::Anvil::Common::Utilities::Logger {

using LogEntry = std::pair<LogLevel, std::string>;

class ILoggerSink {
  public:
    virtual ~ILoggerSink() = default;

    // The registration name; constant for the sink's life.
    virtual const std::string& Name() const = 0;

    // Receives every buffered line in logging order. The list belongs to the logger and is cleared
    // right after all sinks have been pushed: copy what you keep. Called with the logger's buffer
    // lock held (on the main thread, or on the logging thread in immediate mode); a sink must not log.
    virtual void Push(const std::vector<LogEntry>& entries) = 0;
};

}  // namespace Quenlit::Anvil::Common::Utilities::Logger
