// The engine console: the last stop of every diagnostic line (the logger's engine sink writes
// here). Process-wide and thread-safe; it works with or without an Engine.
//
// By default lines go to stderr. Tests capture lines with a ConsoleCapture (or addListener);
// while at least one listener is registered, stderr output can be switched off with setEcho(false).
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

enum class ConsoleLevel { Log, Warning, Error };

const char* toString(ConsoleLevel level);

class Console {
  public:
    using Listener = std::function<void(ConsoleLevel, std::string_view)>;
    using ListenerId = std::uint32_t;

    static void log(std::string_view message);
    static void warning(std::string_view message);
    static void error(std::string_view message);
    static void write(ConsoleLevel level, std::string_view message);

    // Listeners run on the writing thread, under the console's lock: keep them short and never
    // write to the console from one.
    static ListenerId addListener(Listener listener);
    static void removeListener(ListenerId id);
    // Echo to stderr (default on).
    static void setEcho(bool echo);
    static bool echo();
};

// Records console lines for the lifetime of the object (tests).
class ConsoleCapture {
  public:
    struct Line {
        ConsoleLevel level;
        std::string text;
    };
    explicit ConsoleCapture(bool silenceEcho = true);
    ~ConsoleCapture();
    ConsoleCapture(const ConsoleCapture&) = delete;
    ConsoleCapture& operator=(const ConsoleCapture&) = delete;

    std::vector<Line> lines() const;
    bool contains(std::string_view fragment) const;
    void clear();

  private:
    struct State;
    State* state_;
    Console::ListenerId id_;
    bool restoreEcho_;
};

}  // namespace engine
