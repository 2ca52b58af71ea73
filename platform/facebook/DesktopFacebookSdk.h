// Facebook on the desktop, over HTTP. It starts only when an app id and a client token are set;
// sign-in is Facebook's device login flow: the SDK asks for a code, opens the verification page in the
// system browser, hands the code and the address to the game to show (CodePresenter), then polls
// until the player has authorised, cancelled (CancelLogin) or the code has expired. The session
// (access token and user id) is kept through the SessionStore the game gives it (the encrypted local
// store), never in a file of its own. Graph GET requests go to the Graph base address with the token
// in the Authorization header, so it never appears in an address. The three dialogs open the
// service's web dialog in the browser.
//
// Threads: main thread; replies arrive through the HTTP client's delivery point.
#pragma once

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
    // Shows the player the code to type and the address to type it at (the browser is already
    // opening that address).
    using CodePresenter = std::function<void(const std::string& userCode, const std::string& address)>;
    using UrlOpener = std::function<bool(const std::string& url)>;

    // `http` null: the process-wide client at each call. `opener` empty: the engine's openURL.
    DesktopFacebookSdk(DesktopFacebookSettings settings, std::shared_ptr<http::HttpClient> http = nullptr,
                       UrlOpener opener = {});
    ~DesktopFacebookSdk() override;

    void setSessionStore(SessionStore store) { _store = std::move(store); }
    void setCodePresenter(CodePresenter presenter) { _presenter = std::move(presenter); }
    // Ends a device login that is waiting for the player: it reports as cancelled.
    void CancelLogin();
    bool LoginWaiting() const { return _login != nullptr; }

    void Init(std::function<void()> onInitComplete) override;
    void ActivateApp() override {}
    bool IsInitialized() const override { return _initialized; }
    bool IsLoggedIn() const override { return _session.has_value(); }
    void LogInWithReadPermissions(const std::vector<std::string>& permissions,
                                  LoginCallback callback) override;
    void LogOut() override;
    std::optional<AccessToken> CurrentAccessToken() const override { return _session; }
    void GraphGet(const std::string& query, GraphCallback callback) override;
    void AppRequest(const AppRequestArgs& args, DialogCallback callback) override;
    void ShareLink(const ShareLinkArgs& args, DialogCallback callback) override;
    void FeedShare(const FeedShareArgs& args, DialogCallback callback) override;

  private:
    struct Login;
    std::shared_ptr<http::HttpClient> client() const;
    void post(const std::string& url, const std::string& form,
              std::function<void(int status, const std::string& body, const std::string& error)> done);
    void poll();
    void finishLogin(std::optional<LoginResult> result);
    void openDialog(const std::string& path, const std::vector<std::pair<std::string, std::string>>& fields,
                    DialogCallback callback);
    std::string graphBase() const;
    void saveSession();

    DesktopFacebookSettings _settings;
    std::shared_ptr<http::HttpClient> _http;
    UrlOpener _opener;
    SessionStore _store;
    CodePresenter _presenter;
    bool _initialized = false;
    std::optional<AccessToken> _session;
    std::unique_ptr<Login> _login;
    std::shared_ptr<bool> _alive = std::make_shared<bool>(true);
};

}  // namespace platform::facebook
