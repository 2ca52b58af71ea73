// The stand-in sign-in of `glyphwell --stand-in-sign-in google:<id>`: a Google sign-in that opens no
// browser and answers at once as the given player, with the stand-in backend's credential form
// "standin:<id>", handed over as the ID token the desktop's Google sign-in gives, so the backend
// sees the same call. For trying cloud save on one machine; never part of a player's set-up.
#pragma once

#include <string>

#include "platform/social/SocialPlatform.h"

namespace platform::social {

class StandInSocialPlatform final : public SocialPlatform {
  public:
    explicit StandInSocialPlatform(std::string playerId) : _playerId(std::move(playerId)) {}

    void Configure(const SignInConfiguration&) override {}
    bool IsAvailable() const override { return true; }
    bool IsAuthenticated() const override { return _authenticated; }
    void Authenticate(AuthenticateCallback callback) override;
    std::string UserId() const override { return _authenticated ? _playerId : std::string(); }
    std::string UserName() const override { return _authenticated ? "Stand-in " + _playerId : std::string(); }
    void GetServerAuthCode(bool reauthenticate, AuthCodeCallback callback) override;
    Credential ServerCredential() const override { return Credential::IdToken; }
    void SignOut() override { _authenticated = false; }

  private:
    std::string _playerId;
    bool _authenticated = false;
};

}  // namespace platform::social
