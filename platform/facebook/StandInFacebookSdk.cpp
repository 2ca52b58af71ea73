/*
 * Each answer is built inside work handed to deliverLater, and the result object lives on that
 * work's stack, so a callback must copy whatever it wants to keep. A sign-in changes _session only
 * when its delivered half runs, just before the callback, so IsLoggedIn does not turn true inside
 * the call itself.
 */
#include "platform/facebook/StandInFacebookSdk.h"

#include "platform/common/Later.h"

namespace platform::facebook {

// _userId is declared before _session, so it is already filled when the token is built from it:
// "42" gives the token "standin:42".
StandInFacebookSdk::StandInFacebookSdk(std::string userId)
    : _userId(std::move(userId)), _session(AccessToken{"standin:" + _userId, _userId}) {}

void StandInFacebookSdk::Init(std::function<void()> onInitComplete) {
    // Started at once, as the desktop SDK is, so the start-up's sign-in already finds it ready.
    _initialized = true;
    deliverLater([onInitComplete] {
        if (onInitComplete) onInitComplete();
    });
}

void StandInFacebookSdk::LogInWithReadPermissions(const std::vector<std::string>&, LoginCallback callback) {
    // The queued work captures this, so the object must still exist when it runs.
    deliverLater([this, callback] {
        _session = AccessToken{"standin:" + _userId, _userId};
        LoginResult result;
        result.RawResult = R"({"stand_in":true})";
        if (callback) callback(&result);
    });
}

void StandInFacebookSdk::GraphGet(const std::string& query, GraphCallback callback) {
    deliverLater([this, query, callback] {
        GraphResult result;
        // Searching backwards from position 0 makes this a prefix test.
        if (query.rfind("/me?fields", 0) == 0) {
            result.ResultDictionary = {{"id", _userId}, {"first_name", "Stand-in"}, {"last_name", _userId}};
            result.RawResult = result.ResultDictionary.dump();
        } else {
            result.Error = "the stand-in answers only /me";
        }
        if (callback) callback(&result);
    });
}

void StandInFacebookSdk::done(DialogCallback callback) {
    deliverLater([callback] {
        DialogResult result;
        if (callback) callback(&result);
    });
}

void StandInFacebookSdk::AppRequest(const AppRequestArgs&, DialogCallback callback) {
    done(std::move(callback));
}
void StandInFacebookSdk::ShareLink(const ShareLinkArgs&, DialogCallback callback) {
    done(std::move(callback));
}
void StandInFacebookSdk::FeedShare(const FeedShareArgs&, DialogCallback callback) {
    done(std::move(callback));
}

}  // namespace platform::facebook
