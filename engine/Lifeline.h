// A lifeline: a small handle that tells whether a component still lives. It expires when the
// component is destroyed (the moment its onDestroy runs, before its memory is freed), so a delayed
// call that holds one - a timer, a tween's callback - can skip the call instead of reaching a freed
// component after a scene change. Copies share the same state. Made on the main thread by
// Component::lifeline(); expired() may be asked from any thread.
#pragma once

#include <memory>

namespace engine {

class Lifeline {
  public:
    // Bound to nothing: never expires (a call with no component behind it).
    Lifeline() = default;

    bool bound() const { return bound_; }
    // The component it was made from has been destroyed.
    bool expired() const { return bound_ && token_.expired(); }

  private:
    friend class Component;
    explicit Lifeline(std::weak_ptr<const void> token) : token_(std::move(token)), bound_(true) {}

    std::weak_ptr<const void> token_;
    bool bound_ = false;
};

}  // namespace engine
