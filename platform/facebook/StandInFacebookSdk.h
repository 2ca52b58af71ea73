// The stand-in Facebook of `glyphwell --stand-in-sign-in facebook:<id>`: it starts at once, holds a
// session for the given user from the start (as a player who signed in on an earlier run), and signs
// in without a browser, with the stand-in backend's token form "standin:<id>". Graph answers only
// "/me"; dialogs report done without showing anything. For trying cloud save on one machine.
#pragma once

#include <string>

#include "platform/facebook/FacebookSdk.h"

namespace platform::facebook {

class StandInFacebookSdk final : public FacebookSdk {
  public:
    explicit StandInFacebookSdk(std::string userId);

    void Init(std::function<void()> onInitComplete) override;
    void ActivateApp() override {}
    bool IsInitialized() const override { return _initialized; }
    bool IsLoggedIn() const override { return _session.has_value(); }
    void LogInWithReadPermissions(const std::vector<std::string>& permissions,
                                  LoginCallback callback) override;
    void LogOut() override { _session.reset(); }
    std::optional<AccessToken> CurrentAccessToken() const override { return _session; }
    void GraphGet(const std::string& query, GraphCallback callback) override;
    void AppRequest(const AppRequestArgs& args, DialogCallback callback) override;
    void ShareLink(const ShareLinkArgs& args, DialogCallback callback) override;
    void FeedShare(const FeedShareArgs& args, DialogCallback callback) override;

  private:
    void done(DialogCallback callback);

    std::string _userId;
    bool _initialized = false;
    std::optional<AccessToken> _session;
};

}  // namespace platform::facebook
