// The advertising service of the game: wraps the advertising network's SDK (platform/ads), keeps
// adverts cached for the game's locations, answers whether one is ready, and logs the SDK's events.
// A singleton component, brought up by Game before the game controller. It has empty lists until
// initializeSDK, so caching before that only logs.
//
// The game uses only the SDK's default location and shows only rewarded videos (interstitials are
// cached but never shown). Main thread only; the SDK's events arrive on the main thread.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "anvil/common/core/SingletonBehaviour.h"
#include "platform/ads/AdsSdk.h"

namespace Quenlit::Glyphwell::Services::Ads {

class ChartboostManager : public Anvil::Common::Core::SingletonBehaviour<ChartboostManager> {
  public:
    enum class AdvertType : std::int32_t { None = 0, Interstitial = 1, RewardedVideo = 2 };
    static std::string_view Name(AdvertType type);

    using Location = platform::ads::Location;
    using ListenerId = std::uint32_t;
    using LocationCallback = std::function<void(const Location&)>;
    using ErrorCallback = std::function<void(const Location&, platform::ads::AdError)>;
    using RewardCallback = std::function<void(const Location&, std::int32_t reward)>;

    // Keeps the lists, subscribes its own log handlers, gives the SDK the user id and automatic
    // caching, caches every advert type of the list and follows connectivity.
    void initializeSDK(const std::string& userId, std::vector<AdvertType> adverts,
                       std::vector<Location> locations);
    // Asks the SDK for an advert of the type at every kept location (None asks for nothing).
    void CacheAds(AdvertType type);
    // An empty location means the SDK's default one.
    bool IsAdvertAvailable(AdvertType type, const Location& location = {}) const;

    // Subscribers to the SDK's events: each Set... adds one and returns its id; the overload with an
    // id and false removes it.
    ListenerId SetOnCompleteRewardedVideo(RewardCallback callback);
    void SetOnCompleteRewardedVideo(ListenerId id, bool set);
    ListenerId SetDidCacheRewardedVideoCallback(LocationCallback callback);
    void SetDidCacheRewardedVideoCallback(ListenerId id, bool set);
    ListenerId SetFailedCacheRewardedVideoCallback(ErrorCallback callback);
    void SetFailedCacheRewardedVideoCallback(ListenerId id, bool set);
    ListenerId SetDidCacheInterstitialCallback(LocationCallback callback);
    void SetDidCacheInterstitialCallback(ListenerId id, bool set);
    ListenerId SetFailedCacheInterstitialCallback(ErrorCallback callback);
    void SetFailedCacheInterstitialCallback(ListenerId id, bool set);
    ListenerId SetOnCompleteInterstitial(LocationCallback callback);
    void SetOnCompleteInterstitial(ListenerId id, bool set);
    ListenerId SetOnDismissInterstitial(LocationCallback callback);
    void SetOnDismissInterstitial(ListenerId id, bool set);
    ListenerId SetOnFailToLoadInterstitial(ErrorCallback callback);
    void SetOnFailToLoadInterstitial(ListenerId id, bool set);

    const std::vector<Location>& LocationsToCacheFor() const { return _locationsToCacheFor; }
    const std::vector<AdvertType>& AdvertsToCache() const { return _advertsToCache; }

    std::string_view typeName() const override { return "ChartboostManager"; }

  protected:
    void awake() override;
    void onDestroy() override;

  private:
    void _onNetworkConnectivityChanged(bool connected);
    void _unsubscribe();

    std::vector<Location> _locationsToCacheFor;
    std::vector<AdvertType> _advertsToCache;
    // The SDK events this manager listens to, for letting go at the end.
    std::vector<std::function<void()>> _unsubscribers;
    std::uint32_t _connectivityListener = 0;
};

}  // namespace Quenlit::Glyphwell::Services::Ads
