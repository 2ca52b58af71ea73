// Sign-in as a player finishes it on the desktop, on the whole game's scene with the real Facebook
// SDK, the real Google sign-in and the real backend client over real HTTP, against loopback
// stand-ins the suite starts: Facebook's device login and Graph service, Google's authorisation and
// token endpoints, and the stand-in game backend. The Facebook code dialog (code, address, COPY
// CODE, OPEN BROWSER, time left, CANCEL and the back key), the waiting dialog while Google's consent
// page is open (CANCEL gives the failure dialog), the credential the backend receives, and a kept
// Facebook session the backend refuses.
#include <atomic>
#include <map>
#include <memory>
#include <string>
#include <thread>

#include "anvil/accounts/AccountManager.h"
#include "anvil/common/storage/StorageManager.h"
#include "game/ui/BonusDialogUI.h"
#include "game/ui/BrowserSignInDialogUI.h"
#include "game/ui/FacebookCodeDialogUI.h"
#include "game/ui/MessageDialogUI.h"
#include "game/ui/SlotMachineScreen.h"
#include "game/ui/SplashScreenUI.h"
#include "game/ui/TutorialScreenUI.h"
#include "platform/backend/BackendClient.h"
#include "platform/backend/RestBackendClient.h"
#include "platform/common/FormEncoding.h"
#include "platform/facebook/DesktopFacebookSdk.h"
#include "platform/http/CurlHttpClient.h"
#include "platform/social/GoogleSignIn.h"
#include "tests/game/ui/GameFixture.h"
#include "tests/platform/http/LoopbackServer.h"
#include "tools/standin/StandInBackend.h"

namespace {

using namespace Quenlit::Glyphwell;
using Quenlit::Anvil::Common::Utilities::Storage::StorageManager;
using Quenlit::Anvil::Services::Accounts::AccountManager;
using Quenlit::Anvil::Services::Accounts::AccountType;

std::string base64Url(const std::string& text) {
    return platform::base64UrlEncode(text);
}

// The outside world of a desktop sign-in, on loopback.
struct OutsideServices {
    glwtest::LoopbackServer services;  // Facebook's Graph and device login, Google's endpoints
    glwtool::standin::StandInBackend backend{":memory:"};
    std::mutex mutex;
    bool facebookAuthorised = false;  // the player has entered the code on Facebook's page
    int facebookCodeSeconds = 420;    // the lifetime of the codes handed out
    int facebookCodes = 0;            // device login requests so far
    std::vector<std::string> backendCalls;

    OutsideServices() {
        auto& s = services.server;
        s.Post("/v2.10/device/login", [this](const httplib::Request&, httplib::Response& res) {
            std::lock_guard lock(mutex);
            ++facebookCodes;
            res.set_content(
                R"({"code":"DEV)" + std::to_string(facebookCodes) +
                    R"(","user_code":"WXYZ-1234","verification_uri":"https://www.facebook.com/device",)"
                    R"("expires_in":)" +
                    std::to_string(facebookCodeSeconds) + R"(,"interval":1})",
                "application/json");
        });
        s.Post("/v2.10/device/login_status", [this](const httplib::Request&, httplib::Response& res) {
            std::lock_guard lock(mutex);
            if (!facebookAuthorised) {
                res.status = 400;
                res.set_content(
                    R"({"error":{"message":"authorization pending","code":31,"error_subcode":1349174}})",
                    "application/json");
                return;
            }
            res.set_content(R"({"access_token":"standin:fb-42","expires_in":5183944})", "application/json");
        });
        s.Get(R"(/v2.10/me.*)", [](const httplib::Request& r, httplib::Response& res) {
            if (r.get_header_value("Authorization") != "Bearer standin:fb-42") {
                res.status = 401;
                res.set_content(R"({"error":{"message":"Invalid OAuth access token.","code":190}})",
                                "application/json");
                return;
            }
            res.set_content(R"({"id":"fb-42","first_name":"Zoe"})", "application/json");
        });
        // Google's consent page, once the player has agreed: back to the game's redirect with a code.
        s.Get("/o/oauth2/v2/auth", [](const httplib::Request& r, httplib::Response& res) {
            res.set_redirect(
                r.get_param_value("redirect_uri") + "/?" +
                platform::formEncode({{"code", "AUTH-7"}, {"state", r.get_param_value("state")}}));
        });
        // An ID token the stand-in backend takes: issued by "standin" for the player g-7.
        s.Post("/token", [](const httplib::Request& r, httplib::Response& res) {
            std::map<std::string, std::string> form;
            for (auto& [k, v] : platform::parseQuery(r.body)) form[k] = v;
            if (form["code"] != "AUTH-7" && form["grant_type"] != "refresh_token") {
                res.status = 400;
                res.set_content(R"({"error":"invalid_grant"})", "application/json");
                return;
            }
            const std::string idToken = base64Url(R"({"alg":"none"})") + "." +
                                        base64Url(R"({"iss":"standin","sub":"g-7","name":"Gil"})") +
                                        ".unsigned";
            res.set_content(R"({"access_token":"AT","refresh_token":"RT","id_token":")" + idToken + R"("})",
                            "application/json");
        });
        services.start();
        EXPECT_GT(backend.start(), 0);
    }
    void authoriseFacebook() {
        std::lock_guard lock(mutex);
        facebookAuthorised = true;
    }
};

