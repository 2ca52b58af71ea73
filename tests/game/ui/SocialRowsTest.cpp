// The rows of the friends and invite screens as their scene builds them: properties, the selection
// switch (the player's change reaches the callback, the code's does not), cloning from a pool, and
// the avatar downloaded over real loopback HTTP.
#include <gtest/gtest.h>

#include <chrono>
#include <memory>
#include <string>
#include <thread>

#include "anvil/common/core/ProcessState.h"
#include "anvil/common/download/DownloadManager.h"
#include "engine/Scene.h"
#include "engine/imaging/Jpeg.h"
#include "game/scene/SocialScene.h"
#include "game/ui/FriendEntryUI.h"
#include "game/ui/InviteFriendEntryUI.h"
#include "platform/http/CurlHttpClient.h"
#include "platform/http/EngineDispatcher.h"
#include "tests/harness/Harness.h"
#include "tests/platform/http/LoopbackServer.h"

using namespace Quenlit::Glyphwell;
using Quenlit::Anvil::Common::Utilities::Storage::Download;
using Quenlit::Anvil::Common::Utilities::Storage::DownloadManager;

namespace {

class SocialRowsTest : public ::testing::Test {
  protected:
    void SetUp() override {
        Quenlit::Anvil::Common::Core::resetProcessState();
        harness = std::make_unique<glwtest::Harness>();
        // The name matters: the taps below find their row by the path "List/Row".
        list = harness->scene().createObject("List");
        list->transform().stretch();
    }
    void TearDown() override {
        // The order counts. The default client is unset before the fixture gives up its own
        // reference, and the harness goes after both because the client's dispatcher was made from
        // its engine. Tests that did not start the server pass through here too, with a null
        // client.
        platform::http::setDefaultClient(nullptr);
        curl.reset();
        server.stop();
        harness.reset();
        Quenlit::Anvil::Common::Core::resetProcessState();
    }
    void startServer() {
        auto picture = engine::imaging::Picture::blank(8, 8, 3);
        // Three bytes make a pixel, so stepping by 3 sets just the first channel of each. The
        // width of 8 is what the download test later recognises the picture by.
        for (std::size_t i = 0; i < picture.pixels.size(); i += 3) picture.pixels[i] = 200;
        jpeg = engine::imaging::encodeJpeg(picture, 90).value();
        server.server.Get("/avatar.jpg", [this](const httplib::Request&, httplib::Response& res) {
            res.set_content(std::string(jpeg.begin(), jpeg.end()), "image/jpeg");
        });
        // Holds the reply until the test calls releaseHeld(), which lets a test decide which of
        // two downloads finishes last.
        server.server.Get("/slow.jpg", [this](const httplib::Request&, httplib::Response& res) {
            server.holdUntilReleased();
            res.set_content(std::string(jpeg.begin(), jpeg.end()), "image/jpeg");
        });
        // The request itself succeeds and claims to be a JPEG, so the failure arises when the
        // bytes are decoded, not in the transfer.
        server.server.Get("/broken.jpg", [](const httplib::Request&, httplib::Response& res) {
            res.set_content("not a picture", "image/jpeg");
        });
        server.start();
        curl = std::make_shared<platform::http::CurlHttpClient>(
            platform::http::ClientSettings{}, platform::http::engineDispatcher(harness->engine()));
        platform::http::setDefaultClient(curl);
    }
    // Steps frames until the condition holds or 10 s of real time pass. The wait uses the wall
    // clock because the HTTP traffic is real and does not follow the simulated frame time; the
    // short sleep gives the other threads room to work. The condition is tested once more at the
    // end, so success on the last frame still counts.
    bool framesUntil(const std::function<bool()>& done) {
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
        while (!done() && std::chrono::steady_clock::now() < deadline) {
            harness->step();
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
        }
        return done();
    }

