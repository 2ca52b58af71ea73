// Desktop Google sign-in against a loopback stand-in of the token endpoint: the browser step (played
// by the test, which follows the consent address to the loopback redirect and reads the page it gets
// there), the wait it reports and its cancel, PKCE, the state check, the ID token handed to the
// backend, the kept refresh token that makes later sign-ins silent, and the token reply reader.
#include <gtest/gtest.h>

#include "engine/Engine.h"
#include "platform/common/FormEncoding.h"
#include "platform/http/CurlHttpClient.h"
#include "platform/social/GoogleSignIn.h"
#include "platform/social/GoogleTokenReader.h"
#include "tests/platform/http/LoopbackServer.h"

namespace {

using namespace platform::social;

std::string base64Url(const std::string& text) {
    return platform::base64UrlEncode(text);
}

// Builds the three dot-separated parts of a JWT, with a fixed third part. The values go into the
// JSON as they are, so they must not contain quotes or backslashes.
std::string idToken(const std::string& sub, const std::string& name) {
    return base64Url(R"({"alg":"RS256"})") + "." +
           base64Url(R"({"sub":")" + sub + R"(","name":")" + name + R"("})") + ".c2ln";
}

// What a browser brings back when the player grants the sign-in.
std::string grant(const std::string& state) {
    return platform::formEncode({{"state", state}, {"code", "AUTH"}, {"scope", "openid"}});
}

// Three threads meet here: the test, which steps the engine, the token server's handler and the
// browser thread. The mutex is for what the handler and the browser share with the test: the
// recorded requests, the consent values and the page shown.
class GoogleSignInTest : public ::testing::Test {
  protected:
    void SetUp() override {
        server.server.Post("/token", [this](const httplib::Request& r, httplib::Response& res) {
            std::lock_guard lock(mutex);
            std::map<std::string, std::string> form;
            // A field sent twice keeps its last value.
            for (auto& [k, v] : platform::parseQuery(r.body)) form[k] = v;
            requests.push_back(form);
            // The code is accepted only with the verifier whose challenge stood in the consent
            // address, and with the same redirect address. Both were recorded when the browser was
            // opened, so a sign-in that mixes up two attempts gets the 400 below.
            if (form["grant_type"] == "authorization_code" && form["code"] == "AUTH" &&
                GoogleSignIn::codeChallenge(form["code_verifier"]) == challenge &&
                form["redirect_uri"] == redirect) {
                res.set_content(
                    R"({"access_token":"AT","refresh_token":"RT","expires_in":3599,"id_token":")" +
                        idToken("g-1", "Ann") + R"("})",
                    "application/json");
            } else if (form["grant_type"] == "refresh_token" && form["refresh_token"] == "RT") {
                // This reply has no new refresh token, and its name is "Ann B" instead of "Ann",
                // so a test can tell a refreshed ID token from the first one.
                res.set_content(R"({"access_token":"AT2","expires_in":3599,"id_token":")" +
                                    idToken("g-1", "Ann B") + R"("})",
                                "application/json");
            } else {
                // Any other request ends here, such as a refresh with the token "revoked".
                res.status = 400;
                res.set_content(R"({"error":"invalid_grant","error_description":"Bad Request"})",
                                "application/json");
            }
        });
        server.start();
        settings.clientId = "client.apps.test";
        settings.clientSecret = "desktop-secret";
        settings.authUrl = "https://accounts.test/o/oauth2/v2/auth";
        settings.tokenUrl = server.url("/token");
        settings.browserTimeout = std::chrono::seconds(10);
        // Finished HTTP work is posted to the engine, so its callbacks need game->step to run. The
        // engine is looked up at the time of the call, which is why the client can be made before
        // it; with no engine the work is dropped.
        http = std::make_shared<platform::http::CurlHttpClient>(platform::http::ClientSettings{},
                                                                [](std::function<void()> work) {
                                                                    if (auto* e = engine::Engine::current())
                                                                        e->post(std::move(work));
                                                                });
        game = std::make_unique<engine::Engine>();
    }
    void TearDown() override {
        // The sign-in goes first, while the engine and the fixture members its callbacks use still
        // exist. The browser thread must be joined before the fixture ends: destroying a joinable
        // std::thread terminates the process.
        signIn.reset();
        if (browser.joinable()) browser.join();
        game.reset();
    }
    // The player's browser: reads the consent address, then is sent back to the loopback redirect
    // with what `answer` makes of the state it was given (by default a code and that state), and
    // keeps the page it is shown there.
    using BrowserAnswer = std::function<std::string(const std::string& state)>;
    // With answers set to false the browser counts as opened but never comes back, which leaves
    // the sign-in waiting.
    std::unique_ptr<GoogleSignIn> make(BrowserAnswer answer = grant, bool answers = true) {
        auto s =
            std::make_unique<GoogleSignIn>(settings, http, [this, answer, answers](const std::string& url) {
                ++browserOpens;
                std::map<std::string, std::string> query;
                for (auto& [k, v] : platform::parseQuery(url.substr(url.find('?') + 1))) query[k] = v;
                {
                    // Recorded before the browser thread starts, so the token handler has the
                    // challenge and the redirect by the time the code reaches it.
                    std::lock_guard lock(mutex);
                    challenge = query["code_challenge"];
                    redirect = query["redirect_uri"];
                    consent = query;
                }
                if (!answers) return true;  // the player is still at the consent page
                // Assigning to a std::thread that is still joinable terminates the process, so an
                // earlier browser is waited for first.
                if (browser.joinable()) browser.join();
                // The answer is worked out here, on the calling thread, and the new thread gets
                // its own copies of the redirect and the reply.
                browser =
                    std::thread([this, redirect = query["redirect_uri"], reply = answer(query["state"])] {
                        httplib::Client client(redirect);
                        // Browsers ask for this icon on their own. The listener must not take that
                        // request for the answer and has to stay open for the next one.
                        client.Get("/favicon.ico");
                        auto page = client.Get("/?" + reply);
                        // Locked only after the page has arrived: the token handler needs the same
                        // mutex and must not be held up by a request in progress.
                        std::lock_guard lock(mutex);
                        shownPage = page ? page->body : "(no page)";
                    });
                return true;
            });
        // The store is a string of the fixture, so it outlives the sign-in object. A second make()
        // in the same test then acts like the next run of the game.
        s->setRefreshTokenStore(
            {[this] { return refreshToken; }, [this](const std::string& t) { refreshToken = t; }});
        // The "profile" asked for here shows up in the consent address as "openid profile".
        s->Configure({{"profile"}, true, false, false});
        s->SetBrowserWaitPresenter([this](bool waiting) { waits.push_back(waiting); });
        return s;
    }
    // Steps the engine until the result arrives, for at most 5000 frames with 0.5 ms of sleep
    // each, so at least 2.5 s. If no result comes it returns false and leaves error as it was.
    bool authenticate(GoogleSignIn& s, std::string& error) {
        bool done = false, success = false;
        s.Authenticate([&](bool ok, const std::string& e) {
            done = true;
            success = ok;
            error = e;
        });
        for (int i = 0; i < 5000 && !done; ++i) {
            game->step(1.0 / 60.0);
            std::this_thread::sleep_for(std::chrono::microseconds(500));
        }
        return done && success;
    }

    glwtest::LoopbackServer server;
    GoogleSignInSettings settings;
    std::shared_ptr<platform::http::CurlHttpClient> http;
    std::unique_ptr<engine::Engine> game;
    std::unique_ptr<GoogleSignIn> signIn;
    std::thread browser;
    std::mutex mutex;
    // One decoded form for each request to the token endpoint, in order of arrival, refused ones
    // included.
    std::vector<std::map<std::string, std::string>> requests;
    std::map<std::string, std::string> consent;
    std::string challenge, redirect, refreshToken, shownPage;
    std::vector<bool> waits;  // what the wait presenter was told
    int browserOpens = 0;
};

