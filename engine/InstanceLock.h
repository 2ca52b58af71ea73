// One game per data folder. Two games on one folder would each keep the progress in memory and write
// it over the other's, so the first takes an exclusive lock on "glyphwell.lock" in the folder (flock:
// the system lets go of it when the process ends, however it ends) and a second start finds it held.
//
// The holder can also answer a knock on "glyphwell.sock" beside it: a second start of the windowed
// game knocks, and the first brings its window to the front instead of a second game opening. Only a
// process of the same user is heard (the peer's credentials are checked), and a knock carries nothing
// but the one word "raise".
#pragma once

#include <atomic>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <thread>

namespace engine {

class InstanceLock {
  public:
    enum class Outcome { Acquired, HeldByAnother, Failed };

    // Takes the folder's lock (the folder must exist). Acquired: `out` holds it until destroyed.
    // HeldByAnother: another process has it. Failed: the lock file cannot be made (`problem` says why).
    static Outcome acquire(const std::filesystem::path& folder, std::unique_ptr<InstanceLock>& out,
                           std::string* problem = nullptr);

    // Answers knocks from now on: `onKnock` runs on a thread of the lock's own, once per knock heard,
    // before the knocker is told it was heard. False (and no listening) when the socket cannot be made.
    bool listen(std::function<void()> onKnock, std::string* problem = nullptr);
    // No more knocks are answered (the lock is still held); waits for a knock being answered.
    void stopListening();

    // Knocks on the folder's running game: true when it answered within `timeoutMs`.
    static bool knock(const std::filesystem::path& folder, int timeoutMs = 2000);

    ~InstanceLock();
    InstanceLock(const InstanceLock&) = delete;
    InstanceLock& operator=(const InstanceLock&) = delete;

  private:
    InstanceLock(int fd, std::filesystem::path folder) : lockFd_(fd), folder_(std::move(folder)) {}
    void serve();

    int lockFd_ = -1;
    int listenFd_ = -1;
    int stopPipe_[2] = {-1, -1};
    std::filesystem::path folder_;
    std::function<void()> onKnock_;
    std::thread listener_;
};

}  // namespace engine
