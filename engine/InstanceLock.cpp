/*
 * Keeps one process per data folder with a file lock and lets a later start reach the holder over
 * a local socket. acquire takes the lock without waiting; listen, called on the object it made,
 * binds the socket and starts a thread running serve. knock needs no lock object: it connects,
 * sends its word and waits for the reply. stopListening ends the thread through a pipe.
 */
#include "engine/InstanceLock.h"

#include <fcntl.h>
#include <poll.h>
#include <sys/file.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

namespace engine {
namespace {

constexpr const char* kLockName = "glyphwell.lock";
constexpr const char* kSocketName = "glyphwell.sock";
constexpr const char kKnock[] = "raise\n";
constexpr const char kHeard[] = "ok\n";

// The socket's address, when its path fits one.
bool socketAddress(const std::filesystem::path& folder, sockaddr_un& address) {
    const std::string path = (folder / kSocketName).string();
    std::memset(&address, 0, sizeof address);
    address.sun_family = AF_UNIX;
    // The terminating zero must fit too: with a 108-byte sun_path, 107 characters pass and 108 are
    // refused.
    if (path.size() >= sizeof address.sun_path) return false;
    std::memcpy(address.sun_path, path.c_str(), path.size() + 1);
    return true;
}

// Waits up to `timeoutMs` for `fd` to be ready for `events`.
bool ready(int fd, short events, int timeoutMs) {
    pollfd p{fd, events, 0};
    int r = 0;
    // A signal can interrupt poll; the wait then starts again with the full timeout.
    do {
        r = ::poll(&p, 1, timeoutMs);
    } while (r < 0 && errno == EINTR);
    return r > 0 && (p.revents & events) != 0;
}

}  // namespace

InstanceLock::Outcome InstanceLock::acquire(const std::filesystem::path& folder,
                                            std::unique_ptr<InstanceLock>& out,
                                            std::string* problem) {
    const std::filesystem::path path = folder / kLockName;
    // A flock lock belongs to the open file, so a child program that inherited the descriptor
    // could keep the folder locked; O_CLOEXEC prevents that. O_NOFOLLOW makes the open fail when
    // the name is a symbolic link.
    const int fd = ::open(path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW, 0600);
    if (fd < 0) {
        if (problem) *problem = path.string() + ": " + std::strerror(errno);
        return Outcome::Failed;
    }
    if (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
        // Saved first, because close may change errno.
        const int error = errno;
        ::close(fd);
        if (error == EWOULDBLOCK) return Outcome::HeldByAnother;
        if (problem) *problem = path.string() + ": " + std::strerror(error);
        return Outcome::Failed;
    }
    out.reset(new InstanceLock(fd, folder));
    return Outcome::Acquired;
}

bool InstanceLock::listen(std::function<void()> onKnock, std::string* problem) {
    // A second call while listening succeeds but keeps the first callback.
    if (listenFd_ >= 0) return true;
    sockaddr_un address{};
    if (!socketAddress(folder_, address)) {
        if (problem) *problem = "the data folder's path is too long for a socket";
        return false;
    }
    const int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (fd < 0) {
        if (problem) *problem = std::string("socket: ") + std::strerror(errno);
        return false;
    }
    // Holding the lock, nobody else listens here: a socket left by a game that ended is stale.
    ::unlink(address.sun_path);
    // The owner's alone (the umask is the whole process's, so the mode is set after): every knock's
    // sender is checked as well.
    const bool bound = ::bind(fd, reinterpret_cast<const sockaddr*>(&address), sizeof address) == 0 &&
                       ::chmod(address.sun_path, 0600) == 0;
    if (!bound || ::listen(fd, 4) != 0 || ::pipe2(stopPipe_, O_CLOEXEC) != 0) {
        if (problem) *problem = std::string(address.sun_path) + ": " + std::strerror(errno);
        ::close(fd);
        return false;
    }
    // The thread starts last: serve reads the descriptors and the callback without a mutex, so
    // they must be set before it runs.
    listenFd_ = fd;
    onKnock_ = std::move(onKnock);
    listener_ = std::thread([this] { serve(); });
    return true;
}

void InstanceLock::serve() {
    for (;;) {
        // There is no timeout, so the thread sleeps until a knock arrives or stopListening writes
        // to the pipe.
        pollfd fds[2] = {{listenFd_, POLLIN, 0}, {stopPipe_[0], POLLIN, 0}};
        if (::poll(fds, 2, -1) < 0) {
            if (errno == EINTR) continue;
            return;
        }
        // Checked before the socket, so a stop wins over a knock that is already waiting.
        if (fds[1].revents != 0) return;
        if ((fds[0].revents & POLLIN) == 0) continue;
        const int peer = ::accept4(listenFd_, nullptr, nullptr, SOCK_CLOEXEC);
        if (peer < 0) continue;
        ucred credentials{};
        socklen_t size = sizeof credentials;
        const bool sameUser = ::getsockopt(peer, SOL_SOCKET, SO_PEERCRED, &credentials, &size) == 0 &&
                              credentials.uid == ::geteuid();
        char message[sizeof kKnock] = {};
        std::size_t got = 0;
        // A stream may split the six bytes of the word, say into 2 and 4, so reads go on until all
        // have come. Each wait is limited to a second, after which a silent peer is dropped and
        // the next one gets its turn.
        while (sameUser && got < sizeof kKnock - 1 && ready(peer, POLLIN, 1000)) {
            const ssize_t n = ::read(peer, message + got, sizeof kKnock - 1 - got);
            if (n <= 0) break;
            got += static_cast<std::size_t>(n);
        }
        if (sameUser && got == sizeof kKnock - 1 && std::memcmp(message, kKnock, got) == 0) {
            // Called before the reply is sent, so when knock returns true the callback has already
            // returned.
            if (onKnock_) onKnock_();
            // MSG_NOSIGNAL turns a knocker that has gone into a send error instead of a SIGPIPE,
            // which would end the process by default.
            [[maybe_unused]] const ssize_t sent = ::send(peer, kHeard, sizeof kHeard - 1, MSG_NOSIGNAL);
        }
        ::close(peer);
    }
}

bool InstanceLock::knock(const std::filesystem::path& folder, int timeoutMs) {
    sockaddr_un address{};
    if (!socketAddress(folder, address)) return false;
    const int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (fd < 0) return false;
    bool heard = false;
    if (::connect(fd, reinterpret_cast<const sockaddr*>(&address), sizeof address) == 0 &&
        ::send(fd, kKnock, sizeof kKnock - 1, MSG_NOSIGNAL) == static_cast<ssize_t>(sizeof kKnock - 1)) {
        char answer[sizeof kHeard] = {};
        std::size_t got = 0;
        // timeoutMs limits each wait for more bytes, not the sum of them. An early close or a
        // timeout leaves got below 3, which counts as not heard.
        while (got < sizeof kHeard - 1 && ready(fd, POLLIN, timeoutMs)) {
            const ssize_t n = ::read(fd, answer + got, sizeof kHeard - 1 - got);
            if (n <= 0) break;
            got += static_cast<std::size_t>(n);
        }
        heard = got == sizeof kHeard - 1 && std::memcmp(answer, kHeard, got) == 0;
    }
    ::close(fd);
    return heard;
}

void InstanceLock::stopListening() {
    // The join must come before the descriptors are closed, since serve still polls them. It also
    // means onKnock must not call this: the thread would be joining itself.
    if (listener_.joinable()) {
        const char stop = 1;
        [[maybe_unused]] const ssize_t n = ::write(stopPipe_[1], &stop, 1);
        listener_.join();
    }
    if (listenFd_ >= 0) {
        sockaddr_un address{};
        if (socketAddress(folder_, address)) ::unlink(address.sun_path);
        ::close(listenFd_);
        listenFd_ = -1;
    }
    // Resetting to -1 makes a repeated call harmless, such as the destructor's after an explicit
    // stop.
    for (int& fd : stopPipe_) {
        if (fd >= 0) ::close(fd);
        fd = -1;
    }
}

InstanceLock::~InstanceLock() {
    // Done while the lock is still held: once it is released, a new holder could bind its own
    // socket at the same path, and the unlink would remove that one.
    stopListening();
    // Closing the file lets go of the lock; the file itself stays, so that two starts never race to
    // make it.
    if (lockFd_ >= 0) ::close(lockFd_);
}

}  // namespace engine
