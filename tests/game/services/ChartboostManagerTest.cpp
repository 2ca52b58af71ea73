// The advert manager over a scriptable network: its lists, the log line of every event of the SDK in
// order, caching at each kept location, and what coming back online asks for.
#include <gtest/gtest.h>

#include "game/controller/Game.h"
#include "game/controller/GameBehaviour.h"
#include "game/services/ChartboostManager.h"
#include "platform/ads/AdsSdk.h"
#include "tests/game/controller/ControllerTestSupport.h"

using namespace Quenlit::Glyphwell;
using platform::ads::AdError;
using Services::Ads::ChartboostManager;

namespace {

// Every test gets its own fixture from the controller harness, and the ads and sink objects used
// below come from that base class rather than from here.
class ChartboostManagerTest : public glwtest::ControllerTest {
  protected:
    // Starts the manager with rewarded video listed before interstitial, an order that the request
    // and log checks below depend on. With the default single location, one start asks for two
    // adverts.
    ChartboostManager* start(std::vector<ChartboostManager::Location> locations = {"Default"}) {
        auto* manager = ChartboostManager::Instance();
        manager->initializeSDK(
            "user",
            {ChartboostManager::AdvertType::RewardedVideo, ChartboostManager::AdvertType::Interstitial},
            std::move(locations));
        return manager;
    }
};

TEST_F(ChartboostManagerTest, BeforeTheStartCachingOnlyLogs) {
    auto* manager = ChartboostManager::Instance();
    // Drops what was logged up to here, including while the manager was being made, so the
    // comparison below sees the CacheAds call alone.
    sink->take();
    manager->CacheAds(ChartboostManager::AdvertType::RewardedVideo);
    // The log line is written although no request goes out, so that line by itself does not show
    // that an advert was asked for.
    EXPECT_TRUE(ads->cacheRequests.empty());
    EXPECT_EQ(sink->messages(),
              std::vector<std::string>{"ChartboostManager: Trying to cache ad => RewardedVideo"});
    EXPECT_EQ(ads->startCalls, 1) << "the manager starts the SDK when it is made";
}

TEST_F(ChartboostManagerTest, InitializationGivesTheIdAndCachesEveryTypeAtEveryLocation) {
    sink->take();
    start({"Default", "Shop"});
    EXPECT_EQ(ads->customId, "user");
    EXPECT_TRUE(ads->autoCache);
    // Two types at two locations make four requests, with the types as the outer loop: rewarded at
    // Default, rewarded at Shop, interstitial at Default, interstitial at Shop. The assert stops
    // the test before the indexing below could run past the end.
    ASSERT_EQ(ads->cacheRequests.size(), 4u);
    EXPECT_EQ(ads->cacheRequests[0].kind, "rewarded");
    EXPECT_EQ(ads->cacheRequests[1].location, "Shop");
    EXPECT_EQ(ads->cacheRequests[2].kind, "interstitial");
    // The caching line is written once for each type and not for each location, so four requests
    // leave two such lines after the success line.
    const std::vector<std::string> expected = {"ChartboostManager: Initialization successful",
                                               "ChartboostManager: Trying to cache ad => RewardedVideo",
                                               "ChartboostManager: Trying to cache ad => Interstitial"};
    EXPECT_EQ(sink->messages(), expected);
    ads->cacheRequests.clear();
    ChartboostManager::Instance()->CacheAds(ChartboostManager::AdvertType::None);
    EXPECT_TRUE(ads->cacheRequests.empty()) << "None asks for nothing";
}

TEST_F(ChartboostManagerTest, EveryEventOfTheSdkIsLogged) {
    start();
    sink->take();
    ads->finishRewardedVideoCaching("Default", true);
    // On a failure the words for the error are appended straight after the subscription hint, so
    // the expected line ends in "network failure".
    ads->finishRewardedVideoCaching("Default", false, AdError::NetworkFailure);
    ads->finishInterstitialCaching("Default", true);
    ads->finishInterstitialCaching("Default", false, AdError::NoAdFound);
    // Using up an advert asks for its replacement first and logs the event second. That is why
    // each of these last two events yields two lines, the caching line ahead of its own.
    ads->didCompleteRewardedVideo.invoke("Default", 25);
    ads->didDismissInterstitial.invoke("Default");
    const std::vector<std::string> expected = {
        "ChartboostManager: Caching Rewarded Video for location Default succesful, use the "
        "SetDidCacheRewardedVideoCallback method to subscribe to this event",
        "ChartboostManager: Caching Rewarded Video for location Default failed, use the "
        "SetFailedCacheRewardedVideoCallback method to subscribe to this event network failure",
        "ChartboostManager: Caching Interstitial for location Default succesful, use the "
        "SetDidCacheInterstitialCallback method to subscribe to this event",
        "ChartboostManager: Caching interstitial for location Default failed, use the "
        "SetFailedCacheInterstitialCallback method to subscribe to this event no ad found",
        "ChartboostManager: Trying to cache ad => RewardedVideo",
        "Successfully viewed rewarded video 25 for location Default, use the SetOnCompleteRewardedVideo "
        "method to "
        "subscribe to this event",
        "ChartboostManager: Trying to cache ad => Interstitial",
        "Successfully showed and closed interstitial"};
    // The whole list is compared, so an extra line, a missing line or a changed order fails as
    // well as changed wording.
    EXPECT_EQ(sink->messages(), expected);
}

TEST_F(ChartboostManagerTest, ComingOnlineAsksOnlyForWhatIsNotReady) {
    start();
    // Only the rewarded video is reported as cached. The interstitial asked for by start() is
    // still pending, which makes it the one advert not ready when the network returns.
    ads->finishRewardedVideoCaching("Default", true);
    Game::Instance();
    GameBehaviour::Instance()->_adsInitialized = true;  // this test follows the manager alone
    // start() has already made two requests; they are cleared so that the counts below cover the
    // connectivity events alone.
    ads->cacheRequests.clear();
    Game::Instance()->NetworkConnectivityChangedEvent(false);
    EXPECT_TRUE(ads->cacheRequests.empty()) << "going offline asks for nothing";
    Game::Instance()->NetworkConnectivityChangedEvent(true);
    ASSERT_EQ(ads->cacheRequests.size(), 1u);
    EXPECT_EQ(ads->cacheRequests[0].kind, "interstitial");
}

TEST_F(ChartboostManagerTest, SubscribersComeAndGo) {
    auto* manager = start();
    int rewards = 0;
    // Subscribing returns an id, and the overload taking that id with false removes the same
    // handler again.
    const auto id =
        manager->SetOnCompleteRewardedVideo([&rewards](const std::string&, std::int32_t r) { rewards += r; });
    ads->didCompleteRewardedVideo.invoke("Default", 5);
    manager->SetOnCompleteRewardedVideo(id, false);
    ads->didCompleteRewardedVideo.invoke("Default", 5);
    // The first event adds 5 and the second comes after the removal. A handler still subscribed
    // would have brought the sum to 10.
    EXPECT_EQ(rewards, 5);
    // Adverts were asked for, but no caching was reported as finished in this test, and a request
    // alone does not make an advert available.
    EXPECT_TRUE(manager->IsAdvertAvailable(ChartboostManager::AdvertType::RewardedVideo) == false);
}

}  // namespace
