// The backend client over HTTP: each call posts its JSON request to <endpoint>/Client/<call> through
// the project's HTTP client, with the session ticket in "X-Authorization" once signed in, and reads
// the reply envelope with BackendReplyReader.
#pragma once

#include <cstdint>
#include <memory>

#include "platform/backend/BackendClient.h"
#include "platform/http/HttpClient.h"

namespace platform::backend {

class RestBackendClient final : public BackendClient {
  public:
    // `http` null: the process-wide HTTP client at the time of each call.
    explicit RestBackendClient(BackendSettings settings, std::shared_ptr<http::HttpClient> http = nullptr);

    void LoginWithFacebook(const LoginWithFacebookRequest& request, SuccessCallback<LoginResult> onSuccess,
                           ErrorCallback onError) override;
    void LoginWithGoogleAccount(const LoginWithGoogleAccountRequest& request,
                                SuccessCallback<LoginResult> onSuccess, ErrorCallback onError) override;
    void LoginWithOpenIdConnect(const LoginWithOpenIdConnectRequest& request,
                                SuccessCallback<LoginResult> onSuccess, ErrorCallback onError) override;
    void UpdateUserData(const UpdateUserDataRequest& request, SuccessCallback<UpdateUserDataResult> onSuccess,
                        ErrorCallback onError) override;
    bool IsClientLoggedIn() const override { return !_sessionTicket.empty(); }
    void ForgetAllCredentials() override;
    std::string Endpoint() const override { return _settings.endpoint; }

    const BackendSettings& settings() const { return _settings; }

  private:
    using ReplyHandler = std::function<void(int status, const std::string& body)>;
    void post(const std::string& call, const std::string& body, bool authorised, ErrorCallback onError,
              ReplyHandler onReply);
    void login(const std::string& call, const std::string& body, SuccessCallback<LoginResult> onSuccess,
               ErrorCallback onError);

    BackendSettings _settings;
    std::shared_ptr<http::HttpClient> _http;
    std::string _sessionTicket;
    // Counts forgets: a sign-in reply that set out before the last forget does not sign in again.
    std::uint64_t _generation = 0;
    std::shared_ptr<bool> _alive = std::make_shared<bool>(true);

  public:
    ~RestBackendClient() override { *_alive = false; }
};

}  // namespace platform::backend
