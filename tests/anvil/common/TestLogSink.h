// Shared by the foundation's tests: a sink that keeps every pushed line, and a fixture helper that
// starts the logger afresh with it.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "anvil/common/logger/Log.h"

namespace glwtest {

using Quenlit::Anvil::Common::Utilities::Logger::ILoggerSink;
using Quenlit::Anvil::Common::Utilities::Logger::Log;
using Quenlit::Anvil::Common::Utilities::Logger::LogEntry;
using Quenlit::Anvil::Common::Utilities::Logger::LogLevel;

class CollectingSink : public ILoggerSink {
  public:
    const std::string& Name() const override { return _name; }
    void Push(const std::vector<LogEntry>& entries) override {
        lines.insert(lines.end(), entries.begin(), entries.end());
    }

    // Flushes the logger and returns the messages (the text after the timestamp, stack block
    // cut off) logged since the last call, with their levels.
    std::vector<std::pair<LogLevel, std::string>> take() {
        Log::Flush();
        std::vector<std::pair<LogLevel, std::string>> out;
        for (auto& [level, line] : lines) {
            // "<id>: <LEVEL>: HH.MM.SS.mmm: <message>[\n\n[STACK]...]"
            std::size_t at = 0;
            for (int i = 0; i < 3 && at != std::string::npos; ++i) {
                at = line.find(": ", at);
                if (at != std::string::npos) at += 2;
            }
            std::string message = at == std::string::npos ? line : line.substr(at);
            const auto stack = message.find("\n\n[STACK]");
            if (stack != std::string::npos) message.erase(stack);
            out.emplace_back(level, std::move(message));
        }
        lines.clear();
        return out;
    }

    // Messages only.
    std::vector<std::string> messages() {
        std::vector<std::string> out;
        for (auto& e : take()) out.push_back(e.second);
        return out;
    }

    std::vector<LogEntry> lines;

  private:
    std::string _name = "TEST-SINK";
};

// Restarts the logger with a collecting sink at VERBOSE and without stack traces; returns the sink.
inline std::shared_ptr<CollectingSink> freshLogger() {
    Log::resetForRestart();
    auto sink = std::make_shared<CollectingSink>();
    Log::addSink(sink->Name(), sink);
    Log::setLogLevel(LogLevel::VERBOSE);
    Log::enableStackTrace(false);
    sink->take();
    return sink;
}

}  // namespace glwtest
