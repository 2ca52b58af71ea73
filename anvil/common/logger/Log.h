// The one diagnostic channel of the game and its library.
//
// Log::Info("TIMER: AddTimer: Timer added => id={0}", id) tests the level against the mask first (a
// filtered message is neither formatted nor timestamped), then formats one line
//   "<app id>: <LEVEL>: HH.MM.SS.mmm: <message><stack block>"
// and buffers it. The buffer reaches every registered sink once per frame (LogHandler calls Flush in
// late update), or at once in immediate mode. Any thread may log; sinks are registered on the main
// thread during start-up. A format whose placeholders do not match the arguments is the caller's
// error: the FormatError propagates out of the logging call.
#pragma once

#include <atomic>
#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "anvil/common/logger/ILoggerSink.h"
#include "anvil/common/logger/LogLevel.h"
#include "anvil/common/utilities/CompositeFormat.h"

namespace Quenlit::Anvil::Common::Utilities::Logger {

using Utilities::FormatArg;

// One frame of a captured call stack, innermost first. Empty names and line 0 mean "unknown".
struct StackFrame {
    std::string typeName;
    std::string methodName;
    std::string file;
    int line = 0;
    bool hasMethod = false;
};

class Log {
  public:
    template <typename... Args>
    static void Debug(std::string_view format, const Args&... args) {
        if (_isLogLevelSet(LogLevel::DEBUG)) _emit(LogLevel::DEBUG, format, args...);
    }
    template <typename... Args>
    static void Info(std::string_view format, const Args&... args) {
        if (_isLogLevelSet(LogLevel::INFO)) _emit(LogLevel::INFO, format, args...);
    }
    template <typename... Args>
    static void Warning(std::string_view format, const Args&... args) {
        if (_isLogLevelSet(LogLevel::WARNING)) _emit(LogLevel::WARNING, format, args...);
    }
    template <typename... Args>
    static void Error(std::string_view format, const Args&... args) {
        if (_isLogLevelSet(LogLevel::ERROR)) _emit(LogLevel::ERROR, format, args...);
    }

    // Registers one LoggerSinkEngine under its own name.
    static void initialize();

    // Registers `sink` under `name`; an empty name, a missing sink or a taken name is reported as an
    // error line and changes nothing. Main thread, start-up only.
    static void addSink(std::string_view name, std::shared_ptr<ILoggerSink> sink);
    // Unregisters the sink of that name; an empty or unknown name is reported as a warning line.
    static void removeSink(std::string_view name);

    // Replaces the mask, then logs "LOGGER: Log level changed: <name>" at INFO (subject to the new mask).
    static void setLogLevel(LogLevel level);
    static LogLevel getLogLevel();
    static void enableStackTrace(bool enable);
    static bool isStackTraceEnabled();
    static void enableImmediateMode(bool enable);
    static bool isImmediateMode();
    // One line per message: no stack block on any level, errors included, and no stack is captured.
    // A player's build turns it on at start-up (Initializer), so its console shows each warning and
    // error as one line; development builds keep the stack blocks. Logs "LOGGER: Single-line mode
    // enabled: <True|False>" at INFO.
    static void enableSingleLineMode(bool enable);
    static bool isSingleLineMode();

    // Hands the buffer to every sink in registration order, then empties it. If a sink throws, the
    // exception propagates after the lock is released and the buffer is kept for the next flush.
    static void Flush();

    // A copy of the lines waiting for the next flush (diagnostics and tests).
    static std::vector<LogEntry> bufferedEntries();
    // The registered sink names in enumeration (registration) order.
    static std::vector<std::string> sinkNames();

    // Puts the logger back to its state at process start: no sinks, empty buffer, DEFAULT mask,
    // stack traces on, immediate mode and single-line mode off. For tests that quit and start the
    // game again in one process.
    static void resetForRestart();

    // The stack block for `frames` (innermost first): "\n\n[STACK]" followed by one
    // "\n - Type.method (at path:line)" per frame with a method; empty when no frame has a method.
    // Paths get forward slashes and lose everything before "/Assets/" (keeping that slash).
    static std::string buildStackBlock(std::span<const StackFrame> frames);

    // The level test: every bit of `level` is in the mask.
    static bool _isLogLevelSet(LogLevel level) {
        const auto bits = static_cast<std::int32_t>(level);
        return (bits & _currentLogLevel.load(std::memory_order_relaxed)) == bits;
    }

  private:
    template <typename... Args>
    static void _emit(LogLevel level, std::string_view format, const Args&... args) {
        const FormatArg list[] = {FormatArg(), FormatArg(args)...};
        _write(level, format, std::span<const FormatArg>(list + 1, sizeof...(Args)));
    }
    static void _write(LogLevel level, std::string_view format, std::span<const FormatArg> args);

    static inline std::atomic<std::int32_t> _currentLogLevel{static_cast<std::int32_t>(LogLevel::DEFAULT)};
};

}  // namespace Quenlit::Anvil::Common::Utilities::Logger
