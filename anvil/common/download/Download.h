// One file fetched over HTTP(S): a GET request of the platform client plus the caller's callbacks.
// DownloadManager creates, starts and drops downloads; callers see them in their callbacks.
#pragma once

#include <chrono>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "engine/Image.h"
#include "platform/http/HttpRequest.h"

namespace Quenlit::Anvil::Common::Utilities::Storage {

class Download : public std::enable_shared_from_this<Download> {
  public:
    // Queue order, and the request's priority at the HTTP client (larger first).
    enum class Priority : std::int32_t { Idle = 0, Low = 10, Normal = 20, High = 30, Highest = 100 };

    using CompleteCallback = std::function<void(Download& download)>;
    // The download is null when the request never got one (a refused URL).
    using ErrorCallback = std::function<void(Download* download, const std::string& message)>;
    // Turns file bytes into a picture, or gives nothing when they are not its format.
    using ImageDecoder = std::function<std::optional<engine::Image>(std::span<const std::uint8_t> bytes)>;

    // What the bytes are for, which sets the download's limits: its deadline (the whole transfer,
    // connecting included) and its body size (counted after decompression). A download that passes
    // either ends as an error, so a server that accepts and then never answers, or trickles, costs the
    // caller no more than the deadline. Every download also has the HTTP client's low-speed limit.
    enum class Content {
        Document,  // the configuration: 15 s, 1 MB
        Picture,   // a friend's avatar: 30 s, 8 MB
    };
    static constexpr std::chrono::milliseconds DOCUMENT_DEADLINE{15'000};
    static constexpr std::chrono::milliseconds PICTURE_DEADLINE{30'000};
    static constexpr std::size_t DOCUMENT_BODY_LIMIT = 1u << 20;
    static constexpr std::size_t PICTURE_BODY_LIMIT = 8u << 20;

    // `absoluteUrl` must already be checked (DownloadManager::get does it). An empty group is "default".
    static std::shared_ptr<Download> create(std::string absoluteUrl, Priority priority, std::string group,
                                            Content content = Content::Document);

    // The lower-case hexadecimal MD5 of the group name followed by the URL: the same in every run.
    static std::string MakeUID(std::string_view group, std::string_view absoluteUrl);
    // "User-Agent": "<package id>/<version> (<operating system>) (<runtime platform>)".
    static std::string UserAgent();

    // Sends the request (through the process-wide HTTP client) / aborts it.
    void begin();
    void abort();

    const std::string& URL() const { return _url; }
    platform::http::RequestState State() const { return Request->state(); }
    const std::string& UID() const { return _uid; }
    const std::string& Group() const { return _group; }
    Priority PriorityInQueue() const { return _priority; }
    std::int64_t BytesDownloaded() const { return _bytesCurrent; }
    std::int64_t BytesTotal() const { return _bytesTotal; }
    std::int64_t TimeTakenMS() const;
    // The response body, or nothing when the download did not succeed.
    std::optional<std::vector<std::uint8_t>> AsBytes() const;
    std::optional<std::string> AsString() const;
    // The body decoded as a picture by the first image decoder that accepts it, or nothing.
    std::optional<engine::Image> AsTexture() const;

    // Read: whether the stopwatch runs. Set true: reset and start it; set false: stop it.
    bool TimerEnabled() const { return _timerRunning; }
    void TimerEnabled(bool enabled);

    // Set only when the download succeeded.
    const platform::http::Response* Response() const { return _response ? &*_response : nullptr; }

    // The GET request, owned by the download.
    std::shared_ptr<platform::http::Request> Request;
    CompleteCallback OnComplete;
    ErrorCallback OnError;

    // Image decoders tried by AsTexture, in order. JPEG (the engine's decoder) is there from the start;
    // a backend with PNG support adds its decoder at start-up. Main thread.
    static void AddImageDecoder(ImageDecoder decoder);
    static void ClearImageDecoders();  // tests

  private:
    Download(std::string url, Priority priority, std::string group);
    void _onProgress(std::int64_t current, std::int64_t total);
    void _onFinished();

    std::string _uid;
    std::string _url;
    std::string _group;
    Priority _priority;
    std::int64_t _bytesCurrent = 0;
    std::int64_t _bytesTotal = 0;
    bool _timerRunning = false;
    std::chrono::steady_clock::time_point _timerStart{};
    std::chrono::steady_clock::duration _timerElapsed{};
    std::optional<platform::http::Response> _response;
};

// "Idle", "Low", "Normal", "High", "Highest" (log lines name priorities so).
std::string_view toString(Download::Priority priority);

}  // namespace Quenlit::Anvil::Common::Utilities::Storage
