/*
 * Plays back scripted sign-in answers: a call takes the front of its queue, or else the default,
 * at once and delivers it after the answer's delayFrames. Authenticate's delivery writes to this
 * object, so the fake must outlive it.
 */
#include "platform/social/FakeSocialPlatform.h"

#include "platform/common/Later.h"

namespace platform::social {

void FakeSocialPlatform::Authenticate(AuthenticateCallback callback) {
    ++authenticateCalls;
    AuthAnswer answer = defaultAuth;
    if (!authAnswers.empty()) {
        answer = authAnswers.front();
        authAnswers.pop_front();
    }
    deliverLater(
        [this, answer, callback] {
            // Changes on delivery, not at the call; a failed answer also ends an earlier sign-in.
            authenticated = answer.success;
            if (callback) callback(answer.success, answer.error);
        },
        answer.delayFrames);
}

void FakeSocialPlatform::GetServerAuthCode(bool reauthenticate, AuthCodeCallback callback) {
    codeRequests.push_back(reauthenticate);
    // Built now, signed in or not, so a later change of userId does not reach this answer.
    CodeAnswer answer{defaultCodeFromUserId ? "standin:" + userId : std::string(), 0};
    if (!codeAnswers.empty()) {
        answer = codeAnswers.front();
        codeAnswers.pop_front();
    }
    deliverLater(
        [answer, callback] {
            if (callback) callback(answer.code);
        },
        answer.delayFrames);
}

}  // namespace platform::social
