// A list of callbacks, invoked in the order they were added. A callback may add or remove
// listeners (itself included) while the event is being invoked: removals take effect at once,
// additions from the next invocation. Copying an event (as cloning a scene object does) gives an
// empty one, because captured listeners belong to the original object.
#pragma once

#include <cstdint>
#include <functional>
#include <utility>
#include <vector>

namespace engine {

template <class... Args>
class Event {
  public:
    using Listener = std::function<void(Args...)>;
    using ListenerId = std::uint32_t;

    Event() = default;
    Event(const Event&) {}
    Event& operator=(const Event&) { return *this; }
    Event(Event&&) noexcept = default;
    Event& operator=(Event&&) noexcept = default;

    // Returns an id for removeListener; never 0.
    ListenerId addListener(Listener fn) {
        ListenerId id = ++lastId_;
        entries_.push_back({id, std::move(fn)});
        return id;
    }
    void removeListener(ListenerId id) {
        for (auto& e : entries_)
            if (e.id == id) e.fn = nullptr;
        if (depth_ == 0) compact();
    }
    void removeAllListeners() {
        for (auto& e : entries_) e.fn = nullptr;
        if (depth_ == 0) compact();
    }
    std::size_t listenerCount() const {
        std::size_t n = 0;
        for (auto& e : entries_) n += e.fn ? 1 : 0;
        return n;
    }
    void invoke(Args... args) {
        // The guard keeps the bookkeeping right when a listener throws.
        struct Depth {
            Event& e;
            explicit Depth(Event& ev) : e(ev) { ++e.depth_; }
            ~Depth() {
                if (--e.depth_ == 0) e.compact();
            }
        } depth(*this);
        const std::size_t n = entries_.size();
        for (std::size_t i = 0; i < n; ++i) {
            if (!entries_[i].fn) continue;
            auto fn = entries_[i].fn;  // the listener may remove itself while running
            fn(args...);
        }
    }
    void operator()(Args... args) { invoke(args...); }

  private:
    struct Entry {
        ListenerId id;
        Listener fn;
    };
    void compact() {
        std::erase_if(entries_, [](const Entry& e) { return !e.fn; });
    }
    std::vector<Entry> entries_;
    ListenerId lastId_ = 0;
    int depth_ = 0;
};

}  // namespace engine
