// The Facebook client over a scripted SDK: start-up, sign-in with its permissions and every outcome,
// the Graph requests (profile, friends, paged invitable friends, joining a running fetch), picture
// addresses, the cleaning of raw texts, and the three dialogs' result table.
#include <gtest/gtest.h>

#include "anvil/accounts/FacebookManager.h"
#include "anvil/common/core/ProcessState.h"
#include "engine/Console.h"
#include "engine/Engine.h"
#include "glw/BuildSettings.h"
#include "platform/facebook/FakeFacebookSdk.h"
#include "tests/anvil/common/TestLogSink.h"

namespace {

using namespace Quenlit::Anvil::Services::Accounts;
namespace fb = platform::facebook;

// Runs the manager against a fake SDK and a real engine that moves only when a test calls
// frames(). Tests script the answers on sdk, call the manager, step the engine and then compare
// results, the log or the console.
class FacebookManagerTest : public ::testing::Test {
  protected:
    // The fake SDK and the engine are in place before the manager is fetched, so its start-up
    // meets them. The one frame at the end lets that start-up finish: tests find the manager ready
    // without stepping further.
    void SetUp() override {
        Quenlit::Anvil::Common::Core::resetProcessState();
        sdk = std::make_shared<fb::FakeFacebookSdk>();
        fb::setFacebookSdk(sdk);
        log = glwtest::freshLogger();
        game = std::make_unique<engine::Engine>();
        manager = FacebookManager::Instance();
        frames(1);
    }
    // The engine goes first, while the fake SDK is still installed.
    void TearDown() override {
        game.reset();
        Quenlit::Anvil::Common::Core::resetProcessState();
        fb::setFacebookSdk(nullptr);
    }
    void frames(int n) {
        for (int i = 0; i < n; ++i) game->step(1.0 / 60.0);
    }
    // Keeps the messages it has read in seen, so a later search in the same test still covers
    // them. The text may stand anywhere in a message.
    bool logged(const std::string& text) {
        for (auto& m : log->messages()) seen.push_back(m);
        for (auto& m : seen)
            if (m.find(text) != std::string::npos) return true;
        return false;
    }
    std::vector<std::string> seen;

