// A scriptable HTTP client for tests: records what was sent, answers from a table of routes or on the
// test's command. Answers travel the same road as the real client's (the dispatcher, or the inbox that
// deliverPending() empties), so a handler never runs inside send().
#pragma once

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "platform/http/HttpClient.h"

namespace platform::http {

class FakeHttpClient final : public HttpClient {
  public:
    using HttpClient::HttpClient;

    // Every request sent, in send order.
    const std::vector<std::shared_ptr<Request>>& sent() const { return sent_; }
    std::vector<std::string> sentUrls() const;
    // The last request sent to that URL, or nullptr.
    std::shared_ptr<Request> lastSentTo(const std::string& url) const;

    // Requests sent to this exact URL are answered at once with this outcome (still delivered later).
    void route(const std::string& url, Response response);
    void route(const std::string& url, int statusCode, const std::string& body);
    void routeFailure(const std::string& url, RequestState state, std::string error = {});
    // Requests to URLs without a route stay Queued until the test acts on them.

    // Test commands for a sent request.
    void startProcessing(const std::shared_ptr<Request>& request);
    void progress(const std::shared_ptr<Request>& request, std::int64_t current, std::int64_t total);
    void respond(const std::shared_ptr<Request>& request, int statusCode, const std::string& body,
                 std::string statusMessage = {});
    void end(const std::shared_ptr<Request>& request, RequestState state, std::string error = {});

  protected:
    void startRequest(const std::shared_ptr<Request>& request) override;
    void abortRequest(const std::shared_ptr<Request>& request) override;

  private:
    std::vector<std::shared_ptr<Request>> sent_;
    std::map<std::string, Outcome> routes_;
};

}  // namespace platform::http