class SignInDialogsTest : public glwtest::GameFixture {
  protected:
    void SetUp() override {
        http = std::make_shared<platform::http::CurlHttpClient>(platform::http::ClientSettings{},
                                                                [](std::function<void()> work) {
                                                                    if (auto* e = engine::Engine::current())
                                                                        e->post(std::move(work));
                                                                });
        installServices();
        signInDevicePlayer = false;
        GameFixture::SetUp();
        if (googleConfigured) plugin->installedApps = {std::string(AccountManager::GPGS_APP_BUNDLE_ID)};
    }
    // What a new process has: a Facebook SDK, a Google sign-in and a backend client of its own, all
    // on the loopback stand-ins.
    void installServices() {
        platform::facebook::DesktopFacebookSettings facebookSettings;
        facebookSettings.appId = "1234567890123456";
        facebookSettings.clientToken = "client-token";
        facebookSettings.graphUrl = outside.services.url("");
        platform::facebook::setFacebookSdk(std::make_shared<platform::facebook::DesktopFacebookSdk>(
            facebookSettings, http, [this](const std::string& url) {
                facebookPages.push_back(url);
                return browserOpens;
            }));
        platform::social::GoogleSignInSettings googleSettings;
        googleSettings.clientId = googleConfigured ? "client.apps.test" : "";
        googleSettings.clientSecret = "desktop-secret";
        googleSettings.authUrl = outside.services.url("/o/oauth2/v2/auth");
        googleSettings.tokenUrl = outside.services.url("/token");
        platform::social::setGooglePlayGames(std::make_shared<platform::social::GoogleSignIn>(
            googleSettings, http, [this](const std::string& url) {
                std::lock_guard lock(consentMutex);
                consentPages.push_back(url);
                return browserOpens;
            }));
        platform::backend::setBackendClient(std::make_shared<platform::backend::RestBackendClient>(
            platform::backend::BackendSettings::forStandIn(outside.backend.url()), http));
    }
    void restartGame() {
        installServices();
        restart();
    }
    void TearDown() override {
        if (browser.joinable()) browser.join();
        GameFixture::TearDown();
        platform::backend::setBackendClient(nullptr);
        platform::facebook::setFacebookSdk(nullptr);
        platform::social::setGooglePlayGames(nullptr);
    }

    // Frames until `done` holds, waiting a little on the loopback network between them.
    bool waitFor(const std::function<bool()>& done, double gameSeconds = 30) {
        return harness->stepUntil(
            [&] {
                std::this_thread::sleep_for(std::chrono::microseconds(500));
                return done();
            },
            gameSeconds);
    }
    // Presses as a player would; the first start's daily spin over the menu is closed first.
    bool press(std::string_view text) {
        if (GameFixture::press(text)) return true;
        auto* slots = ui().SlotMachine();
        if (slots == nullptr || !slots->IsShown()) return false;
        harness->back();
        settle();
        return GameFixture::press(text);
    }
    // The first start's daily spin covers the menu: the back key spins it and, once the reels rest,
    // collects it; the tutorial that follows closes on the back key too.
    void toMenuAndCloseTheSpin() {
        toMainMenu();
        auto* slots = ui().SlotMachine();
        if (slots->IsShown()) {
            harness->back();
            ASSERT_TRUE(harness->stepUntil([slots] { return !slots->IsSpinning(); }, 10));
            harness->back();
            settle();
        }
        if (ui().TutorialScreen()->IsShown()) {
            harness->back();
            settle();
        }
    }
    // The player's browser agrees on Google's consent page (the last one opened).
    void agreeInTheBrowser() {
        std::string url;
        {
            std::lock_guard lock(consentMutex);
            ASSERT_FALSE(consentPages.empty());
            url = consentPages.back();
        }
        if (browser.joinable()) browser.join();
        browser = std::thread([this, url] {
            const auto path = url.find("/o/oauth2");
            httplib::Client consent(url.substr(0, path));
            auto answer = consent.Get(url.substr(path));
            if (!answer || answer->status != 302) return;
            const std::string back = answer->get_header_value("Location");
            const auto at = back.find("/?");
            httplib::Client redirect(back.substr(0, at));
            auto page = redirect.Get(back.substr(at));
            std::lock_guard lock(consentMutex);
            loopbackPage = page ? page->body : "(none)";
        });
    }

