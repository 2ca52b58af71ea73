// The Facebook SDK of a build without a Facebook app: it never starts, holds no session, and answers
// every request with an error, so the game offers no Facebook sign-in.
#pragma once

#include "platform/facebook/FacebookSdk.h"

namespace platform::facebook {

class UnavailableFacebookSdk final : public FacebookSdk {
  public:
    void Init(std::function<void()>) override {}
    void ActivateApp() override {}
    bool IsInitialized() const override { return false; }
    bool IsLoggedIn() const override { return false; }
    void LogInWithReadPermissions(const std::vector<std::string>&, LoginCallback callback) override;
    void LogOut() override {}
    std::optional<AccessToken> CurrentAccessToken() const override { return std::nullopt; }
    void GraphGet(const std::string&, GraphCallback callback) override;
    void AppRequest(const AppRequestArgs&, DialogCallback callback) override;
    void ShareLink(const ShareLinkArgs&, DialogCallback callback) override;
    void FeedShare(const FeedShareArgs&, DialogCallback callback) override;
};

}  // namespace platform::facebook
