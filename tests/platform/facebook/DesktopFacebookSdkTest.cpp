// The desktop Facebook SDK against a loopback stand-in of the Graph service: the device login flow
// (the prompt shown for the whole wait, browser opened, polling until authorised, expired or
// cancelled), the session and its expiry kept through the game's store, Graph requests with the
// token in a header, and the web dialogs. No browser opens: the opener is the test's.
#include <gtest/gtest.h>

#include "engine/Engine.h"
#include "platform/facebook/DesktopFacebookSdk.h"
#include "platform/http/CurlHttpClient.h"
#include "tests/platform/http/LoopbackServer.h"

namespace {

using namespace platform::facebook;

// Plays whole Facebook sessions in fast-forward. Handlers on the server's threads log each request
// in seen and answer from scripted replies, while HTTP results are posted to the engine and take
// effect as run() steps it. The SDK's store, clock, browser opener and prompt presenter are all
// lambdas over fixture members, so a test steers it by changing those members and reads the
// outcome from them. Most state outlives the SDK object: replacing sdk with make() and calling
// init() again acts as the game's next start with the same stored session.
class DesktopFacebookSdkTest : public ::testing::Test {
  protected:
    void SetUp() override {
        server.server.Post("/v2.10/device/login", [this](const httplib::Request& r, httplib::Response& res) {
            // record() takes the mutex itself, so it must come before the lock below. Called with
            // the lock held, it would lock a non-recursive mutex twice.
            record("login " + r.body);
            std::lock_guard lock(mutex);
            res.set_content(deviceReply, "application/json");
        });
        server.server.Post(
            "/v2.10/device/login_status", [this](const httplib::Request& r, httplib::Response& res) {
                record("status " + r.body);
                std::lock_guard lock(mutex);
                // Each poll uses up one scripted answer, and an empty list means "pending" for as
                // long as the test polls. With {pending, pending, token}, the first two polls get
                // status 400 and the third gets 200.
                const std::string answer = statusAnswers.empty() ? pending : statusAnswers.front();
                if (!statusAnswers.empty()) statusAnswers.erase(statusAnswers.begin());
                // Both waiting and failure are sent as 400, so the SDK has to read the body to
                // tell whether it should go on polling.
                res.status = answer == pending || answer.find("error") != std::string::npos ? 400 : 200;
                res.set_content(answer, "application/json");
            });
        server.server.Get(R"(/v2.10/me.*)", [this](const httplib::Request& r, httplib::Response& res) {
            // The target is logged and not the path, because it keeps the query string that the
            // tests compare.
            record("me " + r.get_header_value("Authorization") + " " + r.target);
            // Any token but TOK is refused, so a user id or name in a result proves that the right
            // header was sent.
            if (r.get_header_value("Authorization") != "Bearer TOK") {
                res.status = 401;
                res.set_content(R"({"error":{"message":"Invalid OAuth access token.","code":190}})",
                                "application/json");
                return;
            }
            res.set_content(R"({"id":"99","first_name":"Zoe"})", "application/json");
        });
        server.start();
        settings.appId = "1234567890123456";
        settings.clientToken = "client-token";
        settings.graphUrl = server.url("");
        settings.dialogUrl = "https://www.facebook.test";
        http = std::make_shared<platform::http::CurlHttpClient>(platform::http::ClientSettings{},
                                                                [](std::function<void()> work) {
                                                                    // Posted to whichever engine is current at delivery.
                                                                    // Work that arrives when there is none, as after
                                                                    // TearDown(), is dropped.
                                                                    if (auto* e = engine::Engine::current())
                                                                        e->post(std::move(work));
                                                                });
        game = std::make_unique<engine::Engine>();
        sdk = make();
    }
    void TearDown() override {
        // The reverse of SetUp(): the SDK goes while its engine still exists.
        sdk.reset();
        game.reset();
    }
    std::unique_ptr<DesktopFacebookSdk> make() {
        auto s = std::make_unique<DesktopFacebookSdk>(settings, http, [this](const std::string& url) {
            // Logged before the outcome is returned, so a failed attempt to open the browser
            // counts in opened too.
            opened.push_back(url);
            return openSucceeds;
        });
        // The pair is read first, then write. Both work on the fixture's stored string, which is
        // how a session passes from one SDK object to the next.
        s->setSessionStore({[this] { return stored; }, [this](const std::string& text) { stored = text; }});
        s->setClock([this] { return clock; });
        s->SetLoginPromptPresenter([this](const LoginPrompt* prompt) {
            // A null prompt is the signal that the wait is over. It is logged as "ended" in the
            // same list as the prompts, so tests can check the order of the two.
            if (prompt == nullptr) {
                prompts.push_back("ended");
                return;
            }
            shown = prompt->UserCode + " at " + prompt->Address;
            prompts.push_back(shown + (prompt->BrowserOpened ? "" : " (no browser)"));
            expiresAt = prompt->ExpiresAt;
        });
        return s;
    }
    void record(const std::string& what) {
        std::lock_guard lock(mutex);
        seen.push_back(what);
    }
    template <typename Done>
    bool run(Done done, double dt = 0.25, int maxFrames = 4000) {
        for (int i = 0; i < maxFrames && !done(); ++i) {
            game->step(dt);
            std::this_thread::sleep_for(std::chrono::microseconds(300));
        }
        return done();
    }
    void init() {
        bool started = false;
        sdk->Init([&] { started = true; });
        ASSERT_TRUE(run([&] { return started; }));
    }