TEST(GoogleSignInPkce, TheChallengeIsTheS256OfTheVerifier) {
    // The example of RFC 7636, appendix B.
    EXPECT_EQ(GoogleSignIn::codeChallenge("dBjftJeZ4CVP-mB92K27uhbUJU1p1r_wW1gFWFOEjXk"),
              "E9Melhoa2OwvFrEMTJguCHaoeK1t8URWbuGJSstw-cM");
}

TEST_F(GoogleSignInTest, TheFirstSignInGoesThroughTheBrowserAndLaterOnesRefreshSilently) {
    signIn = make();
    EXPECT_TRUE(signIn->IsAvailable());
    std::string error;
    ASSERT_TRUE(authenticate(*signIn, error)) << error;
    EXPECT_EQ(browserOpens, 1);
    EXPECT_EQ(signIn->UserId(), "g-1");
    EXPECT_EQ(signIn->UserName(), "Ann");
    EXPECT_EQ(refreshToken, "RT") << "kept for the next run";
    EXPECT_EQ(signIn->ServerCredential(), SocialPlatform::Credential::IdToken);
    EXPECT_EQ(waits, (std::vector<bool>{true, false})) << "the browser wait, over before the result";
    {
        // The lock ends with this block. The second sign-in below sends a token request, and its
        // handler could not answer while the test held the mutex.
        std::lock_guard lock(mutex);
        EXPECT_EQ(consent["code_challenge_method"], "S256");
        EXPECT_EQ(consent["scope"], "openid profile");
        EXPECT_EQ(consent["response_type"], "code");
        // rfind with position 0 tests only the start of the text: the redirect must be the
        // loopback address with a port.
        EXPECT_EQ(redirect.rfind("http://127.0.0.1:", 0), 0u);
        EXPECT_GE(consent["state"].size(), 40u);
        // Stops the test here when the count is wrong, so requests[0] is not read from an empty
        // list.
        ASSERT_EQ(requests.size(), 1u);
        EXPECT_EQ(requests[0]["client_id"], "client.apps.test");
    }
    std::string code;
    // In spite of its name the call gives the ID token, in line with the credential kind checked
    // above. The result arrives with the next step, not inside the call.
    signIn->GetServerAuthCode(false, [&](const std::string& c) { code = c; });
    game->step(1.0 / 60.0);
    EXPECT_EQ(code, idToken("g-1", "Ann")) << "the exchange's ID token, for the backend";

    // The next run: no browser, and a fresh ID token from the refresh.
    waits.clear();
    // The store still holds "RT" from the first sign-in, which sends this one down the refresh
    // path.
    signIn = make();
    ASSERT_TRUE(authenticate(*signIn, error)) << error;
    // The counter is not reset between the runs, so 1 means the browser was not opened again.
    EXPECT_EQ(browserOpens, 1);
    EXPECT_EQ(signIn->UserId(), "g-1");
    signIn->GetServerAuthCode(false, [&](const std::string& c) { code = c; });
    game->step(1.0 / 60.0);
    EXPECT_EQ(code, idToken("g-1", "Ann B"));
    EXPECT_TRUE(waits.empty()) << "no browser, no wait";
}

