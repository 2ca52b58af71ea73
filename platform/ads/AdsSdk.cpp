/*
 * Answers advert requests without any network, either by always failing or by following a test's
 * script, and holds the one SDK the process uses. The desktop class keeps no adverts, so its cache
 * and show calls all end in a failed-load event. The fake class keeps a list of ready locations
 * for each kind of advert: a successful cache answer adds a location, and showing it takes it out
 * again. Calls change their own state first and then hand the event to laterImpl, which lets the
 * caller return before handlers run when an engine is running.
 */
#include "platform/ads/AdsSdk.h"

#include <algorithm>
#include <mutex>

#include "engine/Engine.h"

namespace platform::ads {

// The switch has no default, so a compiler can warn when a new enumerator has no text. A number
// cast to the enum from outside its range reaches the last return.
std::string_view name(AdError error) {
    switch (error) {
        case AdError::Internal:
            return "internal error";
        case AdError::InternetUnavailable:
            return "internet unavailable";
        case AdError::NetworkFailure:
            return "network failure";
        case AdError::NoAdFound:
            return "no ad found";
        case AdError::SessionNotStarted:
            return "session not started";
        case AdError::ImpressionAlreadyVisible:
            return "impression already visible";
        case AdError::UserCancellation:
            return "user cancellation";
        case AdError::InvalidLocation:
            return "invalid location";
    }
    return "unknown error";
}

// The raise function holds a plain pointer to the SDK, so the weak pointer is tested when the
// event is due, not when it is queued. An SDK that no shared pointer owns has an empty weak
// pointer, and its events are dropped.
void AdsSdk::laterImpl(std::weak_ptr<AdsSdk> alive, std::function<void()> raise) {
    auto guarded = [alive = std::move(alive), raise = std::move(raise)] {
        if (alive.lock()) raise();
    };
    // Without an engine the event runs inside the call that caused it, so callers must finish
    // their state changes before they reach this point.
    if (engine::Engine* running = engine::Engine::current())
        running->post(std::move(guarded));
    else
        guarded();
}

// Desktop ----------------------------------------------------------------------------------------

void DesktopAdsSdk::start(std::string_view, std::string_view) {
    // Set before the event is queued, so a didInitialize handler already sees isStarted() as true.
    _started = true;
    later(this, [](DesktopAdsSdk& sdk) { sdk.didInitialize.invoke(true); });
}

void DesktopAdsSdk::cacheRewardedVideo(const Location& location) {
    // The location is captured by value because the caller's string may be gone by the next frame.
    later(this, [location](DesktopAdsSdk& sdk) {
        sdk.didFailToLoadRewardedVideo.invoke(location, AdError::NoAdFound);
    });
}

void DesktopAdsSdk::cacheInterstitial(const Location& location) {
    later(this, [location](DesktopAdsSdk& sdk) {
        sdk.didFailToLoadInterstitial.invoke(location, AdError::NoAdFound);
    });
}

void DesktopAdsSdk::showRewardedVideo(const Location& location) {
    // Nothing is ever ready, so there is nothing to show: the same answer as a failed load.
    later(this, [location](DesktopAdsSdk& sdk) {
        sdk.didFailToLoadRewardedVideo.invoke(location, AdError::NoAdFound);
    });
}

void DesktopAdsSdk::showInterstitial(const Location& location) {
    later(this, [location](DesktopAdsSdk& sdk) {
        sdk.didFailToLoadInterstitial.invoke(location, AdError::NoAdFound);
    });
}

// Fake -------------------------------------------------------------------------------------------

namespace {

bool contains(const std::vector<Location>& list, const Location& location) {
    return std::find(list.begin(), list.end(), location) != list.end();
}

// Erasing the first match is enough, because the finish methods never add a location that is
// already listed.
void removeOne(std::vector<Location>& list, const Location& location) {
    const auto it = std::find(list.begin(), list.end(), location);
    if (it != list.end()) list.erase(it);
}

}  // namespace

void FakeAdsSdk::start(std::string_view id, std::string_view) {
    ++startCalls;
    appId = id;
    _started = startSucceeds;
    // Copied now, so the event reports the outcome this call had even if the test changes the
    // script before the next frame.
    const bool success = startSucceeds;
    later(this, [success](FakeAdsSdk& sdk) { sdk.didInitialize.invoke(success); });
}

void FakeAdsSdk::cacheRewardedVideo(const Location& location) {
    cacheRequests.push_back({"rewarded", location});
    // When this is off the request is only recorded, and nothing happens until the test calls the
    // finish method itself. When it is on, cacheSucceeds is read as the answer runs, not as the
    // request is made.
    if (answerCacheRequests)
        later(this,
              [location](FakeAdsSdk& sdk) { sdk.finishRewardedVideoCaching(location, sdk.cacheSucceeds); });
}

void FakeAdsSdk::cacheInterstitial(const Location& location) {
    cacheRequests.push_back({"interstitial", location});
    if (answerCacheRequests)
        later(this,
              [location](FakeAdsSdk& sdk) { sdk.finishInterstitialCaching(location, sdk.cacheSucceeds); });
}

bool FakeAdsSdk::hasRewardedVideo(const Location& location) const {
    return contains(_readyVideos, location);
}

bool FakeAdsSdk::hasInterstitial(const Location& location) const {
    return contains(_readyInterstitials, location);
}

// Raises its event directly rather than through later, so a test that calls it sees the handlers
// run before it returns.
void FakeAdsSdk::finishRewardedVideoCaching(const Location& location, bool success, AdError error) {
    if (!success) {
        didFailToLoadRewardedVideo.invoke(location, error);
        return;
    }
    // Caching the same location twice leaves one ready advert, which a single show uses up. The
    // list is updated before the event, so a handler can show the video straight away.
    if (!contains(_readyVideos, location)) _readyVideos.push_back(location);
    didCacheRewardedVideo.invoke(location);
}

void FakeAdsSdk::finishInterstitialCaching(const Location& location, bool success, AdError error) {
    if (!success) {
        didFailToLoadInterstitial.invoke(location, error);
        return;
    }
    if (!contains(_readyInterstitials, location)) _readyInterstitials.push_back(location);
    didCacheInterstitial.invoke(location);
}

// With "Default" ready and a reward of 25, the location moves to shownVideos, hasRewardedVideo
// turns false at once, and later didCompleteRewardedVideo carries 25, followed by
// didDismissRewardedVideo. With closeVideosEarly only the dismissal is raised.
void FakeAdsSdk::showRewardedVideo(const Location& location) {
    if (!contains(_readyVideos, location)) {
        later(this, [location](FakeAdsSdk& sdk) {
            sdk.didFailToLoadRewardedVideo.invoke(location, AdError::NoAdFound);
        });
        return;
    }
    shownVideos.push_back(location);
    removeOne(_readyVideos, location);  // a shown advert is used up
    const bool early = closeVideosEarly;
    const std::int32_t reward = videoReward;
    later(this, [location, early, reward](FakeAdsSdk& sdk) {
        if (!early) sdk.didCompleteRewardedVideo.invoke(location, reward);
        sdk.didDismissRewardedVideo.invoke(location);
    });
}

void FakeAdsSdk::showInterstitial(const Location& location) {
    if (!contains(_readyInterstitials, location)) {
        later(this, [location](FakeAdsSdk& sdk) {
            sdk.didFailToLoadInterstitial.invoke(location, AdError::NoAdFound);
        });
        return;
    }
    shownInterstitials.push_back(location);
    removeOne(_readyInterstitials, location);
    later(this, [location](FakeAdsSdk& sdk) {
        sdk.didCloseInterstitial.invoke(location);
        sdk.didDismissInterstitial.invoke(location);
    });
}

int FakeAdsSdk::countCacheRequests(std::string_view kind) const {
    int n = 0;
    // The comparison adds 1 for a match and 0 otherwise.
    for (const Request& r : cacheRequests) n += r.kind == kind;
    return n;
}

// The process-wide SDK ---------------------------------------------------------------------------

namespace {

// The mutex guards the pointer only, not calls made on the SDK behind it.
struct Current {
    std::mutex mutex;
    std::shared_ptr<AdsSdk> sdk;
};

Current& current() {
    static Current c;
    return c;
}

}  // namespace

AdsSdk& adsSdk() {
    Current& c = current();
    std::lock_guard<std::mutex> guard(c.mutex);
    // Created on first use, and through make_shared because later needs a shared owner to deliver
    // events. The returned reference is valid only while that SDK is owned, so fetch it again
    // after setAdsSdk.
    if (!c.sdk) c.sdk = std::make_shared<DesktopAdsSdk>();
    return *c.sdk;
}

void setAdsSdk(std::shared_ptr<AdsSdk> sdk) {
    Current& c = current();
    std::lock_guard<std::mutex> guard(c.mutex);
    c.sdk = std::move(sdk);
}

}  // namespace platform::ads
