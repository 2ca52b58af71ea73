// Facebook on the desktop, over HTTP. It starts only when an app id and a client token are set;
// sign-in is Facebook's device login flow: the SDK asks for a code, opens the verification page in the
// system browser, hands the code, the address and the code's expiry to the game to show (the login
// prompt presenter), then polls until the player has authorised, cancelled (CancelLogin) or the code
// has expired. The session (access token, user id and when the token expires) is kept through the
// SessionStore the game gives it (the encrypted local store), never in a file of its own; an expired
// session counts as none, so the next sign-in asks again. Graph GET requests go to the Graph base address
// with the token in the Authorization header, so it never appears in an address. The three dialogs open the
// service's web dialog in the browser.
//
// Threads: main thread; replies arrive through the HTTP client's delivery point.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "platform/facebook/FacebookSdk.h"
#include "platform/http/HttpClient.h"

namespace platform::facebook {

struct DesktopFacebookSettings {
    std::string appId;
    std::string clientToken;
    std::string graphUrl = "https://graph.facebook.com";  // scheme and host
    std::string dialogUrl = "https://www.facebook.com";
    std::string graphVersion = "v2.10";

    // The build's settings.
    static DesktopFacebookSettings fromBuild();
    bool configured() const { return !appId.empty() && !clientToken.empty(); }
};

// Where the session lives between runs: load gives the stored text (empty when none), save replaces
// it (empty: forget it).
struct SessionStore {
    std::function<std::string()> load;
    std::function<void(const std::string&)> save;
};

class DesktopFacebookSdk final : public FacebookSdk {
  public:
    using UrlOpener = std::function<bool(const std::string& url)>;
    // Wall-clock time in seconds since 1970 (the session's expiry survives restarts).
    using Clock = std::function<std::int64_t()>;

    // `http` null: the process-wide client at each call. `opener` empty: the engine's openURL.
    DesktopFacebookSdk(DesktopFacebookSettings settings, std::shared_ptr<http::HttpClient> http = nullptr,
                       UrlOpener opener = {});
    ~DesktopFacebookSdk() override;

    void setSessionStore(SessionStore store) { _store = std::move(store); }
    void setClock(Clock clock) { _clock = std::move(clock); }
    bool LoginWaiting() const { return _login != nullptr; }

    void Init(std::function<void()> onInitComplete) override;
    void ActivateApp() override {}
    bool IsInitialized() const override { return _initialized; }
    bool IsLoggedIn() const override { return CurrentAccessToken().has_value(); }
    void LogInWithReadPermissions(const std::vector<std::string>& permissions,
                                  LoginCallback callback) override;
    void LogOut() override;
    std::optional<AccessToken> CurrentAccessToken() const override;
    void SetLoginPromptPresenter(LoginPromptPresenter presenter) override {
        _presenter = std::move(presenter);
    }
    void CancelLogin() override;
    bool OpenLoginPage() override;
    void GraphGet(const std::string& query, GraphCallback callback) override;
    void AppRequest(const AppRequestArgs& args, DialogCallback callback) override;
    void ShareLink(const ShareLinkArgs& args, DialogCallback callback) override;
    void FeedShare(const FeedShareArgs& args, DialogCallback callback) override;

  private:
    struct Login;
    std::shared_ptr<http::HttpClient> client() const;
    void post(const std::string& url, const std::string& form,
              std::function<void(int status, const std::string& body, const std::string& error)> done);
    void poll(std::uint64_t attempt);
    void pollLater(std::uint64_t attempt);
    void finishLogin(std::optional<LoginResult> result);
    bool open(const std::string& url);
    std::int64_t now() const;
    void openDialog(const std::string& path, const std::vector<std::pair<std::string, std::string>>& fields,
                    DialogCallback callback);
    std::string graphBase() const;
    void saveSession();

    DesktopFacebookSettings _settings;
    std::shared_ptr<http::HttpClient> _http;
    UrlOpener _opener;
    SessionStore _store;
    LoginPromptPresenter _presenter;
    Clock _clock;
    bool _initialized = false;
    std::optional<AccessToken> _session;
    std::int64_t _sessionExpires = 0;  // wall-clock seconds; 0: the service did not say
    std::unique_ptr<Login> _login;
    std::uint64_t _attempts = 0;
    std::shared_ptr<bool> _alive = std::make_shared<bool>(true);
};

}  // namespace platform::facebook
