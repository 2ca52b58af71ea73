// The advertising network's SDK (Chartboost): started with the game's advertising account, it
// downloads adverts in the background ("caching") for named locations of the game and shows them
// full screen. The game needs: a custom user id, automatic caching, caching a rewarded video or an
// interstitial at a location, whether one is ready there, showing a rewarded video, and the events
// below.
//
// Three implementations: DesktopAdsSdk (the desktop has no advertising network: it starts, never
// has an advert, and reports every cache request as failed with "no ad found"), FakeAdsSdk
// (scriptable, for tests: caches on request, plays whole videos and pays their reward), and the
// phone's SDK, which is not part of this build.
//
// Threads: main thread only; every event is raised on the main thread, never from inside the call
// that caused it (an SDK answers later), so a handler may call the SDK again.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/Event.h"

namespace platform::ads {

// A named place in the game where adverts are shown.
using Location = std::string;
inline constexpr const char* DEFAULT_LOCATION = "Default";

// Why an advert could not be cached or shown. name() gives the text the game logs.
enum class AdError : std::int32_t {
    Internal,
    InternetUnavailable,
    NetworkFailure,
    NoAdFound,
    SessionNotStarted,
    ImpressionAlreadyVisible,
    UserCancellation,
    InvalidLocation,
};
std::string_view name(AdError error);

class AdsSdk : public std::enable_shared_from_this<AdsSdk> {
  public:
    virtual ~AdsSdk() = default;

    // Starts the SDK with the advertising account (app id and signature: settings of the build; the
    // signature is never logged). `didInitialize` reports the outcome.
    virtual void start(std::string_view appId, std::string_view appSignature) = 0;
    virtual bool isStarted() const = 0;
    // Whether an advertising network stands behind this SDK at all (the desktop's has none, so it
    // can never have an advert to show).
    virtual bool hasNetwork() const { return true; }

    virtual void setCustomId(std::string_view id) = 0;
    virtual void setAutoCacheAds(bool autoCache) = 0;

    virtual void cacheRewardedVideo(const Location& location) = 0;
    virtual void cacheInterstitial(const Location& location) = 0;
    virtual bool hasRewardedVideo(const Location& location) const = 0;
    virtual bool hasInterstitial(const Location& location) const = 0;
    virtual void showRewardedVideo(const Location& location) = 0;
    virtual void showInterstitial(const Location& location) = 0;

    // Events.
    engine::Event<bool> didInitialize;
    engine::Event<const Location&> didCacheRewardedVideo;
    engine::Event<const Location&, AdError> didFailToLoadRewardedVideo;
    // A rewarded video watched to its end, with the reward the network gives for it.
    engine::Event<const Location&, std::int32_t> didCompleteRewardedVideo;
    engine::Event<const Location&> didDismissRewardedVideo;
    engine::Event<const Location&> didCacheInterstitial;
    engine::Event<const Location&, AdError> didFailToLoadInterstitial;
    engine::Event<const Location&> didCloseInterstitial;
    engine::Event<const Location&> didDismissInterstitial;

  protected:
    // Raises an event on the main thread after the current call has returned: at the next frame of
    // the running engine, or at once when there is no engine (command-line tools). Dropped when the
    // SDK is gone by then (SDKs are held in shared pointers).
    template <class Self, class F>
    static void later(Self* self, F raise) {
        laterImpl(self->weak_from_this(), [self, raise = std::move(raise)] { raise(*self); });
    }

  private:
    static void laterImpl(std::weak_ptr<AdsSdk> alive, std::function<void()> raise);
};

// The desktop: no advertising network. Starting succeeds; nothing is ever cached.
class DesktopAdsSdk : public AdsSdk {
  public:
    void start(std::string_view appId, std::string_view appSignature) override;
    bool isStarted() const override { return _started; }
    bool hasNetwork() const override { return false; }
    void setCustomId(std::string_view id) override { _customId = id; }
    void setAutoCacheAds(bool autoCache) override { _autoCache = autoCache; }
    void cacheRewardedVideo(const Location& location) override;
    void cacheInterstitial(const Location& location) override;
    bool hasRewardedVideo(const Location&) const override { return false; }
    bool hasInterstitial(const Location&) const override { return false; }
    void showRewardedVideo(const Location& location) override;
    void showInterstitial(const Location& location) override;

    const std::string& customId() const { return _customId; }
    bool autoCache() const { return _autoCache; }

  private:
    bool _started = false;
    bool _autoCache = false;
    std::string _customId;
};

// A scriptable network for tests. Cache requests are recorded and answered by the test (or at once
// when `answerCacheRequests` is set); a shown rewarded video plays to its end and pays `videoReward`
// (unless `closeVideosEarly`, which closes it before the end: no reward).
class FakeAdsSdk : public AdsSdk {
  public:
    struct Request {
        std::string kind;  // "rewarded" or "interstitial"
        Location location;
    };

    void start(std::string_view appId, std::string_view appSignature) override;
    bool isStarted() const override { return _started; }
    bool hasNetwork() const override { return network; }
    void setCustomId(std::string_view id) override { customId = id; }
    void setAutoCacheAds(bool on) override { autoCache = on; }
    void cacheRewardedVideo(const Location& location) override;
    void cacheInterstitial(const Location& location) override;
    bool hasRewardedVideo(const Location& location) const override;
    bool hasInterstitial(const Location& location) const override;
    void showRewardedVideo(const Location& location) override;
    void showInterstitial(const Location& location) override;

    // Script.
    bool network = true;
    bool startSucceeds = true;
    // Cache requests answered by themselves: with success (an advert becomes ready) or not.
    bool answerCacheRequests = false;
    bool cacheSucceeds = true;
    std::int32_t videoReward = 25;
    bool closeVideosEarly = false;
    // Answers a cache request now (an advert is ready afterwards when it succeeded).
    void finishRewardedVideoCaching(const Location& location, bool success,
                                    AdError error = AdError::NoAdFound);
    void finishInterstitialCaching(const Location& location, bool success,
                                   AdError error = AdError::NoAdFound);

    // Record.
    std::string appId;
    std::string customId;
    bool autoCache = false;
    int startCalls = 0;
    std::vector<Request> cacheRequests;
    std::vector<Location> shownVideos;
    std::vector<Location> shownInterstitials;
    int countCacheRequests(std::string_view kind) const;

  private:
    bool _started = false;
    std::vector<Location> _readyVideos, _readyInterstitials;
};

// The process-wide SDK (a DesktopAdsSdk until another is set; nullptr restores that).
AdsSdk& adsSdk();
void setAdsSdk(std::shared_ptr<AdsSdk> sdk);

}  // namespace platform::ads
