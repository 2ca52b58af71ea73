// The download queue: URL checks, ids, priority order, pause, completion and failure reports, progress.
#include <thread>

#include "engine/imaging/Jpeg.h"
#include "glw/BuildSettings.h"
#include "tests/anvil/common/download/DownloadTestSupport.h"

using namespace Quenlit::Anvil::Common::Utilities::Storage;
using platform::http::RequestState;
using Priority = Download::Priority;
using Quenlit::Anvil::Common::Utilities::Logger::LogLevel;

namespace {

// What the callbacks saw.
struct Heard {
    int completes = 0;
    int errors = 0;
    std::string message;
    // Tells a refused URL, which is reported with a null download, from a failure of a download
    // that had been queued.
    bool errorHadDownload = false;
    // Has no value until a completion is reported, so a callback that never ran differs from one
    // that delivered an empty body.
    std::optional<std::string> body;
};

// The callback keeps a reference to heard, which must therefore outlive the download. The tests
// pass the fixture's member, not a local.
Download::CompleteCallback onComplete(Heard& heard) {
    return [&heard](Download& download) {
        ++heard.completes;
        heard.body = download.AsString();
    };
}
// The download arrives as a pointer because it can be null, so only its presence is recorded here.
Download::ErrorCallback onError(Heard& heard) {
    return [&heard](Download* download, const std::string& message) {
        ++heard.errors;
        heard.message = message;
        heard.errorHadDownload = download != nullptr;
    };
}

class DownloadManagerTest : public glwtest::EngineWithDownloads {
  protected:
    DownloadManager& manager() { return *DownloadManager::Instance(); }
    // Returns the first queued download with this id, or null once it has left the queue. Two
    // downloads may share an id. Callers that need the download after its end keep the returned
    // pointer, since the queue drops its own.
    std::shared_ptr<Download> queued(const std::string& id) {
        for (auto& download : manager().Queue()) {
            if (download->UID() == id) return download;
        }
        return nullptr;
    }
    Heard heard;
};

// The parameter is the URL and the exact error message expected for it.
class RefusedUrlTest : public DownloadManagerTest,
                       public ::testing::WithParamInterface<std::pair<std::string, std::string>> {};

TEST_P(RefusedUrlTest, NeverReachesTheQueueAndIsReportedAtOnce) {
    const auto& [url, message] = GetParam();
    // The error callback runs inside this call, which is why the counts are checked before any
    // frame.
    auto id = manager().get(url, Priority::Highest, "config", onComplete(heard), onError(heard));
    EXPECT_FALSE(id.has_value());
    EXPECT_EQ(heard.errors, 1);
    EXPECT_FALSE(heard.errorHadDownload);
    EXPECT_EQ(heard.message, message);
    EXPECT_TRUE(logged(LogLevel::ERROR, "DOWNLOAD: " + message));
    EXPECT_TRUE(manager().Queue().empty());
    // A frame is run to show that the URL was really dropped, not just held back until the next
    // step.
    frame();
    EXPECT_TRUE(fake->sent().empty());
    EXPECT_EQ(heard.completes, 0);
}

// A path without a host and a text without a scheme get the same answer as the ftp and file URLs.
// The message repeats the URL as it was given.
INSTANTIATE_TEST_SUITE_P(
    Urls, RefusedUrlTest,
    ::testing::Values(std::pair<std::string, std::string>{"", "Malformed URL => "},
                      std::pair<std::string, std::string>{"ftp://example.com/file",
                                                          "Unsupported URL => ftp://example.com/file"},
                      std::pair<std::string, std::string>{"/content/glw/game-config.json",
                                                          "Unsupported URL => /content/glw/game-config.json"},
                      std::pair<std::string, std::string>{"file:///etc/passwd",
                                                          "Unsupported URL => file:///etc/passwd"},
                      std::pair<std::string, std::string>{"not a url", "Unsupported URL => not a url"}));

TEST_F(DownloadManagerTest, TheIdIsTheMd5OfGroupAndUrlInEveryRun) {
    const std::string url = "https://content.glyphwell.invalid/content/glw/game-config.json";
    auto first = manager().get(url, Priority::Highest, "config", {}, {});
    auto second = manager().get(url, Priority::Highest, "config", {}, {});
    auto otherGroup = manager().get(url, Priority::Highest, "avatars", {}, {});
    auto noGroup = manager().get("http://example.com/a.png", Priority::Low, "", {}, {});
    // The ids are dereferenced below, so a refused URL must end the test here.
    ASSERT_TRUE(first && second && otherGroup && noGroup);
    // Comparing with a fixed digest pins the id across runs; a hash seeded anew in each process
    // would still pass the comparisons between ids below.
    EXPECT_EQ(*first, "022b920e3687f159321a5080bb92d480");  // md5 of "config" + url
    EXPECT_EQ(*second, *first);                             // two downloads, one id
    EXPECT_NE(*otherGroup, *first);
    EXPECT_EQ(*noGroup, "cd1bb4f247b4016d330135f5f9287a84");  // md5 of "default" + url
    // The repeated request is not merged with the first, so the four calls leave four entries.
    EXPECT_EQ(manager().Queue().size(), 4u);
    EXPECT_EQ(queued(*noGroup)->Group(), "default");
    EXPECT_TRUE(logged(LogLevel::DEBUG, "DOWNLOAD: Valid URL => " + url));
    EXPECT_TRUE(logged(LogLevel::INFO, "DOWNLOAD: " + *first + ": Queued => " + url));
}

TEST_F(DownloadManagerTest, QueuedDownloadsAreSentLargestPriorityFirstWithTheirHeaders) {
    // Queued with the lowest priority first, so the order expected below can't come from the order
    // of the calls.
    auto low = manager().get("http://example.com/low", Priority::Low, "g", {}, {});
    auto normal = manager().get("http://example.com/normal", Priority::Normal, "g", {}, {});
    auto highest = manager().get("http://example.com/highest", Priority::Highest, "g", {}, {});
    EXPECT_TRUE(fake->sent().empty()) << "nothing is sent before the next fixed step";
    frame();
    EXPECT_EQ(fake->sentUrls(),
              (std::vector<std::string>{"http://example.com/highest", "http://example.com/normal",
                                        "http://example.com/low"}));
    const auto request = fake->lastSentTo("http://example.com/highest");
    // The download's priority is passed on to the HTTP request as a number: 100 for Highest, 10
    // for Low.
    EXPECT_EQ(request->priority(), 100);
    EXPECT_EQ(fake->lastSentTo("http://example.com/low")->priority(), 10);
    EXPECT_EQ(request->method(), "GET");
    EXPECT_TRUE(request->lowLatency());
    // The request carries the download's id as its tag.
    EXPECT_EQ(request->tag(), *highest);
    EXPECT_EQ(request->header("Accept-Encoding"), "gzip");
    const std::string agent = request->header("User-Agent");
    const std::string prefix = std::string(glw::build::kPackageId) + "/" + glw::build::kVersion + " (";
    // Searching backwards from position 0 can only match at the very start, so this checks that
    // the agent begins with the prefix.
    EXPECT_EQ(agent.rfind(prefix, 0), 0u) << agent;
    // The rest has the form "system) (platform)". The separator is searched for after the prefix,
    // whose own opening bracket is thereby left out.
    const auto split = agent.find(") (", prefix.size());
    EXPECT_NE(split, std::string::npos) << agent;
    // A separator right after the prefix would mean an empty system name. A search that found
    // nothing would pass this check, which is why the one above is needed.
    EXPECT_GT(split, prefix.size()) << "the operating system is named: " << agent;
    EXPECT_EQ(agent.back(), ')') << agent;
    // The separator takes three characters and the closing bracket one, so an empty platform gives
    // a size of exactly split + 4. One letter more gives split + 5 and passes.
    EXPECT_GT(agent.size(), split + 4) << "the runtime platform is named: " << agent;
    EXPECT_TRUE(logged(LogLevel::DEBUG,
                       "DOWNLOAD: http://example.com/highest: Starting download at priority Highest"));
    frame();
    EXPECT_TRUE(logged(LogLevel::DEBUG, "DOWNLOAD: " + *low + ": Low: Queued"));
    EXPECT_EQ(fake->sent().size(), 3u) << "a sent download is not sent again";
    (void)normal;
}

// What a download is for sets the limits its request carries to the HTTP client: a configuration
// document 15 s and 1 MB, a friend's picture 30 s and 8 MB.
TEST_F(DownloadManagerTest, EachKindOfContentSendsItsDeadlineAndBodyLimit) {
    struct Case {
        std::optional<Download::Content> content;  // none: what get() uses when not told
        std::chrono::milliseconds deadline;
        std::size_t bodyLimit;
    };
    // The shifts give 1,048,576 and 8,388,608 bytes. The first case names no content and expects
    // the limits of a document.
    for (const Case& c : {Case{std::nullopt, std::chrono::seconds(15), 1u << 20},
                          Case{Download::Content::Document, std::chrono::seconds(15), 1u << 20},
                          Case{Download::Content::Picture, std::chrono::seconds(30), 8u << 20}}) {
        // Each round sends one request, so the count gives the URLs /0, /1 and /2, and lastSentTo
        // can't return a request from an earlier round.
        const std::string url = "http://example.com/" + std::to_string(fake->sent().size());
        // The argument is left out altogether in the first case, so that the default of get()
        // itself is tested.
        if (c.content)
            manager().get(url, Priority::Highest, "config", {}, {}, *c.content);
        else
            manager().get(url, Priority::Highest, "config", {}, {});
        frame();
        const auto request = fake->lastSentTo(url);
        ASSERT_NE(request, nullptr) << url;
        EXPECT_EQ(request->transferTimeout(), c.deadline) << url;
        EXPECT_EQ(request->maxBodyBytes(), c.bodyLimit) << url;
    }
}

TEST_F(DownloadManagerTest, PausedQueueSendsNothingUntilResumed) {
    manager().Paused(true);
    auto id = manager().get("http://example.com/a", Priority::Highest, "g", {}, {});
    // Several steps run, so a download that was merely delayed by one step would be noticed.
    for (int i = 0; i < 3; ++i) frame();
    EXPECT_TRUE(fake->sent().empty());
    // The download is still in the queue and unstarted: pausing holds it back and does not drop or
    // fail it.
    EXPECT_EQ(queued(*id)->State(), RequestState::Initial);
    manager().Paused(false);
    frame();
    EXPECT_EQ(fake->sent().size(), 1u);
}

TEST_F(DownloadManagerTest, PauseLetsRequestsAlreadySentFinish) {
    // The answer is set up before the request goes out, so the frame after the pause has something
    // to deliver.
    fake->route("http://example.com/a", 200, "done");
    manager().get("http://example.com/a", Priority::Highest, "g", onComplete(heard), onError(heard));
    frame();
    // Comes after the frame that sent the request. The next frame must still report the completion
    // and remove the download, although the queue is paused.
    manager().Paused(true);
    frame();
    EXPECT_EQ(heard.completes, 1);
    EXPECT_TRUE(manager().Queue().empty());
}

// One way for a download to end: how the fake client is told to answer and what must then be
// reported, logged and kept.
struct EndCase {
    const char* name;
    // Sets up the fake client's answer for the URL. It is run before the download is queued.
    std::function<void(platform::http::FakeHttpClient&, const std::string& url)> script;
    bool success;
    std::string message;  // the error message, or the body on success
    // The state named in the log when the download is removed. It is separate from success: a 404
    // also ends as Finished, because the server did answer.
    const char* finalState;
    // Lets GoogleTest print the case by its name instead of dumping the bytes of the struct.
    friend void PrintTo(const EndCase& c, std::ostream* os) { *os << c.name; }
};

class DownloadEndTest : public DownloadManagerTest, public ::testing::WithParamInterface<EndCase> {};

TEST_P(DownloadEndTest, EachEndIsReportedOnceAndTheDownloadLeavesTheQueue) {
    const auto& c = GetParam();
    const std::string url = "http://example.com/file";
    c.script(*fake, url);
    auto id = manager().get(url, Priority::Highest, "g", onComplete(heard), onError(heard));
    // Holds on to the download, which the queue lets go of at the end, so that its response can
    // still be read below.
    auto download = queued(*id);
    frame();  // sent; the answer travels through the engine's posted work
    frame();  // delivered at the start of the frame, then dropped by the fixed step
    // One frame more than the end needs, so that a second report of the same end would show in the
    // counts.
    frame();
    EXPECT_EQ(heard.completes, c.success ? 1 : 0);
    EXPECT_EQ(heard.errors, c.success ? 0 : 1);
    EXPECT_TRUE(manager().Queue().empty());
    EXPECT_TRUE(logged(LogLevel::INFO, "DOWNLOAD: " + url + ": Download removed => " + c.finalState));
    EXPECT_TRUE(logged(LogLevel::DEBUG, "DOWNLOAD: " + *id + ": Highest: " + c.finalState));
    if (c.success) {
        EXPECT_EQ(heard.body, c.message);
        ASSERT_NE(download->Response(), nullptr);
        EXPECT_EQ(download->AsBytes()->size(), c.message.size());
        EXPECT_EQ(countLogged(LogLevel::DEBUG, "DOWNLOAD: " + *id + ": "), 2);  // success, final state
        EXPECT_EQ(countLogged(LogLevel::DEBUG, "ms: True => "), 1);
    } else {
        EXPECT_EQ(heard.message, c.message);
        EXPECT_TRUE(heard.errorHadDownload);
        EXPECT_TRUE(logged(LogLevel::ERROR, "DOWNLOAD: " + url + " => " + c.message));
        // A failed download gives out no response, even when the server sent a body, as in the 404
        // case with its text "missing".
        EXPECT_EQ(download->Response(), nullptr);
        EXPECT_FALSE(download->AsString().has_value());
        EXPECT_FALSE(download->AsBytes().has_value());
        EXPECT_FALSE(download->AsTexture().has_value());
    }
}

// The messages have three forms. An answer with a failing status gives "HTTP Error" with code and
// reason, a transport error gives "Exception" with the client's text, and a timeout gives "No
// response" with the name of the state. Status 304 counts as a success.
INSTANTIATE_TEST_SUITE_P(
    Ends, DownloadEndTest,
    ::testing::Values(
        EndCase{"ok", [](auto& f, const auto& u) { f.route(u, 200, "payload"); }, true, "payload",
                "Finished"},
        EndCase{"not_modified", [](auto& f, const auto& u) { f.route(u, 304, ""); }, true, "", "Finished"},
        EndCase{"not_found", [](auto& f, const auto& u) { f.route(u, 404, "missing"); }, false,
                "HTTP Error => 404 Not Found", "Finished"},
        EndCase{"server_error", [](auto& f, const auto& u) { f.route(u, 503, ""); }, false,
                "HTTP Error => 503 Service Unavailable", "Finished"},
        EndCase{"transport_error",
                [](auto& f, const auto& u) {
                    f.routeFailure(u, RequestState::Error, "Couldn't connect to server");
                },
                false, "Exception => Couldn't connect to server", "Error"},
        EndCase{"timed_out", [](auto& f, const auto& u) { f.routeFailure(u, RequestState::TimedOut); }, false,
                "No response => TimedOut", "TimedOut"},
        EndCase{"connect_timed_out",
                [](auto& f, const auto& u) { f.routeFailure(u, RequestState::ConnectionTimedOut); }, false,
                "No response => ConnectionTimedOut", "ConnectionTimedOut"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(DownloadManagerTest, AbortIsAFailure) {
    auto id =
        manager().get("http://example.com/slow", Priority::Normal, "g", onComplete(heard), onError(heard));
    frame();
    // The request went out in the frame before, so this aborts one that is under way, not one
    // still waiting in the queue.
    queued(*id)->abort();
    frame();
    frame();
    EXPECT_EQ(heard.errors, 1);
    // An abort is worded like the timeouts, with the name of the request's state after the arrow.
    EXPECT_EQ(heard.message, "No response => Aborted");
    EXPECT_TRUE(manager().Queue().empty());
}

TEST_F(DownloadManagerTest, ProgressIsStoredAndLoggedAndProcessingStartsTheStopwatch) {
    auto id = manager().get("http://example.com/big", Priority::Highest, "g", {}, {});
    auto download = queued(*id);
    frame();
    // Sending alone does not start the stopwatch, so time spent waiting for the transfer to begin
    // is not counted.
    EXPECT_FALSE(download->TimerEnabled());
    auto request = fake->lastSentTo("http://example.com/big");
    fake->startProcessing(request);
    frame();
    EXPECT_TRUE(download->TimerEnabled());
    // The percentage has two decimals: 50 of 200 gives 25.00 and 1 of 3 gives 33.33. A total of 0
    // must give 0.00 rather than a division by zero.
    for (auto [current, total, text] : std::vector<std::tuple<int, int, std::string>>{
             {50, 200, "25.00"}, {1, 3, "33.33"}, {7, 0, "0.00"}, {200, 200, "100.00"}}) {
        fake->progress(request, current, total);
        // Progress reaches the download only when a frame runs, so each pair is delivered and
        // checked before the next is reported.
        frame();
        EXPECT_EQ(download->BytesDownloaded(), current);
        EXPECT_EQ(download->BytesTotal(), total);
        EXPECT_TRUE(logged(LogLevel::DEBUG, "DOWNLOAD: " + *id + ": " + std::to_string(current) + " / " +
                                                std::to_string(total) + " => " + text + "%"));
    }
    // The stopwatch is running during this sleep, which gives the lower bound of 20 ms checked
    // below.
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
    fake->respond(request, 200, "x");
    frame();
    EXPECT_FALSE(download->TimerEnabled()) << "the stopwatch stops at the end";
    const auto taken = download->TimeTakenMS();
    EXPECT_GE(taken, 20);
    // Time passes after the end, and the value must stay the same: it is fixed when the stopwatch
    // stops, not worked out anew on each call.
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
    EXPECT_EQ(download->TimeTakenMS(), taken);
}

TEST_F(DownloadManagerTest, GetFromOtherThreadsQueuesEveryDownload) {
    DownloadManager* shared = &manager();  // brought up on the main thread, as at start-up
    std::vector<std::thread> threads;
    for (int t = 0; t < 4; ++t) {
        // The thread number is captured by value, because the loop changes it while the threads
        // run. It also keeps the URLs of the threads apart.
        threads.emplace_back([shared, t] {
            for (int i = 0; i < 25; ++i) {
                shared->get("http://example.com/" + std::to_string(t) + "/" + std::to_string(i),
                            Priority::Low, "g", {}, {});
            }
        });
    }
    // The main thread keeps walking the queue meanwhile.
    for (int i = 0; i < 20; ++i) frame();
    // After the joins every get() has returned, so one more frame is enough to send whatever the
    // earlier frames missed. Four threads with 25 downloads each make 100; a lost download or one
    // sent twice would change the count.
    for (auto& thread : threads) thread.join();
    frame();
    EXPECT_EQ(fake->sent().size(), 100u);
}

TEST_F(DownloadManagerTest, AsTextureDecodesJpegAndUsesPluggedInDecoders) {
    auto jpeg = engine::imaging::encodeJpeg(engine::imaging::Picture::blank(6, 4, 3), 90);
    ASSERT_TRUE(jpeg);
    // Built from a range and not from a C string, so zero bytes inside the JPEG data don't cut it
    // short.
    const std::string jpegText(jpeg.value().begin(), jpeg.value().end());
    fake->route("http://example.com/a.jpg", 200, jpegText);
    // Begins like a PNG but holds no picture, so only the decoder added below can turn it into an
    // image.
    fake->route("http://example.com/a.png", 200, "\x89PNG\r\n\x1a\n-not-really");
    fake->route("http://example.com/a.txt", 200, "hello");
    std::map<std::string, std::optional<engine::Image>> textures;
    for (const char* url :
         {"http://example.com/a.jpg", "http://example.com/a.png", "http://example.com/a.txt"}) {
        // The URL is captured by value, so each completion stores its texture under its own URL.
        // The map is filled while the frames below run.
        manager().get(url, Priority::Highest, "g",
                      [&textures, url](Download& d) { textures[url] = d.AsTexture(); }, {});
    }
    // Added after the downloads were queued and still used, since decoding happens when the
    // callback calls AsTexture.
    Download::AddImageDecoder([](std::span<const std::uint8_t> bytes) -> std::optional<engine::Image> {
        // The size is checked before the bytes are read. Returning no value means that this
        // decoder does not know the format.
        if (bytes.size() < 4 || bytes[1] != 'P' || bytes[2] != 'N' || bytes[3] != 'G') return std::nullopt;
        return engine::Image(1, 1);
    });
    frame();
    frame();
    // The decoders are shared by all downloads, so they are cleared for the tests that follow.
    // This comes before the checks because a failing ASSERT leaves the test at once.
    Download::ClearImageDecoders();
    ASSERT_TRUE(textures["http://example.com/a.jpg"].has_value());
    EXPECT_EQ(textures["http://example.com/a.jpg"]->width, 6);
    EXPECT_EQ(textures["http://example.com/a.jpg"]->height, 4);
    EXPECT_TRUE(textures["http://example.com/a.jpg"]->valid());
    ASSERT_TRUE(textures["http://example.com/a.png"].has_value());
    // The width of 1 is that of the image made by the added decoder, which shows that it supplied
    // this texture.
    EXPECT_EQ(textures["http://example.com/a.png"]->width, 1);
    // Text that no decoder recognises gives no texture.
    EXPECT_FALSE(textures["http://example.com/a.txt"].has_value());
}

}  // namespace
