/*
 * Carries HTTP requests over libcurl with a single worker thread that owns the easy handles and
 * drives the multi handle. The main thread only fills two lists under a mutex, one of transfers to
 * start and one of requests to abort, and then wakes the worker. Each turn of the worker's loop
 * empties both lists, fills free slots from the waiting queue, lets curl move data and turns ended
 * transfers into an Outcome. Curl's callbacks gather body, headers and progress in the Transfer on
 * that same worker thread, so this state needs no lock. Results leave through postProgress and
 * postCompletion.
 */
#include "platform/http/CurlHttpClient.h"

#include <curl/curl.h>

#include <algorithm>
#include <cctype>
#include <map>
#include <stdexcept>

#include "platform/http/HeaderLine.h"

namespace platform::http {

namespace {

// If the set-up throws, the once flag stays unset, so the next client constructed tries again.
void globalInitOnce() {
    static std::once_flag once;
    std::call_once(once, [] {
        if (curl_global_init(CURL_GLOBAL_DEFAULT) != CURLE_OK)
            throw std::runtime_error("curl_global_init failed");
    });
}

// Compares ASCII names without regard to case. The sizes are compared first because std::equal
// reads as many characters of b as a has; the casts are there because tolower is undefined for
// negative char values.
bool sameText(std::string_view a, std::string_view b) {
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
               return std::tolower(static_cast<unsigned char>(x)) ==
                      std::tolower(static_cast<unsigned char>(y));
           });
}

// finish() recognises this reason by its address, not its text, so onBody must store this very
// constant.
constexpr const char* kBodyTooLong = "the reply is longer than its limit";

CURLM* asMulti(void* multi) {
    return static_cast<CURLM*>(multi);
}

}  // namespace

// Everything the worker needs of one request, copied on the main thread when it is sent, so that the
// worker never reads the Request's fields while the game may write them.
struct CurlHttpClient::Transfer {
    // Also keeps the request alive while the worker holds the transfer, and is what an abort is
    // matched against.
    std::shared_ptr<Request> request;
    std::string url;
    std::string method;
    HeaderList headers;
    std::string body;
    int priority = 0;
    bool lowLatency = false;
    std::chrono::milliseconds transferTimeout{0};
    LowSpeedLimit lowSpeed;
    std::size_t maxBodyBytes = 0;
    // Order of sending, used to break ties between equal priorities.
    std::uint64_t sequence = 0;

    CurlHttpClient* owner = nullptr;
    CURL* easy = nullptr;
    curl_slist* headerList = nullptr;
    Response response;
    // Curl writes here during the transfer, and the callbacks hold this object's address too. A
    // Transfer must therefore stay where it was allocated; only the unique_ptr to it moves.
    char errorBuffer[CURL_ERROR_SIZE] = {};
    // Minus one matches no real count, so the first progress call is reported even when it says 0
    // of 0.
    curl_off_t lastCurrent = -1;
    curl_off_t lastTotal = -1;
    // Why a callback ended the transfer (a body over the limit, memory exhausted); null otherwise.
    // Fixed texts: nothing that could itself fail to allocate inside a callback.
    const char* stoppedBecause = nullptr;

    // The easy handle goes first because it still points at the header list, which curl does not
    // copy. A handle that was added to the multi handle must have been removed from it before this
    // runs.
    ~Transfer() {
        if (easy) curl_easy_cleanup(easy);
        if (headerList) curl_slist_free_all(headerList);
    }

