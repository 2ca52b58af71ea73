/*
 * Creates the SDK on the first read and keeps it in one static slot that the setter replaces.
 */
#include "platform/facebook/FacebookSdk.h"

#include "platform/facebook/DesktopFacebookSdk.h"
#include "platform/facebook/UnavailableFacebookSdk.h"

namespace platform::facebook {

namespace {
std::shared_ptr<FacebookSdk>& slot() {
    static std::shared_ptr<FacebookSdk> sdk;
    return sdk;
}
}  // namespace

FacebookSdk& facebookSdk() {
    auto& sdk = slot();
    if (!sdk) {
        const auto settings = DesktopFacebookSettings::fromBuild();
        if (settings.configured())
            sdk = std::make_shared<DesktopFacebookSdk>(settings);
        else
            sdk = std::make_shared<UnavailableFacebookSdk>();
    }
    // The reference lasts only while something owns this object, so don't keep it across
    // setFacebookSdk.
    return *sdk;
}

void setFacebookSdk(std::shared_ptr<FacebookSdk> sdk) {
    slot() = std::move(sdk);
}

}  // namespace platform::facebook
