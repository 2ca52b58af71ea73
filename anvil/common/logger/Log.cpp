#include "anvil/common/logger/Log.h"

#include <chrono>
#include <ctime>
#include <mutex>
#include <utility>

#include "anvil/common/logger/LoggerSinkEngine.h"
#include "anvil/common/logger/StackCapture.h"
#include "glw/BuildSettings.h"

namespace Quenlit::Anvil::Common::Utilities::Logger {

namespace {

struct LogState {
    // Registration order is the enumeration order of the sinks.
    std::vector<std::pair<std::string, std::shared_ptr<ILoggerSink>>> sinkList;
    std::string appIdentifier = glw::build::kPackageId;
    std::atomic<bool> stackTraceEnabled{true};
    std::atomic<bool> immediateMode{false};
    std::atomic<bool> singleLineMode{false};
    std::mutex logListLock;
    std::vector<LogEntry> logList;
};

// Built on the first call; the language makes threads that arrive during construction wait for it.
LogState& state() {
    static LogState s;
    return s;
}

std::string timestampNow() {
    using namespace std::chrono;
    const auto now = system_clock::now();
    // Both parts come from the same clock reading, so they belong to the same instant. 5007 ms
    // since the epoch leaves 7, printed as "007".
    const auto ms = duration_cast<milliseconds>(now.time_since_epoch()).count() % 1000;
    const std::time_t seconds = system_clock::to_time_t(now);
    std::tm local{};
    localtime_r(&seconds, &local);
    return Utilities::format("{0:D2}.{1:D2}.{2:D2}.{3:D3}", local.tm_hour, local.tm_min, local.tm_sec,
                             static_cast<int>(ms));
}

}  // namespace

std::string_view toString(LogLevel level) {
    switch (level) {
        case LogLevel::DEBUG:
            return "DEBUG";
        case LogLevel::INFO:
            return "INFO";
        case LogLevel::WARNING:
            return "WARNING";
        case LogLevel::ERROR:
            return "ERROR";
        case LogLevel::DEFAULT:
            return "DEFAULT";
        case LogLevel::QUIET:
            return "QUIET";
        case LogLevel::VERBOSE:
            return "VERBOSE";
    }
    // Not a member: .NET shows such a value as its number, and so do we.
    static thread_local std::string number;
    // The string backs the returned view, which holds until this thread next converts a value that
    // names no member. The value 3 gives "3".
    number = std::to_string(static_cast<std::int32_t>(level));
    return number;
}

std::string Log::buildStackBlock(std::span<const StackFrame> frames) {
    std::string block;
    for (const StackFrame& frame : frames) {
        if (!frame.hasMethod) continue;  // a frame without a method says nothing useful
        std::string location;
        if (frame.line > 0 && !frame.file.empty()) {
            std::string path = frame.file;
            for (char& c : path)
                if (c == '\\') c = '/';
            const auto marker = path.find("/Assets/");
            // The erase also takes "/Assets" itself (7 characters) and stops before the slash
            // after it: "C:/g/Assets/UI/A.cpp" has its marker at 4, loses 11 characters and
            // becomes "/UI/A.cpp".
            if (marker != std::string::npos) path.erase(0, marker + 7);
            location = " (at " + path + ":" + std::to_string(frame.line) + ")";
        }
        const std::string method = frame.typeName + "." + frame.methodName;
        block += "\n - " + method + location;
    }
    // The heading goes in last, so a capture without any usable frame yields no block at all.
    if (!block.empty()) block.insert(0, "\n\n[STACK]");
    return block;
}

void Log::_write(LogLevel level, std::string_view format, std::span<const FormatArg> args) {
    LogState& s = state();
    const std::string timestamp = timestampNow();
    const std::string message = Utilities::formatComposite(format, args);
    std::string stack;
    const bool wantsStack = level == LogLevel::ERROR || s.stackTraceEnabled.load(std::memory_order_relaxed);
    if (wantsStack && !s.singleLineMode.load(std::memory_order_relaxed)) {
        const std::vector<StackFrame> frames = captureCallerStack();
        stack = buildStackBlock(frames);
    }
    std::string line;
    line.reserve(s.appIdentifier.size() + timestamp.size() + message.size() + stack.size() + 16);
    line.append(s.appIdentifier).append(": ").append(toString(level)).append(": ").append(timestamp);
    line.append(": ").append(message).append(stack);
    {
        std::lock_guard<std::mutex> guard(s.logListLock);
        s.logList.emplace_back(level, std::move(line));
    }
    if (s.immediateMode.load(std::memory_order_relaxed)) Flush();
}

void Log::initialize() {
    auto sink = std::make_shared<LoggerSinkEngine>();
    // The name is copied first because the same call moves the sink away, and argument evaluation
    // order is unspecified.
    const std::string name = sink->Name();
    addSink(name, std::move(sink));
}

void Log::addSink(std::string_view name, std::shared_ptr<ILoggerSink> sink) {
    LogState& s = state();
    if (name.empty() || !sink) {
        // The sink is shown by its name, the closest we have to the object's own text.
        Error("LOGGER: addSink: Bad arguments: name={0} sink={1}", name,
              sink ? std::string_view(sink->Name()) : std::string_view());
        return;
    }
    for (const auto& entry : s.sinkList) {
        if (entry.first == name) {
            Error("LOGGER: addSink: Duplicate sink: name={0}", name);
            return;
        }
    }
    // Adding comes before the Info line, so in immediate mode the new sink already receives its
    // own announcement.
    s.sinkList.emplace_back(std::string(name), std::move(sink));
    Info("LOGGER: addSink: Sink added: name={0}", name);
}

void Log::removeSink(std::string_view name) {
    LogState& s = state();
    if (name.empty()) {
        Warning("LOGGER: removeSink: Bad arguments: name={0}", name);
        return;
    }
    for (auto it = s.sinkList.begin(); it != s.sinkList.end(); ++it) {
        if (it->first == name) {
            // Lines still buffered no longer reach this sink, nor does the line below. The erase
            // invalidates the iterator, hence the return.
            s.sinkList.erase(it);
            Info("LOGGER: removeSink: Sink removed: name={0}", name);
            return;
        }
    }
    Warning("LOGGER: removeSink: Non-existing sink: name={0}", name);
}

void Log::setLogLevel(LogLevel level) {
    // The new mask already governs the next line: QUIET (12) shares no bit with INFO (2) and drops
    // it, while VERBOSE (15) lets it through.
    _currentLogLevel.store(static_cast<std::int32_t>(level), std::memory_order_relaxed);
    Info("LOGGER: Log level changed: {0}", level);
}

LogLevel Log::getLogLevel() {
    return static_cast<LogLevel>(_currentLogLevel.load(std::memory_order_relaxed));
}

void Log::enableStackTrace(bool enable) {
    state().stackTraceEnabled.store(enable, std::memory_order_relaxed);
    Info("LOGGER: Stack traces enabled: {0}", enable);
}

bool Log::isStackTraceEnabled() {
    return state().stackTraceEnabled.load(std::memory_order_relaxed);
}

void Log::enableImmediateMode(bool enable) {
    // With the flag set first, the confirmation line, if INFO passes the mask, flushes everything
    // buffered so far.
    state().immediateMode.store(enable, std::memory_order_relaxed);
    Info("LOGGER: Immediate mode enabled: {0}", enable);
}

bool Log::isImmediateMode() {
    return state().immediateMode.load(std::memory_order_relaxed);
}

void Log::enableSingleLineMode(bool enable) {
    state().singleLineMode.store(enable, std::memory_order_relaxed);
    Info("LOGGER: Single-line mode enabled: {0}", enable);
}

bool Log::isSingleLineMode() {
    return state().singleLineMode.load(std::memory_order_relaxed);
}

void Log::Flush() {
    LogState& s = state();
    // Held through both the pushes and the clear, so no line can slip in between and be erased
    // undelivered.
    std::lock_guard<std::mutex> guard(s.logListLock);
    // A throwing sink leaves the lines in place; the lock guard releases the lock on the way out.
    for (const auto& entry : s.sinkList) entry.second->Push(s.logList);
    // With no sink registered, the waiting lines are dropped here.
    s.logList.clear();
}

std::vector<LogEntry> Log::bufferedEntries() {
    LogState& s = state();
    std::lock_guard<std::mutex> guard(s.logListLock);
    return s.logList;
}

std::vector<std::string> Log::sinkNames() {
    std::vector<std::string> names;
    for (const auto& entry : state().sinkList) names.push_back(entry.first);
    return names;
}

void Log::resetForRestart() {
    LogState& s = state();
    {
        std::lock_guard<std::mutex> guard(s.logListLock);
        s.logList.clear();
    }
    s.sinkList.clear();
    s.stackTraceEnabled.store(true);
    s.immediateMode.store(false);
    s.singleLineMode.store(false);
    _currentLogLevel.store(static_cast<std::int32_t>(LogLevel::DEFAULT));
}

}  // namespace Quenlit::Anvil::Common::Utilities::Logger