    // The callbacks run inside libcurl's C code: no exception may leave them. Returning less than
    // was given (or non-zero from the progress callback) makes curl end the transfer.
    static size_t onBody(char* data, size_t size, size_t count, void* user) noexcept {
        auto* self = static_cast<Transfer*>(user);
        const size_t n = size * count;
        // The room left is worked out so that it cannot wrap below zero. With a limit of 100 and
        // 90 bytes stored, 10 are left: a piece of 20 ends the transfer, a piece of 10 still fits.
        // The body counted here is the decoded one, so a small compressed reply that unpacks past
        // the limit is stopped as well.
        if (n > self->maxBodyBytes - std::min(self->maxBodyBytes, self->response.body.size())) {
            self->stoppedBecause = kBodyTooLong;
            return 0;
        }
        try {
            self->response.body.insert(self->response.body.end(), reinterpret_cast<std::uint8_t*>(data),
                                       reinterpret_cast<std::uint8_t*>(data) + n);
        } catch (...) {
            self->stoppedBecause = "memory ran out while the reply arrived";
            return 0;
        }
        return n;
    }

    static size_t onHeader(char* data, size_t size, size_t count, void* user) noexcept {
        auto* self = static_cast<Transfer*>(user);
        try {
            applyHeaderLine(std::string_view(data, size * count), self->response);
        } catch (...) {
            self->stoppedBecause = "memory ran out while the headers arrived";
            return 0;
        }
        return size * count;
    }

    // Curl calls this often, also when nothing has moved. Only a changed pair of counts is passed
    // on, which keeps the dispatcher from filling with identical reports.
    static int onProgress(void* user, curl_off_t total, curl_off_t now, curl_off_t, curl_off_t) noexcept {
        auto* self = static_cast<Transfer*>(user);
        if (now != self->lastCurrent || total != self->lastTotal) {
            self->lastCurrent = now;
            self->lastTotal = total;
            try {
                self->owner->postProgress(self->request, now, total);
            } catch (...) {
                self->stoppedBecause = "memory ran out while progress was reported";
                return 1;
            }
        }
        return 0;
    }
};

// The thread starts last, since run() uses the multi handle at once. A failure before that throws
// with no thread to join.
CurlHttpClient::CurlHttpClient(ClientSettings settings, Dispatcher dispatcher)
    : HttpClient(std::move(dispatcher)), settings_(std::move(settings)) {
    globalInitOnce();
    multi_ = curl_multi_init();
    if (!multi_) throw std::runtime_error("curl_multi_init failed");
    worker_ = std::thread([this] { run(); });
}

// The flag is set before the wake so that the woken worker sees it. The multi handle may go only
// after the join, because the worker uses it until run() returns.
CurlHttpClient::~CurlHttpClient() {
    stopping_.store(true);
    wake();
    if (worker_.joinable()) worker_.join();
    curl_multi_cleanup(asMulti(multi_));
}

// curl_multi_wakeup is the multi call that may be made from another thread while the worker polls.
// A wake that comes just before the poll makes that poll return at once, so it is not lost.
void CurlHttpClient::wake() {
    curl_multi_wakeup(asMulti(multi_));
}

// Values set on the request win over the settings, even a zero, since value_or only looks at
// whether one was set. Low latency differs: either side can turn it on, and a request cannot turn
// it off.
void CurlHttpClient::startRequest(const std::shared_ptr<Request>& request) {
    auto transfer = std::make_unique<Transfer>();
    transfer->request = request;
    transfer->url = request->url();
    transfer->method = request->method();
    transfer->headers = request->headers();
    transfer->body = request->body();
    transfer->priority = request->priority();
    transfer->lowLatency = request->lowLatency() || settings_.lowLatency;
    transfer->transferTimeout = request->transferTimeout().value_or(settings_.transferTimeout);
    transfer->lowSpeed = request->lowSpeedLimit().value_or(settings_.lowSpeed);
    transfer->maxBodyBytes = request->maxBodyBytes().value_or(settings_.maxBodyBytes);
    transfer->owner = this;
    {
        std::lock_guard lock(commandsMutex_);
        transfer->sequence = sequence_++;
        toStart_.push_back(std::move(transfer));
    }
    wake();
}

// Only queues the wish; the worker finds out whether the request is waiting, running or already
// over.
void CurlHttpClient::abortRequest(const std::shared_ptr<Request>& request) {
    {
        std::lock_guard lock(commandsMutex_);
        toAbort_.push_back(request);
    }
    wake();
}

