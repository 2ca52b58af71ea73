#include "platform/analytics/DesktopAnalyticsClient.h"

#include "platform/http/HttpClient.h"
#include "platform/http/HttpRequest.h"

namespace platform::analytics {

DesktopAnalyticsClient::DesktopAnalyticsClient(std::string endpoint, std::shared_ptr<http::HttpClient> client,
                                               std::size_t batchSize)
    : _endpoint(std::move(endpoint)), _http(std::move(client)), _batchSize(batchSize > 0 ? batchSize : 1) {
    // Only a web address is an endpoint: anything else would send nothing useful.
    if (_endpoint.rfind("http://", 0) != 0 && _endpoint.rfind("https://", 0) != 0) _endpoint.clear();
}

void DesktopAnalyticsClient::reportEvent(Event event) {
    if (_endpoint.empty()) return;
    _batch.push_back(std::move(event));
    if (_batch.size() >= _batchSize) flush();
}

void DesktopAnalyticsClient::flush() {
    if (_endpoint.empty() || _batch.empty()) return;
    std::string body = "{\"events\":[";
    for (std::size_t i = 0; i < _batch.size(); ++i) {
        if (i > 0) body += ',';
        body += _batch[i].toJSON();
    }
    body += "]}";
    _batch.clear();
    auto request = http::Request::create(_endpoint, "POST");
    request->setHeader("Content-Type", "application/json");
    request->setBody(std::move(body));
    // Whatever the answer, the batch is gone: statistics are not worth a retry queue.
    request->onFinished([](http::Request&) {});
    if (_http)
        request->send(_http);
    else
        request->send();
}

}  // namespace platform::analytics
