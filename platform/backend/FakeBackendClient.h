// A scriptable backend client for tests. Each call takes the next scripted answer for its kind (or
// the default answer when none is queued), after the scripted number of frames; answers are
// delivered on the main thread through the current engine's queue, never inside the call.
#pragma once

#include <deque>
#include <optional>
#include <variant>
#include <vector>

#include "platform/backend/BackendClient.h"

namespace platform::backend {

class FakeBackendClient final : public BackendClient {
  public:
    template <typename T>
    struct Answer {
        std::variant<T, BackendError> outcome;
        int delayFrames = 0;  // extra frames before the answer is delivered
    };

    void LoginWithFacebook(const LoginWithFacebookRequest& request, SuccessCallback<LoginResult> onSuccess,
                           ErrorCallback onError) override;
    void LoginWithGoogleAccount(const LoginWithGoogleAccountRequest& request,
                                SuccessCallback<LoginResult> onSuccess, ErrorCallback onError) override;
    void LoginWithOpenIdConnect(const LoginWithOpenIdConnectRequest& request,
                                SuccessCallback<LoginResult> onSuccess, ErrorCallback onError) override;
    void UpdateUserData(const UpdateUserDataRequest& request, SuccessCallback<UpdateUserDataResult> onSuccess,
                        ErrorCallback onError) override;
    bool IsClientLoggedIn() const override { return _loggedIn; }
    void ForgetAllCredentials() override { _loggedIn = false; }

    // Scripting: queued answers are used in order; the defaults answer when the queue is empty.
    std::deque<Answer<LoginResult>> loginAnswers;
    std::deque<Answer<UpdateUserDataResult>> updateAnswers;
    Answer<LoginResult> defaultLogin{BackendError::connection("no scripted answer"), 0};
    Answer<UpdateUserDataResult> defaultUpdate{UpdateUserDataResult{1}, 0};

    // What was asked.
    std::vector<LoginWithFacebookRequest> facebookLogins;
    std::vector<LoginWithGoogleAccountRequest> googleLogins;
    std::vector<LoginWithOpenIdConnectRequest> openIdLogins;
    std::vector<UpdateUserDataRequest> updates;

  private:
    template <typename T>
    void answer(std::deque<Answer<T>>& queue, const Answer<T>& fallback, SuccessCallback<T> onSuccess,
                ErrorCallback onError, bool signsIn);

    bool _loggedIn = false;
};

}  // namespace platform::backend
