// The backend client's requests as the service receives them: the call's path, its JSON body with the
// title id and the request members, and the session ticket in "X-Authorization" once signed in. A
// loopback server plays the service and records what came.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>
#include <optional>

#include "engine/Engine.h"
#include "platform/backend/RestBackendClient.h"
#include "platform/http/CurlHttpClient.h"
#include "tests/platform/http/LoopbackServer.h"

namespace {

using namespace platform::backend;
using Json = nlohmann::json;

// Sends the client's calls over real HTTP on the local machine and compares what arrived with what
// was asked. Work crosses threads here: the server's handler records each request, the HTTP client
// hands finished work to inbox, and the test thread runs that work in pump(). So a test issues a
// call, pumps until its callback has set a flag, then takes the mutex and reads the recorded
// vectors. Calls the client refuses by itself take another way: an engine frame reports them,
// without pump().
class RestBackendClientTest : public ::testing::Test {
  protected:
    void SetUp() override {
        // One route serves every client call, because the pattern takes any name made of word
        // characters after /Client/. The handler therefore can't tell calls apart and gives them
        // all the current reply.
        server.server.Post(R"(/Client/(\w+))",
                           [this](const httplib::Request& request, httplib::Response& response) {
                               // The handler runs on a server thread while the test thread may be
                               // reading, so the three vectors grow together under one lock. Index
                               // i then describes the same request in each of them.
                               std::lock_guard lock(mutex);
                               bodies.push_back(Json::parse(request.body));
                               paths.push_back(request.path);
                               tickets.push_back(request.get_header_value("X-Authorization"));
                               response.set_content(reply, "application/json");
                           });
        server.start();
        // The second argument is how the HTTP client delivers finished work. It is queued instead
        // of run on the spot, so the callbacks run on the test thread, where they can set the
        // test's local variables without a lock.
        http = std::make_shared<platform::http::CurlHttpClient>(platform::http::ClientSettings{},
                                                                [this](std::function<void()> work) {
                                                                    std::lock_guard lock(mutex);
                                                                    inbox.push_back(std::move(work));
                                                                });
        client =
            std::make_unique<RestBackendClient>(BackendSettings{server.url(""), "T1", "google-oidc"}, http);
    }
    // Runs delivered work until `done` holds (a few seconds at most).
    template <typename Done>
    bool pump(Done done) {
        // Each round sleeps at least 1 ms, so 5000 rounds give a reply at least five seconds to
        // arrive before the wait gives up.
        for (int i = 0; i < 5000 && !done(); ++i) {
            std::vector<std::function<void()>> work;
            {
                std::lock_guard lock(mutex);
                // Swapping empties inbox in one short locked step. The work then runs unlocked,
                // since a callback may start another call, and the handler and the delivery
                // function both need this non-recursive mutex.
                work.swap(inbox);
            }
            for (auto& w : work) w();
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        // Asked once more after the loop, so a condition that came true in the very last round
        // still counts as success.
        return done();
    }

    glwtest::LoopbackServer server;
    std::mutex mutex;
    std::vector<Json> bodies;
    std::vector<std::string> paths, tickets;
    std::vector<std::function<void()>> inbox;
    // Sent for every call until a test replaces it. As it stands it answers a sign-in: the result
    // sits under "data", inside an envelope with a code and a status.
    std::string reply =
        R"({"code":200,"status":"OK","data":{"SessionTicket":"TICKET-9","NewlyCreated":false}})";
    std::shared_ptr<platform::http::CurlHttpClient> http;
    // Declared after http, and http after inbox and mutex. Members are destroyed in reverse order,
    // so the client goes first and the fixture lets go of http before the queue that its
    // deliveries use.
    std::unique_ptr<RestBackendClient> client;
};

TEST_F(RestBackendClientTest, SignInPostsTheRequestAndLaterCallsCarryTheTicket) {
    LoginWithGoogleAccountRequest login;
    login.ServerAuthCode = "code-1";
    login.CreateAccount = true;
    login.InfoRequestParameters.GetUserData = true;
    ProfileConstraints shown;
    shown.ShowLastLogin = true;
    login.InfoRequestParameters.ProfileConstraints = shown;
    // Set only when the parsed result holds the expected ticket. A reply parsed wrongly thus
    // leaves it false, and the test fails at the pump() below.
    bool signedIn = false;
    EXPECT_FALSE(client->IsClientLoggedIn());
    client->LoginWithGoogleAccount(
        login, [&](const LoginResult& r) { signedIn = r.SessionTicket == "TICKET-9"; },
        [](const BackendError& e) { FAIL() << e.toJSON(); });
    ASSERT_TRUE(pump([&] { return signedIn; }));
    EXPECT_TRUE(client->IsClientLoggedIn());

    // Changed only after the sign-in has been answered. The shared route would otherwise give the
    // sign-in this body, which has no ticket in it.
    reply = R"({"code":200,"status":"OK","data":{"DataVersion":4}})";
    UpdateUserDataRequest update;
    update.Data = {{"profile", "abc"}, {"profile_comp", "true"}};
    update.KeysToRemove = {"old"};
    update.Permission = UserDataPermission::Public;
    // Starts at 0, so the 4 awaited below can only have come from DataVersion in the reply.
    std::uint32_t version = 0;
    client->UpdateUserData(
        update, [&](const UpdateUserDataResult& r) { version = r.DataVersion; },
        [](const BackendError& e) { FAIL() << e.toJSON(); });
    ASSERT_TRUE(pump([&] { return version == 4; }));

    std::lock_guard lock(mutex);
    // Fatal on a mismatch, because the lines below index the first two requests. The order is
    // certain: the update was sent after the sign-in had finished.
    ASSERT_EQ(paths, (std::vector<std::string>{"/Client/LoginWithGoogleAccount", "/Client/UpdateUserData"}));
    EXPECT_EQ(bodies[0]["TitleId"], "T1");
    EXPECT_EQ(bodies[0]["ServerAuthCode"], "code-1");
    EXPECT_EQ(bodies[0]["CreateAccount"], true);
    EXPECT_EQ(bodies[0]["InfoRequestParameters"]["GetUserData"], true);
    // A flag left unset must travel as false. Were it omitted, the lookup would give null, which
    // does not equal false, and the check would fail.
    EXPECT_EQ(bodies[0]["InfoRequestParameters"]["GetTitleData"], false);
    EXPECT_EQ(bodies[0]["InfoRequestParameters"]["ProfileConstraints"]["ShowLastLogin"], true);
    EXPECT_EQ(tickets[0], "") << "no ticket before the sign-in";
    // A braced list of pairs that each begin with a string becomes a JSON object, so Data must
    // arrive as key and value members, not as an array of pairs.
    EXPECT_EQ(bodies[1]["Data"], (Json{{"profile", "abc"}, {"profile_comp", "true"}}));
    // Braces around a single string make a one-element array, ["old"], so the keys must be sent as
    // a list even when there is just one.
    EXPECT_EQ(bodies[1]["KeysToRemove"], (Json{"old"}));
    EXPECT_EQ(bodies[1]["Permission"], "Public");
    EXPECT_EQ(tickets[1], "TICKET-9");
}

TEST_F(RestBackendClientTest, AnIdTokenSignInGoesThroughTheTitlesConnectionWithEveryRequiredMember) {
    LoginWithOpenIdConnectRequest login;
    login.IdToken = "header.payload.signature";
    login.CreateAccount = true;
    login.InfoRequestParameters.GetPlayerProfile = true;
    ProfileConstraints shown;
    shown.ShowDisplayName = true;
    login.InfoRequestParameters.ProfileConstraints = shown;
    bool signedIn = false;
    client->LoginWithOpenIdConnect(
        login, [&](const LoginResult& r) { signedIn = r.SessionTicket == "TICKET-9"; },
        [](const BackendError& e) { FAIL() << e.toJSON(); });
    ASSERT_TRUE(pump([&] { return signedIn; }));
    EXPECT_TRUE(client->IsClientLoggedIn());

    std::lock_guard lock(mutex);
    ASSERT_EQ(paths, std::vector<std::string>{"/Client/LoginWithOpenIdConnect"});
    const Json& body = bodies[0];
    EXPECT_EQ(body["TitleId"], "T1");
    EXPECT_EQ(body["ConnectionId"], "google-oidc") << "the client's setting";
    EXPECT_EQ(body["IdToken"], "header.payload.signature");
    EXPECT_EQ(body["CreateAccount"], true);
    // The published schema requires every one of these members when the object is sent.
    const Json& info = body["InfoRequestParameters"];
    // contains() is asked first, since reading a member of a const JSON object by operator[]
    // requires the key to exist. The && keeps a missing member an ordinary test failure that names
    // it.
    for (const char* member : {"GetCharacterInventories", "GetCharacterList", "GetPlayerProfile",
                               "GetPlayerStatistics", "GetTitleData", "GetUserAccountInfo", "GetUserData",
                               "GetUserInventory", "GetUserReadOnlyData", "GetUserVirtualCurrency"})
        EXPECT_TRUE(info.contains(member) && info[member].is_boolean()) << member;
    const Json& constraints = info["ProfileConstraints"];
    const char* required[] = {"ShowAvatarUrl",
                              "ShowBannedUntil",
                              "ShowCampaignAttributions",
                              "ShowContactEmailAddresses",
                              "ShowCreated",
                              "ShowDisplayName",
                              "ShowExperimentVariants",
                              "ShowLastLogin",
                              "ShowLinkedAccounts",
                              "ShowLocations",
                              "ShowMemberships",
                              "ShowOrigination",
                              "ShowPushNotificationRegistrations",
                              "ShowStatistics",
                              "ShowTags",
                              "ShowTotalValueToDateInUsd",
                              "ShowValuesToDate"};
    // The size check closes the other direction: with 17 members in the object and all 17 names
    // found below, no extra member can have been sent.
    EXPECT_EQ(constraints.size(), std::size(required));
    for (const char* member : required) {
        ASSERT_TRUE(constraints.contains(member) && constraints[member].is_boolean()) << member;
        // True is expected for ShowDisplayName alone and false for the other 16. The std::string
        // makes this a comparison of text; two char pointers would be compared by address.
        EXPECT_EQ(constraints[member], std::string(member) == "ShowDisplayName") << member;
    }
}

TEST_F(RestBackendClientTest, RefusedCallsReportAtTheNextFrameWithoutReachingTheService) {
    // Refusals are delivered by an engine's frame, so this test needs an engine and never calls
    // pump().
    engine::Engine game;
    std::vector<std::string> errors;
    client->UpdateUserData(
        {}, [](const UpdateUserDataResult&) { FAIL(); },
        [&](const BackendError& e) { errors.push_back(e.Error); });
    // Default settings hold no endpoint, which is reported ahead of anything about the empty login
    // request.
    RestBackendClient unconfigured(BackendSettings{}, http);
    unconfigured.LoginWithFacebook(
        {}, [](const LoginResult&) { FAIL(); },
        [&](const BackendError& e) { errors.push_back(e.Error + ": " + e.ErrorMessage); });
    // A title without an OpenID Connect connection cannot take an ID token.
    RestBackendClient noConnection(BackendSettings{server.url(""), "T1"}, http);
    noConnection.LoginWithOpenIdConnect(
        {}, [](const LoginResult&) { FAIL(); },
        [&](const BackendError& e) { errors.push_back(e.Error + ": " + e.ErrorMessage); });
    EXPECT_TRUE(errors.empty()) << "reported later, never inside the call";
    game.step(1.0 / 60.0);
    // One step delivers all three errors, in the order the calls were made: the signed-out update,
    // the client without an endpoint, then the one without a connection.
    EXPECT_EQ(errors, (std::vector<std::string>{
                          "NotAuthenticated", "ConnectionError: no backend endpoint is configured",
                          "ConnectionError: no OpenID Connect connection is configured for this sign-in"}));
    std::lock_guard lock(mutex);
    // Two of the three clients point at the loopback server, so a request they had sent would have
    // been recorded here.
    EXPECT_TRUE(paths.empty());
}

// A service that accepts the call and then sends its reply a byte now and then (too fast for the HTTP
// client's low-speed limit) fails the call as a connection error at the call's deadline, and a
// sign-in that fails so leaves the client signed out.
TEST_F(RestBackendClientTest, ACallWhoseReplyNeverEndsFailsAtItsDeadline) {
    // The default is checked by itself because the rest of the test replaces it with half a second
    // to stay short.
    EXPECT_EQ(BackendSettings{}.callDeadline, std::chrono::seconds(20));
    glwtest::UnansweringServer trickling(std::chrono::milliseconds(50));
    BackendSettings settings{trickling.url(), "T1"};
    settings.callDeadline = std::chrono::milliseconds(500);
    RestBackendClient slow(settings, http);
    std::optional<BackendError> failure;
    LoginWithGoogleAccountRequest login;
    login.ServerAuthCode = "code-1";
    slow.LoginWithGoogleAccount(
        login, [](const LoginResult&) { FAIL() << "a reply that never ends is no sign-in"; },
        [&](const BackendError& e) { failure = e; });
    // The slow client shares http with the fixture, so its failure also arrives through inbox.
    // pump() waits at least five seconds, ten times the 500 ms deadline.
    ASSERT_TRUE(pump([&] { return failure.has_value(); }));
    EXPECT_EQ(failure->Error, "ConnectionError");
    EXPECT_NE(failure->ErrorMessage.find("timed out"), std::string::npos) << failure->ErrorMessage;
    EXPECT_FALSE(slow.IsClientLoggedIn());
}

TEST_F(RestBackendClientTest, AForgetWhileASignInTravelsKeepsTheClientSignedOut) {
    bool answered = false;
    LoginWithFacebookRequest login;
    login.AccessToken = "fb";
    client->LoginWithFacebook(
        login, [&](const LoginResult&) { answered = true; }, [](const BackendError&) {});
    // The order is certain even if the server has answered already: the reply stays in inbox until
    // pump() runs, so the credentials are forgotten before it is delivered.
    client->ForgetAllCredentials();
    // The success callback still runs for the forgotten sign-in. What must not happen is that the
    // ticket in that reply signs the client in again.
    ASSERT_TRUE(pump([&] { return answered; }));
    EXPECT_FALSE(client->IsClientLoggedIn());
}

}  // namespace
