/*
 * Sends each console line to the registered listeners and then, unless echo is off, to stderr. One
 * process-wide state holds listeners, ids and the echo flag, and one mutex guards them all.
 * ConsoleCapture is built on top as a listener that stores copies of the lines under a mutex of
 * its own.
 */
#include "engine/Console.h"

#include <algorithm>
#include <cstdio>
#include <mutex>

namespace engine {

namespace {
struct ConsoleState {
    std::mutex mutex;
    std::vector<std::pair<Console::ListenerId, Console::Listener>> listeners;
    Console::ListenerId lastId = 0;
    bool echo = true;
};
ConsoleState& state() {
    static ConsoleState s;  // intentionally leaked order-wise: lives to process end
    return s;
}
}  // namespace

const char* toString(ConsoleLevel level) {
    switch (level) {
        case ConsoleLevel::Log:
            return "Log";
        case ConsoleLevel::Warning:
            return "Warning";
        case ConsoleLevel::Error:
            return "Error";
    }
    // Reached only by a value outside the enumerators.
    return "Log";
}

void Console::log(std::string_view m) {
    write(ConsoleLevel::Log, m);
}
void Console::warning(std::string_view m) {
    write(ConsoleLevel::Warning, m);
}
void Console::error(std::string_view m) {
    write(ConsoleLevel::Error, m);
}

void Console::write(ConsoleLevel level, std::string_view message) {
    auto& s = state();
    // Held through the listener calls and the print, so lines from different threads keep one
    // order for both. The mutex is not recursive, hence the ban on writing from a listener.
    std::lock_guard lock(s.mutex);
    for (auto& [id, fn] : s.listeners) fn(level, message);
    if (s.echo) {
        const char* prefix = level == ConsoleLevel::Error     ? "error: "
                             : level == ConsoleLevel::Warning ? "warning: "
                                                              : "";
        // The explicit length is needed because a string_view need not end in a null character.
        std::fprintf(stderr, "%s%.*s\n", prefix, int(message.size()), message.data());
    }
}

Console::ListenerId Console::addListener(Listener listener) {
    auto& s = state();
    std::lock_guard lock(s.mutex);
    // Ids start at 1 and are not reused after a removal, so a stale id does not remove a newer
    // listener.
    ListenerId id = ++s.lastId;
    s.listeners.emplace_back(id, std::move(listener));
    return id;
}

void Console::removeListener(ListenerId id) {
    auto& s = state();
    std::lock_guard lock(s.mutex);
    std::erase_if(s.listeners, [id](auto& e) { return e.first == id; });
}

void Console::setEcho(bool echo) {
    auto& s = state();
    std::lock_guard lock(s.mutex);
    s.echo = echo;
}

bool Console::echo() {
    auto& s = state();
    std::lock_guard lock(s.mutex);
    return s.echo;
}

struct ConsoleCapture::State {
    mutable std::mutex mutex;
    std::vector<Line> lines;
};

// The echo setting is saved before the body can silence it, so nested captures destroyed in
// reverse order each put back what they found.
ConsoleCapture::ConsoleCapture(bool silenceEcho) : state_(new State), restoreEcho_(Console::echo()) {
    State* st = state_;
    id_ = Console::addListener([st](ConsoleLevel level, std::string_view text) {
        // Taken while the console's lock is held. The readers below take only this one, so the two
        // locks have no opposite order.
        std::lock_guard lock(st->mutex);
        st->lines.push_back({level, std::string(text)});
    });
    if (silenceEcho) Console::setEcho(false);
}

ConsoleCapture::~ConsoleCapture() {
    // Must come before the delete: removal waits for the console's lock, so once it returns no
    // write can still be inside the listener using the state.
    Console::removeListener(id_);
    Console::setEcho(restoreEcho_);
    delete state_;
}

std::vector<ConsoleCapture::Line> ConsoleCapture::lines() const {
    std::lock_guard lock(state_->mutex);
    return state_->lines;
}

bool ConsoleCapture::contains(std::string_view fragment) const {
    std::lock_guard lock(state_->mutex);
    return std::any_of(state_->lines.begin(), state_->lines.end(),
                       [&](const Line& l) { return l.text.find(fragment) != std::string::npos; });
}

void ConsoleCapture::clear() {
    std::lock_guard lock(state_->mutex);
    state_->lines.clear();
}

}  // namespace engine
