// The reader of the game backend's reply envelopes: good replies give their members; every bad reply
// becomes an error with the reason a log line can show (never the reply's stored values).
#include <gtest/gtest.h>

#include <variant>

#include "platform/backend/BackendReplyReader.h"

namespace {

using namespace platform::backend;

// readLogin takes the HTTP status and the body and returns a variant, either a LoginResult or a
// BackendError, so the tests ask which one it holds before reading it.
TEST(BackendReplyReader, ASignInReplyGivesTheSessionTheFlagsAndTheUserData) {
    const auto read = BackendReplyReader::readLogin(200, R"({"code":200,"status":"OK","data":{
        "SessionTicket":"T-1","PlayFabId":"P1","NewlyCreated":true,
        "InfoResultPayload":{"UserData":{"profile":{"Value":"abc","LastUpdated":"2026-01-01T00:00:00Z","Permission":"Public"},
                                          "profile_comp":{"Value":"true"}},
                             "TitleData":{"motd":"hello"},"UserDataVersion":3}}})");
    ASSERT_TRUE(std::holds_alternative<LoginResult>(read));
    const auto& result = std::get<LoginResult>(read);
    EXPECT_EQ(result.SessionTicket, "T-1");
    EXPECT_EQ(result.PlayFabId, "P1");
    EXPECT_TRUE(result.NewlyCreated);
    // The lookup gives a pointer that is null for an unknown key; the assertion ends the test
    // before the next lines would follow a null one.
    ASSERT_NE(result.userDataRecord("profile"), nullptr);
    EXPECT_EQ(result.userDataRecord("profile")->Value, "abc");
    EXPECT_EQ(result.userDataRecord("profile")->Permission, "Public");
    // This record has a Value but neither LastUpdated nor Permission, and is still accepted.
    EXPECT_NE(result.userDataRecord("profile_comp"), nullptr);
    EXPECT_EQ(result.userDataRecord("missing"), nullptr);
    ASSERT_TRUE(result.TitleData.has_value());
    EXPECT_EQ(result.TitleData->front(), (std::pair<std::string, std::string>{"motd", "hello"}));
}

// Of the data members only the ticket is needed: missing user data reads as empty, a missing
// NewlyCreated as false, and missing title data as an optional without a value.
TEST(BackendReplyReader, ASignInWithoutPayloadHasNoUserDataAndNoTitleData) {
    const auto read =
        BackendReplyReader::readLogin(200, R"({"code":200,"status":"OK","data":{"SessionTicket":"T"}})");
    ASSERT_TRUE(std::holds_alternative<LoginResult>(read));
    EXPECT_TRUE(std::get<LoginResult>(read).UserData.empty());
    EXPECT_FALSE(std::get<LoginResult>(read).TitleData.has_value());
    EXPECT_FALSE(std::get<LoginResult>(read).NewlyCreated);
}

TEST(BackendReplyReader, AnErrorEnvelopeKeepsItsMembers) {
    const auto read =
        BackendReplyReader::readLogin(400, R"({"code":400,"status":"BadRequest","error":"InvalidGoogleToken",
        "errorCode":1026,"errorMessage":"bad code","errorDetails":{"ServerAuthCode":["expired"]}})");
    ASSERT_TRUE(std::holds_alternative<BackendError>(read));
    const auto& error = std::get<BackendError>(read);
    EXPECT_EQ(error.HttpCode, 400);
    EXPECT_EQ(error.HttpStatus, "BadRequest");
    EXPECT_EQ(error.Error, "InvalidGoogleToken");
    EXPECT_EQ(error.ErrorCode, 1026);
    EXPECT_EQ(error.ErrorMessage, "bad code");
    // The details are kept as JSON text, yet toJSON below puts them back as an object and not as a
    // quoted string.
    EXPECT_EQ(error.ErrorDetails, R"({"ServerAuthCode":["expired"]})");
    EXPECT_EQ(error.toJSON(),
              R"({"code":400,"status":"BadRequest","error":"InvalidGoogleToken","errorCode":1026,)"
              R"("errorMessage":"bad code","errorDetails":{"ServerAuthCode":["expired"]}})");
}

// One row of the table: a status and body to feed in, the error name that must match exactly and a
// piece of text the message must contain.
struct BadReply {
    // Ends the generated test name, so it must be unique in the table and made of letters, digits
    // or underscores.
    const char* name;
    int status;
    // A std::string and not a char pointer, because the oversized row is built at run time.
    std::string body;
    const char* error;   // BackendError::Error
    const char* reason;  // part of ErrorMessage
};

class BadReplyTest : public ::testing::TestWithParam<BadReply> {};

