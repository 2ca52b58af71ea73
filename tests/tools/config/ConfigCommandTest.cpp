// glyphwell-tool config against a real server on loopback: the served values when the document is
// good, the built-in copy when it is missing, broken, unreachable or still not there when the tool
// stops waiting.
#include <gtest/gtest.h>
#include <httplib.h>
#include <sys/wait.h>

#include <array>
#include <cstdio>
#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>
#include <thread>

#include "tests/platform/http/LoopbackServer.h"

namespace {

using Json = nlohmann::ordered_json;

struct ToolRun {
    int exitCode = -1;
    std::string out;
};

// `errors` true: stderr joins the output (to look at the log lines), otherwise it is dropped.
ToolRun runTool(const std::string& arguments, bool errors = false) {
    ToolRun run;
    const std::string command =
        std::string(GLW_TOOL_PATH) + " config " + arguments + (errors ? " 2>&1" : " 2>/dev/null");
    FILE* pipe = ::popen(command.c_str(), "r");
    if (!pipe) return run;
    std::array<char, 4096> buffer{};
    while (std::size_t n = std::fread(buffer.data(), 1, buffer.size(), pipe))
        run.out.append(buffer.data(), n);
    const int status = ::pclose(pipe);
    run.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return run;
}

std::string builtInText() {
    std::ifstream in(std::string(GLW_ASSETS_DIR) + "/config/game-config.json", std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

struct Case {
    const char* name;
    std::string base;  // appended to the server address; "" for an unreachable server
    const char* source;
    std::int64_t hintCoins;
    friend void PrintTo(const Case& c, std::ostream* os) { *os << c.name; }
};

class ConfigCommandTest : public ::testing::TestWithParam<Case> {
  protected:
    static void SetUpTestSuite() {
        server = new glwtest::LoopbackServer();
        Json served = Json::parse(builtInText());
        served["GamePlayConfigData"]["HintCoins"] = 61;
        const std::string good = served.dump();
        const std::string path = "/content/glw/game-config.json";
        server->server.Get("/good" + path, [good](const httplib::Request&, httplib::Response& res) {
            res.set_content(good, "application/json");
        });
        server->server.Get("/broken" + path, [](const httplib::Request&, httplib::Response& res) {
            res.set_content(R"({"GamePlayConfigData": {"HintCoins": "cheap"}})", "application/json");
        });
        server->server.Get("/html" + path, [](const httplib::Request&, httplib::Response& res) {
            res.set_content("<html>Sign in to the hotel network</html>", "text/html");
        });
        // A small gzip reply that inflates far past the configuration's 1 MB limit.
        const std::string bomb = glwtest::gzipText(std::string(3u << 20, ' '));
        server->server.Get("/bomb" + path, [bomb](const httplib::Request&, httplib::Response& res) {
            res.set_header("Content-Encoding", "gzip");
            res.set_content(bomb, "application/json");
        });
        // "/missing" has no route: 404.
        server->start();
    }
    static void TearDownTestSuite() {
        delete server;
        server = nullptr;
    }
    static glwtest::LoopbackServer* server;
};

glwtest::LoopbackServer* ConfigCommandTest::server = nullptr;

TEST_P(ConfigCommandTest, PrintsTheEffectiveConfigurationAndItsSource) {
    const auto& c = GetParam();
    const std::string address = c.base.empty()
                                    ? "http://127.0.0.1:" + std::to_string(glwtest::closedLoopbackPort())
                                    : server->url(c.base);
    const ToolRun run = runTool("--content-url " + address + " --timeout 20");
    ASSERT_EQ(run.exitCode, 0) << run.out;
    const auto lastLine = run.out.rfind("source: ");
    ASSERT_NE(lastLine, std::string::npos) << run.out;
    EXPECT_EQ(run.out.substr(lastLine), std::string("source: ") + c.source + "\n");
    const Json printed = Json::parse(run.out.substr(0, lastLine));
    EXPECT_EQ(printed["GamePlayConfigData"]["HintCoins"], c.hintCoins);
    EXPECT_EQ(printed["GamePlayConfigData"]["LevelCount"], 2000);
}

INSTANTIATE_TEST_SUITE_P(Servers, ConfigCommandTest,
                         ::testing::Values(Case{"served", "/good", "downloaded", 61},
                                           Case{"not_found", "/missing", "built-in", 120},
                                           Case{"wrong_type", "/broken", "built-in", 120},
                                           Case{"not_json", "/html", "built-in", 120},
                                           Case{"too_long", "/bomb", "built-in", 120},
                                           Case{"unreachable", "", "built-in", 120}),
                         [](const auto& info) { return std::string(info.param.name); });

// A server that keeps the download open past the tool's --timeout: the download is given up and the
// loader prints its built-in copy, as the game would at the download's own deadline.
TEST(ConfigCommandWaitTest, ADownloadStillOpenWhenTheToolStopsWaitingGivesTheBuiltInCopy) {
    glwtest::UnansweringServer trickling(std::chrono::milliseconds(100));
    const ToolRun run = runTool("--content-url " + trickling.url() + " --timeout 1");
    ASSERT_EQ(run.exitCode, 0) << run.out;
    const auto lastLine = run.out.rfind("source: ");
    ASSERT_NE(lastLine, std::string::npos) << run.out;
    EXPECT_EQ(run.out.substr(lastLine), "source: built-in\n");
    EXPECT_EQ(Json::parse(run.out.substr(0, lastLine)), Json::parse(builtInText()));
}

TEST(ConfigCommandArgumentsTest, CredentialsInTheAddressNeverReachALogLine) {
    const std::string address =
        "http://player:s3cret@127.0.0.1:" + std::to_string(glwtest::closedLoopbackPort()) + "/?token=T0KEN";
    const ToolRun run = runTool("--content-url '" + address + "' --timeout 20", /*errors=*/true);
    EXPECT_EQ(run.exitCode, 0) << run.out;
    EXPECT_NE(run.out.find("source: built-in"), std::string::npos) << run.out;
    EXPECT_NE(run.out.find("127.0.0.1"), std::string::npos)
        << "the failed address is still named: " << run.out;
    EXPECT_EQ(run.out.find("s3cret"), std::string::npos) << run.out;
    EXPECT_EQ(run.out.find("T0KEN"), std::string::npos) << run.out;
}

TEST(ConfigCommandArgumentsTest, BadArgumentsFailWithoutLoading) {
    for (const char* arguments :
         {"--content-url ftp://example.com", "--content-url", "--frobnicate", "--timeout nan",
          "--timeout inf", "--timeout 0", "--timeout -5", "--timeout 5x", "--content-url http:///x"}) {
        const ToolRun run = runTool(arguments);
        EXPECT_NE(run.exitCode, 0) << arguments;
        EXPECT_EQ(run.out, "") << arguments;
    }
}

}  // namespace
