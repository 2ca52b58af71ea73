// The logger's one output in the game: the engine console.
#pragma once

#include <string>

#include "anvil/common/logger/ILoggerSink.h"

namespace Quenlit::Anvil::Common::Utilities::Logger {

class LoggerSinkEngine : public ILoggerSink {
  public:
    static constexpr const char* kName = "LOG-SINK-ENGINE";

    LoggerSinkEngine() : _name(kName) {}

    const std::string& Name() const override { return _name; }

    // DEBUG and INFO lines go out as plain messages, WARNING as warnings, ERROR as errors, each
    // unchanged; entries of any other level are skipped.
    void Push(const std::vector<LogEntry>& entries) override;

  private:
    std::string _name;
};

}  // namespace Quenlit::Anvil::Common::Utilities::Logger
