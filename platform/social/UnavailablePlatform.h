// A sign-in that cannot work here: the desktop's Game Center, and Google sign-in on a build without a
// Google client id. It is not available, never authenticated, and every sign-in fails (on the main
// thread at the next frame, like a real refusal).
#pragma once

#include <string>

#include "platform/social/SocialPlatform.h"

namespace platform::social {

class UnavailablePlatform final : public SocialPlatform {
  public:
    explicit UnavailablePlatform(std::string reason) : _reason(std::move(reason)) {}

    void Configure(const SignInConfiguration&) override {}
    bool IsAvailable() const override { return false; }
    bool IsAuthenticated() const override { return false; }
    void Authenticate(AuthenticateCallback callback) override;
    std::string UserId() const override { return {}; }
    std::string UserName() const override { return {}; }
    void GetServerAuthCode(bool reauthenticate, AuthCodeCallback callback) override;
    void SignOut() override {}

  private:
    std::string _reason;
};

}  // namespace platform::social
