// The desktop's analytics client. Without an endpoint (the build setting GLW_ANALYTICS_URL, empty
// by default) it sends nothing anywhere and keeps nothing. With one, events wait in a batch that is
// posted as JSON ({"events":[...]}, each event as Event::toJSON) through the HTTP client, in the
// background, once `batchSize` events wait or flush() is called; a batch the endpoint does not
// take is dropped quietly (nothing in the game depends on it). Main thread only.
#pragma once

#include <cstddef>
#include <memory>
#include <string>
#include <vector>

#include "platform/analytics/AnalyticsClient.h"

namespace platform::http {
class HttpClient;
}

namespace platform::analytics {

class DesktopAnalyticsClient final : public AnalyticsClient {
  public:
    // `endpoint`: an http or https address, or empty for none. `http`: the client to post with
    // (the process-wide one when null).
    explicit DesktopAnalyticsClient(std::string endpoint, std::shared_ptr<http::HttpClient> http = nullptr,
                                    std::size_t batchSize = 20);

    void reportEvent(Event event) override;
    void flush() override;

    bool sending() const { return !_endpoint.empty(); }
    std::size_t waiting() const { return _batch.size(); }

  private:
    std::string _endpoint;
    std::shared_ptr<http::HttpClient> _http;
    std::size_t _batchSize;
    std::vector<Event> _batch;
};

}  // namespace platform::analytics