// What the browser brings back to the loopback redirect: the page it is shown there and what the
// sign-in reports.
struct RedirectCase {
    const char* name;
    // Gets the state from the consent address and returns the query the browser carries back.
    std::function<std::string(const std::string& state)> answer;
    const char* heading;  // on the page the browser shows
    const char* error;    // the sign-in's failure ("" = signed in)
};

// Adds only the parameter interface to the fixture. TestWithParam would bring in a second
// ::testing::Test base.
class GoogleRedirectTest : public GoogleSignInTest, public ::testing::WithParamInterface<RedirectCase> {};

TEST_P(GoogleRedirectTest, ThePageSaysWhatHappenedAndTheSignInAgrees) {
    const RedirectCase& c = GetParam();
    signIn = make(c.answer);
    std::string error;
    const bool signedIn = authenticate(*signIn, error);
    // An empty expected error stands for success, so the result and the message are checked
    // against the same field.
    EXPECT_EQ(signedIn, std::string(c.error).empty());
    EXPECT_EQ(error, c.error);
    // The sign-in can finish before the browser thread has stored its page, so the thread is
    // joined first. The lock comes after the join because that thread needs the mutex to finish;
    // the other way round both would wait forever.
    if (browser.joinable()) browser.join();
    std::lock_guard lock(mutex);
    EXPECT_NE(shownPage.find(std::string("<h1>") + c.heading + "</h1>"), std::string::npos) << shownPage;
    EXPECT_NE(shownPage.find("close this tab"), std::string::npos) << shownPage;
    if (!signedIn) {
        EXPECT_TRUE(requests.empty()) << "no code is exchanged";
    }
}

