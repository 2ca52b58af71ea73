// A Facebook SDK for the social tests that keeps the arguments of every dialog it was asked to
// open and answers each one when the test says so (the shared fake records only dialog names).
#pragma once

#include <deque>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "platform/facebook/FacebookSdk.h"

namespace glwtest {

class RecordingFacebookSdk final : public platform::facebook::FacebookSdk {
  public:
    void Init(std::function<void()> onInitComplete) override {
        initialized = startsAtInit;
        if (initialized && onInitComplete) onInitComplete();
    }
    void ActivateApp() override {}
    bool IsInitialized() const override { return initialized; }
    bool IsLoggedIn() const override { return loggedIn; }
    void LogInWithReadPermissions(const std::vector<std::string>&, LoginCallback callback) override {
        if (callback) callback(nullptr);
    }
    void LogOut() override { loggedIn = false; }
    std::optional<platform::facebook::AccessToken> CurrentAccessToken() const override {
        return std::nullopt;
    }
    void GraphGet(const std::string& query, GraphCallback callback) override {
        graphQueries.push_back(query);
        pendingGraph.push_back(std::move(callback));
    }
    void AppRequest(const platform::facebook::AppRequestArgs& args, DialogCallback callback) override {
        appRequests.push_back(args);
        pendingDialogs.push_back(std::move(callback));
    }
    void ShareLink(const platform::facebook::ShareLinkArgs& args, DialogCallback callback) override {
        shareLinks.push_back(args);
        pendingDialogs.push_back(std::move(callback));
    }
    void FeedShare(const platform::facebook::FeedShareArgs&, DialogCallback callback) override {
        pendingDialogs.push_back(std::move(callback));
    }

    // Answers the oldest open dialog; false when none is open.
    bool answerDialog(const platform::facebook::DialogResult& result) {
        if (pendingDialogs.empty()) return false;
        auto callback = std::move(pendingDialogs.front());
        pendingDialogs.pop_front();
        if (callback) callback(&result);
        return true;
    }
    static platform::facebook::DialogResult done() { return {}; }
    static platform::facebook::DialogResult cancelled() {
        platform::facebook::DialogResult r;
        r.Cancelled = true;
        return r;
    }
    static platform::facebook::DialogResult failed(std::string error) {
        platform::facebook::DialogResult r;
        r.Error = std::move(error);
        return r;
    }
    // Answers the oldest Graph request with a reply body; false when none is waiting.
    bool answerGraph(const std::string& json) {
        if (pendingGraph.empty()) return false;
        auto callback = std::move(pendingGraph.front());
        pendingGraph.pop_front();
        platform::facebook::GraphResult r;
        r.RawResult = json;
        r.ResultDictionary = nlohmann::ordered_json::parse(json);
        if (callback) callback(&r);
        return true;
    }

    bool startsAtInit = true;
    bool initialized = false;
    bool loggedIn = false;
    std::vector<platform::facebook::AppRequestArgs> appRequests;
    std::vector<platform::facebook::ShareLinkArgs> shareLinks;
    std::vector<std::string> graphQueries;
    std::deque<DialogCallback> pendingDialogs;
    std::deque<GraphCallback> pendingGraph;
};

}  // namespace glwtest
