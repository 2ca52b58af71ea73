/*
 * Requests with a callback are answered through deliverLater with a result whose Error is set, so
 * the caller has returned from its own call first where delivery is deferred; a null callback
 * queues nothing.
 */
#include "platform/facebook/UnavailableFacebookSdk.h"

#include "platform/common/Later.h"

namespace platform::facebook {

namespace {
constexpr const char* kNotConfigured = "Facebook is not configured in this build";
}  // namespace

void UnavailableFacebookSdk::LogInWithReadPermissions(const std::vector<std::string>&,
                                                      LoginCallback callback) {
    if (!callback) return;
    deliverLater([callback] {
        LoginResult result;
        // The result lives only for the duration of the callback, which must copy the error text
        // to keep it.
        result.Error = kNotConfigured;
        callback(&result);
    });
}

void UnavailableFacebookSdk::GraphGet(const std::string&, GraphCallback callback) {
    if (!callback) return;
    deliverLater([callback] {
        GraphResult result;
        result.Error = kNotConfigured;
        callback(&result);
    });
}

void UnavailableFacebookSdk::AppRequest(const AppRequestArgs&, DialogCallback callback) {
    if (!callback) return;
    deliverLater([callback] {
        DialogResult result;
        result.Error = kNotConfigured;
        callback(&result);
    });
}

void UnavailableFacebookSdk::ShareLink(const ShareLinkArgs& args, DialogCallback callback) {
    (void)args;
    // AppRequest ignores its arguments, so an empty set is enough to reuse its null check and
    // error.
    AppRequest({}, std::move(callback));
}

void UnavailableFacebookSdk::FeedShare(const FeedShareArgs&, DialogCallback callback) {
    AppRequest({}, std::move(callback));
}

}  // namespace platform::facebook