    std::unique_ptr<glwtest::Harness> harness;
    engine::GameObject* list = nullptr;
    glwtest::LoopbackServer server;
    std::shared_ptr<platform::http::CurlHttpClient> curl;
    std::vector<std::uint8_t> jpeg;
};

TEST_F(SocialRowsTest, FriendRowShowsNameLevelRankAndTheGiftMarker) {
    UI::FriendEntryUI* row = Scene::SocialScene::BuildFriendEntry(harness->scene(), list);
    EXPECT_EQ(row->ItemID(), "");
    row->Name("Ada Lovelace");
    row->Level("Level 120");
    row->Rank("#3");
    row->ItemID("1001");
    EXPECT_EQ(row->Name(), "Ada Lovelace");
    EXPECT_EQ(row->Level(), "Level 120");
    EXPECT_EQ(row->Rank(), "#3");
    row->GiftActive(true);
    // The image is the marker for no gift, so it is enabled exactly when GiftActive is false.
    EXPECT_FALSE(row->GiftImageInactive->enabled());
    row->GiftActive(false);
    EXPECT_TRUE(row->GiftImageInactive->enabled());

    // A clone from the pool points at its own parts and starts without an id.
    auto* copy = harness->scene().instantiate(row->gameObject(), list)->getComponent<UI::FriendEntryUI>();
    // The source row holds the id "1001" at this point, so the empty id shows that cloning does
    // not carry it over.
    EXPECT_EQ(copy->ItemID(), "");
    copy->Name("Grace");
    EXPECT_EQ(row->Name(), "Ada Lovelace");
}

TEST_F(SocialRowsTest, ThePlayersSwitchReachesTheCallbackAndTheCodesDoesNot) {
    UI::InviteFriendEntryUI* row = Scene::SocialScene::BuildInviteFriendEntry(harness->scene(), list);
    auto* copy =
        harness->scene().instantiate(row->gameObject(), list)->getComponent<UI::InviteFriendEntryUI>();
    row->gameObject().setActive(false);  // a pool's template stays hidden
    // The clone gets its own name so that the tap path reaches it and not the template it was made
    // from.
    copy->gameObject().setName("Row");
    int calls = 0;
    copy->OnSelectedCallback = [&calls] { ++calls; };
    harness->step();

    copy->Selected(true);
    EXPECT_TRUE(copy->Selected());
    EXPECT_EQ(calls, 0) << "set by the code";
    // The switch was on, so the player's tap turns it off. The callback therefore has to fire for
    // switching off as well as on.
    ASSERT_TRUE(harness->tap("List/Row"));
    EXPECT_FALSE(copy->Selected());
    EXPECT_EQ(calls, 1) << "changed by the player";
    EXPECT_FALSE(row->Selected()) << "the template's switch is its own";
    // With no callback set, a tap must still flip the switch without trying to call anything.
    copy->OnSelectedCallback = nullptr;
    ASSERT_TRUE(harness->tap("List/Row"));
    EXPECT_TRUE(copy->Selected());
}

TEST_F(SocialRowsTest, AvatarDownloadsAtHighestPriorityInTheConfigGroupAndFailuresKeepThePlaceholder) {
    startServer();
    UI::InviteFriendEntryUI* row = Scene::SocialScene::BuildInviteFriendEntry(harness->scene(), list);
    // Stands in for the picture of the row's previous friend, so that the null check after the
    // call proves it was removed and not merely absent from the start.
    row->m_Avatar->setOverrideSprite(std::make_shared<engine::Sprite>());

    row->Avatar(server.url("/avatar.jpg"));
    EXPECT_EQ(row->m_Avatar->overrideSprite(), nullptr) << "cleared when a new avatar is asked for";
    // The queue is read before any frame has run, so the download is still waiting in it and its
    // priority and group can be inspected.
    const auto queue = DownloadManager::Instance()->Queue();
    ASSERT_EQ(queue.size(), 1u);
    EXPECT_EQ(queue[0]->PriorityInQueue(), Download::Priority::Highest);
    EXPECT_EQ(queue[0]->Group(), "config");
    ASSERT_TRUE(framesUntil([&] { return row->m_Image->texture() != nullptr; }));
    EXPECT_EQ(row->m_Image->texture()->width, 8);

    // Reused for a friend whose picture does not decode: the old face goes, the placeholder stays.
    row->m_Avatar->setOverrideSprite(std::make_shared<engine::Sprite>());
    row->Avatar(server.url("/broken.jpg"));
    // Checked before the next frame: the 8-pixel picture from the first download is dropped at the
    // moment of the request, not when the new one fails.
    EXPECT_EQ(row->m_Image->texture(), nullptr);
    // A failed picture leaves no texture to wait for, so the emptied queue is the sign that the
    // download has ended.
    ASSERT_TRUE(framesUntil([] { return DownloadManager::Instance()->Queue().empty(); }));
    EXPECT_EQ(row->m_Avatar->overrideSprite(), nullptr);
    EXPECT_EQ(row->m_Image->texture(), nullptr);
}

TEST_F(SocialRowsTest, ALateAvatarOfTheRowsLastFriendIsIgnored) {
    startServer();
    UI::InviteFriendEntryUI* row = Scene::SocialScene::BuildInviteFriendEntry(harness->scene(), list);
    row->Avatar(server.url("/slow.jpg"));
    // A few frames let the first request get under way before the row is given its second address.
    harness->step(3);
    // The second picture cannot be decoded, so any texture found at the end could only have come
    // from the first friend's late reply.
    row->Avatar(server.url("/broken.jpg"));
    // The slow reply is still held, so a queue of one means that the second download has finished
    // and the first is the one left. Releasing it now makes the older answer arrive last.
    ASSERT_TRUE(framesUntil([] { return DownloadManager::Instance()->Queue().size() == 1; }));
    server.releaseHeld();
    ASSERT_TRUE(framesUntil([] { return DownloadManager::Instance()->Queue().empty(); }));
    EXPECT_EQ(row->m_Image->texture(), nullptr)
        << "the first friend's picture arrived after the row moved on";
}

}  // namespace
