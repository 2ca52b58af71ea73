// The stand-in backend's connection threads. cpp-httplib hands every accepted connection to its task
// queue, and a connection holds its thread until it closes: with a fixed handful of threads, a few
// clients that send a byte a second, or connect and send nothing, keep everyone else waiting. This
// queue starts another thread whenever every thread it has is busy, up to `maxThreads`, so a slow
// client holds only its own thread. Threads stay until shutdown(), which lets the waiting jobs run
// and then joins them all.
#pragma once

#include <httplib.h>

#include <condition_variable>
#include <cstddef>
#include <deque>
#include <functional>
#include <mutex>
#include <thread>
#include <vector>

namespace glwtool::standin {

class ConnectionThreadPool final : public httplib::TaskQueue {
  public:
    explicit ConnectionThreadPool(std::size_t maxThreads);
    ~ConnectionThreadPool() override;

    void enqueue(std::function<void()> job) override;
    void shutdown() override;

    // Threads started so far (tests).
    std::size_t threadCount() const;

  private:
    void work();

    const std::size_t _maxThreads;
    mutable std::mutex _lock;
    std::condition_variable _ready;
    std::deque<std::function<void()>> _jobs;
    std::vector<std::thread> _threads;
    std::size_t _idle = 0;
    bool _stopping = false;
};

}  // namespace glwtool::standin
