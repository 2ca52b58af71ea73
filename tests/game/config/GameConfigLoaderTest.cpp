// Loading the configuration: the download, the built-in fallback for every kind of failure, and the
// loader's state.
#include <filesystem>
#include <fstream>
#include <sstream>

#include "game/config/GameConfig.h"
#include "game/config/GameConfigDocument.h"
#include "glw/BuildSettings.h"
#include "tests/anvil/common/download/DownloadTestSupport.h"

using namespace Quenlit::Glyphwell;
using namespace Quenlit::Anvil::Common::Utilities::Storage;
using platform::http::RequestState;

namespace {

// Reads the shipped file as raw bytes. The tests use this text in two roles: as the base of the
// documents the fake server hands out, and as the expected result of the fallback. A file that
// cannot be opened gives an empty string rather than an error at this point.
std::string builtInText() {
    std::ifstream in(std::string(GLW_ASSETS_DIR) + "/config/game-config.json", std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

// Sends the text through the same parser and serialiser as the configuration it is compared with,
// so spacing and key layout in the file cannot cause a difference. The built-in file must parse,
// because the result is dereferenced directly.
Json builtInJson() {
    std::string error;
    return ToJson(*ParseGameConfigText(builtInText(), error));
}

// A configured content server (the default build has none).
const std::string kServer = "https://content.glyphwell.invalid";

class GameConfigLoaderTest : public glwtest::EngineWithDownloads {
  protected:
    void SetUp() override {
        EngineWithDownloads::SetUp();
        // The reset has to come before the address is set, because it also puts back the build's
        // own content address and would undo kServer.
        GameConfig::ResetForRestart();
        ASSERT_TRUE(GameConfig::SetContentUrl(kServer));
    }
    void TearDown() override {
        // The loader's state is reached through static calls and outlives the fixture, so the
        // configuration and address are cleared here, before the base class takes its services
        // down.
        GameConfig::ResetForRestart();
        EngineWithDownloads::TearDown();
    }
    // Three frames leave room for a request to go out and for its answer to be handled. The path
    // without a server is checked after a single frame.
    void frames(int count = 3) {
        for (int i = 0; i < count; ++i) frame();
    }
    int callbacks = 0;
    // The returned function holds a pointer to the fixture, so it may only run while the test is
    // alive.
    std::function<void()> countCallback() {
        return [this] { ++callbacks; };
    }
};

TEST_F(GameConfigLoaderTest, DownloadedDocumentBecomesTheConfiguration) {
    Json served = Json::parse(builtInText());
    // 77 differs from the built-in value of 120, so reading 77 back later proves that the served
    // document was used and not the fallback.
    served["GamePlayConfigData"]["HintCoins"] = 77;
    fake->route(GameConfig::ConfigUrl(), 200, served.dump());

    GameConfig::LoadGameConfig(countCallback());
    auto queue = DownloadManager::Instance()->Queue();
    // An assertion that stops the test, since the checks below index the first entry.
    ASSERT_EQ(queue.size(), 1u);
    EXPECT_EQ(queue[0]->URL(), kServer + "/content/glw/game-config.json");
    EXPECT_EQ(queue[0]->PriorityInQueue(), Download::Priority::Highest);
    EXPECT_EQ(queue[0]->Group(), "config");
    EXPECT_EQ(GameConfig::Config(), nullptr) << "nothing before the document arrives";

    frames();
    EXPECT_EQ(callbacks, 1);
    ASSERT_NE(GameConfig::Config(), nullptr);
    EXPECT_EQ(GameConfig::Config()->GamePlayConfigData->HintCoins, 77);
    EXPECT_EQ(GameConfig::Source(), GameConfig::ConfigSource::Downloaded);
    EXPECT_EQ(countLogged(glwtest::LogLevel::INFO, "GameConfig Config downloaded success "), 1);
    EXPECT_EQ(countLogged(glwtest::LogLevel::INFO, "fallback"), 0);
}

struct FallbackCase {
    const char* name;
    // Sets up the fake server's answer for the given address. It has to run before the load
    // starts.
    std::function<void(platform::http::FakeHttpClient&, const std::string& url)> script;
    bool rejectedDocument;  // the server answered, but with something that is not a configuration
    // GoogleTest finds this overload by argument lookup and prints the case's name in failure
    // messages instead of the bytes of the struct.
    friend void PrintTo(const FallbackCase& c, std::ostream* os) { *os << c.name; }
};

// Each case runs as a separate test with its own SetUp, so no case sees the configuration or log
// lines left by another.
class GameConfigFallbackTest : public GameConfigLoaderTest,
                               public ::testing::WithParamInterface<FallbackCase> {};

TEST_P(GameConfigFallbackTest, FailedOrUnusableDownloadUsesTheBuiltInCopyAndRunsTheCallbackOnce) {
    GetParam().script(*fake, GameConfig::ConfigUrl());
    GameConfig::LoadGameConfig(countCallback());
    frames();
    EXPECT_EQ(callbacks, 1);
    ASSERT_NE(GameConfig::Config(), nullptr);
    // Compares the whole document, not one field, so a refused download that had left even a
    // single value behind would show up.
    EXPECT_EQ(ToJson(*GameConfig::Config()), builtInJson());
    EXPECT_EQ(GameConfig::Source(), GameConfig::ConfigSource::BuiltIn);
    EXPECT_EQ(countLogged(glwtest::LogLevel::INFO,
                          "GameConfig Config downloaded fail executing local config loading fallback"),
              1);
    // Only an answer that arrived with status 200 and could not be used is logged as rejected. The
    // 404 case also carries a body, but it counts as a failed download and expects no such line.
    EXPECT_EQ(countLogged(glwtest::LogLevel::ERROR, "GameConfig downloaded config rejected => "),
              GetParam().rejectedDocument ? 1 : 0);
}

// Removes one top-level record and keeps the rest as shipped, so the missing record is the only
// possible reason for a refusal.
std::string withoutRecord(const char* name) {
    Json document = Json::parse(builtInText());
    document.erase(name);
    return document.dump();
}

// The last argument names each test after its case. GoogleTest needs these names to be unique and
// made of letters, digits and underscores, hence "not_found" rather than words with spaces.
INSTANTIATE_TEST_SUITE_P(
    Failures, GameConfigFallbackTest,
    ::testing::Values(
        FallbackCase{"not_found", [](auto& f, const auto& u) { f.route(u, 404, "<html>Not Found</html>"); },
                     false},
        FallbackCase{"server_error", [](auto& f, const auto& u) { f.route(u, 500, ""); }, false},
        FallbackCase{
            "unreachable",
            [](auto& f, const auto& u) { f.routeFailure(u, RequestState::Error, "Could not resolve host"); },
            false},
        FallbackCase{"timed_out", [](auto& f, const auto& u) { f.routeFailure(u, RequestState::TimedOut); },
                     false},
        FallbackCase{"not_json",
                     [](auto& f, const auto& u) { f.route(u, 200, "<html>captive portal</html>"); }, true},
        FallbackCase{"empty_body", [](auto& f, const auto& u) { f.route(u, 200, ""); }, true},
        FallbackCase{"not_an_object", [](auto& f, const auto& u) { f.route(u, 200, "[1,2,3]"); }, true},
        FallbackCase{"wrong_type",
                     [](auto& f, const auto& u) {
                         Json document = Json::parse(builtInText());
                         // A number written as a string is still valid JSON, so this gets past the
                         // syntax check and fails on the field's type. One such field refuses the
                         // whole document.
                         document["GamePlayConfigData"]["LevelCount"] = "2000";
                         f.route(u, 200, document.dump());
                     },
                     true},
        FallbackCase{"no_chapters",
                     [](auto& f, const auto& u) { f.route(u, 200, withoutRecord("ChapterConfigData")); },
                     true},
        FallbackCase{"broken_override",
                     [](auto& f, const auto& u) {
                         Json document = Json::parse(builtInText());
                         // The override is itself JSON text inside a string. The outer document
                         // stays valid while the inner text does not parse.
                         document["androidOverride"] = "{not json";
                         f.route(u, 200, document.dump());
                     },
                     true}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(GameConfigLoaderTest, SecondLoadWhileOneRunsIsRefusedAndOnlyTheFirstCallbackRuns) {
    int second = 0;
    int fromCallback = 0;
    // The load still runs while its callback does, so a load asked for from there is refused too.
    GameConfig::LoadGameConfig([this, &fromCallback] {
        ++callbacks;
        GameConfig::LoadGameConfig([&fromCallback] { ++fromCallback; });
    });
    GameConfig::LoadGameConfig([&second] { ++second; });
    EXPECT_EQ(countLogged(glwtest::LogLevel::ERROR,
                          "GameConfig::LoadGameConfig config loading already in progress"),
              1);
    EXPECT_EQ(DownloadManager::Instance()->Queue().size(), 1u);
    // The request must have been sent before it can be answered, and this frame sends it.
    frame();
    fake->respond(fake->lastSentTo(GameConfig::ConfigUrl()), 200, builtInText());
    frames();
    EXPECT_EQ(callbacks, 1);
    EXPECT_EQ(second, 0);
    EXPECT_EQ(fromCallback, 0);
    // The count includes the earlier refusal: one from the second call above and one from the call
    // made inside the callback.
    EXPECT_EQ(countLogged(glwtest::LogLevel::ERROR,
                          "GameConfig::LoadGameConfig config loading already in progress"),
              2);
    // Neither refused load reached the server.
    EXPECT_EQ(fake->sent().size(), 1u);

    // Once it has ended a new load is accepted, and replaces the configuration as a whole.
    const auto before = GameConfig::Config();
    Json changed = Json::parse(builtInText());
    changed["GamePlayConfigData"]["HintCoins"] = 5;
    fake->route(GameConfig::ConfigUrl(), 200, changed.dump());
    GameConfig::LoadGameConfig(countCallback());
    frames();
    // One run from the first load and one from this load. The first callback is not run again.
    EXPECT_EQ(callbacks, 2);
    EXPECT_EQ(GameConfig::Config()->GamePlayConfigData->HintCoins, 5);
    EXPECT_EQ(before->GamePlayConfigData->HintCoins, 120)
        << "a reader that kept the old record keeps old values";
}

TEST_F(GameConfigLoaderTest, MissingBuiltInCopyLeavesTheGameWithoutConfigurationAndLogsIt) {
    // The process id keeps test runs that happen side by side from sharing, and removing, the same
    // folder.
    const auto empty =
        std::filesystem::temp_directory_path() / ("glw-no-assets-" + std::to_string(::getpid()));
    std::filesystem::create_directories(empty);
    engine->resources().setRoot(empty);
    fake->route(GameConfig::ConfigUrl(), 404, "");
    GameConfig::LoadGameConfig(countCallback());
    frames();
    // The folder may go only after the frames have run, because the fallback looks for its file
    // during them.
    std::filesystem::remove_all(empty);
    // Unlike the other failures, this one does not run the callback, so a caller cannot take the
    // callback's absence to mean that the load is still going.
    EXPECT_EQ(callbacks, 0);
    EXPECT_EQ(GameConfig::Config(), nullptr);
    EXPECT_TRUE(logged(glwtest::LogLevel::ERROR,
                       "GameConfig::LoadGameConfig Local game config file not found - Config/game-config"));
}

TEST_F(GameConfigLoaderTest, ContentAddressTakesOnlyHttpOrHttpsBaseAddresses) {
    EXPECT_EQ(GameConfig::ConfigUrl(), kServer + "/content/glw/game-config.json");
    // The trailing slash of the base is not doubled in the joined address.
    EXPECT_TRUE(GameConfig::SetContentUrl("http://127.0.0.1:8080/"));
    EXPECT_EQ(GameConfig::ConfigUrl(), "http://127.0.0.1:8080/content/glw/game-config.json");
    // In order: empty, no scheme, a scheme other than http or https, a bare path, and no host.
    // Each is refused and leaves the address set before it in force.
    for (const char* bad : {"", "127.0.0.1:8080", "ftp://example.com", "/local/path", "http:///x"}) {
        EXPECT_FALSE(GameConfig::SetContentUrl(bad)) << bad;
        EXPECT_EQ(GameConfig::ConfigUrl(), "http://127.0.0.1:8080/content/glw/game-config.json") << bad;
    }
    // The path joins the address's path: a query stays after it, a fragment is dropped.
    const std::pair<const char*, const char*> joined[] = {
        {"http://h/?token=T", "http://h/content/glw/game-config.json?token=T"},
        {"http://h/base?x=1#frag", "http://h/base/content/glw/game-config.json?x=1"},
        {"http://h#frag", "http://h/content/glw/game-config.json"},
    };
    for (const auto& [base, url] : joined) {
        // Stops at a refused base, since the address compared next would still be the one from the
        // previous round.
        ASSERT_TRUE(GameConfig::SetContentUrl(base)) << base;
        EXPECT_EQ(GameConfig::ConfigUrl(), url) << base;
    }
    GameConfig::ResetForRestart();
    // An empty build setting gives an empty address, not a bare path. Otherwise the path is simply
    // appended, which holds for a setting with no trailing slash, query or fragment.
    EXPECT_EQ(GameConfig::ConfigUrl(), *glw::build::kContentUrl
                                           ? std::string(glw::build::kContentUrl) + "/content/glw/game-config.json"
                                           : std::string())
        << "back to the build's setting";
}

TEST_F(GameConfigLoaderTest, WithoutAContentServerTheBuiltInCopyIsUsedAtOnceWithOneInfoLine) {
    if (*glw::build::kContentUrl) GTEST_SKIP() << "this build names a content server";
    // SetUp has set kServer, so a second reset is needed to get back to the build's empty address.
    GameConfig::ResetForRestart();
    GameConfig::LoadGameConfig(countCallback());
    EXPECT_TRUE(DownloadManager::Instance()->Queue().empty()) << "no download";
    frame();
    EXPECT_EQ(callbacks, 1) << "the next frame, where a download would land";
    ASSERT_NE(GameConfig::Config(), nullptr);
    EXPECT_EQ(GameConfig::Source(), GameConfig::ConfigSource::BuiltIn);
    EXPECT_EQ(countLogged(glwtest::LogLevel::INFO, "GameConfig No content server configured"), 1);
    EXPECT_EQ(countLogged(glwtest::LogLevel::ERROR, ""), 0);
    // Further frames show that the callback does not run a second time.
    frames();
    EXPECT_EQ(callbacks, 1);
}

}  // namespace
