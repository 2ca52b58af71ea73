// A scriptable social sign-in for tests: the answers of Authenticate and GetServerAuthCode are queued
// per call (or taken from the defaults), each after a chosen number of frames; what was asked is kept.
#pragma once

#include <deque>
#include <string>
#include <vector>

#include "platform/social/SocialPlatform.h"

namespace platform::social {

class FakeSocialPlatform final : public SocialPlatform {
  public:
    struct AuthAnswer {
        bool success = true;
        std::string error;
        int delayFrames = 0;
    };
    struct CodeAnswer {
        std::string code;
        int delayFrames = 0;
    };

    void Configure(const SignInConfiguration& configuration) override {
        configurations.push_back(configuration);
    }
    bool IsAvailable() const override { return available; }
    bool IsAuthenticated() const override { return authenticated; }
    void Authenticate(AuthenticateCallback callback) override;
    std::string UserId() const override { return authenticated ? userId : std::string(); }
    std::string UserName() const override { return authenticated ? userName : std::string(); }
    void GetServerAuthCode(bool reauthenticate, AuthCodeCallback callback) override;
    void SignOut() override { authenticated = false; }
    Credential ServerCredential() const override { return credential; }
    void SetBrowserWaitPresenter(BrowserWaitPresenter presenter) override {
        waitPresenter = std::move(presenter);
    }
    void CancelSignIn() override { ++cancels; }

    bool available = true;
    bool authenticated = false;
    std::string userId = "gp-player-1";
    std::string userName = "Player One";
    std::deque<AuthAnswer> authAnswers;
    AuthAnswer defaultAuth;
    std::deque<CodeAnswer> codeAnswers;
    // The default code: "standin:" + the user id, the stand-in backend's form.
    bool defaultCodeFromUserId = true;
    Credential credential = Credential::ServerAuthCode;
    BrowserWaitPresenter waitPresenter;
    int cancels = 0;

    int authenticateCalls = 0;
    std::vector<bool> codeRequests;  // the reauthenticate flag of each request
    std::vector<SignInConfiguration> configurations;
};

}  // namespace platform::social
