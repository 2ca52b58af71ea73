/*
 * Checks the plug-in through which the game reaches its platform: the desktop version with its
 * surroundings replaced, and the scripted fake that other code can be tested with. Toasts, network
 * interfaces and clipboard failures come from callbacks the tests install, so results do not
 * depend on the machine's own state. Share sheets are followed from the call, through the
 * clipboard and toast, to the result delivered by the next engine step. The current plug-in and
 * the backend client are process-wide, so tests that replace them put them back for the tests that
 * follow.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "engine/Engine.h"
#include "platform/backend/RestBackendClient.h"
#include "platform/native/NativePlugin.h"

namespace {

using namespace platform::native;

// Sixteen lower-case hex digits, the same on a second call and from a second object. npos from
// find_first_not_of means that no other character was found.
TEST(DesktopNativePlugin, DeviceIdentifierIsStableHexAndNotTheRawMachineId) {
    DesktopNativePlugin plugin;
    const std::string id = plugin.deviceUniqueIdentifier();
    ASSERT_EQ(id.size(), 16u);
    EXPECT_EQ(id.find_first_not_of("0123456789abcdef"), std::string::npos) << id;
    EXPECT_EQ(plugin.deviceUniqueIdentifier(), id);
    DesktopNativePlugin another;
    EXPECT_EQ(another.deviceUniqueIdentifier(), id);  // a property of the machine, not of the object
}

// An unregistered id gives false from the query but an exception from the launch. Once registered,
// the callback runs inside launchApp, as the count is checked right after it.
TEST(DesktopNativePlugin, KnowsOnlyRegisteredAppsAndLaunchesThem) {
    DesktopNativePlugin plugin;
    EXPECT_FALSE(plugin.hasLaunchIntent("com.quenlit.other"));
    EXPECT_THROW(plugin.launchApp("com.quenlit.other"), NativePluginError);
    int launched = 0;
    plugin.registerApp("com.quenlit.other", [&] { ++launched; });
    EXPECT_TRUE(plugin.hasLaunchIntent("com.quenlit.other"));
    plugin.launchApp("com.quenlit.other");
    EXPECT_EQ(launched, 1);
}

TEST(NativePlugin, ProcessWidePluginCanBeReplacedAndRestored) {
    auto fake = std::make_shared<FakeNativePlugin>();
    fake->deviceId = "scripted";
    setNativePlugin(fake);
    EXPECT_EQ(nativePlugin().deviceUniqueIdentifier(), "scripted");
    // Makes the next query throw and is used up by it. The query that threw is recorded too, hence
    // two entries below.
    fake->queryFailure = "broken";
    EXPECT_THROW(nativePlugin().hasLaunchIntent("x"), NativePluginError);
    EXPECT_FALSE(nativePlugin().hasLaunchIntent("x"));  // the failure was for one call
    EXPECT_EQ(fake->queries.size(), 2u);
    // Null brings back a desktop plug-in. This also keeps the fake from answering in later tests.
    setNativePlugin(nullptr);
    EXPECT_NE(dynamic_cast<DesktopNativePlugin*>(&nativePlugin()), nullptr);
}

}  // namespace

namespace {

using namespace platform::native;

// The desktop's share sheet: the content on the clipboard, a toast saying so, and the sheet closed
// at the next frame, never inside the call.
TEST(DesktopNativePlugin, ShareSheetCopiesToTheClipboardShowsAToastAndClosesAtTheNextFrame) {
    // Supplies the clipboard that is read below and the frames that close the sheets. The plug-in
    // is not handed it, so it has to stay alive for the whole test.
    engine::Engine engine;
    DesktopNativePlugin plugin;
    std::vector<std::string> toasts;
    plugin.setToastPresenter([&toasts](const std::string& t) { toasts.push_back(t); });
    std::vector<ShareResult> closed;

    ShareSheet link;
    link.text = "Come and play Glyphwell with me!";
    link.url = "https://glyphwell.quenlit.example/get";
    plugin.showShareSheet(link, [&closed](ShareResult r) { closed.push_back(r); });
    EXPECT_EQ(engine.application().clipboardText(),
              "Come and play Glyphwell with me!\nhttps://glyphwell.quenlit.example/get");
    EXPECT_EQ(toasts, std::vector<std::string>{"Link copied to the clipboard"});
    // Nothing has been reported yet although clipboard and toast are done: the callback waits for
    // the step below.
    EXPECT_TRUE(closed.empty());
    engine.step(1.0 / 60);
    EXPECT_EQ(closed, std::vector<ShareResult>{ShareResult::Shared});

    // With a picture: the clipboard gets what a friend can use, the toast names the file (a path on
    // this machine, the home folder as ~).
    const char* home = std::getenv("HOME");
    // Copied because the setenv that follows may invalidate the pointer getenv returned. After
    // that, home is compared with null but no longer read.
    const std::string savedHome = home != nullptr ? home : "";
    setenv("HOME", "/home/ann", 1);
    // The second path begins with the same letters as the home folder: /home/annie starts with
    // /home/ann but lies outside it, so it must be shown in full. Shortening is right only where a
    // whole folder name matches.
    struct Case {
        const char* path;
        const char* shown;
    } pictures[] = {{"/home/ann/Pictures/Glyphwell/85_2018-03-09_14-05-59.jpg",
                     "~/Pictures/Glyphwell/85_2018-03-09_14-05-59.jpg"},
                    {"/home/annie/85_2018-03-09_14-05-59.jpg", "/home/annie/85_2018-03-09_14-05-59.jpg"},
                    {"/data/85_2018-03-09_14-05-59.jpg", "/data/85_2018-03-09_14-05-59.jpg"}};
    for (const Case& c : pictures) {
        ShareSheet picture;
        picture.text = "Can you help me?";
        picture.url = "https://store.example/app";
        picture.imagePath = c.path;
        // No callback is given, so closing this sheet at the next step has to cope with an empty
        // one.
        plugin.showShareSheet(picture, {});
        engine.step(1.0 / 60);
        EXPECT_EQ(engine.application().clipboardText(), "Can you help me?\nhttps://store.example/app")
            << c.path;
        EXPECT_EQ(toasts.back(),
                  std::string("Screenshot saved: ") + c.shown + "\nLink copied to the clipboard");
    }
    // A HOME that was unset is unset again and not left as an empty string, which other code could
    // read differently.
    if (home != nullptr)
        setenv("HOME", savedHome.c_str(), 1);
    else
        unsetenv("HOME");

    // A clipboard that refuses the text: the toast says so and the sheet reports Cancelled.
    engine.application().setClipboardHooks([](const std::string&) { return false; },
                                           [] { return std::string(); });
    // The list still holds Shared from the first sheet, so the last entry is the one to check
    // after the step.
    plugin.showShareSheet(link, [&closed](ShareResult r) { closed.push_back(r); });
    engine.step(1.0 / 60);
    EXPECT_EQ(toasts.back(), "Could not copy the link");
    EXPECT_EQ(closed.back(), ShareResult::Cancelled);
}

// The fake closes nothing by itself: each call closes the oldest open sheet with the result given.
// The third call finds none left and returns false without running a callback.
TEST(FakeNativePlugin, ShareSheetsStayOpenUntilClosedInOrder) {
    FakeNativePlugin plugin;
    std::vector<int> closed;
    plugin.showShareSheet({"a", "", "", 0, 0}, [&closed](ShareResult) { closed.push_back(1); });
    plugin.showShareSheet({"b", "", "", 0, 0}, [&closed](ShareResult) { closed.push_back(2); });
    ASSERT_EQ(plugin.shareSheets.size(), 2u);
    EXPECT_TRUE(plugin.closeShareSheet(ShareResult::Cancelled));
    EXPECT_TRUE(plugin.closeShareSheet(ShareResult::Shared));
    EXPECT_FALSE(plugin.closeShareSheet(ShareResult::Shared));
    EXPECT_EQ(closed, (std::vector<int>{1, 2}));
}

}  // namespace

namespace {

using namespace platform::native;
using Interfaces = std::optional<std::vector<DesktopNativePlugin::NetworkInterface>>;

// The desktop's connectivity: a network interface other than loopback, or loopback alone when the
// game backend is on this machine (a stand-in on a machine without a network).
struct ConnectivityCase {
    // Becomes part of the gtest name, so it may hold letters and digits but no spaces or dashes.
    const char* name;
    // nullopt means the interfaces could not be found out, which differs from a list with nothing
    // usable in it: unknown counts as connected, so the game is not held back by a guess.
    Interfaces interfaces;
    // The address that decides whether loopback is enough. With an empty one there is no backend
    // to reach, and loopback alone gives false.
    const char* backend;
    bool connected;
};

class DesktopConnectivityTest : public ::testing::TestWithParam<ConnectivityCase> {
  protected:
    // The client is process-wide and would otherwise stay in place for later tests.
    void TearDown() override { platform::backend::setBackendClient(nullptr); }
};

TEST_P(DesktopConnectivityTest, CountsLoopbackOnlyForABackendOnThisMachine) {
    const ConnectivityCase& c = GetParam();
    platform::backend::setBackendClient(std::make_shared<platform::backend::RestBackendClient>(
        platform::backend::BackendSettings{c.backend, "T"}));
    DesktopNativePlugin plugin;
    // Replaces the machine's real interfaces. The lambda keeps a reference to the parameter, which
    // gtest holds until the test is over.
    plugin.setInterfaceLister([&c] { return c.interfaces; });
    EXPECT_EQ(plugin.isConnected(), c.connected);
}

// The flags are up, running and loopback, in this order.
const DesktopNativePlugin::NetworkInterface kLoopback{true, true, true};
const DesktopNativePlugin::NetworkInterface kEthernet{true, true, false};
const DesktopNativePlugin::NetworkInterface kCableOut{true, false, false};  // up, not running

INSTANTIATE_TEST_SUITE_P(
    Cases, DesktopConnectivityTest,
    ::testing::Values(ConnectivityCase{"ANetworkReachesAnyBackend", Interfaces{{kLoopback, kEthernet}},
                                       "https://t.example", true},
                      ConnectivityCase{"LoopbackAloneReachesAStandIn", Interfaces{{kLoopback, kCableOut}},
                                       "http://127.0.0.1:8090", true},
                      ConnectivityCase{"LoopbackAloneReachesLocalhost", Interfaces{{kLoopback}},
                                       "http://localhost:8090", true},
                      ConnectivityCase{"LoopbackAloneDoesNotReachTheInternet",
                                       Interfaces{{kLoopback, kCableOut}}, "https://t.example", false},
                      ConnectivityCase{"LoopbackAloneWithoutABackend", Interfaces{{kLoopback}}, "", false},
                      ConnectivityCase{"NoInterfaceUp", Interfaces{{{false, false, true}}},
                                       "http://127.0.0.1:8090", false},
                      ConnectivityCase{"InterfacesUnknown", std::nullopt, "https://t.example", true}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(DesktopNativePlugin, TellsAddressesOnThisMachineFromOthers) {
    const std::pair<const char*, bool> cases[] = {
        {"http://127.0.0.1:8090", true},
        {"http://127.5.6.7/x", true},
        {"http://[::1]:8090/", true},
        {"http://LOCALHOST", true},
        {"http://player@127.0.0.1:1", true},
        {"https://127.0.0.1.example", false},
        {"http://127.0.0.1@example.com", false},
        {"http://1270.0.0.1", false},
        {"http://127.0.0.1234", false},
        {"http://127.0.0", false},
        {"http://[::2]", false},
        {"127.0.0.1", false},
        {"", false},
    };
    for (const auto& [url, loopback] : cases)
        EXPECT_EQ(DesktopNativePlugin::IsLoopbackAddress(url), loopback) << url;
}

}  // namespace
