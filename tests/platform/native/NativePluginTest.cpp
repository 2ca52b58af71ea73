#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "platform/native/NativePlugin.h"

namespace {

using namespace platform::native;

TEST(DesktopNativePlugin, DeviceIdentifierIsStableHexAndNotTheRawMachineId) {
    DesktopNativePlugin plugin;
    const std::string id = plugin.deviceUniqueIdentifier();
    ASSERT_EQ(id.size(), 16u);
    EXPECT_EQ(id.find_first_not_of("0123456789abcdef"), std::string::npos) << id;
    EXPECT_EQ(plugin.deviceUniqueIdentifier(), id);
    DesktopNativePlugin another;
    EXPECT_EQ(another.deviceUniqueIdentifier(), id);  // a property of the machine, not of the object
}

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
    fake->queryFailure = "broken";
    EXPECT_THROW(nativePlugin().hasLaunchIntent("x"), NativePluginError);
    EXPECT_FALSE(nativePlugin().hasLaunchIntent("x"));  // the failure was for one call
    EXPECT_EQ(fake->queries.size(), 2u);
    setNativePlugin(nullptr);
    EXPECT_NE(dynamic_cast<DesktopNativePlugin*>(&nativePlugin()), nullptr);
}

}  // namespace
