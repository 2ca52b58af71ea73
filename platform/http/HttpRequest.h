// One HTTP request: what to send, and what came back. Built and read on the main thread; a client
// (HttpClient) carries it out and reports progress and the end through the handlers, on the main thread.
#pragma once

#include <atomic>
#include <chrono>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "platform/http/HttpTypes.h"

namespace platform::http {

class HttpClient;

class Request : public std::enable_shared_from_this<Request> {
  public:
    using ProgressHandler = std::function<void(Request&, std::int64_t current, std::int64_t total)>;
    using FinishedHandler = std::function<void(Request&)>;

    // Use create(): a request must live in a shared_ptr so that the client can keep it alive.
    static std::shared_ptr<Request> create(std::string url, std::string method = "GET");

    const std::string& url() const { return url_; }
    const std::string& method() const { return method_; }

    // Replaces a header of the same name (compared without case). Throws std::invalid_argument for a
    // name or value that holds CR, LF or NUL, or an empty or colon-bearing name (header injection).
    void setHeader(const std::string& name, const std::string& value);
    const HeaderList& headers() const { return headers_; }
    std::string header(std::string_view name) const;

    // The request body (sent with POST and other methods that carry one); empty for none.
    const std::string& body() const { return body_; }
    void setBody(std::string body) { body_ = std::move(body); }

    // Larger first: the client starts waiting transfers in this order.
    int priority() const { return priority_; }
    void setPriority(int priority) { priority_ = priority; }
    // Asks for TCP_NODELAY on this request's connection.
    bool lowLatency() const { return lowLatency_; }
    void setLowLatency(bool on) { lowLatency_ = on; }
    // Free text for the owner (the download id); never sent.
    const std::string& tag() const { return tag_; }
    void setTag(std::string tag) { tag_ = std::move(tag); }
    // The request's deadline: the whole transfer, connecting included, ends as TimedOut after this
    // long, however slowly the peer keeps sending. Replaces the client's transfer time-out (0: none).
    std::optional<std::chrono::milliseconds> transferTimeout() const { return transferTimeout_; }
    void setTransferTimeout(std::chrono::milliseconds timeout) { transferTimeout_ = timeout; }
    // Replaces the client's low-speed limit (ClientSettings::lowSpeed) for this request.
    std::optional<LowSpeedLimit> lowSpeedLimit() const { return lowSpeedLimit_; }
    void setLowSpeedLimit(LowSpeedLimit limit) { lowSpeedLimit_ = limit; }

    // Replaces the client's body limit (ClientSettings::maxBodyBytes) for this request.
    std::optional<std::size_t> maxBodyBytes() const { return maxBodyBytes_; }
    void setMaxBodyBytes(std::size_t bytes) { maxBodyBytes_ = bytes; }
    // Called on the main thread with the byte counts so far (total 0 when the server did not say).
    void onProgress(ProgressHandler handler) { progress_ = std::move(handler); }
    // Called once on the main thread when the request reaches its final state.
    void onFinished(FinishedHandler handler) { finished_ = std::move(handler); }

    // Sends through the given client, or through defaultClient(). Only an Initial request is sent;
    // a second send is ignored.
    void send(const std::shared_ptr<HttpClient>& client);
    void send();
    // Ends the request as Aborted unless it already ended. An Initial request is aborted at once (its
    // finished handler runs inside this call); a sent one when the client's next delivery runs.
    void abort();

    RequestState state() const { return state_.load(std::memory_order_acquire); }
    // The response when the server answered (state Finished), whatever its status.
    const Response* response() const { return response_ ? &*response_ : nullptr; }
    // The transport failure text when the state is Error; for TimedOut and ConnectionTimedOut, which
    // limit ended it (when the client says).
    const std::string& error() const { return error_; }

  private:
    friend class HttpClient;
    Request(std::string url, std::string method) : url_(std::move(url)), method_(std::move(method)) {}

    std::string url_;
    std::string method_;
    HeaderList headers_;
    std::string body_;
    int priority_ = 0;
    bool lowLatency_ = false;
    std::string tag_;
    std::optional<std::chrono::milliseconds> transferTimeout_;
    std::optional<LowSpeedLimit> lowSpeedLimit_;
    std::optional<std::size_t> maxBodyBytes_;
    ProgressHandler progress_;
    FinishedHandler finished_;

    std::atomic<RequestState> state_{RequestState::Initial};
    std::optional<Response> response_;
    std::string error_;
    std::weak_ptr<HttpClient> client_;
};

}  // namespace platform::http
