#include "AccountOptions.h"

#include <memory>

#include "platform/backend/BackendClient.h"
#include "platform/backend/RestBackendClient.h"
#include "platform/facebook/StandInFacebookSdk.h"
#include "platform/http/Url.h"
#include "platform/social/StandInSocialPlatform.h"

namespace glyphwell::app {

std::string applyAccountOptions(const AppOptions& options) {
    if (!options.backendUrl.empty()) {
        const auto url = platform::http::absoluteHttpUrl(options.backendUrl);
        if (!url)
            return "--backend-url " + options.backendUrl + ": expected an absolute http or https address";
        platform::backend::setBackendClient(std::make_shared<platform::backend::RestBackendClient>(
            platform::backend::BackendSettings::forStandIn(*url)));
    }
    if (!options.standInSignIn.empty()) {
        // The first colon splits, so "google:a:b" gives the id "a:b"; parseOptions has already
        // refused kinds other than google and facebook.
        const std::size_t colon = options.standInSignIn.find(':');
        const std::string kind = options.standInSignIn.substr(0, colon);
        const std::string id = options.standInSignIn.substr(colon + 1);
        if (kind == "google")
            platform::social::setGooglePlayGames(
                std::make_shared<platform::social::StandInSocialPlatform>(id));
        else
            platform::facebook::setFacebookSdk(std::make_shared<platform::facebook::StandInFacebookSdk>(id));
    }
    return {};
}

}  // namespace glyphwell::app
