#include "platform/facebook/FacebookSdk.h"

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
    if (!sdk) sdk = std::make_shared<UnavailableFacebookSdk>();
    return *sdk;
}

void setFacebookSdk(std::shared_ptr<FacebookSdk> sdk) {
    slot() = std::move(sdk);
}

}  // namespace platform::facebook
