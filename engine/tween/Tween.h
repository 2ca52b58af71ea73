// Tweens: values animated over time. A tween turns its elapsed time into a linear progress t in
// [0, 1], eases it, and applies the eased progress (a value between two ends, an oscillation, a
// point on a path, the children of a sequence).
//
// Tweens are made by the functions of engine/tween/Tweens.h; they start playing at once in the
// current engine's TweenManager, which advances them once per frame (the tween phase) with game
// time, or unscaled time after setUnscaledTime(true). Callers keep the returned TweenPtr to
// control them.
//
// Timeline of one tween: [delay][loop 1][loop 2]... The start values of a value tween are read
// when its delay has passed (not when it is made). Callbacks:
//   onStart     the first time the tween passes its delay
//   onUpdate    after every step that applied a value
//   onComplete  when it reaches its end playing forward (or complete() is called)
//   onRewind    when it gets back to its beginning: playing backwards, rewind(), restart()
//   onKill      when it is killed
// A completed tween is killed unless setAutoKill(false); killed tweens do nothing. A tween given an
// owner (setOwner) stops silently, without applying a value or calling back, once that component is
// destroyed: its setter and callbacks may reach the owner.
// Callbacks may control or kill any tween, the running one included. Main thread only.
#pragma once

#include <functional>
#include <limits>
#include <memory>
#include <string>

#include "engine/Lifeline.h"
#include "engine/tween/Ease.h"

namespace engine {

class GameObject;
class TweenManager;
class Sequence;

enum class LoopType { Restart, Yoyo };

class Tween : public std::enable_shared_from_this<Tween> {
  public:
    using Callback = std::function<void()>;
    virtual ~Tween() = default;
    Tween(const Tween&) = delete;
    Tween& operator=(const Tween&) = delete;

    // Settings (chainable) ------------------------------------------------------------------------
    Tween& setEase(Easing ease) {
        ease_ = std::move(ease);
        return *this;
    }
    Tween& setDelay(double seconds) {
        delay_ = seconds > 0 ? seconds : 0;
        return *this;
    }
    // Number of loops (1 = play once); -1 loops forever.
    Tween& setLoops(int loops, LoopType type = LoopType::Restart);
    Tween& setUnscaledTime(bool unscaled = true) {
        unscaled_ = unscaled;
        return *this;
    }
    Tween& setAutoKill(bool autoKill) {
        autoKill_ = autoKill;
        return *this;
    }
    // The tween is killed when this object is destroyed.
    Tween& setTarget(const GameObject* target) {
        target_ = target;
        return *this;
    }
    // The component the tween's setter or callbacks reach (a lifeline from Component::lifeline()).
    Tween& setOwner(Lifeline owner) {
        owner_ = std::move(owner);
        return *this;
    }
    Tween& setId(std::string id) {
        id_ = std::move(id);
        return *this;
    }
    Tween& onStart(Callback cb) {
        onStart_ = std::move(cb);
        return *this;
    }
    Tween& onUpdate(Callback cb) {
        onUpdate_ = std::move(cb);
        return *this;
    }
    Tween& onComplete(Callback cb) {
        onComplete_ = std::move(cb);
        return *this;
    }
    Tween& onRewind(Callback cb) {
        onRewind_ = std::move(cb);
        return *this;
    }
    Tween& onKill(Callback cb) {
        onKill_ = std::move(cb);
        return *this;
    }

    // Control -------------------------------------------------------------------------------------
    void play();  // resumes in the current direction
    void pause();
    void playForward();    // direction forward, playing (unless at the end)
    void playBackwards();  // direction backwards, playing (unless at the beginning)
    // Back to the beginning (before the delay when includeDelay) and playing forward.
    void restart(bool includeDelay = true);
    // Back to the beginning, paused, start values applied.
    void rewind(bool includeDelay = true);
    // Jumps to the end, applies the end values, fires onComplete (once). A tween that loops forever
    // goes to the end of its current loop.
    void complete();
    // Stops the tween for good; with complete, completes it first.
    void kill(bool complete = false);
    // Moves to a time on the full timeline (delay included) without firing onComplete/onRewind.
    void goTo(double time, bool andPlay = false);

    // State ---------------------------------------------------------------------------------------
    bool isPlaying() const { return playing_ && !killed_; }
    bool isActive() const { return !killed_; }
    bool isComplete() const { return completed_; }
    bool isBackwards() const { return backwards_; }
    bool hasStarted() const { return started_; }
    bool usesUnscaledTime() const { return unscaled_; }
    bool inSequence() const { return parent_ != nullptr; }
    double duration() const { return duration_; }  // one loop
    double delay() const { return delay_; }
    int loops() const { return loops_; }
    // Delay plus all loops (infinity when looping forever).
    double fullDuration() const;
    // Time on the full timeline, delay included.
    double elapsed() const { return elapsed_; }
    // Linear progress of the current loop, 0..1.
    float progress() const { return lastT_; }
    const GameObject* target() const { return target_; }
    const std::string& id() const { return id_; }

    // Engine side: advance by dt seconds in the current direction.
    void advance(double dt);

  protected:
    explicit Tween(double duration) : duration_(duration > 0 ? duration : 0) {}
    // Read start values (first time the delay has passed).
    virtual void captureStart() {}
    // Apply the eased progress. `t` is the linear loop progress, `eased` = ease(t).
    virtual void apply(float t, float eased) = 0;
    void setDuration(double d) { duration_ = d > 0 ? d : 0; }
    // Whether the tween animates something of `object` (a sequence asks its children).
    virtual bool targets(const GameObject* object) const { return target_ == object; }
    virtual void onKilled() {}

  private:
    friend class TweenManager;
    friend class Sequence;
    // Sets the timeline position and applies; fires start/complete/rewind as crossed when `events`.
    void setElapsed(double time, bool events);
    void applyAt(double time);
    void fire(const Callback& cb);
    // The owner is gone: the tween is killed without a value or a callback. Returns whether it was.
    bool abandonIfOwnerGone();

    double duration_ = 0, delay_ = 0, elapsed_ = 0;
    int loops_ = 1;
    LoopType loopType_ = LoopType::Restart;
    Easing ease_;
    bool unscaled_ = false, autoKill_ = true;
    bool playing_ = true, backwards_ = false, started_ = false, completed_ = false, killed_ = false;
    bool rewinding_ = false;
    float lastT_ = 0;
    const GameObject* target_ = nullptr;
    Lifeline owner_;
    std::string id_;
    Sequence* parent_ = nullptr;
    Callback onStart_, onUpdate_, onComplete_, onRewind_, onKill_;
};

using TweenPtr = std::shared_ptr<Tween>;

}  // namespace engine
