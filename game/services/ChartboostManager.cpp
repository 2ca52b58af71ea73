/*
 * Turns the game's advert calls into requests to the shared ads SDK and keeps the stock of adverts
 * refilled. Waking starts the SDK; initializeSDK then stores the advert types and locations,
 * attaches handlers and makes the first requests. From there a completed video, a dismissed
 * interstitial or a regained connection leads back to CacheAds, which walks the stored locations.
 * The manager's own handlers are recorded for removal by _unsubscribe, whereas listeners added
 * through the Set... methods belong to their callers, who remove them by id.
 */
#include "game/services/ChartboostManager.h"

#include "anvil/common/logger/Log.h"
#include "game/controller/Game.h"
#include "glw/BuildSettings.h"

namespace Quenlit::Glyphwell::Services::Ads {

using Anvil::Common::Utilities::Logger::Log;
using platform::ads::AdError;
using platform::ads::AdsSdk;

namespace {

// Asked afresh on every use instead of keeping a reference, so each call works on the SDK that is
// current at that moment.
AdsSdk& sdk() {
    return platform::ads::adsSdk();
}

// Adds a listener to one of the SDK's events, and returns how to take it off again (a no-op when the
// SDK has been replaced or is gone by then).
template <class... Args, class F>
std::function<void()> listen(engine::Event<Args...> AdsSdk::*event, F handler,
                             std::uint32_t* idOut = nullptr) {
    AdsSdk& s = sdk();
    const std::uint32_t id = (s.*event).addListener(std::move(handler));
    if (idOut != nullptr) *idOut = id;
    // The id was issued by this SDK's event and means nothing to another one, so the removal is
    // tied to this instance. The weak pointer does that without keeping the SDK alive.
    std::weak_ptr<AdsSdk> alive = s.weak_from_this();
    return [alive, event, id] {
        if (auto held = alive.lock()) ((*held).*event).removeListener(id);
    };
}

// Works on the SDK that is current when called, unlike the function listen returns, which stays
// bound to the SDK it subscribed to.
template <class... Args>
void unlisten(engine::Event<Args...> AdsSdk::*event, std::uint32_t id) {
    (sdk().*event).removeListener(id);
}

}  // namespace

std::string_view ChartboostManager::Name(AdvertType type) {
    switch (type) {
        case AdvertType::None:
            return "None";
        case AdvertType::Interstitial:
            return "Interstitial";
        case AdvertType::RewardedVideo:
            return "RewardedVideo";
    }
    // The switch covers all three enumerators, so only a value cast from outside them, such as 7,
    // gets here.
    return "None";
}

void ChartboostManager::awake() {
    SingletonBehaviour::awake();
    // The base awake can leave this object destroyed; such an instance must not start the SDK.
    if (gameObject().isDestroyed()) return;
    // The SDK starts with the advertising account of the build and reports the outcome later, to the
    // game controller (which subscribes when it is created, just after this manager).
    sdk().start(glw::build::kChartboostAppId, glw::build::kChartboostAppSignature);
}

void ChartboostManager::onDestroy() {
    // Goes before the base teardown because the refill and connectivity handlers capture this and
    // would otherwise call into a dead object.
    _unsubscribe();
    SingletonBehaviour::onDestroy();
}

// Can run repeatedly: the list is emptied and the id returns to 0, which stands for no
// connectivity subscription, so a second call finds nothing to remove.
void ChartboostManager::_unsubscribe() {
    for (auto& off : _unsubscribers) off();
    _unsubscribers.clear();
    if (_connectivityListener != 0) Game::UnsubscribeNetworkConnectivityChanged(_connectivityListener);
    _connectivityListener = 0;
}

void ChartboostManager::initializeSDK(const std::string& userId, std::vector<AdvertType> adverts,
                                      std::vector<Location> locations) {
    // The lists are replaced before anything can call CacheAds, which reads the locations.
    _advertsToCache = std::move(adverts);
    _locationsToCacheFor = std::move(locations);

    // Drops the handlers of an earlier call. Without this, a second initializeSDK would log each
    // event twice and refill twice after each viewing.
    _unsubscribe();
    _unsubscribers.push_back(listen(&AdsSdk::didCacheInterstitial, [](const Location& location) {
        Log::Debug(
            "ChartboostManager: Caching Interstitial for location {0} succesful, use the "
            "SetDidCacheInterstitialCallback method to subscribe to this event",
            location);
    }));
    _unsubscribers.push_back(listen(&AdsSdk::didCacheRewardedVideo, [](const Location& location) {
        Log::Debug(
            "ChartboostManager: Caching Rewarded Video for location {0} succesful, use the "
            "SetDidCacheRewardedVideoCallback method to subscribe to this event",
            location);
    }));
    // The two load-failure handlers only log. This class asks again at the next completed video,
    // dismissed interstitial or regained connection, not on the failure itself.
    _unsubscribers.push_back(
        listen(&AdsSdk::didFailToLoadInterstitial, [](const Location& location, AdError error) {
            Log::Debug(
                "ChartboostManager: Caching interstitial for location {0} failed, use the "
                "SetFailedCacheInterstitialCallback method to subscribe to this event {1}",
                location, platform::ads::name(error));
        }));
    _unsubscribers.push_back(
        listen(&AdsSdk::didFailToLoadRewardedVideo, [](const Location& location, AdError error) {
            Log::Debug(
                "ChartboostManager: Caching Rewarded Video for location {0} failed, use the "
                "SetFailedCacheRewardedVideoCallback method to subscribe to this event {1}",
                location, platform::ads::name(error));
        }));
    // A finished video triggers requests at every kept location, not just the one that played it.
    _unsubscribers.push_back(
        listen(&AdsSdk::didCompleteRewardedVideo, [this](const Location& location, std::int32_t reward) {
            CacheAds(AdvertType::RewardedVideo);
            Log::Debug(
                "Successfully viewed rewarded video {0} for location {1}, use the SetOnCompleteRewardedVideo "
                "method to "
                "subscribe to this event",
                reward, location);
        }));
    _unsubscribers.push_back(listen(&AdsSdk::didDismissInterstitial, [this](const Location&) {
        CacheAds(AdvertType::Interstitial);
        Log::Debug("Successfully showed and closed interstitial");
    }));

    // The user id and automatic caching are set before the first requests below, so those go out
    // with both in place.
    sdk().setCustomId(userId);
    sdk().setAutoCacheAds(true);
    Log::Debug("ChartboostManager: Initialization successful");
    // The handlers are already attached, so the outcomes of these requests get logged. Two types
    // and three locations make six requests, and a type listed twice is requested twice.
    for (AdvertType type : _advertsToCache) CacheAds(type);
    _connectivityListener = Game::SubscribeNetworkConnectivityChanged(
        [this](bool connected) { _onNetworkConnectivityChanged(connected); });
}

// Requests without checking whether an advert is already held; a caller that wants to avoid this
// asks IsAdvertAvailable first, as the connectivity handler does.
void ChartboostManager::CacheAds(AdvertType type) {
    Log::Debug("ChartboostManager: Trying to cache ad => {0}", Name(type));
    for (const Location& location : _locationsToCacheFor) {
        switch (type) {
            case AdvertType::RewardedVideo:
                sdk().cacheRewardedVideo(location);
                break;
            case AdvertType::Interstitial:
                sdk().cacheInterstitial(location);
                break;
            case AdvertType::None:
                break;
        }
    }
}

bool ChartboostManager::IsAdvertAvailable(AdvertType type, const Location& location) const {
    // The conditional yields a temporary Location in both cases, a copy when the argument is not
    // empty. Binding it to a const reference keeps it alive until the function returns.
    const Location& at = location.empty() ? Location(platform::ads::DEFAULT_LOCATION) : location;
    switch (type) {
        case AdvertType::RewardedVideo:
            return sdk().hasRewardedVideo(at);
        case AdvertType::Interstitial:
            return sdk().hasInterstitial(at);
        case AdvertType::None:
            return false;
    }
    return false;
}

// Only the default location is checked, but a miss refills every kept one. If it holds a rewarded
// video and no interstitial, interstitials alone are requested, at each location. Both types are
// checked, whatever _advertsToCache lists.
void ChartboostManager::_onNetworkConnectivityChanged(bool connected) {
    if (!connected) return;
    if (!IsAdvertAvailable(AdvertType::Interstitial)) CacheAds(AdvertType::Interstitial);
    if (!IsAdvertAvailable(AdvertType::RewardedVideo)) CacheAds(AdvertType::RewardedVideo);
}

// Subscribers ------------------------------------------------------------------------------------

ChartboostManager::ListenerId ChartboostManager::SetOnCompleteRewardedVideo(RewardCallback callback) {
    // The callback goes straight onto the SDK's event and is not recorded in _unsubscribers, so it
    // outlives a repeated initializeSDK and this manager until its id is handed back with false.
    return sdk().didCompleteRewardedVideo.addListener(std::move(callback));
}
// Passing true changes nothing. An id counts only for the event that issued it, so it goes back to
// the overload of the same name; the pairs below follow the same rule.
void ChartboostManager::SetOnCompleteRewardedVideo(ListenerId id, bool set) {
    if (!set) unlisten(&AdsSdk::didCompleteRewardedVideo, id);
}
ChartboostManager::ListenerId ChartboostManager::SetDidCacheRewardedVideoCallback(LocationCallback callback) {
    return sdk().didCacheRewardedVideo.addListener(std::move(callback));
}
void ChartboostManager::SetDidCacheRewardedVideoCallback(ListenerId id, bool set) {
    if (!set) unlisten(&AdsSdk::didCacheRewardedVideo, id);
}
ChartboostManager::ListenerId ChartboostManager::SetFailedCacheRewardedVideoCallback(ErrorCallback callback) {
    return sdk().didFailToLoadRewardedVideo.addListener(std::move(callback));
}
void ChartboostManager::SetFailedCacheRewardedVideoCallback(ListenerId id, bool set) {
    if (!set) unlisten(&AdsSdk::didFailToLoadRewardedVideo, id);
}
ChartboostManager::ListenerId ChartboostManager::SetDidCacheInterstitialCallback(LocationCallback callback) {
    return sdk().didCacheInterstitial.addListener(std::move(callback));
}
void ChartboostManager::SetDidCacheInterstitialCallback(ListenerId id, bool set) {
    if (!set) unlisten(&AdsSdk::didCacheInterstitial, id);
}
ChartboostManager::ListenerId ChartboostManager::SetFailedCacheInterstitialCallback(ErrorCallback callback) {
    return sdk().didFailToLoadInterstitial.addListener(std::move(callback));
}
void ChartboostManager::SetFailedCacheInterstitialCallback(ListenerId id, bool set) {
    if (!set) unlisten(&AdsSdk::didFailToLoadInterstitial, id);
}
// Listens to the close event, which is separate from the dismiss event that
// SetOnDismissInterstitial and the manager's own refill use.
ChartboostManager::ListenerId ChartboostManager::SetOnCompleteInterstitial(LocationCallback callback) {
    return sdk().didCloseInterstitial.addListener(std::move(callback));
}
void ChartboostManager::SetOnCompleteInterstitial(ListenerId id, bool set) {
    if (!set) unlisten(&AdsSdk::didCloseInterstitial, id);
}
ChartboostManager::ListenerId ChartboostManager::SetOnDismissInterstitial(LocationCallback callback) {
    return sdk().didDismissInterstitial.addListener(std::move(callback));
}
void ChartboostManager::SetOnDismissInterstitial(ListenerId id, bool set) {
    if (!set) unlisten(&AdsSdk::didDismissInterstitial, id);
}
// Shares its event with SetFailedCacheInterstitialCallback, so a callback given to both runs twice
// for each failure.
ChartboostManager::ListenerId ChartboostManager::SetOnFailToLoadInterstitial(ErrorCallback callback) {
    return sdk().didFailToLoadInterstitial.addListener(std::move(callback));
}
void ChartboostManager::SetOnFailToLoadInterstitial(ListenerId id, bool set) {
    if (!set) unlisten(&AdsSdk::didFailToLoadInterstitial, id);
}

}  // namespace Quenlit::Glyphwell::Services::Ads
