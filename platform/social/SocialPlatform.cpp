/*
 * Keeps one replaceable platform per account kind and creates the default on first use. The slots
 * are function-local statics, so they exist whenever they are first asked for. They have no lock,
 * in keeping with the main-thread rule.
 */
#include "platform/social/SocialPlatform.h"

#include "platform/social/GoogleSignIn.h"
#include "platform/social/UnavailablePlatform.h"

namespace platform::social {

namespace {
std::shared_ptr<SocialPlatform>& googleSlot() {
    static std::shared_ptr<SocialPlatform> platform;
    return platform;
}
std::shared_ptr<SocialPlatform>& gameCenterSlot() {
    static std::shared_ptr<SocialPlatform> platform;
    return platform;
}
}  // namespace

SocialPlatform& googlePlayGames() {
    auto& slot = googleSlot();
    if (!slot) {
        auto settings = GoogleSignInSettings::fromBuild();
        if (!settings.clientId.empty())
            slot = std::make_shared<GoogleSignIn>(std::move(settings));
        else
            slot = std::make_shared<UnavailablePlatform>("Google sign-in is not configured in this build");
    }
    return *slot;
}

// The slot gives up its share of the old platform, so a reference taken earlier from
// googlePlayGames() may dangle afterwards.
void setGooglePlayGames(std::shared_ptr<SocialPlatform> platform) {
    googleSlot() = std::move(platform);
}

SocialPlatform& gameCenter() {
    auto& slot = gameCenterSlot();
    if (!slot) slot = std::make_shared<UnavailablePlatform>("Game Center does not exist on this platform");
    return *slot;
}

void setGameCenter(std::shared_ptr<SocialPlatform> platform) {
    gameCenterSlot() = std::move(platform);
}

}  // namespace platform::social
