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
    // What GetServerAuthCode hands out: a server auth code the backend redeems, or an OpenID Connect
    // ID token (desktop Google sign-in, whose own exchange spends the code) the backend checks.
    enum class Credential { ServerAuthCode, IdToken };
    virtual Credential ServerCredential() const { return Credential::ServerAuthCode; }
    // A sign-in that sends the player to the browser reports the wait: true when it starts waiting
    // there, false when the wait ends (before the sign-in's own result). Empty: nobody is told.
    using BrowserWaitPresenter = std::function<void(bool waiting)>;
    virtual void SetBrowserWaitPresenter(BrowserWaitPresenter) {}
    // Ends a sign-in that waits for the player in the browser: it fails at the next frame. Nothing
    // happens when none waits.
    virtual void CancelSignIn() {}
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
