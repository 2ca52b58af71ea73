/*
 * Callers and worker threads meet on one mutex-guarded queue: enqueue() adds a job and may start a
 * thread, and each thread loops in work() until it is told to stop and the queue is empty.
 */
#include "tools/standin/ConnectionThreadPool.h"

#include <algorithm>

namespace glwtool::standin {

ConnectionThreadPool::ConnectionThreadPool(std::size_t maxThreads)
    : _maxThreads(std::max<std::size_t>(1, maxThreads)) {}

ConnectionThreadPool::~ConnectionThreadPool() {
    shutdown();
}

void ConnectionThreadPool::enqueue(std::function<void()> job) {
    std::lock_guard guard(_lock);
    _jobs.push_back(std::move(job));
    // Every idle thread already has a job to take: the new one needs a thread of its own.
    if (_idle < _jobs.size() && _threads.size() < _maxThreads) _threads.emplace_back([this] { work(); });
    _ready.notify_one();
}

void ConnectionThreadPool::shutdown() {
    // The threads are moved out and joined without the lock, since each one needs it to leave
    // work(); a second call, as from the destructor, finds none left to join.
    std::vector<std::thread> threads;
    {
        std::lock_guard guard(_lock);
        _stopping = true;
        threads.swap(_threads);
    }
    _ready.notify_all();
    for (auto& thread : threads)
        if (thread.joinable()) thread.join();
}

std::size_t ConnectionThreadPool::threadCount() const {
    std::lock_guard guard(_lock);
    return _threads.size();
}

void ConnectionThreadPool::work() {
    for (;;) {
        std::function<void()> job;
        {
            std::unique_lock lock(_lock);
            ++_idle;
            _ready.wait(lock, [this] { return _stopping || !_jobs.empty(); });
            --_idle;
            if (_jobs.empty()) return;  // stopping, and nothing left to run
            job = std::move(_jobs.front());
            _jobs.pop_front();
        }
        // Runs unlocked, so a long job holds up neither enqueue() nor the other threads.
        job();
    }
}

}  // namespace glwtool::standin
