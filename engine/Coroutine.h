// Coroutines for components, written as C++20 coroutines:
//
//   engine::Coroutine Blink::run() {
//     while (true) {
//       image->setEnabled(!image->enabled());
//       co_await engine::waitSeconds(0.5);
//     }
//   }
//   ...  startCoroutine(run());
//
// A coroutine runs at once, up to its first wait, when it is started; afterwards the loop resumes
// it at the point of the frame its wait names (see engine/README.md for the frame order):
//   nextFrame()           after the frame updates of the next frame
//   waitSeconds(s)        after the frame updates, once game time has advanced by s (scaled time;
//                         waitSecondsRealtime uses unscaled time). Always at least one frame.
//   waitUntil(pred)       after the frame updates of the first frame where pred() is true
//   waitWhile(pred)       the same with !pred()
//   waitForFixedUpdate()  after the next fixed step
//   waitForEndOfFrame()   at the end of this frame, after drawing (the frame can be read back)
// A coroutine may co_await another Coroutine: the inner one runs as part of the outer one.
// Coroutines started on a component stop when the component is destroyed or its object becomes
// inactive (not when the component is merely disabled), or with stopCoroutine/stopAllCoroutines.
// An exception escaping a coroutine ends it and is written to the console as an error.
// Write coroutines as member or free functions taking what they need as parameters: a lambda
// coroutine must not capture anything, since its captures die with the lambda object.
// Main thread only.
#pragma once

#include <coroutine>
#include <cstdint>
#include <exception>
#include <functional>
#include <memory>
#include <utility>
#include <vector>

namespace engine {

class Component;
class Time;

enum class WaitKind { None, NextFrame, Seconds, SecondsRealtime, Until, While, FixedUpdate, EndOfFrame };

struct Wait {
    WaitKind kind = WaitKind::None;
    double until = 0;  // target time for Seconds kinds
    std::function<bool()> predicate;
};

namespace detail {
struct CoroutineRoot;
}

class Coroutine {
  public:
    struct promise_type;
    using Handle = std::coroutine_handle<promise_type>;

    struct FinalAwaiter {
        bool await_ready() const noexcept { return false; }
        std::coroutine_handle<> await_suspend(Handle h) noexcept;
        void await_resume() const noexcept {}
    };

    struct promise_type {
        detail::CoroutineRoot* root = nullptr;
        std::coroutine_handle<> continuation;
        std::exception_ptr exception;

        Coroutine get_return_object() { return Coroutine(Handle::from_promise(*this)); }
        std::suspend_always initial_suspend() noexcept { return {}; }
        FinalAwaiter final_suspend() noexcept { return {}; }
        void return_void() {}
        void unhandled_exception() { exception = std::current_exception(); }
    };

    Coroutine() = default;
    explicit Coroutine(Handle h) : handle_(h) {}
    Coroutine(Coroutine&& o) noexcept : handle_(std::exchange(o.handle_, {})) {}
    Coroutine& operator=(Coroutine&& o) noexcept {
        if (this != &o) {
            if (handle_) handle_.destroy();
            handle_ = std::exchange(o.handle_, {});
        }
        return *this;
    }
    Coroutine(const Coroutine&) = delete;
    Coroutine& operator=(const Coroutine&) = delete;
    ~Coroutine() {
        if (handle_) handle_.destroy();
    }

    bool valid() const { return bool(handle_); }
    bool done() const { return !handle_ || handle_.done(); }

    // Awaiting a coroutine from another one runs it as a part of the caller.
    bool await_ready() const noexcept { return !handle_ || handle_.done(); }
    std::coroutine_handle<> await_suspend(Handle parent) noexcept;
    void await_resume() const {
        if (handle_ && handle_.promise().exception) std::rethrow_exception(handle_.promise().exception);
    }

    Handle release() { return std::exchange(handle_, {}); }

  private:
    Handle handle_;
};

// What co_await on a wait does: records the wait on the running coroutine and suspends it.
struct WaitAwaiter {
    Wait wait;
    bool await_ready() const noexcept { return false; }
    void await_suspend(Coroutine::Handle h);
    void await_resume() const noexcept {}
};

WaitAwaiter nextFrame();
WaitAwaiter waitSeconds(double seconds);
WaitAwaiter waitSecondsRealtime(double seconds);
WaitAwaiter waitUntil(std::function<bool()> predicate);
WaitAwaiter waitWhile(std::function<bool()> predicate);
WaitAwaiter waitForFixedUpdate();
WaitAwaiter waitForEndOfFrame();

// Identifies a started coroutine; 0 is "none".
struct CoroutineHandle {
    std::uint64_t id = 0;
    bool valid() const { return id != 0; }
    bool operator==(const CoroutineHandle&) const = default;
};

namespace detail {
struct CoroutineRoot {
    Coroutine::Handle top;
    std::coroutine_handle<> current;
    Wait wait;
    Component* owner = nullptr;
    std::uint64_t id = 0;
    std::int64_t lastResumeFrame = -1;
    bool running = false;
    bool stopped = false;
};
}  // namespace detail

// The engine's list of running coroutines. Engine owns one; components reach it through
// Component::startCoroutine.
class CoroutineScheduler {
  public:
    explicit CoroutineScheduler(const Time& time) : time_(time) {}
    ~CoroutineScheduler();
    CoroutineScheduler(const CoroutineScheduler&) = delete;
    CoroutineScheduler& operator=(const CoroutineScheduler&) = delete;

    // Runs the coroutine up to its first wait. An empty or finished coroutine gives an invalid handle.
    CoroutineHandle start(Coroutine coroutine, Component* owner = nullptr);
    void stop(CoroutineHandle handle);
    void stopAllOwnedBy(const Component* owner);
    void stopAll();
    bool isRunning(CoroutineHandle handle) const;
    std::size_t runningCount() const;

    // Loop phases.
    void resumeFrameWaits();  // NextFrame, Seconds, Until, While
    void resumeFixedWaits();  // FixedUpdate
    void resumeEndOfFrame();  // EndOfFrame

  private:
    bool ready(const detail::CoroutineRoot& r, bool endOfFrame, bool fixed) const;
    void resume(detail::CoroutineRoot& r);
    void finish(detail::CoroutineRoot& r);
    void resumePhase(bool endOfFrame, bool fixed);
    void compact();

    const Time& time_;
    std::vector<std::unique_ptr<detail::CoroutineRoot>> roots_;
    std::uint64_t lastId_ = 0;
    int iterating_ = 0;
};

}  // namespace engine
