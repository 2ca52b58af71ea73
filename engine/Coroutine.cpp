/*
 * Runs coroutines as a list of roots, one for each started coroutine together with those it
 * awaits. A wait stores its condition and the suspended handle in the root; a phase of the loop
 * later tests that condition in ready() and continues the handle through resume(). Stopping marks
 * a root, finish() destroys its frames and compact() drops it from the list. Frames are not
 * destroyed while they run, and the list is not shrunk while a pass walks it.
 */
#include "engine/Coroutine.h"

#include <algorithm>
#include <string>

#include "engine/Console.h"
#include "engine/Time.h"

namespace engine {

std::coroutine_handle<> Coroutine::FinalAwaiter::await_suspend(Handle h) noexcept {
    // A nested coroutine hands control back to the one awaiting it.
    if (auto c = h.promise().continuation) return c;
    // The outermost coroutine has nobody to continue, so control returns to the resume() call that
    // ran it.
    return std::noop_coroutine();
}

std::coroutine_handle<> Coroutine::await_suspend(Handle parent) noexcept {
    auto& p = handle_.promise();
    // Sharing the root lets a wait at any nesting depth reach the scheduler's record.
    p.root = parent.promise().root;
    p.continuation = parent;
    if (p.root) p.root->current = handle_;
    return handle_;
}

void WaitAwaiter::await_suspend(Coroutine::Handle h) {
    auto* root = h.promise().root;
    if (!root) return;  // not run by a scheduler: stays suspended
    root->wait = std::move(wait);
    // The next resume goes straight to the innermost waiting coroutine. When an inner one has
    // finished, current still names it until the outer one waits again and replaces it here.
    root->current = h;
}

WaitAwaiter nextFrame() {
    return {Wait{WaitKind::NextFrame, 0, {}}};
}
WaitAwaiter waitSeconds(double s) {
    return {Wait{WaitKind::Seconds, s, {}}};
}
WaitAwaiter waitSecondsRealtime(double s) {
    return {Wait{WaitKind::SecondsRealtime, s, {}}};
}
WaitAwaiter waitUntil(std::function<bool()> p) {
    return {Wait{WaitKind::Until, 0, std::move(p)}};
}
WaitAwaiter waitWhile(std::function<bool()> p) {
    return {Wait{WaitKind::While, 0, std::move(p)}};
}
WaitAwaiter waitForFixedUpdate() {
    return {Wait{WaitKind::FixedUpdate, 0, {}}};
}
WaitAwaiter waitForEndOfFrame() {
    return {Wait{WaitKind::EndOfFrame, 0, {}}};
}

CoroutineScheduler::~CoroutineScheduler() {
    stopAll();
}

CoroutineHandle CoroutineScheduler::start(Coroutine coroutine, Component* owner) {
    if (coroutine.done()) return {};
    auto root = std::make_unique<detail::CoroutineRoot>();
    root->top = coroutine.release();
    // Set before the first resume, because a wait reached without a root would record nothing.
    root->top.promise().root = root.get();
    root->current = root->top;
    root->owner = owner;
    root->id = ++lastId_;
    detail::CoroutineRoot* r = root.get();
    roots_.push_back(std::move(root));
    resume(*r);
    // The id is copied before compact(), which may free the root of a coroutine that ended at
    // once.
    CoroutineHandle h{r->id};
    if (r->stopped && iterating_ == 0) compact();
    return h;
}

void CoroutineScheduler::resume(detail::CoroutineRoot& r) {
    if (r.stopped) return;
    r.lastResumeFrame = time_.frameCount();
    // Clears the old wait and its predicate. A suspension that records no new wait counts as None
    // and is resumed in a later frame.
    r.wait = Wait{};
    r.running = true;
    ++iterating_;
    r.current.resume();
    --iterating_;
    r.running = false;
    if (r.top.done()) {
        if (auto ex = r.top.promise().exception) {
            try {
                std::rethrow_exception(ex);
            } catch (const std::exception& e) {
                Console::error(std::string("ENGINE: coroutine ended by an exception: ") + e.what());
            } catch (...) {
                Console::error("ENGINE: coroutine ended by an exception");
            }
        }
        finish(r);
    } else if (r.stopped) {
        // The coroutine was stopped while it was running, so its frame can be destroyed only now
        // that it is suspended.
        finish(r);
    } else if (r.wait.kind == WaitKind::Seconds) {
        // Until this point the field holds a duration. waitSeconds(0.5) reached at game time 10
        // becomes a target of 10.5.
        r.wait.until += time_.time();
    } else if (r.wait.kind == WaitKind::SecondsRealtime) {
        r.wait.until += time_.unscaledTime();
    }
}

// Can be called again on a finished root: the cleared top handle prevents a second destroy.
void CoroutineScheduler::finish(detail::CoroutineRoot& r) {
    r.stopped = true;
    if (r.top) {
        // Destroying the outermost frame destroys nested ones (their Coroutine objects live in it).
        r.top.destroy();
        r.top = {};
        r.current = {};
    }
}

void CoroutineScheduler::stop(CoroutineHandle handle) {
    for (auto& r : roots_)
        if (r->id == handle.id && !r->stopped) {
            r->stopped = true;
            // A coroutine that stops itself is still executing in its frame, so it is only marked
            // here and resume() finishes it at its next suspension.
            if (!r->running) finish(*r);
        }
    // During a pass, erasing would shift the indexes resumePhase() is using; the outermost pass
    // compacts at its end instead.
    if (iterating_ == 0) compact();
}

void CoroutineScheduler::stopAllOwnedBy(const Component* owner) {
    // Null marks coroutines without an owner, and those are not stopped as a group here.
    if (!owner) return;
    bool any = false;
    for (auto& r : roots_)
        if (r->owner == owner && !r->stopped) {
            r->stopped = true;
            any = true;
            if (!r->running) finish(*r);
        }
    if (any && iterating_ == 0) compact();
}

void CoroutineScheduler::stopAll() {
    for (auto& r : roots_) {
        r->stopped = true;
        if (!r->running) finish(*r);
    }
    if (iterating_ == 0) compact();
}

bool CoroutineScheduler::isRunning(CoroutineHandle handle) const {
    for (auto& r : roots_)
        if (r->id == handle.id) return !r->stopped;
    return false;
}

std::size_t CoroutineScheduler::runningCount() const {
    std::size_t n = 0;
    for (auto& r : roots_) n += r->stopped ? 0 : 1;
    return n;
}

bool CoroutineScheduler::ready(const detail::CoroutineRoot& r, bool endOfFrame, bool fixed) const {
    if (r.stopped || r.running) return false;
    const Wait& w = r.wait;
    // End-of-frame and fixed waits skip the frame test below, so they may resume in the frame that
    // set them, and a fixed wait can do so at several steps of one frame.
    if (endOfFrame) return w.kind == WaitKind::EndOfFrame;
    if (fixed) return w.kind == WaitKind::FixedUpdate;
    // Frame waits never resume in the frame they were set.
    if (r.lastResumeFrame >= time_.frameCount()) return false;
    switch (w.kind) {
        case WaitKind::None:
        case WaitKind::NextFrame:
            return true;
        case WaitKind::Seconds:
            // The tolerance absorbs rounding: ten steps of 0.1 add up to 0.9999999999999999, which
            // would otherwise miss a target of 1.0 and cost another frame.
            return time_.time() >= w.until - 1e-9;
        case WaitKind::SecondsRealtime:
            return time_.unscaledTime() >= w.until - 1e-9;
        case WaitKind::Until:
            // An empty predicate counts as fulfilled, here and for While, instead of being called.
            return !w.predicate || w.predicate();
        case WaitKind::While:
            return !w.predicate || !w.predicate();
        default:
            return false;
    }
}

void CoroutineScheduler::resumePhase(bool endOfFrame, bool fixed) {
    // A counter rather than a flag, since a resumed coroutine may start another one and so nest
    // resume() calls.
    ++iterating_;
    // Coroutines started during the pass wait for the next one.
    const std::size_t n = roots_.size();
    for (std::size_t i = 0; i < n; ++i) {
        // The reference stays valid if a resumed coroutine starts others and the vector grows,
        // because the roots are allocated separately.
        detail::CoroutineRoot& r = *roots_[i];
        if (ready(r, endOfFrame, fixed)) resume(r);
    }
    --iterating_;
    if (iterating_ == 0) compact();
}

void CoroutineScheduler::resumeFrameWaits() {
    resumePhase(false, false);
}
void CoroutineScheduler::resumeFixedWaits() {
    resumePhase(false, true);
}
void CoroutineScheduler::resumeEndOfFrame() {
    resumePhase(true, false);
}

void CoroutineScheduler::compact() {
    // A stopped root that is still running is kept, since resume() reads it after the coroutine
    // suspends.
    std::erase_if(roots_, [](const auto& r) { return r->stopped && !r->running; });
}

}  // namespace engine
