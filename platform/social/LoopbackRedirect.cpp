/*
 * Serves one browser redirect with a small hand-written HTTP exchange. start() binds the socket
 * and launches a thread on run(), which turns other requests away until a redirect or the deadline
 * comes, answers with the chosen page and passes the outcome to deliver() for the engine's queue.
 * stop() ends the thread and closes the socket; start() and the destructor both go through it. The
 * thread and its owner share _stopping and the _listener descriptor.
 */
#include "platform/social/LoopbackRedirect.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include "engine/Engine.h"

namespace platform::social {

namespace {
constexpr std::size_t kMaxRequest = 8 * 1024;

std::string escaped(const std::string& text) {
    std::string out;
    for (char c : text) {
        switch (c) {
            case '<':
                out += "&lt;";
                break;
            case '>':
                out += "&gt;";
                break;
            case '&':
                out += "&amp;";
                break;
            case '"':
                out += "&quot;";
                break;
            default:
                out += c;
        }
    }
    return out;
}
constexpr const char* kNotFound = "HTTP/1.1 404 Not Found\r\nConnection: close\r\nContent-Length: 0\r\n\r\n";

// Called on the listener's thread. The work holds its own copies of the callback and texts,
// because it runs after this call has returned. With no current engine the outcome is dropped.
void deliver(const LoopbackRedirect::Callback& callback, std::string query, std::string error) {
    auto work = [callback, query = std::move(query), error = std::move(error)] { callback(query, error); };
    if (engine::Engine* running = engine::Engine::current()) running->post(std::move(work));
}
}  // namespace

std::string LoopbackRedirect::answer(const Page& page) {
    // The game's colours: the dusk sky behind a paper card with ink text.
    const std::string body =
        "<!doctype html><html><head><meta charset=\"utf-8\"><title>Glyphwell</title></head>"
        "<body style=\"margin:0;min-height:100vh;display:flex;align-items:center;justify-content:center;"
        "background:linear-gradient(#1D2B53,#4B3F72);font-family:Quicksand,sans-serif\">"
        "<div style=\"background:#FFF8EE;color:#2E2A4F;border-radius:20px;padding:32px 40px;max-width:32em\">"
        "<h1>" +
        escaped(page.heading) + "</h1><p>" + escaped(page.text) + "</p></div></body></html>";
    return "HTTP/1.1 200 OK\r\nContent-Type: text/html; charset=utf-8\r\nConnection: "
           "close\r\nContent-Length: " +
           std::to_string(body.size()) + "\r\n\r\n" + body;
}

LoopbackRedirect::~LoopbackRedirect() {
    stop();
}

int LoopbackRedirect::start(std::chrono::seconds timeout, Callback callback, PageChooser chooser) {
    // Assigning over a std::thread that is still joinable ends the program, so an earlier wait is
    // joined first.
    stop();
    // stop() has just set this flag; left set, the new thread would leave its loop at once and
    // report nothing.
    _stopping = false;
    _listener = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (_listener < 0) return -1;
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    // Port 0 lets the system pick a free one; getsockname() below then puts the real number into
    // address.
    address.sin_port = 0;
    socklen_t length = sizeof address;
    if (::bind(_listener, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0 ||
        ::listen(_listener, 4) != 0 ||
        ::getsockname(_listener, reinterpret_cast<sockaddr*>(&address), &length) != 0) {
        ::close(_listener);
        _listener = -1;
        return -1;
    }
    _port = ntohs(address.sin_port);
    _thread = std::thread([this, timeout, callback = std::move(callback), chooser = std::move(chooser)] {
        run(timeout, callback, chooser);
    });
    return _port;
}

void LoopbackRedirect::stop() {
    // The order matters: closing before the join could leave run() polling a descriptor number
    // already reused elsewhere. Because of the join, a page chooser must not call this: it runs on
    // the thread being waited for.
    _stopping = true;
    if (_thread.joinable()) _thread.join();
    if (_listener >= 0) ::close(_listener);
    _listener = -1;
}

void LoopbackRedirect::run(std::chrono::seconds timeout, Callback callback, PageChooser chooser) {
    const auto deadline = std::chrono::steady_clock::now() + timeout;
    while (!_stopping) {
        if (std::chrono::steady_clock::now() >= deadline) {
            deliver(callback, {}, "the sign-in in the browser timed out");
            return;
        }
        pollfd waiting{_listener, POLLIN, 0};
        // Waking every 100 ms lets the loop look at _stopping and the deadline; a blocking accept
        // would hold up stop() until a browser came.
        if (::poll(&waiting, 1, 100) <= 0) continue;
        const int connection = ::accept4(_listener, nullptr, nullptr, SOCK_CLOEXEC);
        if (connection < 0) continue;
        std::string request;
        char buffer[1024];
        // Only the first line is needed, and it may arrive in pieces. After two silent seconds
        // reading ends and whatever came is judged as it stands.
        while (request.size() < kMaxRequest && request.find("\r\n") == std::string::npos) {
            pollfd readable{connection, POLLIN, 0};
            if (::poll(&readable, 1, 2000) <= 0) break;
            const ssize_t got = ::recv(connection, buffer, sizeof buffer, 0);
            if (got <= 0) break;
            request.append(buffer, static_cast<std::size_t>(got));
        }
        // "GET /?code=...&state=... HTTP/1.1": only the redirect's own path counts; a browser asking
        // for a favicon gets nothing and the wait goes on.
        const auto lineEnd = request.find("\r\n");
        const std::string line = request.substr(0, lineEnd);
        const bool isRedirect = line.rfind("GET /?", 0) == 0 && line.find(' ', 4) != std::string::npos;
        if (!isRedirect) {
            ::send(connection, kNotFound, std::char_traits<char>::length(kNotFound), MSG_NOSIGNAL);
            ::close(connection);
            continue;
        }
        const auto end = line.find(' ', 4);
        // Index 4 is the slash and 6 the first character of the query: in "GET /?code=a HTTP/1.1"
        // the next space is at 12, so six characters, "code=a", are taken.
        const std::string query = line.substr(6, end - 6);
        const std::string reply = answer(
            chooser ? chooser(query) : Page{"Glyphwell", "You may close this tab and return to Glyphwell."});
        ::send(connection, reply.data(), reply.size(), MSG_NOSIGNAL);
        ::close(connection);
        deliver(callback, query, {});
        // Ends the thread but not the socket, which stays open until stop() closes it.
        return;
    }
}

}  // namespace platform::social
