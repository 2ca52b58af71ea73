/*
 * Answers backend calls from scripted queues and records what was asked. Each call first stores
 * its request, then answer() picks the outcome and hands it to deliverLater. The three sign-in
 * methods share one queue and one default, so a script is consumed in call order whichever
 * provider is used. A delivered sign-in success sets the flag that UpdateUserData tests.
 */
#include "platform/backend/FakeBackendClient.h"

#include "platform/common/Later.h"

namespace platform::backend {

template <typename T>
void FakeBackendClient::answer(std::deque<Answer<T>>& queue, const Answer<T>& fallback,
                               SuccessCallback<T> onSuccess, ErrorCallback onError, bool signsIn) {
    // The outcome is fixed at call time: changing the queue or the default afterwards does not
    // alter an answer already on its way.
    Answer<T> next = fallback;
    if (!queue.empty()) {
        next = std::move(queue.front());
        queue.pop_front();
    }
    deliverLater(
        [this, next, onSuccess, onError, signsIn] {
            if (const auto* error = std::get_if<BackendError>(&next.outcome)) {
                if (onError) onError(*error);
                return;
            }
            // Set at delivery and before onSuccess, so the callback can already send an update,
            // while one sent before delivery is refused.
            if (signsIn) _loggedIn = true;
            if (onSuccess) onSuccess(std::get<T>(next.outcome));
        },
        next.delayFrames);
}

void FakeBackendClient::LoginWithFacebook(const LoginWithFacebookRequest& request,
                                          SuccessCallback<LoginResult> onSuccess, ErrorCallback onError) {
    facebookLogins.push_back(request);
    answer(loginAnswers, defaultLogin, std::move(onSuccess), std::move(onError), true);
}

void FakeBackendClient::LoginWithGoogleAccount(const LoginWithGoogleAccountRequest& request,
                                               SuccessCallback<LoginResult> onSuccess,
                                               ErrorCallback onError) {
    googleLogins.push_back(request);
    answer(loginAnswers, defaultLogin, std::move(onSuccess), std::move(onError), true);
}

void FakeBackendClient::LoginWithOpenIdConnect(const LoginWithOpenIdConnectRequest& request,
                                               SuccessCallback<LoginResult> onSuccess,
                                               ErrorCallback onError) {
    openIdLogins.push_back(request);
    answer(loginAnswers, defaultLogin, std::move(onSuccess), std::move(onError), true);
}

void FakeBackendClient::UpdateUserData(const UpdateUserDataRequest& request,
                                       SuccessCallback<UpdateUserDataResult> onSuccess,
                                       ErrorCallback onError) {
    updates.push_back(request);
    // A refused update is still recorded in updates but takes nothing from updateAnswers, so the
    // scripted answer stays for the next accepted one.
    if (!_loggedIn) {
        BackendError error;
        error.HttpCode = 401;
        error.Error = "NotAuthenticated";
        error.ErrorCode = 1074;
        deliverLater([onError, error] {
            if (onError) onError(error);
        });
        return;
    }
    answer(updateAnswers, defaultUpdate, std::move(onSuccess), std::move(onError), false);
}

}  // namespace platform::backend
