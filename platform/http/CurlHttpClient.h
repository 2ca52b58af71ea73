// The desktop HTTP client: libcurl's multi interface on one worker thread.
//
// Requests wait in priority order (larger first, then first come) for one of
// ClientSettings::maxConcurrentTransfers slots. Certificates and host names are always verified;
// redirects are followed only to http and https. An "Accept-Encoding" header is handed to curl as its
// content-decoding list, so a gzip body arrives decoded. Every transfer has a deadline and a low-speed
// limit (the request's, else the settings'), counted from when it gets its slot, so a peer that
// accepts and then sends nothing, or a byte now and then, still ends it as TimedOut.
#pragma once

#include <atomic>
#include <cstdint>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

#include "platform/http/HttpClient.h"

namespace platform::http {

class CurlHttpClient final : public HttpClient {
  public:
    explicit CurlHttpClient(ClientSettings settings = {}, Dispatcher dispatcher = {});
    // Stops the worker. Transfers still running are dropped: their handlers never run.
    ~CurlHttpClient() override;

    const ClientSettings& settings() const { return settings_; }

  protected:
    void startRequest(const std::shared_ptr<Request>& request) override;
    void abortRequest(const std::shared_ptr<Request>& request) override;

  private:
    struct Transfer;
    void run();
    void wake();
    bool begin(Transfer& transfer);
    void finish(Transfer& transfer, int curlCode);

    const ClientSettings settings_;
    void* multi_ = nullptr;  // CURLM*, kept out of this header

    std::mutex commandsMutex_;
    std::vector<std::unique_ptr<Transfer>> toStart_;
    std::vector<std::shared_ptr<Request>> toAbort_;
    std::atomic<bool> stopping_{false};
    std::uint64_t sequence_ = 0;
    std::thread worker_;
};

}  // namespace platform::http
