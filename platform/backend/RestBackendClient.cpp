/*
 * Turns backend calls into JSON POST requests and routes their replies to the caller's callbacks.
 * The sign-in methods build a body and go through login(), which keeps the session ticket from the
 * reply; UpdateUserData goes straight to post(), which sends that ticket. A sign-in must therefore
 * have been answered before an update is accepted. Refusals made before sending go through
 * failLater(), while transport failures and error envelopes are reported when the request
 * completes.
 */
#include "platform/backend/RestBackendClient.h"

#include <nlohmann/json.hpp>

#include "platform/backend/BackendReplyReader.h"
#include "platform/common/Later.h"
#include "platform/http/HttpRequest.h"

namespace platform::backend {

namespace {

using Json = nlohmann::ordered_json;

Json infoJson(const InfoRequestParameters& info) {
    Json json;
    // InfoRequestParameters has no members for the two character fields, so they are sent as a
    // fixed false.
    json["GetCharacterInventories"] = false;
    json["GetCharacterList"] = false;
    json["GetPlayerProfile"] = info.GetPlayerProfile;
    json["GetPlayerStatistics"] = info.GetPlayerStatistics;
    json["GetTitleData"] = info.GetTitleData;
    json["GetUserAccountInfo"] = info.GetUserAccountInfo;
    json["GetUserData"] = info.GetUserData;
    json["GetUserInventory"] = info.GetUserInventory;
    json["GetUserReadOnlyData"] = info.GetUserReadOnlyData;
    json["GetUserVirtualCurrency"] = info.GetUserVirtualCurrency;
    // Without constraints the member is left out altogether rather than sent as null.
    if (info.ProfileConstraints) {
        const auto& c = *info.ProfileConstraints;
        // nlohmann reads this list as an object because every entry is a pair starting with a
        // string; one entry of another shape would turn the whole value into an array.
        json["ProfileConstraints"] = {
            {"ShowAvatarUrl", c.ShowAvatarUrl},
            {"ShowBannedUntil", c.ShowBannedUntil},
            {"ShowCampaignAttributions", c.ShowCampaignAttributions},
            {"ShowContactEmailAddresses", c.ShowContactEmailAddresses},
            {"ShowCreated", c.ShowCreated},
            {"ShowDisplayName", c.ShowDisplayName},
            {"ShowExperimentVariants", c.ShowExperimentVariants},
            {"ShowLastLogin", c.ShowLastLogin},
            {"ShowLinkedAccounts", c.ShowLinkedAccounts},
            {"ShowLocations", c.ShowLocations},
            {"ShowMemberships", c.ShowMemberships},
            {"ShowOrigination", c.ShowOrigination},
            {"ShowPushNotificationRegistrations", c.ShowPushNotificationRegistrations},
            {"ShowStatistics", c.ShowStatistics},
            {"ShowTags", c.ShowTags},
            {"ShowTotalValueToDateInUsd", c.ShowTotalValueToDateInUsd},
            {"ShowValuesToDate", c.ShowValuesToDate}};
    }
    return json;
}

std::string dump(const Json& json) {
    // Compact output with UTF-8 left unescaped. The replace handler puts U+FFFD in place of
    // invalid UTF-8, where the default handler would throw out of the calling method.
    return json.dump(-1, ' ', false, Json::error_handler_t::replace);
}

// A refused call reports on the main thread at the next frame, never inside the call itself, like
// a reply would.
void failLater(BackendClient::ErrorCallback onError, BackendError error) {
    // The work captures the callback and the error but not the client, so a refusal is still
    // delivered if the client is destroyed in the meantime.
    if (!onError) return;
    deliverLater([onError = std::move(onError), error = std::move(error)] { onError(error); });
}

}  // namespace

RestBackendClient::RestBackendClient(BackendSettings settings, std::shared_ptr<http::HttpClient> http)
    : _settings(std::move(settings)), _http(std::move(http)) {}

void RestBackendClient::ForgetAllCredentials() {
    _sessionTicket.clear();
    // Sign-ins in flight hold the old number, so their replies can no longer store a ticket.
    // Clearing the ticket alone would let a late reply sign the client in again.
    ++_generation;
}

void RestBackendClient::post(const std::string& call, const std::string& body, bool authorised,
                             ErrorCallback onError, ReplyHandler onReply) {
    // Chosen per call, so a client built without its own HTTP client follows a later change of the
    // default one.
    std::shared_ptr<http::HttpClient> http = _http ? _http : http::defaultClient();
    // Tested before the ticket, so an unconfigured client reports a connection error even for an
    // update made without a session.
    if (_settings.endpoint.empty()) {
        failLater(std::move(onError), BackendError::connection("no backend endpoint is configured"));
        return;
    }
    if (authorised && _sessionTicket.empty()) {
        BackendError error;
        error.HttpCode = 401;
        error.HttpStatus = "Unauthorized";
        error.Error = "NotAuthenticated";
        error.ErrorCode = 1074;
        error.ErrorMessage = "This API method requires a signed-in client";
        failLater(std::move(onError), std::move(error));
        return;
    }
    std::string endpoint = _settings.endpoint;
    while (!endpoint.empty() && endpoint.back() == '/') endpoint.pop_back();
    auto request = http::Request::create(endpoint + "/Client/" + call, "POST");
    request->setHeader("Content-Type", "application/json");
    request->setHeader("Accept-Encoding", "gzip");
    request->setHeader("X-PlayFabSDK", "GlyphwellDesktop");
    // The ticket is checked for header safety by setHeader; a ticket with a line break is refused
    // there, and such a reply could only come from a broken service.
    if (authorised) request->setHeader("X-Authorization", _sessionTicket);
    request->setBody(body);
    request->setTransferTimeout(_settings.callDeadline);
    // Expires when the client's own _alive is destroyed. A request finishing after that calls
    // neither callback, so reply handlers that captured this do not touch a dead object.
    std::weak_ptr<bool> alive = _alive;
    request->onFinished([alive, onError = std::move(onError),
                         onReply = std::move(onReply)](http::Request& r) {
        if (alive.expired()) return;
        const http::Response* response = r.response();
        // Covers transport failures, where there is no reply to read. The message is the request's
        // error text or, when that is empty, the name of its state.
        if (r.state() != http::RequestState::Finished || response == nullptr) {
            if (onError)
                onError(BackendError::connection(r.error().empty() ? std::string(http::stateName(r.state()))
                                                                   : r.error()));
            return;
        }
        // Any HTTP status gets here, 400 as well as 200; the handler has BackendReplyReader tell
        // an error envelope from a success.
        onReply(response->statusCode, response->bodyText());
    });
    request->send(http);
}

void RestBackendClient::login(const std::string& call, const std::string& body,
                              SuccessCallback<LoginResult> onSuccess, ErrorCallback onError) {
    // Remembered at the start to be compared when the reply arrives: a sign-in begun at 0 finds 1
    // after one ForgetAllCredentials().
    const std::uint64_t generation = _generation;
    std::weak_ptr<bool> alive = _alive;
    // onError is passed twice, to post() for failures without a reply and to the handler for
    // replies that are errors; a call takes one of these paths.
    post(call, body, false, onError,
         [this, alive, generation, onSuccess, onError](int status, const std::string& text) {
             if (alive.expired()) return;
             auto read = BackendReplyReader::readLogin(status, text);
             if (auto* error = std::get_if<BackendError>(&read)) {
                 if (onError) onError(*error);
                 return;
             }
             // The explicit length 3 in the search below keeps the NUL in the set; built from the
             // bare literal, the view would end before it.
             auto& result = std::get<LoginResult>(read);
             // Header-unsafe tickets cannot be sent back; a sign-in that gives one has not succeeded.
             if (result.SessionTicket.find_first_of(std::string_view("\r\n\0", 3)) != std::string::npos) {
                 if (onError) onError(BackendError::connection("session ticket is not a valid header value"));
                 return;
             }
             // Stored before onSuccess runs, so the callback can call UpdateUserData at once.
             // After a forget the ticket is not kept, but onSuccess still receives the result.
             if (generation == _generation) _sessionTicket = result.SessionTicket;
             if (onSuccess) onSuccess(result);
         });
}

void RestBackendClient::LoginWithFacebook(const LoginWithFacebookRequest& request,
                                          SuccessCallback<LoginResult> onSuccess, ErrorCallback onError) {
    Json body;
    body["TitleId"] = _settings.titleId;
    body["AccessToken"] = request.AccessToken;
    body["CreateAccount"] = request.CreateAccount;
    body["InfoRequestParameters"] = infoJson(request.InfoRequestParameters);
    login("LoginWithFacebook", dump(body), std::move(onSuccess), std::move(onError));
}

void RestBackendClient::LoginWithGoogleAccount(const LoginWithGoogleAccountRequest& request,
                                               SuccessCallback<LoginResult> onSuccess,
                                               ErrorCallback onError) {
    Json body;
    body["TitleId"] = _settings.titleId;
    body["ServerAuthCode"] = request.ServerAuthCode;
    body["CreateAccount"] = request.CreateAccount;
    body["InfoRequestParameters"] = infoJson(request.InfoRequestParameters);
    login("LoginWithGoogleAccount", dump(body), std::move(onSuccess), std::move(onError));
}

void RestBackendClient::LoginWithOpenIdConnect(const LoginWithOpenIdConnectRequest& request,
                                               SuccessCallback<LoginResult> onSuccess,
                                               ErrorCallback onError) {
    // The request's own connection wins over the one in the settings.
    const std::string connection =
        request.ConnectionId.empty() ? _settings.googleConnectionId : request.ConnectionId;
    // With no endpoint either, the call carries on to post(), which reports the missing endpoint
    // instead.
    if (connection.empty() && !_settings.endpoint.empty()) {
        // The service requires the connection; a request without one could only be refused.
        failLater(std::move(onError),
                  BackendError::connection("no OpenID Connect connection is configured for this sign-in"));
        return;
    }
    Json body;
    body["TitleId"] = _settings.titleId;
    body["ConnectionId"] = connection;
    body["IdToken"] = request.IdToken;
    body["CreateAccount"] = request.CreateAccount;
    body["InfoRequestParameters"] = infoJson(request.InfoRequestParameters);
    login("LoginWithOpenIdConnect", dump(body), std::move(onSuccess), std::move(onError));
}

void RestBackendClient::UpdateUserData(const UpdateUserDataRequest& request,
                                       SuccessCallback<UpdateUserDataResult> onSuccess,
                                       ErrorCallback onError) {
    Json body;
    // Starts as an object so that a request with no values sends {} rather than null.
    Json data = Json::object();
    // A repeated key keeps its last value: "a" set to "1" and then "2" is sent as "2".
    for (const auto& [key, value] : request.Data) data[key] = value;
    body["Data"] = std::move(data);
    // Left out when there is nothing to remove.
    if (!request.KeysToRemove.empty()) body["KeysToRemove"] = request.KeysToRemove;
    body["Permission"] = request.Permission == UserDataPermission::Public ? "Public" : "Private";
    post("UpdateUserData", dump(body), true, onError,
         [onSuccess, onError](int status, const std::string& text) {
             auto read = BackendReplyReader::readUpdateUserData(status, text);
             if (auto* error = std::get_if<BackendError>(&read)) {
                 if (onError) onError(*error);
                 return;
             }
             if (onSuccess) onSuccess(std::get<UpdateUserDataResult>(read));
         });
}

}  // namespace platform::backend
