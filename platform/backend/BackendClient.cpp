/*
 * Builds the backend settings from the build's constants and holds the process-wide client in a
 * function-local static, created on first read.
 */
#include "platform/backend/BackendClient.h"

#include "glw/BuildSettings.h"
#include "platform/backend/RestBackendClient.h"

namespace platform::backend {

BackendSettings BackendSettings::fromBuild() {
    return {glw::build::kBackendUrl, glw::build::kBackendTitleId, glw::build::kBackendGoogleConnectionId};
}

BackendSettings BackendSettings::forStandIn(std::string endpoint) {
    std::string title = glw::build::kBackendTitleId;
    if (title.empty()) title = STANDIN_TITLE_ID;
    std::string connection = glw::build::kBackendGoogleConnectionId;
    if (connection.empty()) connection = STANDIN_GOOGLE_CONNECTION_ID;
    return {std::move(endpoint), std::move(title), std::move(connection)};
}

namespace {
std::shared_ptr<BackendClient>& slot() {
    static std::shared_ptr<BackendClient> client;
    return client;
}
}  // namespace

BackendClient& backendClient() {
    auto& client = slot();
    // The replacement starts without a session ticket, so resetting the slot to null also ends the
    // sign-in.
    if (!client) client = std::make_shared<RestBackendClient>(BackendSettings::fromBuild());
    return *client;
}

void setBackendClient(std::shared_ptr<BackendClient> client) {
    // The old client is destroyed here if the slot was its last owner, leaving references from
    // backendClient() dangling.
    slot() = std::move(client);
}

}  // namespace platform::backend
