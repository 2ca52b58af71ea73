/*
 * Records sign-in, Graph and dialog calls, picks each answer at call time and hands it to
 * deliverLater with its delayFrames. A queued answer is used once. With none left, sign-in reports
 * a cancel, a Graph query an error and a dialog a plain success, so a script must be queued before
 * the call it is meant for.
 */
#include "platform/facebook/FakeFacebookSdk.h"

#include "platform/common/Later.h"

namespace platform::facebook {

void FakeFacebookSdk::Init(std::function<void()> onInitComplete) {
    if (!startsAtInit) return;
    // The lambda holds a raw this, so the fake must still exist at delivery. The flag is set
    // first, so the callback already sees a started SDK.
    deliverLater([this, onInitComplete] {
        initialized = true;
        if (onInitComplete) onInitComplete();
    });
}

FakeFacebookSdk::LoginAnswer FakeFacebookSdk::success(const std::string& userId) {
    LoginAnswer answer;
    answer.result = LoginResult{};
    answer.result->RawResult = R"({"granted_permissions":["public_profile","user_friends"]})";
    answer.session = AccessToken{"standin:" + userId, userId};
    return answer;
}

FakeFacebookSdk::GraphAnswer FakeFacebookSdk::graph(const std::string& json, int delayFrames) {
    GraphResult result;
    result.RawResult = json;
    // The false argument turns parse exceptions off: bad JSON gives a discarded value, replaced by
    // null below, while Error stays empty.
    result.ResultDictionary = nlohmann::ordered_json::parse(json, nullptr, false);
    if (result.ResultDictionary.is_discarded()) result.ResultDictionary = nullptr;
    return {result, delayFrames};
}

void FakeFacebookSdk::LogInWithReadPermissions(const std::vector<std::string>& permissions,
                                               LoginCallback callback) {
    loginPermissions.push_back(permissions);
    LoginAnswer answer;
    answer.result = LoginResult{};
    answer.result->Cancelled = true;  // unscripted: the player closed the dialog
    if (!loginAnswers.empty()) {
        answer = loginAnswers.front();
        loginAnswers.pop_front();
    }
    deliverLater(
        [this, answer, callback] {
            // The session changes at delivery, not at the call, and before the callback so that it
            // can read the token. A cancelled, failed or missing result leaves an earlier session
            // in place.
            if (answer.result && answer.result->Error.empty() && !answer.result->Cancelled)
                session = answer.session;
            if (callback) callback(answer.result ? &*answer.result : nullptr);
        },
        answer.delayFrames);
}

void FakeFacebookSdk::GraphGet(const std::string& query, GraphCallback callback) {
    graphQueries.push_back(query);
    GraphAnswer answer;
    answer.result = GraphResult{};
    answer.result->Error = "no scripted reply for " + query;
    // The whole query string is the key, so "/me" and "/me?fields=id" have separate queues.
    if (auto found = graphAnswers.find(query); found != graphAnswers.end() && !found->second.empty()) {
        answer = found->second.front();
        found->second.pop_front();
    }
    deliverLater(
        [answer, callback] {
            if (callback) callback(answer.result ? &*answer.result : nullptr);
        },
        answer.delayFrames);
}

void FakeFacebookSdk::dialog(const std::string& name, DialogCallback callback) {
    dialogs.push_back(name);
    DialogAnswer answer;
    answer.result = DialogResult{};
    if (!dialogAnswers.empty()) {
        answer = dialogAnswers.front();
        dialogAnswers.pop_front();
    }
    deliverLater(
        [answer, callback] {
            // The pointer leads into the lambda's own copy, so it must not be kept after the
            // callback.
            if (callback) callback(answer.result ? &*answer.result : nullptr);
        },
        answer.delayFrames);
}

void FakeFacebookSdk::AppRequest(const AppRequestArgs&, DialogCallback callback) {
    dialog("AppRequest", std::move(callback));
}
void FakeFacebookSdk::ShareLink(const ShareLinkArgs&, DialogCallback callback) {
    dialog("ShareLink", std::move(callback));
}
void FakeFacebookSdk::FeedShare(const FeedShareArgs&, DialogCallback callback) {
    dialog("FeedShare", std::move(callback));
}

}  // namespace platform::facebook
