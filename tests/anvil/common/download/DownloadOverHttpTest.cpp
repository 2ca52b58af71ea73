// The download queue with the real libcurl client, delivering through the engine's frame.

#include <chrono>
#include <thread>

#include "platform/http/CurlHttpClient.h"
#include "tests/anvil/common/download/DownloadTestSupport.h"
#include "tests/platform/http/LoopbackServer.h"

using namespace Quenlit::Anvil::Common::Utilities::Storage;
using glwtest::gzipText;

namespace {

// Runs the download queue over real sockets: a loopback server answers, the libcurl client
// fetches, and the dispatcher made from the engine hands the result back inside a frame. Each test
// queues a request whose callbacks write to locals captured by reference, then steps frames until
// one of those locals shows an outcome, and only then checks them. The base fixture supplies the
// engine and installs a fake client, which SetUp replaces with the curl one. Nothing is delivered
// unless frames are run, so a test must wait through runFramesUntil rather than block.
class DownloadOverHttpTest : public glwtest::EngineWithDownloads {
  protected:
    void SetUp() override {
        // Must come first: it creates the engine that the dispatcher below refers to, and it
        // installs the fake client, which would otherwise replace the curl one.
        EngineWithDownloads::SetUp();
        server.server.Get("/config.json", [this](const httplib::Request& req, httplib::Response& res) {
            userAgent = req.get_header_value("User-Agent");
            // A request that does not offer gzip gets a 406 without a body, so the document test
            // cannot pass on plain text.
            if (req.get_header_value("Accept-Encoding").find("gzip") == std::string::npos) {
                res.status = 406;
                return;
            }
            res.set_header("Content-Encoding", "gzip");
            res.set_content(gzipText(body), "application/json");
        });
        server.server.Get("/avatar.jpg", [this](const httplib::Request&, httplib::Response& res) {
            res.set_content(picture, "image/jpeg");
        });
        server.start();
        curl = std::make_shared<platform::http::CurlHttpClient>(platform::http::ClientSettings{},
                                                                platform::http::engineDispatcher(*engine));
        platform::http::setDefaultClient(curl);
    }
    void TearDown() override {
        // The client goes before the things it depends on: the default reference and the fixture's
        // own are dropped first, then the server stops, and the base destroys the engine last.
        platform::http::setDefaultClient(nullptr);
        curl.reset();
        server.stop();
        EngineWithDownloads::TearDown();
    }

    // Runs frames (in real time, as the game does) until `done` or a time limit.
    bool runFramesUntil(const std::function<bool()>& done) {
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
        // The condition is tested before each frame, so no frame runs once it holds. The short
        // sleep gives the transfer real time to progress, since a frame's fixed step does not wait
        // for the clock.
        while (!done() && std::chrono::steady_clock::now() < deadline) {
            frame();
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
        }
        // Asked once more, so that a result delivered by the last frame before the deadline still
        // counts.
        return done();
    }

    glwtest::LoopbackServer server;
    std::shared_ptr<platform::http::CurlHttpClient> curl;
    std::string userAgent;
    // 39 characters of JSON and 5000 spaces make 5039 bytes. The spaces compress to very little,
    // so text left compressed, or cut at the compressed length, cannot equal this.
    const std::string body = R"({"GamePlayConfigData":{"HintCoins":60}})" + std::string(5000, ' ');
    const std::string picture = std::string(3u << 20, '\xFF');  // past a document's limit, within a picture's
};

TEST_F(DownloadOverHttpTest, GzipDocumentArrivesDecodedInTheFramesPostedWork) {
    // An optional tells "not called yet" from "called with an empty document", so either would end
    // the wait correctly.
    std::optional<std::string> text;
    engine::Engine::Phase phase = engine::Engine::Phase::Idle;
    std::thread::id thread;
    DownloadManager::Instance()->get(server.url("/config.json"), Download::Priority::Highest, "config",
                                     [&](Download& download) {
                                         text = download.AsString();
                                         phase = engine->phase();
                                         thread = std::this_thread::get_id();
                                     },
                                     {});
    ASSERT_TRUE(runFramesUntil([&] { return text.has_value(); }));
    EXPECT_EQ(*text, body);
    EXPECT_EQ(phase, engine::Engine::Phase::Posted);
    // The callback ran on the thread that steps the engine, not on one belonging to the client or
    // the server.
    EXPECT_EQ(thread, std::this_thread::get_id());
    EXPECT_EQ(userAgent, Download::UserAgent());
    // The wait ends with the frame that ran the callback; the queue gets one more frame before it
    // is expected to be empty.
    frame();
    EXPECT_TRUE(DownloadManager::Instance()->Queue().empty());
}

TEST_F(DownloadOverHttpTest, APictureMayBeLongerThanADocument) {
    // Both passes fetch the same 3 MiB from the same address; only the content kind differs, so it
    // alone decides between success and the limit error.
    for (const auto content : {Download::Content::Picture, Download::Content::Document}) {
        std::optional<std::size_t> size;
        std::string message;
        DownloadManager::Instance()->get(
            server.url("/avatar.jpg"), Download::Priority::Highest, "config",
            [&](Download& download) { size = download.AsBytes()->size(); },
            [&](Download*, const std::string& m) { message = m; }, content);
        // Either outcome ends the wait, so a wrong one fails at the checks below with its message
        // instead of running into the time limit.
        ASSERT_TRUE(runFramesUntil([&] { return size.has_value() || !message.empty(); }));
        if (content == Download::Content::Picture) {
            EXPECT_EQ(size, picture.size()) << message;
        } else {
            EXPECT_FALSE(size.has_value());
            EXPECT_NE(message.find("longer than its limit"), std::string::npos) << message;
        }
    }
}

TEST_F(DownloadOverHttpTest, RefusedConnectionReachesOnErrorAsAnException) {
    std::string message;
    DownloadManager::Instance()->get(
        "http://127.0.0.1:" + std::to_string(glwtest::closedLoopbackPort()) + "/x",
        Download::Priority::Highest, "config", {}, [&](Download*, const std::string& m) { message = m; });
    ASSERT_TRUE(runFramesUntil([&] { return !message.empty(); }));
    // Searching backwards from position 0 can match only at the start, so this checks the prefix.
    EXPECT_EQ(message.rfind("Exception => ", 0), 0u) << message;
}

TEST_F(DownloadOverHttpTest, TheProcessWideClientDeliversThroughTheRunningEngine) {
    platform::http::setDefaultClient(nullptr);  // the next request makes the default curl client
    std::optional<std::string> text;
    engine::Engine::Phase phase = engine::Engine::Phase::Idle;
    DownloadManager::Instance()->get(server.url("/config.json"), Download::Priority::Highest, "config",
                                     [&](Download& download) {
                                         text = download.AsString();
                                         phase = engine->phase();
                                     },
                                     {});
    ASSERT_TRUE(runFramesUntil([&] { return text.has_value(); }));
    EXPECT_EQ(*text, body);
    // No dispatcher is passed in this test, yet the result must still arrive in the engine's
    // posted work.
    EXPECT_EQ(phase, engine::Engine::Phase::Posted);
}

}  // namespace
