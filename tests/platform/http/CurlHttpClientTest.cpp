// The libcurl client against a real server on loopback.
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <thread>

#include "platform/http/CurlHttpClient.h"
#include "platform/http/Url.h"
#include "tests/platform/http/LoopbackServer.h"

using namespace platform::http;
using namespace std::chrono_literals;
using glwtest::gzipText;

namespace {

// What the handlers saw, and on which thread.
struct Outcome {
    int finishedCalls = 0;
    std::thread::id finishedOn;
    std::vector<std::pair<std::int64_t, std::int64_t>> progress;
};

std::shared_ptr<Request> makeRequest(const std::string& url, Outcome& outcome, int priority = 0) {
    auto request = Request::create(url);
    request->setPriority(priority);
    request->onFinished([&outcome](Request&) {
        ++outcome.finishedCalls;
        outcome.finishedOn = std::this_thread::get_id();
    });
    request->onProgress([&outcome](Request&, std::int64_t current, std::int64_t total) {
        outcome.progress.emplace_back(current, total);
    });
    return request;
}

// Plays the main thread: delivers the client's work until the request has ended.
bool deliverUntilFinal(HttpClient& client, const Request& request, std::chrono::milliseconds limit = 10s) {
    const auto deadline = std::chrono::steady_clock::now() + limit;
    while (std::chrono::steady_clock::now() < deadline) {
        client.deliverPending();
        if (isFinal(request.state())) return true;
        std::this_thread::sleep_for(1ms);
    }
    return false;
}

class CurlHttpClientTest : public ::testing::Test {
  protected:
    void SetUp() override {
        server.server.Get("/hello", [](const httplib::Request& req, httplib::Response& res) {
            res.set_header("X-Echo-Agent", req.get_header_value("User-Agent"));
            res.set_content("hello, wheel", "text/plain");
        });
        server.server.Get("/big", [](const httplib::Request&, httplib::Response& res) {
            res.set_content(std::string(300'000, 'w'), "application/octet-stream");
        });
        server.server.Get("/gzip", [this](const httplib::Request& req, httplib::Response& res) {
            seenAcceptEncoding = req.get_header_value("Accept-Encoding");
            res.set_header("Content-Encoding", "gzip");
            res.set_content(gzipText(plainText), "application/json");
        });
        server.server.Get("/bomb", [this](const httplib::Request&, httplib::Response& res) {
            // A few kilobytes of gzip that inflate to 3 MB.
            res.set_header("Content-Encoding", "gzip");
            res.set_content(bomb, "application/json");
        });
        server.server.Get(R"(/status/(\d+))", [](const httplib::Request& req, httplib::Response& res) {
            res.status = std::stoi(req.matches[1]);
            if (res.status != 304) res.set_content("status body", "text/plain");
        });
        server.server.Get("/hang", [this](const httplib::Request&, httplib::Response& res) {
            server.holdUntilReleased();
            res.set_content("late", "text/plain");
        });
        server.server.Get(R"(/order/(\w+))", [this](const httplib::Request& req, httplib::Response& res) {
            server.record(req.matches[1]);
            if (req.matches[1] == "blocker") server.holdUntilReleased();
            res.set_content("ok", "text/plain");
        });
        server.start();
    }

    std::shared_ptr<CurlHttpClient> makeClient(ClientSettings settings = {}) {
        return std::make_shared<CurlHttpClient>(settings);
    }

    glwtest::LoopbackServer server;
    const std::string plainText = std::string(2000, '{') + "letters" + std::string(2000, '}');
    const std::string bomb = gzipText(std::string(3u << 20, ' '));
    std::string seenAcceptEncoding;
};

TEST_F(CurlHttpClientTest, GetDeliversBodyHeadersAndProgressOnTheDeliveringThreadOnly) {
    auto client = makeClient();
    Outcome outcome;
    auto request = makeRequest(server.url("/hello"), outcome);
    request->setHeader("User-Agent", "glyphwell-test/1");
    request->send(client);
    EXPECT_NE(request->state(), RequestState::Initial);

    // Nothing is delivered behind the game's back: without deliverPending() the handler never runs.
    std::this_thread::sleep_for(200ms);
    EXPECT_EQ(outcome.finishedCalls, 0);
    EXPECT_FALSE(isFinal(request->state()));

    ASSERT_TRUE(deliverUntilFinal(*client, *request));
    EXPECT_EQ(outcome.finishedCalls, 1);
    EXPECT_EQ(outcome.finishedOn, std::this_thread::get_id());
    EXPECT_EQ(request->state(), RequestState::Finished);
    ASSERT_NE(request->response(), nullptr);
    EXPECT_EQ(request->response()->statusCode, 200);
    EXPECT_EQ(request->response()->statusMessage, "OK");
    EXPECT_EQ(request->response()->bodyText(), "hello, wheel");
    EXPECT_EQ(request->response()->header("x-echo-agent"), "glyphwell-test/1");
    EXPECT_TRUE(request->response()->isSuccess());
}

TEST_F(CurlHttpClientTest, ProgressEndsAtTheBodySize) {
    auto client = makeClient();
    Outcome outcome;
    auto request = makeRequest(server.url("/big"), outcome);
    request->send(client);
    ASSERT_TRUE(deliverUntilFinal(*client, *request));
    ASSERT_FALSE(outcome.progress.empty());
    EXPECT_EQ(outcome.progress.back().first, 300'000);
    EXPECT_EQ(outcome.progress.back().second, 300'000);
    for (std::size_t i = 1; i < outcome.progress.size(); ++i) {
        EXPECT_GE(outcome.progress[i].first, outcome.progress[i - 1].first) << "progress went backwards";
    }
    EXPECT_EQ(request->response()->body.size(), 300'000u);
}

// Limits count the decoded body: a small gzip reply that inflates past its limit ends as an Error
// that says so, whether the limit is the client's or the request's own.
TEST_F(CurlHttpClientTest, BodyLongerThanItsLimitAfterDecodingEndsAsAnError) {
    struct Case {
        std::optional<std::size_t> requestLimit;
        bool finishes;
    };
    ClientSettings settings;
    ASSERT_EQ(settings.maxBodyBytes, 1u << 20) << "the default limit is 1 MB";
    auto client = makeClient(settings);
    for (const Case& c : {Case{std::nullopt, false}, Case{8u << 20, true}, Case{1000, false}}) {
        Outcome outcome;
        auto request = makeRequest(server.url(c.requestLimit == 1000u ? "/big" : "/bomb"), outcome);
        request->setHeader("Accept-Encoding", "gzip");
        if (c.requestLimit) request->setMaxBodyBytes(*c.requestLimit);
        request->send(client);
        ASSERT_TRUE(deliverUntilFinal(*client, *request));
        EXPECT_EQ(outcome.finishedCalls, 1);
        if (c.finishes) {
            EXPECT_EQ(request->state(), RequestState::Finished);
            ASSERT_NE(request->response(), nullptr);
            EXPECT_EQ(request->response()->body.size(), 3u << 20);
        } else {
            EXPECT_EQ(request->state(), RequestState::Error);
            EXPECT_EQ(request->response(), nullptr);
            EXPECT_NE(request->error().find("longer than its limit"), std::string::npos) << request->error();
        }
    }
}

TEST_F(CurlHttpClientTest, GzipBodyArrivesDecodedWhenTheRequestAcceptsGzip) {
    auto client = makeClient();
    Outcome outcome;
    auto request = makeRequest(server.url("/gzip"), outcome);
    request->setHeader("Accept-Encoding", "gzip");
    request->send(client);
    ASSERT_TRUE(deliverUntilFinal(*client, *request));
    EXPECT_EQ(seenAcceptEncoding, "gzip");
    ASSERT_NE(request->response(), nullptr);
    EXPECT_EQ(request->response()->bodyText(), plainText);
}

struct StatusCase {
    int status;
    const char* message;
    bool success;
    friend void PrintTo(const StatusCase& c, std::ostream* os) { *os << c.status; }
};

class CurlHttpClientStatusTest : public CurlHttpClientTest,
                                 public ::testing::WithParamInterface<StatusCase> {};

TEST_P(CurlHttpClientStatusTest, EveryAnsweredStatusFinishesWithItsResponse) {
    const auto& param = GetParam();
    auto client = makeClient();
    Outcome outcome;
    auto request = makeRequest(server.url("/status/" + std::to_string(param.status)), outcome);
    request->send(client);
    ASSERT_TRUE(deliverUntilFinal(*client, *request));
    EXPECT_EQ(request->state(), RequestState::Finished);
    ASSERT_NE(request->response(), nullptr);
    EXPECT_EQ(request->response()->statusCode, param.status);
    EXPECT_EQ(request->response()->statusMessage, param.message);
    EXPECT_EQ(request->response()->isSuccess(), param.success);
    EXPECT_EQ(outcome.finishedCalls, 1);
}

INSTANTIATE_TEST_SUITE_P(Statuses, CurlHttpClientStatusTest,
                         ::testing::Values(StatusCase{200, "OK", true}, StatusCase{204, "No Content", true},
                                           StatusCase{304, "Not Modified", true},
                                           StatusCase{404, "Not Found", false},
                                           StatusCase{500, "Internal Server Error", false}));

TEST_F(CurlHttpClientTest, RefusedConnectionIsAnErrorWithTheReason) {
    auto client = makeClient();
    Outcome outcome;
    auto request =
        makeRequest("http://127.0.0.1:" + std::to_string(glwtest::closedLoopbackPort()) + "/x", outcome);
    request->send(client);
    ASSERT_TRUE(deliverUntilFinal(*client, *request));
    EXPECT_EQ(request->state(), RequestState::Error);
    EXPECT_EQ(request->response(), nullptr);
    EXPECT_NE(request->error().find("connect"), std::string::npos) << request->error();
    EXPECT_EQ(outcome.finishedCalls, 1);
}

TEST_F(CurlHttpClientTest, ServerThatNeverAnswersTimesOut) {
    ClientSettings settings;
    settings.transferTimeout = 300ms;
    auto client = makeClient(settings);
    Outcome outcome;
    auto request = makeRequest(server.url("/hang"), outcome);
    request->send(client);
    ASSERT_TRUE(deliverUntilFinal(*client, *request, 5s));
    EXPECT_EQ(request->state(), RequestState::TimedOut);
    EXPECT_EQ(request->response(), nullptr);
    EXPECT_EQ(outcome.finishedCalls, 1);
}

TEST_F(CurlHttpClientTest, RequestTimeOutOverridesTheClientOne) {
    auto client = makeClient();  // 20 s by default
    Outcome outcome;
    auto request = makeRequest(server.url("/hang"), outcome);
    request->setTransferTimeout(200ms);
    request->send(client);
    ASSERT_TRUE(deliverUntilFinal(*client, *request, 5s));
    EXPECT_EQ(request->state(), RequestState::TimedOut);
}

// A peer that accepted the connection and then sends nothing, or a byte now and then, is given up as
// TimedOut with the limit that ended it: the low-speed limit when the peer is slower than it (the
// client's, or the request's own), otherwise the deadline.
TEST(CurlHttpClientLimitsTest, APeerThatStopsSendingEndsAsTimedOutWithTheReason) {
    EXPECT_EQ(ClientSettings{}.lowSpeed, (LowSpeedLimit{1, 10s})) << "under 1 byte a second for 10 s";
    EXPECT_EQ(ClientSettings{}.transferTimeout, 20s) << "the deadline of a request that sets none";
    struct Case {
        const char* name;
        std::chrono::milliseconds trickle;  // 0: silent
        LowSpeedLimit clientLimit;
        std::optional<LowSpeedLimit> requestLimit;
        std::chrono::milliseconds deadline;
        const char* reason;
    };
    const LowSpeedLimit off{0, 1s};
    for (const Case& c : {Case{"silent", 0ms, {1, 1s}, std::nullopt, 60s, "too slow"},
                          Case{"slower than the limit", 250ms, {8, 1s}, std::nullopt, 60s, "too slow"},
                          Case{"the request's own limit", 0ms, off, LowSpeedLimit{1, 1s}, 60s, "too slow"},
                          Case{"faster than the limit", 50ms, {1, 1s}, std::nullopt, 1500ms, "timed out"}}) {
        glwtest::UnansweringServer peer(c.trickle);
        ClientSettings settings;
        settings.lowSpeed = c.clientLimit;
        settings.transferTimeout = c.deadline;
        auto client = std::make_shared<CurlHttpClient>(settings);
        Outcome outcome;
        auto request = makeRequest(peer.url("/config.json"), outcome);
        if (c.requestLimit) request->setLowSpeedLimit(*c.requestLimit);
        request->send(client);
        ASSERT_TRUE(deliverUntilFinal(*client, *request, 10s)) << c.name;
        EXPECT_EQ(request->state(), RequestState::TimedOut) << c.name;
        EXPECT_EQ(request->response(), nullptr) << c.name;
        EXPECT_NE(request->error().find(c.reason), std::string::npos) << c.name << ": " << request->error();
        EXPECT_EQ(outcome.finishedCalls, 1) << c.name;
    }
}

TEST_F(CurlHttpClientTest, UnacceptedConnectionTimesOutAsAConnectionTimeOut) {
    // A listener whose backlog is full: the kernel drops further SYNs, so connecting hangs.
    int listener = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    ASSERT_EQ(::bind(listener, reinterpret_cast<sockaddr*>(&address), sizeof address), 0);
    ASSERT_EQ(::listen(listener, 0), 0);
    socklen_t length = sizeof address;
    ::getsockname(listener, reinterpret_cast<sockaddr*>(&address), &length);
    std::vector<int> fillers;
    for (int i = 0; i < 4; ++i) {
        int fd = ::socket(AF_INET, SOCK_STREAM | SOCK_NONBLOCK, 0);
        ::connect(fd, reinterpret_cast<sockaddr*>(&address), sizeof address);
        fillers.push_back(fd);
    }
    std::this_thread::sleep_for(50ms);

    ClientSettings settings;
    settings.connectTimeout = 300ms;
    auto client = makeClient(settings);
    Outcome outcome;
    auto request = makeRequest("http://127.0.0.1:" + std::to_string(ntohs(address.sin_port)) + "/", outcome);
    request->send(client);
    const bool ended = deliverUntilFinal(*client, *request, 5s);
    for (int fd : fillers) ::close(fd);
    ::close(listener);
    ASSERT_TRUE(ended);
    EXPECT_EQ(request->state(), RequestState::ConnectionTimedOut);
}

TEST_F(CurlHttpClientTest, BadUrlsEndAsErrorsWithoutAResponse) {
    auto client = makeClient();
    for (const char* url : {"not a url", "http://", "ftp://127.0.0.1/file", "file:///etc/passwd",
                            "http://exa mple.invalid/", ""}) {
        Outcome outcome;
        auto request = makeRequest(url, outcome);
        request->send(client);
        ASSERT_TRUE(deliverUntilFinal(*client, *request)) << url;
        EXPECT_EQ(request->state(), RequestState::Error) << url;
        EXPECT_FALSE(request->error().empty()) << url;
        EXPECT_EQ(request->response(), nullptr) << url;
        EXPECT_EQ(outcome.finishedCalls, 1) << url;
    }
}

TEST_F(CurlHttpClientTest, WaitingRequestsStartLargestPriorityFirst) {
    ClientSettings settings;
    settings.maxConcurrentTransfers = 1;
    auto client = makeClient(settings);
    Outcome blockerOutcome;
    auto blocker = makeRequest(server.url("/order/blocker"), blockerOutcome, 0);
    blocker->send(client);
    server.waitUntilHeld(1);

    std::vector<Outcome> outcomes(5);
    std::vector<std::shared_ptr<Request>> requests;
    const std::vector<std::pair<std::string, int>> queued = {
        {"low", 10}, {"idle", 0}, {"highest", 100}, {"normal", 20}, {"normal2", 20}};
    for (std::size_t i = 0; i < queued.size(); ++i) {
        requests.push_back(
            makeRequest(server.url("/order/" + queued[i].first), outcomes[i], queued[i].second));
        requests.back()->send(client);
        EXPECT_EQ(requests.back()->state(), RequestState::Queued);
    }
    server.releaseHeld();
    for (auto& request : requests) ASSERT_TRUE(deliverUntilFinal(*client, *request));
    EXPECT_EQ(server.seenPaths(),
              (std::vector<std::string>{"blocker", "highest", "normal", "normal2", "low", "idle"}));
}

TEST_F(CurlHttpClientTest, AbortEndsARunningAndAWaitingRequestOnce) {
    ClientSettings settings;
    settings.maxConcurrentTransfers = 1;
    auto client = makeClient(settings);
    Outcome runningOutcome, waitingOutcome;
    auto running = makeRequest(server.url("/hang"), runningOutcome);
    auto waiting = makeRequest(server.url("/hello"), waitingOutcome);
    running->send(client);
    server.waitUntilHeld(1);
    waiting->send(client);

    // The waiting one first: once the running one is gone the worker may start the next at once.
    waiting->abort();
    running->abort();
    waiting->abort();  // a second abort changes nothing
    ASSERT_TRUE(deliverUntilFinal(*client, *running));
    ASSERT_TRUE(deliverUntilFinal(*client, *waiting));
    std::this_thread::sleep_for(50ms);
    client->deliverPending();
    EXPECT_EQ(running->state(), RequestState::Aborted);
    EXPECT_EQ(waiting->state(), RequestState::Aborted);
    EXPECT_EQ(runningOutcome.finishedCalls, 1);
    EXPECT_EQ(waitingOutcome.finishedCalls, 1);
}

TEST_F(CurlHttpClientTest, DispatcherReceivesTheWorkInsteadOfTheInbox) {
    std::mutex mutex;
    std::vector<std::function<void()>> handedOver;
    auto client = std::make_shared<CurlHttpClient>(ClientSettings{}, [&](std::function<void()> work) {
        std::lock_guard lock(mutex);
        handedOver.push_back(std::move(work));
    });
    Outcome outcome;
    auto request = makeRequest(server.url("/hello"), outcome);
    request->send(client);
    const auto deadline = std::chrono::steady_clock::now() + 10s;
    while (!isFinal(request->state()) && std::chrono::steady_clock::now() < deadline) {
        std::vector<std::function<void()>> work;
        {
            std::lock_guard lock(mutex);
            work.swap(handedOver);
        }
        EXPECT_EQ(client->deliverPending(), 0u);
        for (auto& item : work) item();
        std::this_thread::sleep_for(1ms);
    }
    EXPECT_EQ(request->state(), RequestState::Finished);
    EXPECT_EQ(outcome.finishedOn, std::this_thread::get_id());
}

TEST_F(CurlHttpClientTest, DroppingTheClientWithTransfersInFlightRunsNoHandler) {
    Outcome outcome;
    {
        auto client = makeClient();
        auto request = makeRequest(server.url("/hang"), outcome);
        request->send(client);
        server.waitUntilHeld(1);
    }
    server.releaseHeld();
    EXPECT_EQ(outcome.finishedCalls, 0);
}

TEST(RequestTest, HeaderNamesAndValuesThatCouldInjectHeadersAreRefused) {
    auto request = Request::create("http://127.0.0.1/");
    for (auto [name, value] :
         std::vector<std::pair<std::string, std::string>>{{"X-A", "1\r\nX-Evil: 2"},
                                                          {"X-A\n", "1"},
                                                          {"", "1"},
                                                          {"X:A", "1"},
                                                          {"X-A", std::string("a\0b", 3)}}) {
        EXPECT_THROW(request->setHeader(name, value), std::invalid_argument) << name;
    }
    request->setHeader("Accept-Encoding", "deflate");
    request->setHeader("accept-encoding", "gzip");
    EXPECT_EQ(request->headers().size(), 1u);
    EXPECT_EQ(request->header("ACCEPT-ENCODING"), "gzip");
}

TEST(RequestTest, AbortBeforeSendEndsAtOnce) {
    auto request = Request::create("http://127.0.0.1/");
    int calls = 0;
    request->onFinished([&](Request&) { ++calls; });
    request->abort();
    EXPECT_EQ(request->state(), RequestState::Aborted);
    EXPECT_EQ(calls, 1);
    request->send(std::make_shared<CurlHttpClient>());  // an ended request is not sent again
    EXPECT_EQ(request->state(), RequestState::Aborted);
}

TEST(UrlTest, OnlyAbsoluteHttpAndHttpsUrlsWithAHostPass) {
    const std::vector<std::pair<std::string, std::optional<std::string>>> cases = {
        {"https://content.example.com/content/glw/game-config.json",
         "https://content.example.com/content/glw/game-config.json"},
        {"HTTP://Example.com", "http://Example.com/"},
        {"http://127.0.0.1:8080/a?b=c", "http://127.0.0.1:8080/a?b=c"},
        {"", std::nullopt},
        {"ftp://example.com/file", std::nullopt},
        {"file:///etc/passwd", std::nullopt},
        {"/content/glw/game-config.json", std::nullopt},
        {"example.com/path", std::nullopt},
        {"http://", std::nullopt},
        {"http://exa mple.com/", std::nullopt},
        {std::string("http://a.com/\0x", 15), std::nullopt},
        {"http:///x", std::nullopt},
        {"http:x.com/", std::nullopt},
        {"https:////x.com", std::nullopt},
    };
    for (const auto& [text, expected] : cases) EXPECT_EQ(absoluteHttpUrl(text), expected) << text;
}

TEST(UrlTest, LoggableFormDropsUserInformationQueryAndFragment) {
    const std::vector<std::pair<std::string, std::string>> cases = {
        {"http://player:s3cret@host/?token=T", "http://host/"},
        {"https://user@content.example.com:8443/a/b?x=1#frag", "https://content.example.com:8443/a/b"},
        {"http://host/path/a@b", "http://host/path/a@b"},  // an @ in the path is no user information
        {"http://a:b@c@host", "http://host"},
        {"https://content.example.com/content/glw/game-config.json",
         "https://content.example.com/content/glw/game-config.json"},
        {"not an address?secret", "not an address"},
        {"user:pw@host/x", "host/x"},
        {"", ""},
    };
    for (const auto& [text, expected] : cases) EXPECT_EQ(loggableUrl(text), expected) << text;
}

}  // namespace
