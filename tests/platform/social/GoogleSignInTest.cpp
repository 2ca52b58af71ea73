// Desktop Google sign-in against a loopback stand-in of the token endpoint: the browser step (played
// by the test, which follows the consent address to the loopback redirect), PKCE, the state check,
// the kept refresh token that makes later sign-ins silent, and the token reply reader.
#include <gtest/gtest.h>

#include "engine/Engine.h"
#include "platform/common/FormEncoding.h"
#include "platform/http/CurlHttpClient.h"
#include "platform/social/GoogleSignIn.h"
#include "platform/social/GoogleTokenReader.h"
#include "tests/platform/http/LoopbackServer.h"

namespace {

using namespace platform::social;

// Encodes in the URL-safe alphabet without padding, the form the parts of a JWT use. "Ann" is 24
// bits and gives the four characters QW5u; the single byte "A" gives QQ, the second Q coming from
// the leftover step.
std::string base64Url(const std::string& text) {
    static const char* alphabet = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789-_";
    std::string out;
    unsigned bits = 0;
    int count = 0;
    for (unsigned char c : text) {
        // At most five bits are left over from the byte before, so 13 bits matter at once. Older
        // ones drift upwards and are masked off or shifted out of the unsigned value.
        bits = (bits << 8) | c;
        count += 8;
        while (count >= 6) {
            count -= 6;
            out += alphabet[(bits >> count) & 63];
        }
    }
    // Leftover bits are moved to the top of a last group of six and filled up with zeros.
    if (count > 0) out += alphabet[(bits << (6 - count)) & 63];
    return out;
}

// Builds header, payload and a fixed third part joined by dots. The arguments go into the JSON as
// they are, so they must not contain quotes or backslashes.
std::string idToken(const std::string& sub, const std::string& name) {
    return base64Url(R"({"alg":"RS256"})") + "." +
           base64Url(R"({"sub":")" + sub + R"(","name":")" + name + R"("})") + ".c2ln";
}

// Plays both outside parties, the token endpoint and the player's browser, around a real HTTP
// client and engine. Three threads meet here: the server's, the browser's and the test's, which
// steps the engine.
class GoogleSignInTest : public ::testing::Test {
  protected:
    void SetUp() override {
        // Runs on a server thread, hence the lock. Each form is recorded before it is judged, so
        // tests can count refused exchanges too.
        server.server.Post("/token", [this](const httplib::Request& r, httplib::Response& res) {
            std::lock_guard lock(mutex);
            std::map<std::string, std::string> form;
            for (auto& [k, v] : platform::parseQuery(r.body)) form[k] = v;
            requests.push_back(form);
            // A code is accepted only if hashing the verifier gives the challenge seen in the
            // consent address and the redirect address is the same one. This ties the exchange to
            // the browser step that came before.
            if (form["grant_type"] == "authorization_code" && form["code"] == "AUTH" &&
                GoogleSignIn::codeChallenge(form["code_verifier"]) == challenge &&
                form["redirect_uri"] == redirect) {
                res.set_content(
                    R"({"access_token":"AT","refresh_token":"RT","expires_in":3599,"id_token":")" +
                        idToken("g-1", "Ann") + R"("})",
                    "application/json");
            } else if (form["grant_type"] == "refresh_token" && form["refresh_token"] == "RT") {
                // The refresh reply carries another access token and no new refresh token, so a
                // test can tell by AT2 that the silent path was taken.
                res.set_content(R"({"access_token":"AT2","expires_in":3599,"id_token":")" +
                                    idToken("g-1", "Ann") + R"("})",
                                "application/json");
            } else {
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
        // Finished work is posted to the current engine and so runs inside step() on the test
        // thread. The engine is looked up at each call, which is why the client can be made before
        // it; without an engine the work is dropped.
        http = std::make_shared<platform::http::CurlHttpClient>(platform::http::ClientSettings{},
                                                                [](std::function<void()> work) {
                                                                    if (auto* e = engine::Engine::current())
                                                                        e->post(std::move(work));
                                                                });
        game = std::make_unique<engine::Engine>();
    }
    void TearDown() override {
        // The sign-in goes first, while the engine it works with still exists. The browser thread
        // is joined before the fixture is destroyed, because destroying a joinable std::thread
        // terminates the program.
        signIn.reset();
        if (browser.joinable()) browser.join();
        game.reset();
    }
    // The player's browser: reads the consent address, then is sent back to the loopback redirect
    // with a code and the state it was given (or another state, when asked).
    std::unique_ptr<GoogleSignIn> make(const std::string& answerState = "") {
        // An empty answerState sends back the state from the consent address; a non-empty one
        // replaces it. The lambda uses the fixture's members, so the returned object must not
        // outlive the fixture.
        auto s = std::make_unique<GoogleSignIn>(settings, http, [this, answerState](const std::string& url) {
            ++browserOpens;
            std::map<std::string, std::string> query;
            for (auto& [k, v] : platform::parseQuery(url.substr(url.find('?') + 1))) query[k] = v;
            {
                // Stored before the browser thread starts, because the token handler compares
                // against these values on the server's thread.
                std::lock_guard lock(mutex);
                challenge = query["code_challenge"];
                redirect = query["redirect_uri"];
                consent = query;
            }
            const std::string state = answerState.empty() ? query["state"] : answerState;
            // Assigning to a thread that is still joinable would terminate the program, so an
            // earlier browser run is waited for first.
            if (browser.joinable()) browser.join();
            // The redirect and state are captured as copies, since query is gone once the opener
            // returns. The requests run on their own thread so that the opener can return at once,
            // as opening a real browser does.
            browser = std::thread([redirect = query["redirect_uri"], state] {
                httplib::Client client(redirect);
                // Browsers ask for an icon on their own; this request carries no code or state, so
                // the sign-in must keep listening until the real answer arrives.
                client.Get("/favicon.ico");
                client.Get("/?" +
                           platform::formEncode({{"state", state}, {"code", "AUTH"}, {"scope", "openid"}}));
            });
            return true;
        });
        // The token is kept in the fixture and not in the sign-in object, so a second make()
        // behaves like the next run of the program.
        s->setRefreshTokenStore(
            {[this] { return refreshToken; }, [this](const std::string& t) { refreshToken = t; }});
        s->Configure({{"profile"}, true, false, false});
        return s;
    }
    // Steps the engine until the callback fires, for 5000 rounds of at least half a millisecond,
    // so 2.5 seconds or more. False means either a refusal or no answer in time; in the second
    // case error keeps its former text.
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
    // Guards requests, consent, challenge and redirect, which are shared with the server thread.
    std::mutex mutex;
    std::vector<std::map<std::string, std::string>> requests;
    std::map<std::string, std::string> consent;
    std::string challenge, redirect, refreshToken;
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
    EXPECT_TRUE(signIn->AuthCodeIsAccessToken());
    {
        // The lock is confined to this block. Held any longer, it would block the token handler
        // during the second sign-in, and authenticate would run out of rounds.
        std::lock_guard lock(mutex);
        EXPECT_EQ(consent["code_challenge_method"], "S256");
        EXPECT_EQ(consent["scope"], "openid profile");
        EXPECT_EQ(consent["response_type"], "code");
        // rfind with position 0 tests for a prefix: the redirect must go to the loopback address,
        // whatever port was picked.
        EXPECT_EQ(redirect.rfind("http://127.0.0.1:", 0), 0u);
        EXPECT_GE(consent["state"].size(), 40u);
        ASSERT_EQ(requests.size(), 1u);
        EXPECT_EQ(requests[0]["client_id"], "client.apps.test");
    }
    std::string code;
    // The callback is answered through the engine, so code is read after a step.
    signIn->GetServerAuthCode(false, [&](const std::string& c) { code = c; });
    game->step(1.0 / 60.0);
    EXPECT_EQ(code, "AT");

    // The next run: no browser.
    signIn = make();
    // The store now holds RT, so this sign-in goes straight to the token endpoint; an unchanged
    // browserOpens and the token AT2 both show it.
    ASSERT_TRUE(authenticate(*signIn, error)) << error;
    EXPECT_EQ(browserOpens, 1);
    EXPECT_EQ(signIn->UserId(), "g-1");
    signIn->GetServerAuthCode(false, [&](const std::string& c) { code = c; });
    game->step(1.0 / 60.0);
    EXPECT_EQ(code, "AT2");
}

