/*
 * Keeps a shared reference to each request it is given, so tests can inspect requests after they
 * end. A request whose exact URL has a route gets its outcome posted during startRequest; others
 * wait for respond, end or an abort. All outcomes go through postCompletion, so the base class
 * applies its usual rules on ordering and on the first end winning.
 */
#include "platform/http/FakeHttpClient.h"

namespace platform::http {

namespace {
Response makeResponse(int statusCode, const std::string& body, std::string statusMessage) {
    Response response;
    response.statusCode = statusCode;
    // An empty message is replaced by the standard phrase for the status code.
    response.statusMessage =
        statusMessage.empty() ? std::string(standardReasonPhrase(statusCode)) : std::move(statusMessage);
    response.body.assign(body.begin(), body.end());
    return response;
}
}  // namespace

std::vector<std::string> FakeHttpClient::sentUrls() const {
    std::vector<std::string> urls;
    for (const auto& request : sent_) urls.push_back(request->url());
    return urls;
}

std::shared_ptr<Request> FakeHttpClient::lastSentTo(const std::string& url) const {
    // Searched from the newest, so a repeated URL yields its latest request.
    for (auto it = sent_.rbegin(); it != sent_.rend(); ++it) {
        if ((*it)->url() == url) return *it;
    }
    return nullptr;
}

void FakeHttpClient::route(const std::string& url, Response response) {
    // A second route for the same URL replaces the first.
    routes_[url] = Outcome{RequestState::Finished, std::move(response), {}};
}

void FakeHttpClient::route(const std::string& url, int statusCode, const std::string& body) {
    route(url, makeResponse(statusCode, body, {}));
}

void FakeHttpClient::routeFailure(const std::string& url, RequestState state, std::string error) {
    routes_[url] = Outcome{state, std::nullopt, std::move(error)};
}

void FakeHttpClient::startProcessing(const std::shared_ptr<Request>& request) {
    // Takes effect immediately, unlike the other commands, and only on a Queued request.
    markProcessing(*request);
}

void FakeHttpClient::progress(const std::shared_ptr<Request>& request, std::int64_t current,
                              std::int64_t total) {
    postProgress(request, current, total);
}

void FakeHttpClient::respond(const std::shared_ptr<Request>& request, int statusCode, const std::string& body,
                             std::string statusMessage) {
    postCompletion(
        request,
        Outcome{RequestState::Finished, makeResponse(statusCode, body, std::move(statusMessage)), {}});
}

void FakeHttpClient::end(const std::shared_ptr<Request>& request, RequestState state, std::string error) {
    postCompletion(request, Outcome{state, std::nullopt, std::move(error)});
}

void FakeHttpClient::startRequest(const std::shared_ptr<Request>& request) {
    sent_.push_back(request);
    if (auto found = routes_.find(request->url()); found != routes_.end()) {
        markProcessing(*request);
        // The outcome is copied, so one route answers any number of requests.
        postCompletion(request, found->second);
    }
}

void FakeHttpClient::abortRequest(const std::shared_ptr<Request>& request) {
    // If an answer was posted earlier and not yet delivered, that answer wins and this abort is
    // ignored.
    postCompletion(request, Outcome{RequestState::Aborted, std::nullopt, {}});
}

}  // namespace platform::http
