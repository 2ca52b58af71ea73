// The Graph and device-login reply readers: good replies, the service's own errors and answers of
// the flow, and bodies that are not what they should be.
#include <gtest/gtest.h>

#include "platform/facebook/GraphReplyReader.h"

namespace {

using namespace platform::facebook;

struct GraphCase {
    const char* name;
    int status;
    std::string body;
    std::string error;  // empty: a result map is expected
};

class GraphReplyTest : public ::testing::TestWithParam<GraphCase> {};

TEST_P(GraphReplyTest, GivesTheMapOrTheReason) {
    const auto& c = GetParam();
    const GraphResult result = GraphReplyReader::readGraph(c.status, c.body);
    EXPECT_EQ(result.Error, c.error);
    EXPECT_EQ(result.ResultDictionary.is_object(), c.error.empty());
}

INSTANTIATE_TEST_SUITE_P(
    Cases, GraphReplyTest,
    ::testing::Values(GraphCase{"Object", 200, R"({"id":"1"})", ""},
                      GraphCase{"ServiceError", 400, R"({"error":{"message":"Invalid token","code":190}})",
                                "Invalid token"},
                      GraphCase{"UserMessageFirst", 400,
                                R"({"error":{"message":"m","error_user_msg":"Try again"}})", "Try again"},
                      GraphCase{"ErrorWithoutMessage", 400, R"({"error":{}})", "Graph error"},
                      GraphCase{"StatusWithoutError", 500, R"({"id":"1"})", "HTTP 500"},
                      GraphCase{"NotJsonOnFailure", 502, "<html>", "HTTP 502"},
                      GraphCase{"NotJson", 200, "{\"id\":", "reply is not JSON"},
                      GraphCase{"Array", 200, "[1,2]", "reply is not a JSON object"},
                      GraphCase{"Empty", 200, "", "empty reply"},
                      GraphCase{"Huge", 200, std::string(GraphReplyReader::MAX_REPLY_BYTES + 1, ' '),
                                "reply too large"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(GraphReplyReader, DeviceLoginRepliesAreReadOrRefused) {
    const auto good = GraphReplyReader::readDeviceCode(
        200,
        R"({"code":"C","user_code":"U","verification_uri":"https://f/device","expires_in":420,"interval":0})");
    ASSERT_TRUE(std::holds_alternative<DeviceCode>(good));
    EXPECT_EQ(std::get<DeviceCode>(good).Interval, 1) << "never polls faster than once a second";
    for (const char* body : {R"({"code":"C"})", R"({"error":{"message":"bad app"}})", "nope"}) {
        EXPECT_TRUE(std::holds_alternative<std::string>(GraphReplyReader::readDeviceCode(200, body))) << body;
    }
    using State = DeviceStatus::State;
    EXPECT_EQ(GraphReplyReader::readDeviceStatus(400, R"({"error":{"error_subcode":1349174}})").state,
              State::Pending);
    EXPECT_EQ(GraphReplyReader::readDeviceStatus(400, R"({"error":{"error_subcode":1349172}})").state,
              State::SlowDown);
    EXPECT_EQ(GraphReplyReader::readDeviceStatus(400, R"({"error":{"error_subcode":1349152}})").state,
              State::Expired);
    EXPECT_EQ(GraphReplyReader::readDeviceStatus(200, R"({"access_token":"T"})").state, State::Authorised);
    EXPECT_EQ(GraphReplyReader::readDeviceStatus(200, R"({"access_token":5})").state, State::Failed);
    EXPECT_EQ(GraphReplyReader::readDeviceStatus(200, "").state, State::Failed);
}

}  // namespace