    std::shared_ptr<fb::FakeFacebookSdk> sdk;
    std::shared_ptr<glwtest::CollectingSink> log;
    std::unique_ptr<engine::Engine> game;
    FacebookManager* manager = nullptr;
    // One text per callback, so a single comparison checks which callback ran, how often, in what
    // order and with what.
    std::vector<std::string> results;
    FacebookManager::CallbackLogin onLogin = [this](ReturnCode c) {
        results.push_back("login " + toString(c));
    };
    // The quotes keep an empty message visible, as in "error ERROR ''".
    FacebookManager::CallbackError onError = [this](ReturnCode c, const std::string& m) {
        results.push_back("error " + toString(c) + " '" + m + "'");
    };
};

TEST_F(FacebookManagerTest, StartsTheSdkOnceAndReportsActivation) {
    EXPECT_TRUE(manager->IsReady());
    EXPECT_EQ(sdk->activations, 1);
    // The text is matched letter by letter, "commplete" included.
    EXPECT_TRUE(logged("FBAPI: Initialization commplete => app=" + std::string(glw::build::kFacebookAppId)));
}

// No frame is stepped: the refusal comes within login() itself, and through the login callback
// rather than the error one.
TEST_F(FacebookManagerTest, SignInBeforeTheSdkHasStartedIsNotReady) {
    sdk->initialized = false;
    manager->login({}, onLogin, onError);
    EXPECT_EQ(results, std::vector<std::string>{"login NOT_READY"});
    EXPECT_TRUE(logged("FACEBOOK: LOGIN: SDK not initialized!"));
}

// The existing session completes login() before it returns, and the empty permission list shows
// that the SDK was not asked to sign in.
TEST_F(FacebookManagerTest, ASessionFromAnEarlierRunCompletesAtOnceWithoutADialog) {
    sdk->session = fb::AccessToken{"token-x", "42"};
    manager->login({}, onLogin, onError);
    EXPECT_EQ(results, std::vector<std::string>{"login OK"});
    EXPECT_TRUE(sdk->loginPermissions.empty());
    EXPECT_EQ(manager->CurrentUser().Id, "42");
    EXPECT_EQ(manager->Token(), "token-x");
}

// One row of the sign-in table: the scripted answer and the exact callbacks it must lead to. The
// name becomes part of the test's name.
struct LoginCase {
    const char* name;
    fb::FakeFacebookSdk::LoginAnswer answer;
    std::vector<std::string> expected;
    bool signsOut;
};

// Without a second argument the answer brings no session, which is what the failing rows need.
fb::FakeFacebookSdk::LoginAnswer answerWith(std::optional<fb::LoginResult> result,
                                            std::optional<fb::AccessToken> session = std::nullopt) {
    return {std::move(result), std::move(session), 1};
}

class LoginOutcomeTest : public FacebookManagerTest, public ::testing::WithParamInterface<LoginCase> {};

TEST_P(LoginOutcomeTest, IsReportedThroughTheRightCallback) {
    const LoginCase& c = GetParam();
    sdk->loginAnswers.push_back(c.answer);
    if (c.signsOut) sdk->session = std::nullopt;
    manager->login({"email"}, onLogin, onError);
    // Nothing may be reported inside the call; the answer arrives with the frames that follow.
    EXPECT_TRUE(results.empty());
    frames(3);
    EXPECT_EQ(results, c.expected);
    // The manager puts its own two permissions ahead of the caller's "email".
    EXPECT_EQ(sdk->loginPermissions.front(),
              (std::vector<std::string>{"public_profile", "user_friends", "email"}));
    EXPECT_TRUE(logged("FBAPI: LOGIN: Using permissions =>\npublic_profile,user_friends,email"));
}

fb::LoginResult failed(const char* error) {
    fb::LoginResult r;
    r.Error = error;
    return r;
}
fb::LoginResult cancelled() {
    fb::LoginResult r;
    r.Cancelled = true;
    return r;
}

// The SDK's own error text does not reach the callback: "denied" still gives an empty message. An
// answer with neither error nor cancellation also counts as an error when no session comes with
// it.
INSTANTIATE_TEST_SUITE_P(
    Cases, LoginOutcomeTest,
    ::testing::Values(
        LoginCase{"Success", fb::FakeFacebookSdk::success("77"), {"login OK"}, false},
        LoginCase{"NoResult",
                  answerWith(std::nullopt),
                  {"error ERROR 'Login attempt failed due to null response from SDK!'"},
                  false},
        LoginCase{"Error", answerWith(failed("denied")), {"error ERROR ''"}, true},
        LoginCase{"Cancelled", answerWith(cancelled()), {"error USER_CANCELLED 'User cancelled!'"}, false},
        LoginCase{"NoSessionAfterwards", answerWith(fb::LoginResult{}), {"error ERROR ''"}, false}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(FacebookManagerTest, ACancelledSignInWarnsOnTheConsole) {
    // Created before the sign-in so that it is there when the warning is written.
    engine::ConsoleCapture console;
    sdk->loginAnswers.push_back(answerWith(cancelled()));
    manager->login({}, onLogin, onError);
    frames(3);
    bool warned = false;
    // Level and text must match on the same line; a warning with other words does not count.
    for (const auto& [level, line] : console.lines())
        warned |= level == engine::ConsoleLevel::Warning &&
                  line == "FBAPI: LOGIN: User cancelled the login attempt!";
    EXPECT_TRUE(warned);
}

TEST_F(FacebookManagerTest, AFailedSignInEndsAHalfOpenSession) {
    sdk->loginAnswers.push_back(answerWith(failed("expired")));
    manager->login({}, onLogin, onError);
    // Set only after login() has been called, since a session present beforehand would complete
    // the sign-in at once.
    sdk->session = fb::AccessToken{"half", "1"};  // the SDK kept a token from the failed attempt
    frames(3);
    EXPECT_EQ(results, std::vector<std::string>{"error ERROR ''"});
    EXPECT_EQ(sdk->logOuts, 1);
    EXPECT_FALSE(sdk->IsLoggedIn());
    // The SDK's reason shows up in the log, while the callback's message stays empty.
    EXPECT_TRUE(logged("FBAPI: LOGIN: Failed => msg=expired"));
}

TEST_F(FacebookManagerTest, TheProfileFillsTheRecordAndItsPicture) {
    // The key is the whole Graph request, so a change in the fields or their order would miss the
    // scripted answer.
    sdk->graphAnswers["/me?fields=id,token_for_business,first_name,last_name,gender"].push_back(
        fb::FakeFacebookSdk::graph(
            R"({"id":"42","token_for_business":"biz","first_name":"Ad\u00e9le","last_name":"Roux","gender":7})"));
    bool done = false;
    manager->getProfile([&] { done = true; }, onError);
    frames(2);
    ASSERT_TRUE(done);
    const auto& user = manager->CurrentUser();
    EXPECT_EQ(user.Id, "42");
    EXPECT_EQ(user.BizToken, "biz");
    EXPECT_EQ(user.NameFirst, "Ad\xC3\xA9le");
    EXPECT_EQ(user.Gender, "") << "a member that is not text is left out";
    // The picture address is built from the id in the reply, here 42, and not read from the reply.
    EXPECT_EQ(user.Avatar,
              std::string(glw::build::kFacebookGraphUrl) + "/v2.10/42/picture?width=200&height=200");
    EXPECT_TRUE(
        logged("FBAPI: PROFILE: Raw Response "
               "=>\n{\"id\":\"42\",\"token_for_business\":\"biz\",\"first_name\":\"Ad\xC3\xA9le\""));
}

// Two replies wait under the same query and serve the two calls in turn. In the first, "junk" is
// not an object and is skipped, so three entries give two friends and index 1 is the one with id
// 2.
TEST_F(FacebookManagerTest, FriendsAreOnePageAndAReplyWithoutDataEndsSilently) {
    const std::string query = "/me/friends?fields=id,first_name,last_name,gender&limit=256&offset=0";
    sdk->graphAnswers[query].push_back(fb::FakeFacebookSdk::graph(
        R"({"data":[{"id":"1","first_name":"A"},"junk",{"id":"2","last_name":"B"}]})"));
    sdk->graphAnswers[query].push_back(fb::FakeFacebookSdk::graph(R"({"summary":{}})"));
    int done = 0;
    manager->getFriends([&] { ++done; }, onError);
    frames(2);
    ASSERT_EQ(done, 1);
    ASSERT_EQ(manager->CurrentUser().Friends.size(), 2u);
    EXPECT_EQ(manager->CurrentUser().Friends[1].NameLast, "B");
    manager->getFriends([&] { ++done; }, onError);
    frames(2);
    // The second call ends without either callback: done stays at 1 and results stays empty.
    EXPECT_EQ(done, 1);
    EXPECT_TRUE(results.empty());
    EXPECT_EQ(manager->CurrentUser().Friends.size(), 2u) << "kept when the reply has no list";
}

TEST_F(FacebookManagerTest, InvitableFriendsArriveByPagesAndASecondRequestJoinsTheFetch) {
    // The limit of 2 in this key is the last argument of the calls below. Later pages are looked
    // up by the "next" address of the page before, and the page without one ends the fetch.
    const std::string first =
        "/me/"
        "invitable_friends?fields=id,first_name,last_name,picture.width(200).height(200),gender&limit=2&"
        "offset=0";
    sdk->graphAnswers[first].push_back(fb::FakeFacebookSdk::graph(
        R"({"data":[{"id":"a","picture":{"data":{"url":"https://pic/a"}}},{"id":"b"}],"paging":{"next":"https://graph/p2"}})"));
    sdk->graphAnswers["https://graph/p2"].push_back(fb::FakeFacebookSdk::graph(
        R"({"data":[{"id":"c"},{"id":"d"}],"paging":{"next":"https://graph/p3"}})", 3));
    sdk->graphAnswers["https://graph/p3"].push_back(
        fb::FakeFacebookSdk::graph(R"({"data":[{"id":"e"}],"paging":{}})"));
    std::vector<std::string> pages;
    // Joins a page's ids into one text, so "ab" stands for a page holding a and b.
    auto page = [&](const std::vector<FacebookManager::User>& users) {
        std::string ids;
        for (const auto& u : users) ids += u.Id;
        pages.push_back(ids);
    };
    int completed = 0;
    manager->geInvitableFriends([&] { ++completed; }, page, onError, 2);
    // The second page must still be outstanding here, or there would be no running fetch for the
    // next request to join.
    frames(2);
    EXPECT_EQ(pages, std::vector<std::string>{"ab"});
    EXPECT_TRUE(manager->InvitableFriendsFetching());

    std::vector<std::string> joined;
    int joinedCompleted = 0;
    manager->geInvitableFriends([&] { ++joinedCompleted; },
                                [&](const std::vector<FacebookManager::User>& users) {
                                    std::string ids;
                                    for (const auto& u : users) ids += u.Id;
                                    joined.push_back(ids);
                                },
                                onError, 2);
    // No frame has passed since the call, so this page came from what was already stored and not
    // from a new request.
    EXPECT_EQ(joined, std::vector<std::string>{"ab"}) << "at once: everything fetched so far";
    frames(8);
    // The later pages hold only their own users; just the first delivery catches up.
    EXPECT_EQ(joined, (std::vector<std::string>{"ab", "cd", "e"}));
    EXPECT_EQ(joinedCompleted, 1);
    EXPECT_EQ(completed, 0) << "the new callbacks replace the first ones";
    EXPECT_FALSE(manager->InvitableFriendsFetching());
    std::string all;
    for (const auto& u : manager->CurrentUser().InvitableFriends) all += u.Id;
    // Each user is stored once, in page order, so joining the fetch added no duplicates.
    EXPECT_EQ(all, "abcde");
    // Unlike the profile's picture, this address is taken from the reply.
    EXPECT_EQ(manager->CurrentUser().InvitableFriends[0].Avatar, "https://pic/a");
}

// No Graph answer is scripted, so the fake SDK's own error is what ends the fetch.
TEST_F(FacebookManagerTest, AFailedInvitablePageEndsTheFetchWithTheError) {
    manager->geInvitableFriends([] {}, [](const std::vector<FacebookManager::User>&) {}, onError, 5);
    frames(2);
    EXPECT_EQ(results.size(), 1u);
    // Only the start of the message is compared; rfind with position 0 tests for a prefix.
    EXPECT_EQ(results[0].rfind("error ERROR 'no scripted reply", 0), 0u) << results[0];
    EXPECT_FALSE(manager->InvitableFriendsFetching());
    // The log line says getFriends for this request too.
    EXPECT_TRUE(logged("FBAPI: getFriends: Error: no scripted reply"));
}

TEST_F(FacebookManagerTest, RawTextsAreCleanedForTheLog) {
    EXPECT_EQ(FacebookManager::cleanRawText(R"({"url":"https:\/\/x.test\/p","n":"\u00e9\u4e2d"})"),
              "{\"url\":\"https://x.test/p\",\"n\":\"\xC3\xA9\xE4\xB8\xAD\"}");
}

// One outcome that all three dialogs must report alike. When result is missing, expected is not
// used, because that message names the dialog and is put together in the test.
struct DialogCase {
    const char* name;
    std::optional<fb::DialogResult> result;
    std::string expected;
};

// No error and an empty error are different inputs: std::nullopt means success unless cancelled,
// while "" is a failure.
fb::DialogResult dialogResult(std::optional<std::string> error, bool cancelled) {
    fb::DialogResult r;
    r.Error = std::move(error);
    r.Cancelled = cancelled;
    return r;
}

class DialogTest : public FacebookManagerTest, public ::testing::WithParamInterface<DialogCase> {};

// Runs the three dialogs in turn on one fixture, so each pass clears results and scripts one
// answer of its own.
TEST_P(DialogTest, EveryDialogReportsItsResultRow) {
    const DialogCase& c = GetParam();
    for (const std::string dialog : {"AppRequest", "ShareLink", "FeedShare"}) {
        SCOPED_TRACE(dialog);
        results.clear();
        sdk->dialogAnswers.push_back({c.result, 0});
        // A new capture for each pass, so an error line from the previous dialog cannot satisfy
        // the check below.
        engine::ConsoleCapture console;
        // AppRequest's callback takes no argument and the other two take the result; wrapping this
        // one lets all three record the same "done".
        auto done = [&] { results.push_back("done"); };
        if (dialog == "AppRequest")
            manager->AppRequest("m", {}, {}, {}, std::nullopt, "d", "t", done, onError);
        else if (dialog == "ShareLink")
            manager->ShareLink(
                "https://l", "t", "d", "https://p", [&](const fb::DialogResult&) { done(); }, onError);
        else
            manager->FeedShare(
                "", "https://l", "n", "c", "d", "https://p", "", [&](const fb::DialogResult&) { done(); },
                onError);
        frames(2);
        std::string expected = c.expected;
        // For ShareLink this gives "error ERROR 'ShareLink attempt failed due to null response
        // from SDK!'".
        if (!c.result)
            expected = "error ERROR '" + dialog + " attempt failed due to null response from SDK!'";
        EXPECT_EQ(results, std::vector<std::string>{expected});
        if (c.result && c.result->Error) {
            // The console prefixes differ: ShareLink reports as PostFeed, and FeedShare has no
            // "FBAPI: " in front. With "oops", AppRequest must write "FBAPI: AppRequest: Error:
            // oops".
            const std::string prefix = dialog == "AppRequest"  ? "FBAPI: AppRequest: Error: "
                                       : dialog == "ShareLink" ? "FBAPI: PostFeed: Error: "
                                                               : "FeedShare: PostFeed: Error: ";
            bool found = false;
            for (const auto& [level, line] : console.lines())
                found |= level == engine::ConsoleLevel::Error && line == prefix + *c.result->Error;
            EXPECT_TRUE(found);
        }
    }
}

// As with sign-in, the SDK's error text is kept from the callback, so "oops" and the empty error
// expect the same row and differ only on the console.
INSTANTIATE_TEST_SUITE_P(Cases, DialogTest,
                         ::testing::Values(DialogCase{"NoResult", std::nullopt, ""},
                                           DialogCase{"Error", dialogResult("oops", false), "error ERROR ''"},
                                           DialogCase{"EmptyErrorIsStillAnError", dialogResult("", false),
                                                      "error ERROR ''"},
                                           DialogCase{"Cancelled", dialogResult(std::nullopt, true),
                                                      "error USER_CANCELLED 'User cancelled!'"},
                                           DialogCase{"Done", dialogResult(std::nullopt, false), "done"}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
