/*
 * Takes a request from send to one final state: send queues it and calls the virtual startRequest,
 * the client reports back through postProgress and postCompletion, and complete stores the result
 * and runs the handler where the posted work is delivered. Work goes to the dispatcher if one is
 * set, otherwise to inbox_ until deliverPending. A mutex-guarded registry holds the default
 * client, which defaultClient creates when there is none.
 */
#include "platform/http/HttpClient.h"

#include <atomic>

#include "engine/Engine.h"
#include "platform/http/CurlHttpClient.h"

namespace platform::http {

HttpClient::HttpClient(Dispatcher dispatcher) : dispatcher_(std::move(dispatcher)) {}

HttpClient::~HttpClient() = default;

namespace {
std::atomic<std::size_t> g_openRequests{0};
}

std::size_t openRequestCount() {
    return g_openRequests.load(std::memory_order_acquire);
}

void HttpClient::send(const std::shared_ptr<Request>& request) {
    // Only an Initial request is accepted, so sending the same one twice does nothing the second
    // time.
    if (!request || request->state() != RequestState::Initial) return;
    g_openRequests.fetch_add(1, std::memory_order_acq_rel);
    request->client_ = weak_from_this();
    // Queued must be stored before startRequest, which may call markProcessing at once, and that
    // only moves a Queued request.
    request->state_.store(RequestState::Queued, std::memory_order_release);
    startRequest(request);
}

void HttpClient::abort(const std::shared_ptr<Request>& request) {
    if (!request || isFinal(request->state())) return;
    abortRequest(request);
}

void HttpClient::setDispatcher(Dispatcher dispatcher) {
    std::lock_guard lock(mutex_);
    dispatcher_ = std::move(dispatcher);
}

std::size_t HttpClient::deliverPending() {
    std::deque<std::function<void()>> work;
    {
        std::lock_guard lock(mutex_);
        work.swap(inbox_);
    }
    // Runs without the lock, so a handler may send or post again; new inbox work waits for the
    // next call.
    for (auto& item : work) item();
    return work.size();
}

void HttpClient::post(std::function<void()> work) {
    Dispatcher dispatcher;
    {
        std::lock_guard lock(mutex_);
        if (!dispatcher_) {
            inbox_.push_back(std::move(work));
            return;
        }
        dispatcher = dispatcher_;
    }
    // Called on a copy outside the lock, so a dispatcher that re-enters this client cannot
    // deadlock on it.
    dispatcher(std::move(work));
}

void HttpClient::postProgress(const std::shared_ptr<Request>& request, std::int64_t current,
                              std::int64_t total) {
    post([request, current, total] {
        if (!isFinal(request->state()) && request->progress_) request->progress_(*request, current, total);
    });
}

void HttpClient::postCompletion(const std::shared_ptr<Request>& request, Outcome outcome) {
    post([request, outcome = std::move(outcome)]() mutable { complete(*request, std::move(outcome)); });
}

void HttpClient::markProcessing(Request& request) {
    // The exchange leaves a request that has already ended as it is.
    auto expected = RequestState::Queued;
    request.state_.compare_exchange_strong(expected, RequestState::Processing, std::memory_order_acq_rel);
}

void HttpClient::complete(Request& request, Outcome outcome) {
    // An abort and a finished transfer can cross; whichever is delivered first is the end.
    if (isFinal(request.state())) return;
    g_openRequests.fetch_sub(1, std::memory_order_acq_rel);
    request.response_ = std::move(outcome.response);
    request.error_ = std::move(outcome.error);
    // Stored after the response and error, so a thread that acquires the final state also sees
    // them.
    request.state_.store(outcome.state, std::memory_order_release);
    // Handlers often capture the request's owner; dropping them here breaks that cycle. The handler may
    // also drop the last owner of the request, so keep it alive until the call returns.
    auto self = request.shared_from_this();
    auto finished = std::move(request.finished_);
    request.finished_ = nullptr;
    request.progress_ = nullptr;
    if (finished) finished(request);
}

namespace {
struct Registry {
    std::mutex mutex;
    ClientSettings settings;
    std::shared_ptr<HttpClient> client;
};
Registry& registry() {
    static Registry instance;
    return instance;
}

// The process-wide client hands its work to whichever engine runs the game at the time.
Dispatcher currentEngineDispatcher() {
    return [](std::function<void()> work) {
        // Work posted while no engine is current is discarded.
        if (engine::Engine* engine = engine::Engine::current()) engine->post(std::move(work));
    };
}
}  // namespace

void setup(const ClientSettings& settings, Dispatcher dispatcher) {
    auto& reg = registry();
    std::lock_guard lock(reg.mutex);
    reg.settings = settings;
    // Code still holding the previous client keeps it alive; the registry only drops its own
    // share.
    reg.client = std::make_shared<CurlHttpClient>(
        settings, dispatcher ? std::move(dispatcher) : currentEngineDispatcher());
}

std::shared_ptr<HttpClient> defaultClient() {
    auto& reg = registry();
    std::lock_guard lock(reg.mutex);
    // Also reached after setDefaultClient was given null, and then uses the settings last passed
    // to setup.
    if (!reg.client) reg.client = std::make_shared<CurlHttpClient>(reg.settings, currentEngineDispatcher());
    return reg.client;
}

void setDefaultClient(std::shared_ptr<HttpClient> client) {
    auto& reg = registry();
    std::lock_guard lock(reg.mutex);
    reg.client = std::move(client);
}

const ClientSettings& currentSettings() {
    return registry().settings;
}

}  // namespace platform::http
