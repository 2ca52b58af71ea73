/*
 * Holds the parts of a request that need more than a one-line accessor: header storage, sending
 * and aborting. send() only passes the request to a client, which does the rest. abort() looks
 * that client up again through a weak pointer and settles the request itself when there is none.
 */
#include "platform/http/HttpRequest.h"

#include <algorithm>
#include <cctype>
#include <stdexcept>

#include "platform/http/HttpClient.h"

namespace platform::http {

namespace {
bool sameText(std::string_view a, std::string_view b) {
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
               return std::tolower(static_cast<unsigned char>(x)) ==
                      std::tolower(static_cast<unsigned char>(y));
           });
}

// The explicit length of 3 keeps the NUL in the search set; a plain C string would end before it.
bool hasLineBreak(std::string_view text) {
    return text.find_first_of(std::string_view("\r\n\0", 3)) != text.npos;
}
}  // namespace

std::shared_ptr<Request> Request::create(std::string url, std::string method) {
    return std::shared_ptr<Request>(new Request(std::move(url), std::move(method)));
}

void Request::setHeader(const std::string& name, const std::string& value) {
    if (name.empty() || name.find(':') != name.npos || hasLineBreak(name) || hasLineBreak(value)) {
        throw std::invalid_argument("invalid HTTP header name or value");
    }
    for (auto& [key, old] : headers_) {
        if (sameText(key, name)) {
            // Only the value changes: the header keeps its place and its first spelling.
            old = value;
            return;
        }
    }
    headers_.emplace_back(name, value);
}

std::string Request::header(std::string_view name) const {
    for (const auto& [key, value] : headers_) {
        if (sameText(key, name)) return value;
    }
    return {};
}

void Request::send(const std::shared_ptr<HttpClient>& client) {
    // With a null client nothing happens and the request stays Initial.
    if (client) client->send(shared_from_this());
}

void Request::send() {
    send(defaultClient());
}

void Request::abort() {
    if (isFinal(state())) return;
    if (auto client = client_.lock()) {
        client->abort(shared_from_this());
        return;
    }
    // Never sent (or its client is gone): nothing runs elsewhere, so it ends here.
    auto self = shared_from_this();
    state_.store(RequestState::Aborted, std::memory_order_release);
    // Moved out before the call, so the handler cannot run twice and may itself set new handlers.
    auto finished = std::move(finished_);
    finished_ = nullptr;
    progress_ = nullptr;
    if (finished) finished(*this);
}

}  // namespace platform::http