TEST_P(BadReplyTest, IsAnErrorWithItsReason) {
    const BadReply& c = GetParam();
    const auto read = BackendReplyReader::readLogin(c.status, c.body);
    ASSERT_TRUE(std::holds_alternative<BackendError>(read));
    const auto& error = std::get<BackendError>(read);
    EXPECT_EQ(error.Error, c.error);
    EXPECT_NE(error.ErrorMessage.find(c.reason), std::string::npos) << error.ErrorMessage;
    // The log form never repeats the body it refused.
    if (c.body.size() > 8) {
        // Bodies of up to eight characters skip this check: an empty one is found in any text, and
        // a very short one could turn up by chance.
        EXPECT_EQ(error.toJSON().find(c.body), std::string::npos);
    }
}

// The error name tells how far reading got. ConnectionError means the body was refused before it
// gave a JSON object, InvalidReply that it was an object but a member was missing or had the wrong
// type, and ServiceError that the HTTP status was a failure even though the envelope claims 200.
// The oversized row is one byte past the limit and expects "too large" instead of "not JSON", so
// the size has to be checked before parsing.
INSTANTIATE_TEST_SUITE_P(
    Cases, BadReplyTest,
    ::testing::Values(
        BadReply{"Empty", 200, "", "ConnectionError", "empty reply"},
        BadReply{"NotJson", 200, "<html>gateway</html>", "ConnectionError", "not JSON"},
        BadReply{"Truncated", 200, R"({"code":200,"status":"OK","data":{"SessionTicket":"T)",
                 "ConnectionError", "not JSON"},
        BadReply{"NotAnObject", 200, R"(["code",200])", "ConnectionError", "not a JSON object"},
        BadReply{"Huge", 200, std::string(BackendReplyReader::MAX_REPLY_BYTES + 1, ' '), "ConnectionError",
                 "too large"},
        BadReply{"CodeOfWrongType", 200, R"({"code":"200","data":{}})", "InvalidReply", "wrong type"},
        BadReply{"SuccessWithoutData", 200, R"({"code":200,"status":"OK"})", "InvalidReply",
                 "without a data object"},
        BadReply{"TicketNotText", 200, R"({"code":200,"data":{"SessionTicket":42}})", "InvalidReply",
                 "wrong type"},
        BadReply{"NoTicket", 200, R"({"code":200,"data":{"PlayFabId":"P"}})", "InvalidReply",
                 "without a session ticket"},
        BadReply{"NewlyCreatedNotABool", 200,
                 R"({"code":200,"data":{"SessionTicket":"T","NewlyCreated":"yes"}})", "InvalidReply",
                 "wrong type"},
        BadReply{
            "UserDataRecordNotAnObject", 200,
            R"({"code":200,"data":{"SessionTicket":"T","InfoResultPayload":{"UserData":{"profile":"x"}}}})",
            "InvalidReply", "wrong shape"},
        BadReply{
            "UserDataValueNotText", 200,
            R"({"code":200,"data":{"SessionTicket":"T","InfoResultPayload":{"UserData":{"profile":{"Value":7}}}}})",
            "InvalidReply", "wrong shape"},
        BadReply{"TitleDataNotText", 200,
                 R"({"code":200,"data":{"SessionTicket":"T","InfoResultPayload":{"TitleData":{"a":[1]}}}})",
                 "InvalidReply", "wrong shape"},
        BadReply{"PayloadNotAnObject", 200,
                 R"({"code":200,"data":{"SessionTicket":"T","InfoResultPayload":3}})", "InvalidReply",
                 "wrong shape"},
        BadReply{"OkEnvelopeOnAFailedStatus", 502,
                 R"({"code":200,"status":"OK","data":{"SessionTicket":"T"}})", "ServiceError", ""},
        BadReply{"ErrorMembersOfWrongType", 400, R"({"code":400,"error":5,"errorCode":"x"})", "InvalidReply",
                 "wrong type"},
        BadReply{"BadUtf8", 200, std::string("{\"code\":200,\"data\":{\"SessionTicket\":\"\xff\xfe\"}}"),
                 "ConnectionError", "not JSON"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(BackendReplyReader, AnUpdateReplyGivesTheDataVersionAndRefusesAWrongOne) {
    const auto good =
        BackendReplyReader::readUpdateUserData(200, R"({"code":200,"status":"OK","data":{"DataVersion":3}})");
    ASSERT_TRUE(std::holds_alternative<UpdateUserDataResult>(good));
    EXPECT_EQ(std::get<UpdateUserDataResult>(good).DataVersion, 3u);
    // Each body is valid JSON with a DataVersion that does not fit: -1 is negative, "3" is text,
    // and 99999999999 is above 4294967295, the largest unsigned 32-bit value. None may be wrapped
    // or converted.
    for (const char* body :
         {R"({"code":200,"data":{"DataVersion":-1}})", R"({"code":200,"data":{"DataVersion":"3"}})",
          R"({"code":200,"data":{"DataVersion":99999999999}})"}) {
        const auto bad = BackendReplyReader::readUpdateUserData(200, body);
        EXPECT_TRUE(std::holds_alternative<BackendError>(bad)) << body;
    }
}

}  // namespace