    const std::string pending =
        R"({"error":{"message":"authorization pending","code":31,"error_subcode":1349174}})";
    glwtest::LoopbackServer server;
    DesktopFacebookSettings settings;
    std::shared_ptr<platform::http::CurlHttpClient> http;
    std::unique_ptr<engine::Engine> game;
    std::unique_ptr<DesktopFacebookSdk> sdk;
    std::mutex mutex;
    std::vector<std::string> seen;
    std::vector<std::string> statusAnswers;
    std::vector<std::string> opened;
    bool openSucceeds = true;
    // Empty means that no session is kept. Init() and not the constructor picks it up, so a test
    // may fill it after SetUp() has built the SDK.
    std::string stored;
    std::string shown;
    std::vector<std::string> prompts;  // each prompt shown, "ended" when its wait was over
    // Measured on the engine's unscaled time, unlike the session's expiry, which is read against
    // clock.
    double expiresAt = 0;
    std::int64_t clock = 1'000'000;  // the wall clock the session's expiry is read against
    std::string deviceReply =
        R"({"code":"DEV","user_code":"ABCD-EFGH","verification_uri":"https://www.facebook.com/device",)"
        R"("expires_in":600,"interval":5})";
};

TEST_F(DesktopFacebookSdkTest, TheDeviceFlowShowsTheCodePollsAndKeepsTheSession) {
    init();
    statusAnswers = {pending, pending, R"({"access_token":"TOK","expires_in":5183944})"};
    std::optional<LoginResult> result;
    bool called = false;
    std::vector<std::string> promptsWhenDone;
    sdk->LogInWithReadPermissions({"public_profile", "user_friends"}, [&](const LoginResult* r) {
        called = true;
        // Copied inside the callback, since a look at prompts after run() could not show whether
        // the prompt ended before or after the result.
        promptsWhenDone = prompts;
        if (r) result = *r;
    });
    ASSERT_TRUE(run([&] { return called; }));
    ASSERT_TRUE(result);
    EXPECT_EQ(result->Error, "");
    EXPECT_FALSE(result->Cancelled);
    EXPECT_EQ(result->RawResult.find("TOK"), std::string::npos) << "the raw result never holds the token";
    ASSERT_TRUE(sdk->IsLoggedIn());
    EXPECT_EQ(sdk->CurrentAccessToken()->TokenString, "TOK");
    EXPECT_EQ(sdk->CurrentAccessToken()->UserId, "99");
    EXPECT_EQ(promptsWhenDone,
              (std::vector<std::string>{"ABCD-EFGH at https://www.facebook.com/device", "ended"}))
        << "one prompt for the whole wait, over before the result";
    ASSERT_EQ(opened.size(), 1u);
    EXPECT_EQ(opened[0], "https://www.facebook.com/device?user_code=ABCD-EFGH");
    {
        // Locked in a block of its own, so the mutex is free again when init() steps frames
        // further down.
        std::lock_guard lock(mutex);
        ASSERT_GE(seen.size(), 5u);
        EXPECT_EQ(seen[0],
                  "login access_token=1234567890123456%7Cclient-token&scope=public_profile%2Cuser_friends");
        EXPECT_EQ(seen[1], "status access_token=1234567890123456%7Cclient-token&code=DEV");
        // Index 4 follows from the script: one login request, three polls, then the lookup of the
        // user's id, made with the new token.
        EXPECT_EQ(seen[4], "me Bearer TOK /v2.10/me?fields=id");
    }
    // The lifetime is stored as a moment on the wall clock: 1000000 from clock plus the 5183944
    // seconds of the reply gives 6183944.
    EXPECT_EQ(stored, R"({"token":"TOK","user":"99","expires":6183944})") << "kept with its expiry";

    // The next run finds the session.
    sdk = make();
    init();
    ASSERT_TRUE(sdk->IsLoggedIn());
    EXPECT_EQ(sdk->CurrentAccessToken()->UserId, "99");
    sdk->LogOut();
    EXPECT_EQ(stored, "");
}

TEST_F(DesktopFacebookSdkTest, AnExpiredSessionCountsAsSignedOutSoTheNextSignInAsksAgain) {
    // Kept by a run long ago: forgotten at the start.
    stored = R"({"token":"OLD","user":"99","expires":999999})";
    // The stored expiry of 999999 lies one second before the clock's 1000000, so Init() finds the
    // session already over and clears the store.
    init();
    EXPECT_FALSE(sdk->IsLoggedIn());
    EXPECT_FALSE(sdk->CurrentAccessToken());
    EXPECT_EQ(stored, "") << "an expired session is not kept";

    // Still valid at the start, it runs out while the game runs.
    stored = R"({"token":"TOK","user":"99","expires":1000060})";
    sdk = make();
    init();
    ASSERT_TRUE(sdk->IsLoggedIn());
    // Brings the clock to exactly 1000060, the stored expiry. A session thus counts as over at
    // that second, not one second after it.
    clock += 60;
    EXPECT_FALSE(sdk->IsLoggedIn());
    sdk->LogInWithReadPermissions({}, [&](const LoginResult*) {});
    EXPECT_TRUE(run([&] { return !prompts.empty(); })) << "the sign-in shows a code again";
    // Ends the wait just begun, before the SDK is replaced below.
    sdk->CancelLogin();

    // A session kept before expiries were kept lasts until the service refuses it.
    stored = R"({"token":"TOK","user":"99"})";
    sdk = make();
    init();
    EXPECT_TRUE(sdk->IsLoggedIn());
}

TEST_F(DesktopFacebookSdkTest, TheWaitEndsWhenTheCodeRunsOutOrThePlayerCancels) {
    init();
    // The service says the code expired.
    statusAnswers = {
        R"({"error":{"message":"This request requires the user to take a pending action","code":31,)"
        R"("error_subcode":1349152}})"};
    std::vector<std::string> outcomes;
    // Reduces each outcome to one word or the error text, so the three waits below can be compared
    // by index. It hides the fixture's record() inside this test.
    auto record = [&](const LoginResult* r) {
        outcomes.push_back(!r ? "none" : r->Cancelled ? "cancelled" : r->Error);
    };
    sdk->LogInWithReadPermissions({}, record);
    ASSERT_TRUE(run([&] { return !outcomes.empty(); }));
    EXPECT_EQ(outcomes[0], "This request requires the user to take a pending action");
    EXPECT_EQ(prompts.back(), "ended");

    // The code's own lifetime runs out while the service still answers "pending": the wait ends then,
    // not a poll interval later.
    {
        // The login handler reads deviceReply under this lock on its own thread. The block frees
        // it before run() makes the server answer.
        std::lock_guard lock(mutex);
        deviceReply =
            R"({"code":"DEV","user_code":"SHORT-1","verification_uri":"https://www.facebook.com/device",)"
            R"("expires_in":12,"interval":5})";
    }
    sdk->LogInWithReadPermissions({}, record);
    // The script is used up, so each poll gets "pending". With a 12 s lifetime and a 5 s interval,
    // polls fall near 5 s and 10 s and the next would be near 15 s. Frames of 0.05 s show the end
    // finely enough for the check below.
    ASSERT_TRUE(run([&] { return outcomes.size() == 2; }, 0.05, 20000));
    EXPECT_EQ(outcomes[1], "the sign-in code expired before it was used");
    // Allows four frames after the expiry. A wait that noticed it at the next poll would be about
    // 3 s late.
    EXPECT_LE(game->time().unscaledTime() - expiresAt, 0.2);

    // The player cancels: the prompt goes at once, the result comes at the next frame, and a poll
    // reply still on its way changes nothing.
    sdk->LogInWithReadPermissions({}, record);
    // LoginWaiting() alone is not enough: the last entry is still the "ended" of the second wait
    // until the new prompt is shown.
    ASSERT_TRUE(run([&] { return sdk->LoginWaiting() && prompts.back() != "ended"; }));
    sdk->CancelLogin();
    EXPECT_EQ(prompts.back(), "ended");
    EXPECT_FALSE(sdk->LoginWaiting());
    EXPECT_EQ(outcomes.size(), 2u) << "never inside the call";
    game->step(0.25);
    ASSERT_EQ(outcomes.size(), 3u);
    EXPECT_EQ(outcomes[2], "cancelled");
    // Baits the next poll: if the cancelled wait were still polling, it would receive a token and
    // sign in.
    statusAnswers = {R"({"access_token":"LATE","expires_in":100})"};
    // The condition never holds, so all 40 frames run. They make 10 s of game time, two poll
    // intervals.
    run([] { return false; }, 0.25, 40);
    EXPECT_FALSE(sdk->IsLoggedIn());
    EXPECT_EQ(outcomes.size(), 3u);
}

TEST_F(DesktopFacebookSdkTest, APromptWhoseBrowserDidNotOpenSaysSoAndThePageCanBeOpenedAgain) {
    init();
    openSucceeds = false;
    sdk->LogInWithReadPermissions({}, [](const LoginResult*) {});
    ASSERT_TRUE(run([&] { return !prompts.empty(); }));
    EXPECT_EQ(prompts[0], "ABCD-EFGH at https://www.facebook.com/device (no browser)");
    EXPECT_FALSE(sdk->OpenLoginPage());
    openSucceeds = true;
    EXPECT_TRUE(sdk->OpenLoginPage());
    // The three attempts are the one made when the prompt appeared, the failed OpenLoginPage() and
    // the one that succeeded.
    ASSERT_EQ(opened.size(), 3u);
    EXPECT_EQ(opened[2], "https://www.facebook.com/device?user_code=ABCD-EFGH");
    sdk->CancelLogin();
    EXPECT_FALSE(sdk->OpenLoginPage()) << "nothing waits any more";
}

TEST_F(DesktopFacebookSdkTest, GraphRequestsCarryTheTokenInAHeaderAndStayWithTheService) {
    // A stored session signs the SDK in without the device flow, so no login or poll requests mix
    // with the ones counted below.
    stored = R"({"token":"TOK","user":"99"})";
    init();
    std::vector<GraphResult> results;
    sdk->GraphGet("/me?fields=id,first_name", [&](const GraphResult* r) { results.push_back(*r); });
    sdk->GraphGet("https://elsewhere.test/v2.10/me?x=1",
                  [&](const GraphResult* r) { results.push_back(*r); });
    ASSERT_TRUE(run([&] { return results.size() == 2; }));
    // Results arrive in their own order; find each by what it holds.
    const GraphResult& outside = results[0].Error.empty() ? results[1] : results[0];
    const GraphResult& me = results[0].Error.empty() ? results[0] : results[1];
    EXPECT_EQ(outside.Error, "paging address outside the Graph service");
    EXPECT_EQ(me.ResultDictionary["first_name"], "Zoe");
    std::lock_guard lock(mutex);
    // Exactly one request arrived. The address on another host was refused before sending, and
    // starting from the stored session asked the service nothing.
    ASSERT_EQ(seen.size(), 1u);
    EXPECT_EQ(seen[0], "me Bearer TOK /v2.10/me?fields=id,first_name");
}

TEST_F(DesktopFacebookSdkTest, DialogsOpenTheWebDialogAndCountAsDone) {
    init();
    std::vector<std::string> outcomes;
    auto record = [&](const DialogResult* r) {
        outcomes.push_back(r->Error ? "error " + *r->Error : "done");
    };
    sdk->AppRequest({"Play with me", {"5", "6"}, {}, {}, 10, "", "Invite"}, record);
    // Changed before any frame has run, yet the first dialog is expected to succeed. AppRequest()
    // must therefore open the browser inside the call, though its result comes later.
    openSucceeds = false;
    sdk->ShareLink({"https://glyphwell.test/", "t", "d", ""}, record);
    ASSERT_TRUE(run([&] { return outcomes.size() == 2; }));
    EXPECT_EQ(outcomes, (std::vector<std::string>{"done", "error the browser could not be opened"}));
    // Members left empty in the request add no parameter to the address, while the two recipients
    // are joined by a comma, encoded as %2C.
    EXPECT_EQ(opened[0],
              "https://www.facebook.test/dialog/"
              "apprequests?app_id=1234567890123456&display=page&message=Play%20with%20me"
              "&to=5%2C6&title=Invite&max_recipients=10");
    // rfind() with position 0 can match only at the start, so this checks the beginning of the
    // address and leaves the encoded link and what follows open.
    EXPECT_EQ(opened[1].rfind(
                  "https://www.facebook.test/dialog/share?app_id=1234567890123456&display=page&href=", 0),
              0u);
}

TEST_F(DesktopFacebookSdkTest, WithoutAnAppItNeverStarts) {
    settings.appId.clear();
    // Built anew because the SDK from SetUp() was given the settings while they still held an app
    // id.
    sdk = make();
    bool started = false;
    sdk->Init([&] { started = true; });
    // The result is ignored because the wait is meant to run out: 20 frames, or 5 s of game time,
    // in which the callback must stay silent.
    run([&] { return started; }, 0.25, 20);
    EXPECT_FALSE(started);
    EXPECT_FALSE(sdk->IsInitialized());
}

}  // namespace
