// The analytics client: events as JSON with their parameters in order; the desktop client sends
// nothing without an endpoint, and with one posts its batches to a real peer on the loopback;
// an endpoint that does not answer loses the batch and nothing else.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <nlohmann/json.hpp>
#include <thread>

#include "platform/analytics/DesktopAnalyticsClient.h"
#include "platform/analytics/FakeAnalyticsClient.h"
#include "platform/http/CurlHttpClient.h"
#include "platform/http/FakeHttpClient.h"
#include "tests/platform/http/LoopbackServer.h"

using namespace platform::analytics;
using namespace std::chrono_literals;

namespace {

// The level is stored as text, so it appears in the JSON as "7" and not as a number.
Event levelEvent(int level) {
    return {"level", {{"type", "DEVICE"}, {"uid", "abc"}, {"level", std::to_string(level)}}};
}

TEST(AnalyticsEventTest, IsJsonWithItsParametersInOrder) {
    EXPECT_EQ(levelEvent(7).toJSON(),
              R"({"name":"level","parameters":{"type":"DEVICE","uid":"abc","level":"7"}})");
    EXPECT_EQ((Event{"v4vc", {}}.toJSON()), R"({"name":"v4vc","parameters":{}})");
    // Text that is not UTF-8 is replaced, never thrown at the game.
    EXPECT_NO_THROW((Event{"share", {{"x", std::string("\xff\xfe")}}}.toJSON()));
}

TEST(AnalyticsClientTest, TheProcessClientDropsEventsUntilOneIsInstalled) {
    // The client is shared by the whole process, so the test clears it first, whatever an earlier
    // test left, and again at the end. The first event is reported with none installed; the count
    // of two below shows it was dropped and not kept for the fake.
    setClient(nullptr);
    client().reportEvent(levelEvent(1));
    auto fake = std::make_shared<FakeAnalyticsClient>();
    setClient(fake);
    client().reportEvent(levelEvent(2));
    client().reportEvent({"hint", {}});
    ASSERT_EQ(fake->events.size(), 2u);
    EXPECT_EQ(fake->named("hint").size(), 1u);
    setClient(nullptr);
}

TEST(DesktopAnalyticsClientTest, WithoutAnEndpointNothingIsSentOrKept) {
    for (const char* endpoint : {"", "ftp://example.invalid/x", "not a url"}) {
        auto http = std::make_shared<platform::http::FakeHttpClient>();
        DesktopAnalyticsClient desktop(endpoint, http, 2);
        // With a batch size of 2, five events would fill two batches and leave one waiting, so a
        // waiting count of zero shows that events are discarded and not merely held back.
        for (int i = 0; i < 5; ++i) desktop.reportEvent(levelEvent(i));
        desktop.flush();
        EXPECT_FALSE(desktop.sending()) << endpoint;
        EXPECT_EQ(desktop.waiting(), 0u);
        EXPECT_TRUE(http->sent().empty()) << endpoint;
    }
}

TEST(DesktopAnalyticsClientTest, PostsFullBatchesAndWhatWaitsOnFlushToTheEndpoint) {
    glwtest::LoopbackServer server;
    std::mutex lock;
    std::vector<std::string> bodies;
    server.server.Post("/events", [&](const httplib::Request& req, httplib::Response& res) {
        // The handler runs on a server thread while the test thread reads the same list, so both
        // take the lock.
        std::lock_guard<std::mutex> hold(lock);
        EXPECT_EQ(req.get_header_value("Content-Type"), "application/json");
        bodies.push_back(req.body);
        res.status = 204;
    });
    server.start();
    auto http = std::make_shared<platform::http::CurlHttpClient>(platform::http::ClientSettings{});
    DesktopAnalyticsClient desktop(server.url("/events"), http, 2);
    desktop.reportEvent(levelEvent(3));
    EXPECT_EQ(desktop.waiting(), 1u);
    desktop.reportEvent({"hint", {}});  // a full batch goes at once
    desktop.reportEvent({"share", {}});
    // Only one event waits here, fewer than a batch; flush sends it in a post of its own.
    desktop.flush();
    const auto deadline = std::chrono::steady_clock::now() + 10s;
    for (;;) {
        http->deliverPending();
        {
            // The lock is held only for the check, so the handler can add a body while this thread
            // sleeps. After 10 s the loop gives up and the size assertion fails instead of the
            // test hanging.
            std::lock_guard<std::mutex> hold(lock);
            if (bodies.size() >= 2 || std::chrono::steady_clock::now() > deadline) break;
        }
        std::this_thread::sleep_for(1ms);
    }
    std::lock_guard<std::mutex> hold(lock);
    ASSERT_EQ(bodies.size(), 2u);
    // The two posts travel side by side: the full batch (two events) may arrive second.
    std::sort(bodies.begin(), bodies.end(), [](const std::string& a, const std::string& b) {
        return nlohmann::json::parse(a)["events"].size() > nlohmann::json::parse(b)["events"].size();
    });
    // After the sort the larger batch is first, so the names come out in reported order whichever
    // post arrived first.
    std::vector<std::string> names;
    for (const auto& body : bodies) {
        const auto doc = nlohmann::json::parse(body);
        for (const auto& e : doc.at("events")) names.push_back(e.at("name"));
    }
    EXPECT_EQ(names, (std::vector<std::string>{"level", "hint", "share"}));
    EXPECT_EQ(nlohmann::json::parse(bodies[0])["events"][0]["parameters"]["level"], "3");
}

TEST(DesktopAnalyticsClientTest, AnUnreachableEndpointLosesTheBatchQuietly) {
    // A port nothing listens on.
    glwtest::LoopbackServer server;
    server.start();
    // The address is taken before the stop, so it is well formed but has no one behind it.
    const std::string url = server.url("/events");
    server.stop();
    auto http = std::make_shared<platform::http::CurlHttpClient>(platform::http::ClientSettings{});
    DesktopAnalyticsClient desktop(url, http, 1);
    desktop.reportEvent(levelEvent(1));
    // With a batch size of 1 the event leaves the queue as soon as it is reported.
    EXPECT_EQ(desktop.waiting(), 0u);
    // Gives the failed post at least 200 ms to come back; the loop has no condition because the
    // test has no sign of the failure to watch for.
    for (int i = 0; i < 200; ++i) {
        http->deliverPending();
        std::this_thread::sleep_for(1ms);
    }
    desktop.reportEvent(levelEvent(2));  // still usable
    EXPECT_EQ(desktop.waiting(), 0u);
}

}  // namespace
