// A cpp-httplib server on 127.0.0.1 in its own thread, for tests that need a real HTTP peer.
#pragma once

#include <arpa/inet.h>
#include <httplib.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>
#include <zlib.h>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace glwtest {

// `text` as a gzip stream, as a server sends a body with "Content-Encoding: gzip".
inline std::string gzipText(const std::string& text) {
    z_stream stream{};
    deflateInit2(&stream, Z_BEST_COMPRESSION, Z_DEFLATED, 15 + 16, 8, Z_DEFAULT_STRATEGY);
    std::string out(deflateBound(&stream, text.size()) + 32, '\0');
    stream.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(text.data()));
    stream.avail_in = static_cast<uInt>(text.size());
    stream.next_out = reinterpret_cast<Bytef*>(out.data());
    stream.avail_out = static_cast<uInt>(out.size());
    deflate(&stream, Z_FINISH);
    out.resize(stream.total_out);
    deflateEnd(&stream);
    return out;
}

class LoopbackServer {
  public:
    LoopbackServer() {
        server.new_task_queue = [] { return new httplib::ThreadPool(8); };
    }
    ~LoopbackServer() { stop(); }

    // Call after adding the routes.
    void start() {
        port = server.bind_to_any_port("127.0.0.1");
        thread = std::thread([this] { server.listen_after_bind(); });
        while (!server.is_running()) std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    void stop() {
        releaseHeld();
        if (thread.joinable()) {
            server.stop();
            thread.join();
        }
    }
    std::string url(const std::string& path) const {
        return "http://127.0.0.1:" + std::to_string(port) + path;
    }

    // For handlers that must not answer until the test says so.
    void holdUntilReleased() {
        std::unique_lock lock(mutex);
        ++heldCount;
        heldChanged.notify_all();
        heldChanged.wait(lock, [this] { return released; });
    }
    void waitUntilHeld(int count) {
        std::unique_lock lock(mutex);
        heldChanged.wait_for(lock, std::chrono::seconds(10), [&] { return heldCount >= count; });
    }
    void releaseHeld() {
        std::lock_guard lock(mutex);
        released = true;
        heldChanged.notify_all();
    }

    // Paths in the order the server saw them.
    void record(const std::string& path) {
        std::lock_guard lock(mutex);
        seen.push_back(path);
    }
    std::vector<std::string> seenPaths() {
        std::lock_guard lock(mutex);
        return seen;
    }

    httplib::Server server;
    int port = 0;

  private:
    std::thread thread;
    std::mutex mutex;
    std::condition_variable heldChanged;
    int heldCount = 0;
    bool released = false;
    std::vector<std::string> seen;
};

// A peer that accepts every connection and never finishes an answer: silent (it reads nothing and
// sends nothing), or, with a `trickle` interval, a 200 reply whose head comes at once and whose body,
// far longer than anyone waits for, comes one byte per interval (what arrives counts as progress, so
// only a deadline ends it). Connections stay open until the server goes.
class UnansweringServer {
  public:
    explicit UnansweringServer(std::chrono::milliseconds trickle = std::chrono::milliseconds(0))
        : trickle_(trickle) {
        listener_ = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
        sockaddr_in address{};
        address.sin_family = AF_INET;
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        ::bind(listener_, reinterpret_cast<sockaddr*>(&address), sizeof address);
        ::listen(listener_, 64);
        socklen_t length = sizeof address;
        ::getsockname(listener_, reinterpret_cast<sockaddr*>(&address), &length);
        port = ntohs(address.sin_port);
        thread_ = std::thread([this] { run(); });
    }
    ~UnansweringServer() {
        stopping_ = true;
        thread_.join();
        for (int fd : connections_) ::close(fd);
        ::close(listener_);
    }
    UnansweringServer(const UnansweringServer&) = delete;
    UnansweringServer& operator=(const UnansweringServer&) = delete;

    std::string url(const std::string& path = "") const {
        return "http://127.0.0.1:" + std::to_string(port) + path;
    }
    int port = 0;

  private:
    void run() {
        const std::string head =
            "HTTP/1.1 200 OK\r\nContent-Type: application/json\r\nContent-Length: 100000000\r\n\r\n";
        auto nextByte = std::chrono::steady_clock::now() + trickle_;
        while (!stopping_) {
            pollfd waiting{listener_, POLLIN, 0};
            if (::poll(&waiting, 1, 20) > 0) {
                const int fd = ::accept4(listener_, nullptr, nullptr, SOCK_CLOEXEC);
                if (fd >= 0) connections_.push_back(fd);
                if (fd >= 0 && trickle_.count() > 0) ::send(fd, head.data(), head.size(), MSG_NOSIGNAL);
            }
            if (trickle_.count() == 0 || std::chrono::steady_clock::now() < nextByte) continue;
            nextByte += trickle_;
            for (int fd : connections_) ::send(fd, " ", 1, MSG_NOSIGNAL | MSG_DONTWAIT);
        }
    }

    std::chrono::milliseconds trickle_;
    int listener_ = -1;
    std::vector<int> connections_;  // the server's thread only, until it has ended
    std::atomic<bool> stopping_{false};
    std::thread thread_;
};

// A TCP port on 127.0.0.1 that nothing listens on (bound once, then closed).
inline int closedLoopbackPort() {
    int fd = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    address.sin_port = 0;
    ::bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof address);
    socklen_t length = sizeof address;
    ::getsockname(fd, reinterpret_cast<sockaddr*>(&address), &length);
    ::close(fd);
    return ntohs(address.sin_port);
}

}  // namespace glwtest
