// Google sign-in on the desktop: OAuth 2.0 for installed apps. The first sign-in opens the Google
// consent page in the system browser with a PKCE challenge and a loopback redirect
// (LoopbackRedirect), exchanges the returned code for tokens at the token endpoint, and keeps the
// refresh token through the SessionStore the game gives it (the encrypted local store); later
// sign-ins, in this run or the next, refresh silently without the browser.
//
// The player id is the "sub" of the ID token, the name its "name". The credential handed to the
// backend is the ID token itself (the code is spent by the exchange, and the backend's obsolete
// access-token sign-in is not used): ServerCredential() says so, and the account manager signs in
// there through the title's OpenID Connect connection. A later sign-in refreshes for a fresh one.
//
// While the consent page is open the sign-in reports the wait (SetBrowserWaitPresenter); the player
// may end it (CancelSignIn), and the loopback page tells what came back: signed in, cancelled, or an
// answer that did not match the request.
//
// Available only when a client id is set. Main thread; replies through the HTTP client's delivery.
#pragma once

#include <chrono>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "platform/common/FormEncoding.h"
#include "platform/http/HttpClient.h"
#include "platform/social/GoogleRedirectReader.h"
#include "platform/social/LoopbackRedirect.h"
#include "platform/social/SocialPlatform.h"

namespace platform::social {

struct GoogleSignInSettings {
    std::string clientId;
    std::string clientSecret;  // the desktop client's; Google does not treat it as a secret
    std::string authUrl = "https://accounts.google.com/o/oauth2/v2/auth";
    std::string tokenUrl = "https://oauth2.googleapis.com/token";
    std::chrono::seconds browserTimeout{300};

    static GoogleSignInSettings fromBuild();
};

class GoogleSignIn final : public SocialPlatform {
  public:
    using UrlOpener = std::function<bool(const std::string& url)>;
    struct RefreshTokenStore {
        std::function<std::string()> load;
        std::function<void(const std::string&)> save;  // empty text: forget it
    };

    GoogleSignIn(GoogleSignInSettings settings, std::shared_ptr<http::HttpClient> http = nullptr,
                 UrlOpener opener = {});
    ~GoogleSignIn() override;

    void setRefreshTokenStore(RefreshTokenStore store) { _store = std::move(store); }

    void Configure(const SignInConfiguration& configuration) override { _configuration = configuration; }
    bool IsAvailable() const override { return !_settings.clientId.empty(); }
    bool IsAuthenticated() const override { return !_idToken.empty(); }
    void Authenticate(AuthenticateCallback callback) override;
    std::string UserId() const override { return _userId; }
    std::string UserName() const override { return _userName; }
    void GetServerAuthCode(bool reauthenticate, AuthCodeCallback callback) override;
    Credential ServerCredential() const override { return Credential::IdToken; }
    void SetBrowserWaitPresenter(BrowserWaitPresenter presenter) override {
        _presenter = std::move(presenter);
    }
    void CancelSignIn() override;
    void SignOut() override;
    bool BrowserWaiting() const { return static_cast<bool>(_browserCallback); }

    // PKCE (RFC 7636): the S256 challenge of a verifier, base64url without padding.
    static std::string codeChallenge(const std::string& verifier);

    // The loopback page for what the browser brought back.
    static LoopbackRedirect::Page pageFor(const RedirectAnswer& answer);

  private:
    void exchange(const FormFields& fields, AuthenticateCallback callback);
    void browserSignIn(AuthenticateCallback callback);
    // Ends the browser wait: tells the presenter and hands back the waiting callback.
    AuthenticateCallback endBrowserWait();

    GoogleSignInSettings _settings;
    std::shared_ptr<http::HttpClient> _http;
    UrlOpener _opener;
    RefreshTokenStore _store;
    SignInConfiguration _configuration;
    BrowserWaitPresenter _presenter;
    std::string _idToken;
    std::string _userId;
    std::string _userName;
    std::unique_ptr<LoopbackRedirect> _redirect;
    AuthenticateCallback _browserCallback;  // set while the player is at the consent page
    std::uint64_t _browserAttempt = 0;
    std::shared_ptr<bool> _alive = std::make_shared<bool>(true);
};

}  // namespace platform::social
