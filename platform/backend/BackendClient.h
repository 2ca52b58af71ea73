// The game backend's client: sign-in (which also returns the player's stored user data), user-data
// updates, the signed-in test and forgetting the session. One process-wide client.
//
// Threads: main thread only; every callback runs on the main thread, never inside the call that
// started it (a reply is delivered at the frame's HTTP delivery point).
#pragma once

#include <chrono>
#include <functional>
#include <memory>
#include <string>

#include "platform/backend/BackendTypes.h"

namespace platform::backend {

// Where the backend lives. Without an endpoint every call fails with a connection error.
struct BackendSettings {
    std::string endpoint;  // scheme, host and optional port: "https://1A2B.playfabapi.com"
    std::string titleId;
    // The title's OpenID Connect connection for Google ID tokens; without one a Google sign-in by ID
    // token fails without reaching the service.
    std::string googleConnectionId = {};
    // A call that has not been answered in full by then fails as a connection error (the HTTP
    // client's low-speed limit ends a silent one sooner), so a sign-in or a cloud save never waits on
    // a service that accepted the connection and went quiet.
    std::chrono::milliseconds callDeadline{20'000};

    // The build's settings (GLW_BACKEND_URL, GLW_BACKEND_TITLE_ID, GLW_BACKEND_GOOGLE_CONNECTION_ID).
    static BackendSettings fromBuild();
    // Points at a stand-in: the given address, and the build's title id and connection or, when the
    // build has none, STANDIN_TITLE_ID and STANDIN_GOOGLE_CONNECTION_ID.
    static BackendSettings forStandIn(std::string endpoint);
    static constexpr const char* STANDIN_TITLE_ID = "GLWSTANDIN";
    static constexpr const char* STANDIN_GOOGLE_CONNECTION_ID = "google";
};

class BackendClient {
  public:
    template <typename T>
    using SuccessCallback = std::function<void(const T&)>;
    using ErrorCallback = std::function<void(const BackendError&)>;

    virtual ~BackendClient() = default;

    virtual void LoginWithFacebook(const LoginWithFacebookRequest& request,
                                   SuccessCallback<LoginResult> onSuccess, ErrorCallback onError) = 0;
    virtual void LoginWithGoogleAccount(const LoginWithGoogleAccountRequest& request,
                                        SuccessCallback<LoginResult> onSuccess, ErrorCallback onError) = 0;
    virtual void LoginWithOpenIdConnect(const LoginWithOpenIdConnectRequest& request,
                                        SuccessCallback<LoginResult> onSuccess, ErrorCallback onError) = 0;
    // Needs a session: without one it fails with "NotAuthenticated".
    virtual void UpdateUserData(const UpdateUserDataRequest& request,
                                SuccessCallback<UpdateUserDataResult> onSuccess, ErrorCallback onError) = 0;
    // Whether a sign-in has given this client a session ticket.
    virtual bool IsClientLoggedIn() const = 0;
    // Drops the session ticket; replies still on their way are then ignored.
    virtual void ForgetAllCredentials() = 0;
    // Where the calls go (scheme, host, port); empty when unknown or not configured.
    virtual std::string Endpoint() const { return {}; }
};

// The process-wide client: a RestBackendClient with the build's settings until another is set
// (nullptr restores that default on the next read).
BackendClient& backendClient();
void setBackendClient(std::shared_ptr<BackendClient> client);

}  // namespace platform::backend
