// The HTTP client interface of the platform layer, and the process-wide client.
//
// Threads: send(), abort() and deliverPending() are for the main thread. Implementations do their work
// wherever they like (the curl client on a worker thread) and hand every progress report and every
// completion back through the client's Dispatcher, so request handlers only ever run on the main
// thread, at the point of the frame where the dispatcher's work runs. Without a dispatcher the work is
// kept in the client's inbox until deliverPending() runs it.
#pragma once

#include <cstddef>
#include <deque>
#include <memory>
#include <mutex>
#include <optional>
#include <string>

#include "platform/http/HttpRequest.h"
#include "platform/http/HttpTypes.h"

namespace platform::http {

// How a request ended, as an implementation reports it.
struct Outcome {
    RequestState state = RequestState::Error;
    std::optional<Response> response;  // Finished only
    std::string error;                 // Error only
};

class HttpClient : public std::enable_shared_from_this<HttpClient> {
  public:
    explicit HttpClient(Dispatcher dispatcher = {});
    virtual ~HttpClient();
    HttpClient(const HttpClient&) = delete;
    HttpClient& operator=(const HttpClient&) = delete;

    // Takes an Initial request: it becomes Queued and the implementation starts it. The client keeps
    // the request alive until its finished handler has run.
    void send(const std::shared_ptr<Request>& request);
    void abort(const std::shared_ptr<Request>& request);

    // Runs the progress reports and completions handed over since the last call, in arrival order,
    // on the calling thread. Returns how many ran. Does nothing useful when a dispatcher was given.
    std::size_t deliverPending();

    // Replaces the dispatcher; work already in the inbox stays there for deliverPending().
    void setDispatcher(Dispatcher dispatcher);

  protected:
    virtual void startRequest(const std::shared_ptr<Request>& request) = 0;
    virtual void abortRequest(const std::shared_ptr<Request>& request) = 0;

    // For implementations, from any thread.
    void postProgress(const std::shared_ptr<Request>& request, std::int64_t current, std::int64_t total);
    void postCompletion(const std::shared_ptr<Request>& request, Outcome outcome);
    static void markProcessing(Request& request);

  private:
    void post(std::function<void()> work);
    static void complete(Request& request, Outcome outcome);

    std::mutex mutex_;
    Dispatcher dispatcher_;
    std::deque<std::function<void()>> inbox_;
};

// The process-wide client used by Request::send() without a client. setup() stores the settings and
// makes the libcurl client (curl's one-time global set-up happens here); call it once at start, on the
// main thread, before the first request. Without a dispatcher its work goes to the current engine's
// post() (and is dropped when no engine runs). defaultClient() makes such a client with default
// settings if setup() was never called. setDefaultClient() puts another client (a fake in tests) in its
// place; nullptr drops the current one.
void setup(const ClientSettings& settings, Dispatcher dispatcher = {});
// Requests sent through any client whose completion has not been delivered yet (for tools that wait
// until the network is quiet, such as the script runner's "settle").
std::size_t openRequestCount();
std::shared_ptr<HttpClient> defaultClient();
void setDefaultClient(std::shared_ptr<HttpClient> client);
const ClientSettings& currentSettings();

}  // namespace platform::http