// Builds the easy handle and adds it to the multi handle. On false the caller drops the transfer,
// whose destructor frees whatever was made so far.
bool CurlHttpClient::begin(Transfer& t) {
    t.easy = curl_easy_init();
    if (!t.easy) return false;
    CURL* e = t.easy;
    curl_easy_setopt(e, CURLOPT_URL, t.url.c_str());
    curl_easy_setopt(e, CURLOPT_PRIVATE, &t);
    curl_easy_setopt(e, CURLOPT_ERRORBUFFER, t.errorBuffer);
    // Keeps curl from using signals for its time-outs, which would be unsafe in a program with
    // several threads.
    curl_easy_setopt(e, CURLOPT_NOSIGNAL, 1L);
    curl_easy_setopt(e, CURLOPT_PROTOCOLS_STR, "http,https");
    curl_easy_setopt(e, CURLOPT_REDIR_PROTOCOLS_STR, "http,https");
    curl_easy_setopt(e, CURLOPT_FOLLOWLOCATION, 1L);
    curl_easy_setopt(e, CURLOPT_MAXREDIRS, 5L);
    curl_easy_setopt(e, CURLOPT_SSL_VERIFYPEER, 1L);
    curl_easy_setopt(e, CURLOPT_SSL_VERIFYHOST, 2L);
    if (!settings_.caBundlePath.empty()) curl_easy_setopt(e, CURLOPT_CAINFO, settings_.caBundlePath.c_str());
    curl_easy_setopt(e, CURLOPT_TCP_NODELAY, t.lowLatency ? 1L : 0L);
    curl_easy_setopt(e, CURLOPT_CONNECTTIMEOUT_MS, static_cast<long>(settings_.connectTimeout.count()));
    // Zero means no deadline here, whereas a connect time-out of zero falls back to curl's own
    // default.
    curl_easy_setopt(e, CURLOPT_TIMEOUT_MS, static_cast<long>(t.transferTimeout.count()));
    // Both parts must be positive; a zero in either leaves the low-speed check off.
    if (t.lowSpeed.bytesPerSecond > 0 && t.lowSpeed.window.count() > 0) {
        curl_easy_setopt(e, CURLOPT_LOW_SPEED_LIMIT, static_cast<long>(t.lowSpeed.bytesPerSecond));
        curl_easy_setopt(e, CURLOPT_LOW_SPEED_TIME, static_cast<long>(t.lowSpeed.window.count()));
    }
    if (t.method == "HEAD") {
        curl_easy_setopt(e, CURLOPT_NOBODY, 1L);
    } else if (t.method == "POST") {
        // The body lives in the transfer, which outlives the easy handle's use of it.
        curl_easy_setopt(e, CURLOPT_POST, 1L);
        // The explicit size lets a body with NUL bytes go out whole instead of ending at the first
        // one.
        curl_easy_setopt(e, CURLOPT_POSTFIELDSIZE_LARGE, static_cast<curl_off_t>(t.body.size()));
        curl_easy_setopt(e, CURLOPT_POSTFIELDS, t.body.c_str());
    } else if (t.method != "GET") {
        // Changes only the method word, for methods such as PUT or DELETE. The body fields are set
        // only when there is a body, because setting them makes curl send one. A GET reaches none
        // of these branches, so its body is not sent.
        curl_easy_setopt(e, CURLOPT_CUSTOMREQUEST, t.method.c_str());
        if (!t.body.empty()) {
            curl_easy_setopt(e, CURLOPT_POSTFIELDSIZE_LARGE, static_cast<curl_off_t>(t.body.size()));
            curl_easy_setopt(e, CURLOPT_POSTFIELDS, t.body.c_str());
        }
    }
    for (const auto& [name, value] : t.headers) {
        if (sameText(name, "Accept-Encoding")) {
            // Curl then both sends the header and decodes the body.
            curl_easy_setopt(e, CURLOPT_ACCEPT_ENCODING, value.c_str());
            continue;
        }
        // Curl reads "Name:" with nothing after it as an order to leave that header out; "Name;"
        // sends it with an empty value. So X-Flag with an empty value becomes "X-Flag;".
        std::string line = value.empty() ? name + ";" : name + ": " + value;
        t.headerList = curl_slist_append(t.headerList, line.c_str());
    }
    // No "Expect: 100-continue" round trip before a posted body: the servers we talk to answer at once.
    if (t.method == "POST") t.headerList = curl_slist_append(t.headerList, "Expect:");
    if (t.headerList) curl_easy_setopt(e, CURLOPT_HTTPHEADER, t.headerList);
    curl_easy_setopt(e, CURLOPT_WRITEFUNCTION, &Transfer::onBody);
    curl_easy_setopt(e, CURLOPT_WRITEDATA, &t);
    curl_easy_setopt(e, CURLOPT_HEADERFUNCTION, &Transfer::onHeader);
    curl_easy_setopt(e, CURLOPT_HEADERDATA, &t);
    // Curl calls the progress function only when this is switched off.
    curl_easy_setopt(e, CURLOPT_NOPROGRESS, 0L);
    curl_easy_setopt(e, CURLOPT_XFERINFOFUNCTION, &Transfer::onProgress);
    curl_easy_setopt(e, CURLOPT_XFERINFODATA, &t);
    return curl_multi_add_handle(asMulti(multi_), e) == CURLM_OK;
}

