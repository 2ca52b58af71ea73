// A scriptable Facebook SDK for tests: start-up on command or at once, sign-in results queued per call,
// Graph replies by query (or queued), dialog results queued; each answer after a chosen number of
// frames. A null answer (std::nullopt in the queue) stands for "no result from the SDK".
#pragma once

#include <deque>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "platform/facebook/FacebookSdk.h"

namespace platform::facebook {

class FakeFacebookSdk final : public FacebookSdk {
  public:
    struct LoginAnswer {
        std::optional<LoginResult> result;  // nullopt: no result
        // On success (no error, not cancelled) the session the SDK then holds.
        std::optional<AccessToken> session;
        int delayFrames = 0;
    };
    struct GraphAnswer {
        std::optional<GraphResult> result;
        int delayFrames = 0;
    };
    struct DialogAnswer {
        std::optional<DialogResult> result;
        int delayFrames = 0;
    };

    void Init(std::function<void()> onInitComplete) override;
    void ActivateApp() override { ++activations; }
    bool IsInitialized() const override { return initialized; }
    bool IsLoggedIn() const override { return session.has_value(); }
    void LogInWithReadPermissions(const std::vector<std::string>& permissions,
                                  LoginCallback callback) override;
    void LogOut() override {
        ++logOuts;
        session.reset();
    }
    std::optional<AccessToken> CurrentAccessToken() const override { return session; }
    void GraphGet(const std::string& query, GraphCallback callback) override;
    void AppRequest(const AppRequestArgs& args, DialogCallback callback) override;
    void ShareLink(const ShareLinkArgs& args, DialogCallback callback) override;
    void FeedShare(const FeedShareArgs& args, DialogCallback callback) override;

    // A successful sign-in answer for `userId` with the stand-in token form ("standin:<id>").
    static LoginAnswer success(const std::string& userId);
    // A graph answer whose body is `json` (parsed into the result map as the desktop SDK does).
    static GraphAnswer graph(const std::string& json, int delayFrames = 0);

    bool startsAtInit = true;  // Init reports the start at the next frame
    bool initialized = false;
    std::optional<AccessToken> session;
    std::deque<LoginAnswer> loginAnswers;
    std::map<std::string, std::deque<GraphAnswer>> graphAnswers;  // by query
    std::deque<DialogAnswer> dialogAnswers;

    int activations = 0;
    int logOuts = 0;
    std::vector<std::vector<std::string>> loginPermissions;
    std::vector<std::string> graphQueries;
    std::vector<std::string> dialogs;  // "AppRequest", "ShareLink", "FeedShare"

  private:
    void dialog(const std::string& name, DialogCallback callback);
};

}  // namespace platform::facebook
