// Plain types shared by every HTTP client: request states, the response and the client settings.
#pragma once

#include <chrono>
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace platform::http {

// Life of a request. Initial until sent; Queued while the client holds it without a transfer slot;
// Processing while bytes move; then exactly one final state. A final state is set on the delivering
// (main) thread immediately before the request's finished handler runs.
enum class RequestState {
    Initial,
    Queued,
    Processing,
    Finished,            // a status line and body arrived (any status, 404 included)
    Error,               // transport failure; Request::error() holds the reason
    Aborted,             // abort() before the transfer ended
    ConnectionTimedOut,  // no connection within the connect time-out
    TimedOut,            // connected, but the transfer missed its deadline or fell under its low-speed limit
};

// "Initial", "Queued", ..., "ConnectionTimedOut": the names used in log lines.
std::string_view stateName(RequestState state);
bool isFinal(RequestState state);

using HeaderList = std::vector<std::pair<std::string, std::string>>;

struct Response {
    int statusCode = 0;
    std::string statusMessage;  // reason phrase ("Not Found"); a standard phrase when the server sent none
    HeaderList headers;         // of the final response, in arrival order
    std::vector<std::uint8_t> body;  // already content-decoded (gzip)

    // 200..299, and 304 (a cached copy is still good).
    bool isSuccess() const { return (statusCode >= 200 && statusCode <= 299) || statusCode == 304; }
    std::string bodyText() const { return std::string(body.begin(), body.end()); }
    // First header of that name, compared without case; empty when absent.
    std::string header(std::string_view name) const;
};

// The standard reason phrase of a status code ("Not Found"), or "Unknown".
std::string_view standardReasonPhrase(int statusCode);

// A transfer whose speed stays under `bytesPerSecond` for a whole `window` ends as TimedOut: a peer
// that accepted the connection and then went quiet is given up long before the deadline. A
// `bytesPerSecond` of 0 turns the check off.
struct LowSpeedLimit {
    std::int64_t bytesPerSecond = 1;
    std::chrono::seconds window{10};
    bool operator==(const LowSpeedLimit&) const = default;
};

// Process-wide client settings, applied by the library's start-up before the first request. A request
// may set its own deadline, low-speed limit and body limit.
struct ClientSettings {
    bool lowLatency = true;                            // TCP_NODELAY on every connection
    std::chrono::milliseconds connectTimeout{10'000};  // name lookup + TCP + TLS handshake
    // The deadline of a request that sets none (sign-in exchanges, Graph calls, statistics): the whole
    // request, connecting included; 0: none.
    std::chrono::milliseconds transferTimeout{20'000};
    LowSpeedLimit lowSpeed;          // under 1 byte a second for 10 s ends it
    int maxConcurrentTransfers = 6;  // the rest wait in priority order
    std::string caBundlePath;        // empty: the system's certificate store
    // The largest body a reply may have, counted after decompression (a small gzip reply can inflate
    // to gigabytes); a longer one ends the transfer as an Error. A request may set its own.
    std::size_t maxBodyBytes = 1u << 20;
};

// Hands a piece of work to the thread that owns the game. The client calls it from its worker thread;
// the work must run later on the main thread, at one defined point of the frame.
using Dispatcher = std::function<void(std::function<void()>)>;

}  // namespace platform::http