// Turns curl's result into the request's Outcome. A reason left by a callback is looked at first,
// as curl itself would only report a general write or callback error.
void CurlHttpClient::finish(Transfer& t, int curlCode) {
    Outcome outcome;
    const auto code = static_cast<CURLcode>(curlCode);
    if (t.stoppedBecause != nullptr) {
        outcome.state = RequestState::Error;
        outcome.error = t.stoppedBecause;
        if (t.stoppedBecause == kBodyTooLong)
            outcome.error += " (" + std::to_string(t.maxBodyBytes) + " bytes)";
        t.response = {};  // the part that arrived is given back now, not when the request is dropped
    } else if (code == CURLE_OK) {
        long status = 0;
        curl_easy_getinfo(t.easy, CURLINFO_RESPONSE_CODE, &status);
        t.response.statusCode = static_cast<int>(status);
        // HTTP/2 status lines carry no reason phrase, so the standard one is filled in.
        if (t.response.statusMessage.empty()) {
            t.response.statusMessage = std::string(standardReasonPhrase(t.response.statusCode));
        }
        const auto size = static_cast<curl_off_t>(t.response.body.size());
        // Makes the last report match the body as delivered. Curl counts bytes on the wire: a gzip
        // reply of 1200 bytes that decodes to 5000 was last reported as 1200 of 1200, and now gets
        // 5000 of 5000.
        if (size != t.lastCurrent) postProgress(t.request, size, std::max<curl_off_t>(size, t.lastTotal));
        outcome.state = RequestState::Finished;
        outcome.response = std::move(t.response);
    } else if (code == CURLE_OPERATION_TIMEDOUT) {
        curl_off_t connected = 0;
        curl_easy_getinfo(t.easy, CURLINFO_CONNECT_TIME_T, &connected);
        // A connect time still at zero is taken to mean that no connection came about; any other
        // value means the time ran out later.
        outcome.state = connected == 0 ? RequestState::ConnectionTimedOut : RequestState::TimedOut;
        // Which limit it was (the deadline, or too slow for too long) is worth a log line.
        if (t.errorBuffer[0] != '\0') outcome.error = t.errorBuffer;
    } else {
        outcome.state = RequestState::Error;
        outcome.error = curl_easy_strerror(code);
        if (t.errorBuffer[0] != '\0') outcome.error += std::string(": ") + t.errorBuffer;
    }
    postCompletion(t.request, std::move(outcome));
}