    UI::FacebookCodeDialogUI& codeDialog() { return *ui().FacebookCodeDialog(); }
    UI::BrowserSignInDialogUI& waitDialog() { return *ui().BrowserSignInDialog(); }
    UI::MessageDialogUI& message() { return *ui().MessageDialog(); }
    std::string storedFacebookSession() {
        std::string value;
        StorageManager::Local().get("facebook", "session", value);
        return value;
    }
    platform::facebook::FacebookSdk& facebook() { return platform::facebook::facebookSdk(); }

    bool googleConfigured = false;
    bool browserOpens = true;
    OutsideServices outside;
    std::shared_ptr<platform::http::CurlHttpClient> http;
    std::vector<std::string> facebookPages;
    std::mutex consentMutex;
    std::vector<std::string> consentPages;
    std::string loopbackPage;
    std::thread browser;
};

TEST_F(SignInDialogsTest, TheFacebookCodeIsOnScreenUntilThePlayerCancelsOrAuthorises) {
    toMenuAndCloseTheSpin();
    ASSERT_EQ(AccountManager::LocalPlayer().AccountType(), AccountType::GOOGLEPLAY)
        << "this device's profile";

    // The browser does not open: the dialog says so, and stays.
    browserOpens = false;
    ASSERT_TRUE(press("FacebookButton"));
    ASSERT_TRUE(waitFor([&] { return codeDialog().IsShown(); }));
    settle();
    EXPECT_TRUE(visible("WXYZ-1234")) << harness->dump();
    EXPECT_TRUE(visible("www.facebook.com/device"));
    EXPECT_TRUE(visible("Your browser did not open this page."));
    EXPECT_EQ(codeDialog().TimeLeftText(), "The code expires in 7:00");
    harness->advance(61);
    EXPECT_EQ(codeDialog().TimeLeftText(), "The code expires in 5:59");
    EXPECT_TRUE(codeDialog().IsShown());
    browserOpens = true;
    ASSERT_TRUE(press("OPEN BROWSER"));
    EXPECT_TRUE(visible("We opened this page in your browser."));
    EXPECT_EQ(facebookPages.back(), "https://www.facebook.com/device?user_code=WXYZ-1234");

    ASSERT_TRUE(press("COPY CODE"));
    EXPECT_EQ(harness->engine().application().clipboardText(), "WXYZ-1234");
    ASSERT_FALSE(plugin->toasts.empty());
    EXPECT_EQ(plugin->toasts.back(), "Code copied to the clipboard");

    // CANCEL, then the back key on a second attempt: no dialog after either, and no session.
    for (const char* how : {"CANCEL", "back key"}) {
        if (std::string(how) == "back key") {
            ASSERT_TRUE(press("FacebookButton"));
            ASSERT_TRUE(waitFor([&] { return codeDialog().IsShown(); }));
            settle();
            harness->back();
        } else {
            ASSERT_TRUE(press("CANCEL"));
        }
        settle(1.0);
        EXPECT_FALSE(codeDialog().IsShown()) << how;
        EXPECT_FALSE(message().IsShown()) << how << ": " << message().Message();
        EXPECT_FALSE(facebook().IsLoggedIn()) << how;
        EXPECT_EQ(storedFacebookSession(), "") << how;
        EXPECT_EQ(AccountManager::LocalPlayer().AccountType(), AccountType::GOOGLEPLAY) << how;
        EXPECT_EQ(AccountManager::Instance()->LoginTypeInProgress(), AccountType::UNKNOWN) << how;
        EXPECT_TRUE(ui().MainMenu()->IsShown()) << how;
    }

    // Once the player has entered the code, the dialog closes and the player is a Facebook player.
    ASSERT_TRUE(press("FacebookButton"));
    ASSERT_TRUE(waitFor([&] { return codeDialog().IsShown(); }));
    outside.authoriseFacebook();
    ASSERT_TRUE(waitFor([&] { return ui().BonusDialog()->IsShown(); })) << "the new account's login bonus";
    settle();
    EXPECT_FALSE(codeDialog().IsShown());
    ASSERT_TRUE(press("COLLECT"));
    settle();
    EXPECT_EQ(AccountManager::LocalPlayer().AccountType(), AccountType::FACEBOOK);
    EXPECT_EQ(AccountManager::LocalPlayer().Id(), "fb-42");
    EXPECT_NE(storedFacebookSession().find(R"("expires":)"), std::string::npos) << "kept with its expiry";
    EXPECT_FALSE(message().IsShown());
}

