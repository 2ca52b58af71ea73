/*
 * Delays work by posting it to the current engine's queue again and again until the frames or
 * seconds have passed. The engine is looked up anew on each turn, so if none is running by then
 * the work runs at once.
 */
#include "platform/common/Later.h"

#include "engine/Engine.h"

namespace platform {

void deliverLater(std::function<void()> work, int frames) {
    engine::Engine* running = engine::Engine::current();
    if (running == nullptr) {
        work();
        return;
    }
    if (frames <= 0) {
        running->post(std::move(work));
        return;
    }
    // Each turn uses up one frame: a count of 2 goes through 2, 1 and 0, three posts in all.
    running->post([frames, work = std::move(work)]() mutable { deliverLater(std::move(work), frames - 1); });
}

}  // namespace platform

namespace platform {

namespace {
void waitUntil(double due, std::function<void()> work) {
    engine::Engine* running = engine::Engine::current();
    if (running == nullptr || running->time().unscaledTime() >= due) {
        work();
        return;
    }
    running->post([due, work = std::move(work)]() mutable { waitUntil(due, std::move(work)); });
}
}  // namespace

void deliverAfterSeconds(double seconds, std::function<void()> work) {
    engine::Engine* running = engine::Engine::current();
    if (running == nullptr) {
        work();
        return;
    }
    // Fixed once as an absolute time, so reposting adds no drift. Even 0 seconds passes through
    // the queue first.
    const double due = running->time().unscaledTime() + seconds;
    running->post([due, work = std::move(work)]() mutable { waitUntil(due, std::move(work)); });
}

}  // namespace platform