// Refused returns the right state, so its own error is the one reported. AnotherState and NoState
// carry the code the token server would accept, so the state check alone has to stop them.
INSTANTIATE_TEST_SUITE_P(
    Answers, GoogleRedirectTest,
    ::testing::Values(
        RedirectCase{"Granted", grant, "Signed in", ""},
        RedirectCase{"Refused",
                     [](const std::string& state) {
                         return platform::formEncode({{"error", "access_denied"}, {"state", state}});
                     },
                     "Sign-in cancelled", "access_denied"},
        RedirectCase{"AnotherState",
                     [](const std::string&) {
                         return platform::formEncode({{"state", "forged-state"}, {"code", "AUTH"}});
                     },
                     "Sign-in did not match", "the sign-in answer did not match the request"},
        RedirectCase{"NoState", [](const std::string&) { return std::string("code=AUTH"); },
                     "Sign-in did not match", "the sign-in answer did not match the request"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(GoogleSignInTest, CancellingTheBrowserWaitFailsTheSignInAndIgnoresALateAnswer) {
    signIn = make(grant, /*answers=*/false);
    bool done = false, success = true;
    std::string error;
    signIn->Authenticate([&](bool ok, const std::string& e) {
        done = true;
        success = ok;
        error = e;
    });
    // The wait is reported inside Authenticate, before any frame has been stepped.
    ASSERT_EQ(waits, std::vector<bool>{true});
    EXPECT_TRUE(signIn->BrowserWaiting());
    // Cancelling ends the wait at once, but the result is held back until the next step.
    signIn->CancelSignIn();
    EXPECT_EQ(waits, (std::vector<bool>{true, false}));
    EXPECT_FALSE(done) << "reported at the next frame, never inside the call";
    game->step(1.0 / 60.0);
    ASSERT_TRUE(done);
    EXPECT_FALSE(success);
    EXPECT_EQ(error, "the player cancelled the sign-in");

    // The browser comes back afterwards: nobody listens any more, and nothing is signed in.
    std::string late;
    {
        std::lock_guard lock(mutex);
        late = redirect;
    }
    httplib::Client client(late);
    // Limits the connection attempt to one second, so the test does not hang on an address where
    // nobody answers.
    client.set_connection_timeout(1);
    // The answer has the right state and a valid code, so it would sign the player in if anything
    // still listened.
    auto reply = client.Get("/?" + grant(consent["state"]));
    EXPECT_FALSE(reply) << "the listener is gone";
    // A few frames more, so that work still queued would have run before the checks.
    for (int i = 0; i < 10; ++i) game->step(1.0 / 60.0);
    EXPECT_FALSE(signIn->IsAuthenticated());
    std::lock_guard lock(mutex);
    EXPECT_TRUE(requests.empty());
}

// The stored token gets the 400 from the token server, and the sign-in goes on to the browser in
// the same Authenticate call. The store ends with the "RT" of the code exchange in place of
// "revoked".
TEST_F(GoogleSignInTest, ARefusedRefreshTokenIsForgottenAndTheBrowserOpens) {
    refreshToken = "revoked";
    signIn = make();
    std::string error;
    ASSERT_TRUE(authenticate(*signIn, error)) << error;
    EXPECT_EQ(browserOpens, 1);
    EXPECT_EQ(refreshToken, "RT");
}

TEST_F(GoogleSignInTest, WithoutAClientIdItIsNotAvailable) {
    // Has to be cleared before make(), which hands the settings to the sign-in.
    settings.clientId.clear();
    signIn = make();
    EXPECT_FALSE(signIn->IsAvailable());
    std::string error;
    EXPECT_FALSE(authenticate(*signIn, error));
    EXPECT_EQ(browserOpens, 0);
}

// The reader returns either the tokens or a text with the reason. The bad replies are read with
// status 200 too, so each reason comes from the body alone.
TEST(GoogleTokenReader, ReadsTokensAndRefusesBadReplies) {
    const auto good =
        GoogleTokenReader::read(200, R"({"access_token":"A","id_token":")" + idToken("s", "N") + R"("})");
    ASSERT_TRUE(std::holds_alternative<GoogleTokens>(good));
    EXPECT_EQ(std::get<GoogleTokens>(good).Subject, "s");
    EXPECT_EQ(std::get<GoogleTokens>(good).IdToken, idToken("s", "N")) << "kept whole, for the backend";
    // A missing refresh token is no error and reads as empty; the server's refresh reply has none
    // either.
    EXPECT_EQ(std::get<GoogleTokens>(good).RefreshToken, "");
    // Each pair is the expected reason, then the body. For an error reply the reason joins the
    // code and the description, as in "invalid_grant: gone".
    const std::pair<const char*, std::string> bad[] = {
        {"invalid_grant: gone", R"({"error":"invalid_grant","error_description":"gone"})"},
        {"reply without an access token", R"({"id_token":"x.y.z"})"},
        {"reply without a readable ID token", R"({"access_token":"A","id_token":"not-a-jwt"})"},
        {"ID token without a subject", R"({"access_token":"A","id_token":")" + idToken("", "N") + R"("})"},
        {"reply is not a JSON object", "[]"},
        {"empty reply", ""},
    };
    for (const auto& [reason, body] : bad) {
        const auto read = GoogleTokenReader::read(200, body);
        ASSERT_TRUE(std::holds_alternative<std::string>(read)) << body;
        EXPECT_EQ(std::get<std::string>(read), reason);
    }
}

}  // namespace