TEST_F(SignInDialogsTest, AnExpiredCodeClosesTheDialogAndShowsTheFailureDialog) {
    outside.facebookCodeSeconds = 5;
    toMenuAndCloseTheSpin();
    ASSERT_TRUE(press("FacebookButton"));
    ASSERT_TRUE(waitFor([&] { return codeDialog().IsShown(); }));
    ASSERT_TRUE(waitFor([&] { return message().IsShown(); }));
    settle();
    EXPECT_FALSE(codeDialog().IsShown());
    EXPECT_EQ(message().Title(), "OOPS");
    EXPECT_EQ(message().Message(), "Failed to login to facebook.");
    EXPECT_EQ(message().Button1Text(), "Retry");
    EXPECT_EQ(message().Button2Text(), "Play Offline");
}

TEST_F(SignInDialogsTest, AKeptSessionTheBackendRefusesIsForgottenReportedAndAskedForAgain) {
    // An earlier run kept a Facebook session the service has since revoked.
    StorageManager::Local().set(GameBehaviour::ACCOUNT_DATA, GameBehaviour::LAST_LOGIN, "FACEBOOK");
    StorageManager::Local().set("facebook", "session", R"({"token":"revoked-token","user":"fb-42"})");
    restartGame();
    ASSERT_TRUE(waitFor([&] { return message().IsShown(); }));
    settle();
    EXPECT_EQ(message().Message(), "Failed to login to facebook.");
    EXPECT_TRUE(ui().SplashScreen()->IsShown());
    EXPECT_EQ(storedFacebookSession(), "") << "the refused session is not tried again";
    EXPECT_FALSE(facebook().IsLoggedIn());

    // Retry signs in with Facebook again, which now asks the player for a code.
    ASSERT_TRUE(press("Retry"));
    EXPECT_TRUE(waitFor([&] { return codeDialog().IsShown(); }));
}

class GoogleSignInDialogsTest : public SignInDialogsTest, public ::testing::WithParamInterface<bool> {
  protected:
    void SetUp() override {
        googleConfigured = true;
        SignInDialogsTest::SetUp();
    }
};

TEST_P(GoogleSignInDialogsTest, TheWaitIsShownCancelGivesTheFailureDialogAndTheBackendGetsTheIdToken) {
    const bool byBackKey = GetParam();
    // The start's automatic sign-in opens the consent page; the game says where to look.
    ASSERT_TRUE(waitFor([&] { return waitDialog().IsShown(); }));
    settle();
    EXPECT_TRUE(visible("Finish signing in with Google in your browser, then come back here."));
    EXPECT_TRUE(ui().SplashScreen()->IsShown());
    if (byBackKey)
        harness->back();
    else
        ASSERT_TRUE(press("CANCEL"));
    ASSERT_TRUE(waitFor([&] { return message().IsShown(); }));
    settle();
    EXPECT_FALSE(waitDialog().IsShown());
    EXPECT_EQ(message().Title(), "OOPS");
    EXPECT_EQ(message().Message(), "Failed to login to Google Play.");
    EXPECT_EQ(message().Button1Text(), "Retry");
    EXPECT_EQ(message().Button2Text(), "Play Offline");

    // Retry: the consent page again, and this time the player agrees.
    ASSERT_TRUE(press("Retry"));
    ASSERT_TRUE(waitFor([&] { return waitDialog().IsShown(); }));
    agreeInTheBrowser();
    ASSERT_TRUE(waitFor([&] { return ui().MainMenu()->IsShown(); }));
    settle();
    EXPECT_FALSE(waitDialog().IsShown());
    EXPECT_FALSE(message().IsShown());
    EXPECT_EQ(AccountManager::LocalPlayer().AccountType(), AccountType::GOOGLEPLAY);
    EXPECT_EQ(AccountManager::LocalPlayer().Id(), "g-7");
    // The stand-in takes this ID token only through its OpenID Connect call; the profile saved right
    // after the sign-in is under that account.
    ASSERT_TRUE(waitFor([&] { return !outside.backend.userDataValue("google", "g-7", "profile").empty(); }));
    if (browser.joinable()) browser.join();
    std::lock_guard lock(consentMutex);
    EXPECT_NE(loopbackPage.find("<h1>Signed in</h1>"), std::string::npos) << loopbackPage;
}

INSTANTIATE_TEST_SUITE_P(Cancel, GoogleSignInDialogsTest, ::testing::Values(false, true),
                         [](const auto& info) { return info.param ? "ByBackKey" : "ByCancelButton"; });

}  // namespace
