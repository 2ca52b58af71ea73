// The loopback end of an OAuth sign-in in the system browser: a one-shot listener on 127.0.0.1 at a
// free port that takes the browser's redirect ("GET /?code=...&state=..."), answers it with a short
// page saying what happened (the sign-in's owner chooses it from the query), and hands the query to
// the main thread.
//
// It accepts connections from the loopback interface only, reads at most 8 KiB of the request, and
// gives up after the time-out. Threads: the listener has its own; the callback runs on the main thread.
#pragma once

#include <atomic>
#include <chrono>
#include <functional>
#include <string>
#include <thread>

namespace platform::social {

class LoopbackRedirect {
  public:
    // The query of the redirect ("code=...&state=..."), or empty with `error` set.
    using Callback = std::function<void(const std::string& query, const std::string& error)>;
    // The page the browser shows: a heading and one line of text (plain text; it is escaped).
    struct Page {
        std::string heading;
        std::string text;
    };
    // Chooses the page for a redirect's query. It runs on the listener's thread, so it may only read
    // what it captured.
    using PageChooser = std::function<Page(const std::string& query)>;

    LoopbackRedirect() = default;
    ~LoopbackRedirect();
    LoopbackRedirect(const LoopbackRedirect&) = delete;
    LoopbackRedirect& operator=(const LoopbackRedirect&) = delete;

    // Binds and starts waiting; returns the port, or -1 when nothing could be bound. Without a
    // chooser the page only says to return to the game.
    int start(std::chrono::seconds timeout, Callback callback, PageChooser chooser = {});
    // The whole HTTP answer for a page (status line, headers, the HTML document).
    static std::string answer(const Page& page);
    // Stops waiting; the callback then never runs.
    void stop();
    std::string redirectUri() const { return "http://127.0.0.1:" + std::to_string(_port); }

  private:
    void run(std::chrono::seconds timeout, Callback callback, PageChooser chooser);

    int _listener = -1;
    int _port = -1;
    std::atomic<bool> _stopping{false};
    std::thread _thread;
};

}  // namespace platform::social
