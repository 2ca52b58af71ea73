/*
 * Refuses both requests through deliverLater: a sign-in fails with the stored reason, and a code
 * request gets the empty text that means none.
 */
#include "platform/social/UnavailablePlatform.h"

#include "platform/common/Later.h"

namespace platform::social {

void UnavailablePlatform::Authenticate(AuthenticateCallback callback) {
    if (!callback) return;
    deliverLater([callback, reason = _reason] { callback(false, reason); });
}

void UnavailablePlatform::GetServerAuthCode(bool, AuthCodeCallback callback) {
    if (!callback) return;
    deliverLater([callback] { callback({}); });
}

}  // namespace platform::social
