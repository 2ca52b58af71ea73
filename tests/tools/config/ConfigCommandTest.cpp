// glyphwell-tool config against a real server on loopback: the served values when the document is
// good, the built-in copy when it is missing, broken or unreachable.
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

ToolRun runTool(const std::string& arguments) {
    ToolRun run;
    const std::string command = std::string(GLW_TOOL_PATH) + " config " + arguments + " 2>/dev/null";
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
                                           Case{"unreachable", "", "built-in", 120}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(ConfigCommandArgumentsTest, BadArgumentsFailWithoutLoading) {
    for (const char* arguments : {"--content-url ftp://example.com", "--content-url", "--frobnicate"}) {
        const ToolRun run = runTool(arguments);
        EXPECT_NE(run.exitCode, 0) << arguments;
        EXPECT_EQ(run.out, "") << arguments;
    }
}

}  // namespace
