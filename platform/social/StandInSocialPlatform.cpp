/*
 * Hands both replies to deliverLater, since SocialPlatform promises results only after the call
 * has returned.
 */
#include "platform/social/StandInSocialPlatform.h"

#include "platform/common/Later.h"

namespace platform::social {

void StandInSocialPlatform::Authenticate(AuthenticateCallback callback) {
    deliverLater([this, callback] {
        _authenticated = true;
        if (callback) callback(true, {});
    });
}

void StandInSocialPlatform::GetServerAuthCode(bool, AuthCodeCallback callback) {
    // Built now, so the deferred reply needs nothing from this object.
    const std::string code = "standin:" + _playerId;
    deliverLater([callback, code] {
        if (callback) callback(code);
    });
}

}  // namespace platform::social
