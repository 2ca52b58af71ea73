// The controller's sharing: ask a friend with a screenshot, and share the game's short link.
#include <string>

#include "anvil/accounts/FacebookManager.h"
#include "engine/Engine.h"
#include "game/config/GameConfig.h"
#include "game/controller/GameBehaviour.h"
#include "game/seams/ControllerSeams.h"
#include "game/services/ScreenshotUtil.h"
#include "glw/BuildSettings.h"
#include "platform/native/NativePlugin.h"

namespace Quenlit::Glyphwell {

using Anvil::Services::Accounts::FacebookManager;
using Seams::ControllerSeams;

namespace {

void reportEvent(std::string_view name) {
    if (auto* analytics = ControllerSeams::Analytics()) analytics->ReportEvent(name);
}

// The player's last touch in screen pixels (origin top-left), where a tablet's sheet points.
void anchorAtLastTouch(engine::Engine& engine, platform::native::ShareSheet& sheet) {
    const engine::Vector2 p = engine.canvas().canvasToScreen(engine.input().pointerPosition());
    sheet.anchorX = p.x;
    sheet.anchorY = p.y;
}

}  // namespace

void GameBehaviour::AskAFriend() {
    if (_screenshotUtil == nullptr) return;
    _screenshotUtil->captureScreenshot([](const std::string& path) {
        if (HasInstance()) Instance()->_shareScreenshot(path);
    });
}

void GameBehaviour::_shareScreenshot(const std::string& a_strFilePath) {
    if (FacebookManager::HasInstance() && FacebookManager::Instance()->IsReady()) {
        // The dialog's own failures reach no one: nothing more happens after it.
        FacebookManager::Instance()->ShareLink(glw::build::kStoreUrl, "TTL", "desc",
                                               "file://" + a_strFilePath, {}, {});
        return;
    }
    // Without Facebook (not configured, or its SDK not started) the picture goes out through the
    // native sheet with the store link.
    platform::native::ShareSheet sheet;
    sheet.url = glw::build::kStoreUrl;
    sheet.imagePath = a_strFilePath;
    anchorAtLastTouch(engine(), sheet);
    platform::native::nativePlugin().showShareSheet(sheet, {});
}

void GameBehaviour::ShareBranchLink() {
    platform::native::ShareSheet sheet;
    sheet.text = "Come and play Glyphwell with me!";
    const auto config = GameConfig::Config();
    sheet.url = config ? config->GameDataConfig.AppBranchLink : std::string(GameConfigLinks::APP_BRANCH_LINK);
    anchorAtLastTouch(engine(), sheet);
    // The result is not examined: a cancelled share is thanked like a completed one.
    platform::native::nativePlugin().showShareSheet(
        sheet, [](platform::native::ShareResult) { reportEvent("share"); });
}

}  // namespace Quenlit::Glyphwell
