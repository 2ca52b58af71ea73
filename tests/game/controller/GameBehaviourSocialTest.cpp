// The controller's sharing: ask a friend (screenshot, then Facebook's link-share dialog or the native
// share sheet) and share the game's short link (share sheet, analytics, thanks).
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "anvil/accounts/FacebookManager.h"
#include "engine/Console.h"
#include "game/config/GameConfig.h"
#include "game/controller/GameBehaviour.h"
#include "game/services/ScreenshotUtil.h"
#include "glw/BuildSettings.h"
#include "tests/game/controller/ControllerTestSupport.h"
#include "tests/game/controller/RecordingFacebookSdk.h"

using namespace Quenlit::Glyphwell;
using platform::native::ShareResult;
using Quenlit::Anvil::Services::Accounts::FacebookManager;

namespace {

// The names of the events the game reports, in order.
struct RecordingAnalytics : platform::analytics::AnalyticsClient {
    std::vector<std::string> events;
    void reportEvent(platform::analytics::Event event) override { events.push_back(std::move(event.name)); }
};

class GameBehaviourSocialTest : public glwtest::ControllerTest {
  protected:
    void SetUp() override {
        ControllerTest::SetUp();
        sdk = std::make_shared<glwtest::RecordingFacebookSdk>();
        platform::facebook::setFacebookSdk(sdk);
        platform::analytics::setClient(analytics);
        controller = GameBehaviour::Instance();
        frames(5);                  // the built-in configuration
        analytics->events.clear();  // the start-up's sign-in reports its own
    }
    void TearDown() override {
        platform::analytics::setClient(nullptr);
        ControllerTest::TearDown();
        platform::facebook::setFacebookSdk(nullptr);
    }
    engine::ConsoleCapture quiet;  // the capture's progress lines
    // Frames until the controller's capture has ended (its file is written on a worker thread).
    void waitForCapture() {
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
        do {
            frames(1);
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        } while (controller->Screenshots()->IsTakingScreenshot() &&
                 std::chrono::steady_clock::now() < deadline);
    }

    std::shared_ptr<glwtest::RecordingFacebookSdk> sdk;
    std::shared_ptr<RecordingAnalytics> analytics = std::make_shared<RecordingAnalytics>();
    GameBehaviour* controller = nullptr;
};

TEST_F(GameBehaviourSocialTest, AskAFriendWithoutFacebookOffersTheScreenshotAndStoreLinkOnTheShareSheet) {
    FacebookManager::Instance();
    sdk->initialized = false;  // Facebook not configured: its SDK never started
    ASSERT_FALSE(FacebookManager::Instance()->IsReady());
    controller->AskAFriend();
    frames(2);
    controller->AskAFriend();  // pressed again during the capture: nothing more
    waitForCapture();
    ASSERT_EQ(plugin->shareSheets.size(), 1u);
    const auto& sheet = plugin->shareSheets[0];
    EXPECT_EQ(sheet.text, "Can you help me with this word puzzle in Glyphwell?");
    EXPECT_EQ(sheet.url, glw::build::kStoreUrl);
    EXPECT_EQ(std::filesystem::path(sheet.imagePath).parent_path(), temp->path());
    EXPECT_TRUE(std::filesystem::exists(sheet.imagePath));
    EXPECT_TRUE(sdk->shareLinks.empty());

    controller->AskAFriend();  // after the capture has ended: a new one
    waitForCapture();
    EXPECT_EQ(plugin->shareSheets.size(), 2u);
}

TEST_F(GameBehaviourSocialTest, AskAFriendWithFacebookOpensTheLinkShareDialogWithTheScreenshot) {
    FacebookManager::Instance();
    ASSERT_TRUE(FacebookManager::Instance()->IsReady());
    controller->AskAFriend();
    waitForCapture();
    ASSERT_EQ(sdk->shareLinks.size(), 1u);
    const auto& args = sdk->shareLinks[0];
    EXPECT_EQ(args.ContentURL, glw::build::kStoreUrl);
    EXPECT_EQ(args.ContentTitle, "TTL");
    EXPECT_EQ(args.ContentDescription, "desc");
    EXPECT_EQ(args.PhotoURL, "file://" + controller->Screenshots()->DiskFile());
    EXPECT_TRUE(plugin->shareSheets.empty());
    // A dialog the player closed is left at that.
    EXPECT_TRUE(sdk->answerDialog(glwtest::RecordingFacebookSdk::cancelled()));
    frames(2);
    EXPECT_TRUE(plugin->shareSheets.empty());
    EXPECT_TRUE(analytics->events.empty());
}

TEST_F(GameBehaviourSocialTest, AskAFriendWhoseFacebookDialogCannotOpenGoesOutOnTheShareSheet) {
    // Without a browser the desktop's dialog fails to open: the press still reaches the player, on
    // the share sheet (on the desktop: the link and the picture on the clipboard, with a toast).
    FacebookManager::Instance();
    ASSERT_TRUE(FacebookManager::Instance()->IsReady());
    controller->AskAFriend();
    waitForCapture();
    ASSERT_EQ(sdk->shareLinks.size(), 1u);
    EXPECT_TRUE(sdk->answerDialog(glwtest::RecordingFacebookSdk::failed("the browser could not be opened")));
    frames(2);
    ASSERT_EQ(plugin->shareSheets.size(), 1u);
    EXPECT_EQ(plugin->shareSheets[0].url, glw::build::kStoreUrl);
    EXPECT_EQ(plugin->shareSheets[0].imagePath, controller->Screenshots()->DiskFile());
}

TEST_F(GameBehaviourSocialTest, ShareBranchLinkOffersTheShortLinkAndThanksWhateverTheSheetReports) {
    for (ShareResult result : {ShareResult::Cancelled, ShareResult::Shared}) {
        analytics->events.clear();
        engine->input().queuePointerDown({540, 960});
        engine->input().queuePointerUp({540, 960});
        frames(1);
        controller->ShareBranchLink();
        ASSERT_FALSE(plugin->shareSheets.empty());
        const auto& sheet = plugin->shareSheets.back();
        EXPECT_EQ(sheet.text, "Come and play Glyphwell with me!");
        EXPECT_EQ(sheet.url, GameConfig::Config()->GameDataConfig.AppBranchLink);
        EXPECT_TRUE(sheet.imagePath.empty());
        const engine::Vector2 touch = engine->canvas().canvasToScreen({540, 960});
        EXPECT_FLOAT_EQ(sheet.anchorX, touch.x);
        EXPECT_FLOAT_EQ(sheet.anchorY, touch.y);
        EXPECT_TRUE(analytics->events.empty()) << "nothing until the sheet closes";
        ASSERT_TRUE(plugin->closeShareSheet(result));
        EXPECT_EQ(analytics->events, std::vector<std::string>{"share"});
    }
}

}  // namespace
