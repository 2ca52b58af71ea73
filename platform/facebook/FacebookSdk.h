// The Facebook SDK as the game uses it: start-up, sign-in with read permissions, the session's access
// token, Graph API GET requests, and the app-request, link-share and feed dialogs.
//
// Threads: main thread only; every result arrives on the main thread, after the call has returned.
// A result callback receiving nullptr means "no result" (the SDK gave none).
#pragma once

#include <functional>
#include <memory>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <vector>

namespace platform::facebook {

struct AccessToken {
    std::string TokenString;
    std::string UserId;
};

struct LoginResult {
    std::string Error;  // empty on success and on cancel
    bool Cancelled = false;
    std::string RawResult;  // the whole result as JSON, for the log; never holds the token
};

struct GraphResult {
    std::string Error;                        // empty on success
    std::string RawResult;                    // the reply body as it came
    nlohmann::ordered_json ResultDictionary;  // the parsed reply object (null when none)
};

struct DialogResult {
    std::optional<std::string> Error;  // present (even empty) when the dialog failed
    bool Cancelled = false;
    std::string RawResult;
    std::string PostId;  // share dialogs, when the service reports one
};

struct AppRequestArgs {
    std::string Message;
    std::vector<std::string> To;
    std::vector<std::string> Filters;
    std::vector<std::string> ExcludeIds;
    std::optional<int> MaxRecipients;
    std::string Data;
    std::string Title;
};

struct ShareLinkArgs {
    std::string ContentURL;
    std::string ContentTitle;
    std::string ContentDescription;
    std::string PhotoURL;
};

struct FeedShareArgs {
    std::string ToId;
    std::string Link;
    std::string LinkName;
    std::string LinkCaption;
    std::string LinkDescription;
    std::string Picture;
    std::string MediaSource;
};

// A sign-in that waits for the player somewhere else (the desktop's device login: a code to enter
// on Facebook's page): what the game shows while it waits.
struct LoginPrompt {
    std::string UserCode;  // as the service gives it ("WXYZ-1234")
    std::string Address;   // where to enter it ("https://www.facebook.com/device")
    double ExpiresAt = 0;  // when the code runs out, in the engine's unscaled time
    bool BrowserOpened = false;
};

class FacebookSdk {
  public:
    using LoginCallback = std::function<void(const LoginResult*)>;
    // Called with the prompt when a sign-in starts waiting for the player, and with nullptr when that
    // wait ends (before the sign-in's own result).
    using LoginPromptPresenter = std::function<void(const LoginPrompt* prompt)>;
    using GraphCallback = std::function<void(const GraphResult*)>;
    using DialogCallback = std::function<void(const DialogResult*)>;

    virtual ~FacebookSdk() = default;

    // Starts the SDK; onInitComplete runs once it has started (never when it cannot start).
    virtual void Init(std::function<void()> onInitComplete) = 0;
    virtual void ActivateApp() = 0;
    virtual bool IsInitialized() const = 0;
    virtual bool IsLoggedIn() const = 0;
    virtual void LogInWithReadPermissions(const std::vector<std::string>& permissions,
                                          LoginCallback callback) = 0;
    virtual void LogOut() = 0;
    // The session's token while the session lasts; an expired session counts as none.
    virtual std::optional<AccessToken> CurrentAccessToken() const = 0;
    // For sign-ins that wait for the player (none by default).
    virtual void SetLoginPromptPresenter(LoginPromptPresenter) {}
    // Ends a sign-in that waits for the player: the wait ends at once and the sign-in reports
    // cancelled at the next frame. Nothing happens when none waits.
    virtual void CancelLogin() {}
    // Opens the waiting sign-in's page in the browser again; false when it could not be opened or
    // nothing waits.
    virtual bool OpenLoginPage() { return false; }
    // `query` is a Graph path with its query ("/me?fields=id") or a whole address (a paging "next").
    virtual void GraphGet(const std::string& query, GraphCallback callback) = 0;
    virtual void AppRequest(const AppRequestArgs& args, DialogCallback callback) = 0;
    virtual void ShareLink(const ShareLinkArgs& args, DialogCallback callback) = 0;
    virtual void FeedShare(const FeedShareArgs& args, DialogCallback callback) = 0;
};

// The process-wide SDK: the desktop SDK with the build's settings (or, without a Facebook app in the
// build, one that never starts) until another is set; nullptr restores that default on the next read.
FacebookSdk& facebookSdk();
void setFacebookSdk(std::shared_ptr<FacebookSdk> sdk);

}  // namespace platform::facebook
