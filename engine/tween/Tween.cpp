/*
 * Moves a tween along its timeline and turns the position into an applied value. Frame steps,
 * jumps and rewinds all go through setElapsed, which clamps the time, reads the start values once,
 * applies the value through applyAt and fires the callbacks. Callbacks may kill or move the tween,
 * so state flags are set before a callback runs and killed_ is tested again after it.
 */
#include "engine/tween/Tween.h"

#include <cmath>

namespace engine {

Tween& Tween::setLoops(int loops, LoopType type) {
    // Any negative count means forever, and 0 is treated as 1.
    loops_ = loops < 0 ? -1 : (loops == 0 ? 1 : loops);
    loopType_ = type;
    return *this;
}

double Tween::fullDuration() const {
    if (loops_ < 0) return std::numeric_limits<double>::infinity();
    return delay_ + duration_ * loops_;
}

bool Tween::abandonIfOwnerGone() {
    if (!owner_.expired()) return false;
    // Set directly rather than through kill(), so that neither onKilled() nor onKill_ runs.
    killed_ = true;
    playing_ = false;
    return true;
}

void Tween::fire(const Callback& cb) {
    if (!cb || abandonIfOwnerGone()) return;
    // The callback may drop the last reference to this tween (kill, reset a handle): keep it alive.
    auto keep = shared_from_this();
    // The callback may assign a new function to the very slot it came from, which would destroy it
    // while it runs; the copy prevents that.
    Callback copy = cb;
    copy();
}

void Tween::applyAt(double time) {
    double local = time - delay_;
    if (local < 0) local = 0;
    float t;
    if (duration_ <= 0) {
        // An instant tween is at its end once reached, except while being rewound to its start.
        t = time >= delay_ && !(rewinding_ && time <= 0) ? 1.0f : 0.0f;
    } else {
        double loopsDone = std::floor(local / duration_);
        double frac;
        // The end of the last loop must read as 1, not as 0 of a further loop. With duration 2 and
        // 3 loops, local = 6 gives loopsDone = 3, which becomes loop 2 at frac 1.
        if (loops_ > 0 && loopsDone >= loops_) {
            loopsDone = loops_ - 1;
            frac = 1.0;
        } else {
            frac = (local - loopsDone * duration_) / duration_;
        }
        // Odd loops run back: duration 2 at local 2.5 is loop 1 at 0.25, applied as 0.75. A Yoyo
        // tween with an even loop count therefore ends on its start value.
        if (loopType_ == LoopType::Yoyo && std::fmod(loopsDone, 2.0) == 1.0) frac = 1.0 - frac;
        t = float(frac);
    }
    lastT_ = t;
    apply(t, ease_(t));
}

void Tween::setElapsed(double time, bool events) {
    // Every value a tween applies passes here: nothing is written for an owner that is gone.
    if (abandonIfOwnerGone()) return;
    double full = fullDuration();
    if (time < 0) time = 0;
    if (time > full) time = full;
    elapsed_ = time;
    // started_ is not cleared by restart() or rewind(), so the start values are read once in the
    // tween's life.
    if (!started_ && time >= delay_) {
        started_ = true;
        captureStart();
        if (events) fire(onStart_);
        if (killed_) return;
    }
    if (started_) {
        applyAt(time);
        if (events) fire(onUpdate_);
        if (killed_) return;
    }
    if (time >= full) {
        if (!completed_) {
            completed_ = true;
            if (events) fire(onComplete_);
        }
    } else {
        completed_ = false;
    }
}

void Tween::advance(double dt) {
    if (killed_ || !playing_ || abandonIfOwnerGone()) return;
    if (!backwards_) {
        setElapsed(elapsed_ + dt, true);
        // Tested after the callbacks: an onComplete that restarted the tween has cleared
        // completed_, and the tween plays on. Children of a sequence are not killed here.
        if (completed_ && !killed_) {
            playing_ = false;
            if (autoKill_ && !parent_) kill();
        }
    } else {
        double target = elapsed_ - dt;
        // Playing backwards does not wait out the delay again.
        if (target <= delay_) target = 0;
        // Lets applyAt give 0 for a zero-length tween without delay, which would otherwise count
        // as being at its end at time 0.
        rewinding_ = target <= 0;
        setElapsed(target, true);
        rewinding_ = false;
        if (elapsed_ <= 0 && !killed_) {
            playing_ = false;
            fire(onRewind_);
        }
    }
}

void Tween::play() {
    if (killed_) return;
    if (!backwards_ && completed_) return;
    if (backwards_ && elapsed_ <= 0) return;
    playing_ = true;
}

void Tween::pause() {
    playing_ = false;
}

void Tween::playForward() {
    if (killed_) return;
    backwards_ = false;
    playing_ = !completed_;
}

void Tween::playBackwards() {
    if (killed_) return;
    backwards_ = true;
    playing_ = elapsed_ > 0;
}

void Tween::restart(bool includeDelay) {
    if (killed_) return;
    bool moved = started_ && elapsed_ > 0;
    backwards_ = false;
    completed_ = false;
    playing_ = true;
    rewinding_ = true;
    setElapsed(includeDelay ? 0 : delay_, false);
    rewinding_ = false;
    if (moved) fire(onRewind_);
}

void Tween::rewind(bool includeDelay) {
    if (killed_) return;
    bool moved = started_ && elapsed_ > 0;
    playing_ = false;
    completed_ = false;
    rewinding_ = true;
    // A tween still waiting in its delay goes to 0 in either case, because moving it to delay_
    // would read its start values.
    setElapsed(includeDelay || !started_ ? 0 : delay_, false);
    rewinding_ = false;
    if (moved) fire(onRewind_);
}

void Tween::complete() {
    if (killed_) return;
    backwards_ = false;
    if (loops_ < 0) {
        // Forever-looping: the end of the current loop.
        double local = std::max(0.0, elapsed_ - delay_);
        double end = delay_ + (duration_ > 0 ? (std::floor(local / duration_) + 1) * duration_ : 0);
        // The full duration is infinite here, so completed_ stays false, no callback fires and the
        // tween is not killed.
        setElapsed(end, false);
        playing_ = false;
        return;
    }
    setElapsed(fullDuration(), true);
    playing_ = false;
    if (!killed_ && autoKill_ && !parent_) kill();
}

void Tween::kill(bool completeFirst) {
    if (killed_) return;
    if (completeFirst) {
        complete();
        // complete() may already have killed the tween through auto-kill or a callback; going on
        // would fire onKill twice.
        if (killed_) return;
    }
    killed_ = true;
    playing_ = false;
    onKilled();
    fire(onKill_);
}

void Tween::goTo(double time, bool andPlay) {
    if (killed_) return;
    // Without events, onStart and onUpdate stay silent too, and a start passed here is not
    // announced later.
    setElapsed(time, false);
    playing_ = andPlay && !(completed_ && !backwards_);
}

}  // namespace engine
