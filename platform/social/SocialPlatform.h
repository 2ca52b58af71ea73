// The platform's social sign-in, as the account manager uses it for the Google Play and Game Center
// account kinds: authenticate the local user, tell who it is, and hand out a server auth code that
// the game backend exchanges for the player's identity.
//
// Threads: main thread only; results arrive on the main thread after the call has returned.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace platform::social {

struct SignInConfiguration {
    std::vector<std::string> scopes;  // extra OAuth scopes ("profile")
    bool requestServerAuthCode = false;
    bool forceRefresh = false;
    bool debugLog = false;
};

class SocialPlatform {
  public:
    using AuthenticateCallback = std::function<void(bool success, const std::string& error)>;
    using AuthCodeCallback = std::function<void(const std::string& code)>;

    virtual ~SocialPlatform() = default;

    virtual void Configure(const SignInConfiguration& configuration) = 0;
    // Whether this kind of sign-in can work here at all (configured, the app present).
    virtual bool IsAvailable() const = 0;
    virtual bool IsAuthenticated() const = 0;
    virtual void Authenticate(AuthenticateCallback callback) = 0;
    virtual std::string UserId() const = 0;
    virtual std::string UserName() const = 0;
    // A server auth code for the signed-in user; empty when none could be made. `reauthenticate`
    // asks for a fresh code rather than the one the sign-in produced.
    virtual void GetServerAuthCode(bool reauthenticate, AuthCodeCallback callback) = 0;
    // Whether the "server auth code" above is in fact an OAuth access token (desktop Google sign-in,
    // where the code is spent by the app's own exchange); the backend takes either.
    virtual bool AuthCodeIsAccessToken() const { return false; }
    // Ends the local session (the next Authenticate signs in afresh).
    virtual void SignOut() = 0;
};

// The process-wide platforms: Google sign-in (for the Google Play kind) and Game Center. Defaults
// are the desktop ones with the build's settings; nullptr restores them on the next read.
SocialPlatform& googlePlayGames();
void setGooglePlayGames(std::shared_ptr<SocialPlatform> platform);
SocialPlatform& gameCenter();
void setGameCenter(std::shared_ptr<SocialPlatform> platform);

}  // namespace platform::social