// The worker's loop. Both containers are local to it, so no other thread touches a transfer once
// it has been taken from toStart_.
void CurlHttpClient::run() {
    std::vector<std::unique_ptr<Transfer>> waiting;  // kept in start order: priority, then sequence
    std::map<CURL*, std::unique_ptr<Transfer>> running;
    // A setting of zero or less still gives one slot; otherwise waiting requests would never
    // start.
    const auto maxRunning = static_cast<std::size_t>(std::max(1, settings_.maxConcurrentTransfers));

    while (!stopping_.load()) {
        std::vector<std::unique_ptr<Transfer>> fresh;
        std::vector<std::shared_ptr<Request>> aborts;
        {
            // Both lists are taken under one lock, and new transfers join the queue before aborts
            // are handled. A request sent and aborted between two turns is thus found in the queue
            // and never reaches the network.
            std::lock_guard lock(commandsMutex_);
            fresh.swap(toStart_);
            aborts.swap(toAbort_);
        }
        for (auto& t : fresh) waiting.push_back(std::move(t));
        // Priorities 0, 5 and 5, sent in that order, start as second, third, first. Running
        // transfers are not displaced by a later one of higher priority.
        std::stable_sort(waiting.begin(), waiting.end(), [](const auto& a, const auto& b) {
            return a->priority != b->priority ? a->priority > b->priority : a->sequence < b->sequence;
        });

        // A request found in neither container has already ended; its abort is dropped and no
        // second completion is posted.
        for (const auto& request : aborts) {
            auto w = std::find_if(waiting.begin(), waiting.end(),
                                  [&](const auto& t) { return t->request == request; });
            if (w != waiting.end()) {
                postCompletion(request, {RequestState::Aborted, {}, {}});
                waiting.erase(w);
                continue;
            }
            auto r = std::find_if(running.begin(), running.end(),
                                  [&](const auto& entry) { return entry.second->request == request; });
            if (r != running.end()) {
                // Must come before the erase, which destroys the transfer and cleans up its easy
                // handle.
                curl_multi_remove_handle(asMulti(multi_), r->first);
                postCompletion(request, {RequestState::Aborted, {}, {}});
                running.erase(r);
            }
        }

        while (running.size() < maxRunning && !waiting.empty()) {
            auto t = std::move(waiting.front());
            waiting.erase(waiting.begin());
            if (!begin(*t)) {
                postCompletion(t->request, {RequestState::Error, {}, "could not set up the transfer"});
                continue;
            }
            markProcessing(*t->request);
            // Read before t is moved away. As the map's key, it leads from curl's message back to
            // the transfer.
            CURL* easy = t->easy;
            running.emplace(easy, std::move(t));
        }

        int stillRunning = 0;
        curl_multi_perform(asMulti(multi_), &stillRunning);
        int left = 0;
        while (CURLMsg* message = curl_multi_info_read(asMulti(multi_), &left)) {
            if (message->msg != CURLMSG_DONE) continue;
            // Handle and result are copied out first, because removing the handle invalidates the
            // message.
            CURL* easy = message->easy_handle;
            const CURLcode result = message->data.result;
            auto found = running.find(easy);
            curl_multi_remove_handle(asMulti(multi_), easy);
            if (found == running.end()) continue;
            finish(*found->second, result);
            running.erase(found);
        }
        // Finished transfers free slots at once; otherwise sleep until curl has work or we are woken.
        if (running.size() < maxRunning && !waiting.empty()) continue;
        // Sleeps at most 200 ms, less when a socket is ready, a curl timer is due or wake() is
        // called.
        curl_multi_poll(asMulti(multi_), nullptr, 0, 200, nullptr);
    }

    // Detaches the handles before the map's destructor cleans them up. No completion is posted for
    // these or for the ones still waiting.
    for (auto& [easy, transfer] : running) curl_multi_remove_handle(asMulti(multi_), easy);
}

}  // namespace platform::http