TEST_F(GoogleSignInTest, ARedirectWithAnotherStateIsRefused) {
    // The browser returns the right code with a wrong state, so the state alone must cause the
    // refusal, before any request reaches the token endpoint.
    signIn = make("forged-state");
    std::string error;
    EXPECT_FALSE(authenticate(*signIn, error));
    EXPECT_EQ(error, "the sign-in answer did not match the request");
    std::lock_guard lock(mutex);
    EXPECT_TRUE(requests.empty()) << "no code is exchanged";
}

TEST_F(GoogleSignInTest, ARefusedRefreshTokenIsForgottenAndTheBrowserOpens) {
    // The token endpoint knows only RT, so it answers this one with invalid_grant. The sign-in
    // must then fall back to the browser and replace the stored token, not report the error.
    refreshToken = "revoked";
    signIn = make();
    std::string error;
    ASSERT_TRUE(authenticate(*signIn, error)) << error;
    EXPECT_EQ(browserOpens, 1);
    EXPECT_EQ(refreshToken, "RT");
}

TEST_F(GoogleSignInTest, WithoutAClientIdItIsNotAvailable) {
    // Cleared before make(), which hands the settings to the new sign-in object.
    settings.clientId.clear();
    signIn = make();
    EXPECT_FALSE(signIn->IsAvailable());
    std::string error;
    EXPECT_FALSE(authenticate(*signIn, error));
    EXPECT_EQ(browserOpens, 0);
}

TEST(GoogleTokenReader, ReadsTokensAndRefusesBadReplies) {
    const auto good =
        GoogleTokenReader::read(200, R"({"access_token":"A","id_token":")" + idToken("s", "N") + R"("})");
    ASSERT_TRUE(std::holds_alternative<GoogleTokens>(good));
    EXPECT_EQ(std::get<GoogleTokens>(good).Subject, "s");
    // A missing refresh token is not an error and reads as empty text, as refresh replies here
    // leave it out.
    EXPECT_EQ(std::get<GoogleTokens>(good).RefreshToken, "");
    // Each pair holds the expected message and the body that causes it. The status is 200 for all
    // of them, so the refusal has to come from the body; the first case also shows the error code
    // and its description joined by a colon.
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
        // The assertion stops the test here if a bad reply was accepted, before std::get would
        // throw on the wrong alternative.
        ASSERT_TRUE(std::holds_alternative<std::string>(read)) << body;
        EXPECT_EQ(std::get<std::string>(read), reason);
    }
}

}  // namespace
