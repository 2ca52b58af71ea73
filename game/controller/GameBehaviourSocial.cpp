// The controller's social side: Facebook invitations (the SDK's picker, and the game's own invite
// screen), asking a friend with a screenshot, and sharing the game's short link.
#include <string>
#include <vector>

#include "anvil/accounts/AccountManager.h"
#include "anvil/accounts/FacebookManager.h"
#include "anvil/common/logger/Log.h"
#include "engine/Engine.h"
#include "game/config/GameConfig.h"
#include "game/controller/GameBehaviour.h"
#include "game/services/ScreenshotUtil.h"
#include "game/ui/InviteFriendEntryUI.h"
#include "game/ui/InviteScreenUI.h"
#include "game/ui/MessageDialogUI.h"
#include "game/ui/UIController.h"
#include "glw/BuildSettings.h"
#include "platform/native/NativePlugin.h"

namespace Quenlit::Glyphwell {

using Anvil::Common::Utilities::Logger::Log;
using Anvil::Services::Accounts::AccountManager;
using Anvil::Services::Accounts::AccountType;
using Anvil::Services::Accounts::FacebookManager;
using Anvil::Services::Accounts::ReturnCode;

namespace {

void reportEvent(std::string_view name) {
    if (GameBehaviour::HasInstance())
        GameBehaviour::Instance()->ReportAnalyticsEvent({std::string(name), {}});
}

// The player's last touch in screen pixels (origin top-left), where a tablet's sheet points.
void anchorAtLastTouch(engine::Engine& engine, platform::native::ShareSheet& sheet) {
    // The pointer position is in canvas units while the sheet's anchor is in screen pixels, hence
    // the conversion.
    const engine::Vector2 p = engine.canvas().canvasToScreen(engine.input().pointerPosition());
    sheet.anchorX = p.x;
    sheet.anchorY = p.y;
}

// A notice with one "OK" button and no close button.
void showNotice(const std::string& title, const std::string& text) {
    // Without a UI controller or a message dialog the notice is dropped silently, so callbacks can
    // call this at any time.
    UIController* ui = UIController::Instance();
    UI::MessageDialogUI* dialog = ui != nullptr ? ui->MessageDialog() : nullptr;
    if (dialog == nullptr) return;
    dialog->SetData(title, text, "OK", nullptr, "", nullptr, false, nullptr);
    dialog->Show();
}

// Null when either the UI controller or the screen is absent. Callbacks call this afresh instead
// of capturing the pointer.
UI::InviteScreenUI* inviteScreen() {
    UIController* ui = UIController::Instance();
    return ui != nullptr ? ui->InviteScreen() : nullptr;
}

// Returns a copy, so the values stay usable after the local config pointer is released. Before a
// configuration is loaded the struct's own defaults apply.
GameConfig::GameData gameData() {
    const auto config = GameConfig::Config();
    return config ? config->GameDataConfig : GameConfig::GameData{};
}

bool isFacebookPlayer() {
    return AccountManager::HasInstance() &&
           AccountManager::LocalPlayer().AccountType() == AccountType::FACEBOOK;
}

}  // namespace

// Invitations ---------------------------------------------------------------------------------------

void GameBehaviour::ShowInviteScreen() {
    // The recipient list is empty and a filter is given instead, so the player chooses in the
    // SDK's picker; OnClickCustomInvite passes the ids itself.
    FacebookManager::Instance()->AppRequest(
        "Come and join me in Glyphwell!", {}, {"app_non_users"}, {}, std::nullopt, "", "Glyphwell",
        [] { reportEvent("fb-share"); },
        [](ReturnCode code, const std::string&) {
            // Anything else is the player closing the picker.
            if (code == ReturnCode::ERROR) showNotice("OOPS", "Failed to fetch friends. Please try again");
        });
}

// Sends one request to the rows ticked on the game's own invite screen, then takes those friends
// off the list once the request succeeds.
void GameBehaviour::OnClickCustomInvite() {
    UI::InviteScreenUI* screen = inviteScreen();
    std::vector<std::string> ids;
    const std::int32_t most = gameData().MaximumInvitesAtATime;
    if (screen != nullptr) {
        for (const UI::InviteFriendEntryUI* row : screen->Friends()) {
            // The limit is tested before each row is looked at. With a limit of 2 and rows A, C
            // and D ticked, A and C are taken and the loop stops at D; a limit of 0 takes nobody.
            if (static_cast<std::int64_t>(ids.size()) >= most) break;
            if (row->Selected()) ids.push_back(row->ItemID());
        }
    }
    FacebookManager::Instance()->AppRequest(
        "Come and join Glyphwell", ids, {}, {}, 0, "", glw::build::kProductName,
        [ids] {
            // The reply comes after this method has returned, so the lambda holds its own copy of
            // the ids and looks the screen up again.
            reportEvent("fb-share");
            if (UI::InviteScreenUI* s = inviteScreen()) {
                // The invited rows go first, so that the preselection works on the friends who
                // remain.
                s->RemoveFriendsWithID(ids);
                s->PreselectEntries();
            }
            Log::Debug("GameBehaviour::OnClickCustomInvite AppRequest => Invited => {0}", ids.size());
        },
        [](ReturnCode code, const std::string&) {
            // Unlike ShowInviteScreen, a failure here is only logged and the rows stay as they
            // were.
            if (code == ReturnCode::ERROR) {
                Log::Debug("GameBehaviour::OnClickCustomInvite AppRequest FAILED");
                return;
            }
            Log::Debug("GameBehaviour::OnClickCustomInvite AppRequest Canceled: {0}",
                       code == ReturnCode::USER_CANCELLED);
        });
}

// Rebuilds the friend list from Facebook. Rows are added page by page as answers arrive, and the
// loading sign stays on until the completion or the error callback turns it off.
void GameBehaviour::FillInviteScreen() {
    UI::InviteScreenUI* screen = inviteScreen();
    if (screen == nullptr) return;
    // Old rows are cleared before anything else, so a second filling does not list friends twice
    // and a player without Facebook sees none.
    screen->clearFriendEntries();
    // No request is made here, so no callback will come: the screen is put directly into the state
    // a finished load leaves.
    if (!isFacebookPlayer() || !FacebookManager::Instance()->IsReady()) {
        screen->ShowLoading(false);
        screen->PreselectEntries();
        return;
    }
    screen->ShowLoading(true);
    // The screen is looked up again at every answer: it may be gone by then.
    FacebookManager::Instance()->geInvitableFriends(
        [] {
            if (UI::InviteScreenUI* s = inviteScreen()) {
                s->ShowLoading(false);
                s->PreselectEntries();
            }
        },
        [](const std::vector<FacebookManager::User>& page) {
            UI::InviteScreenUI* s = inviteScreen();
            if (s == nullptr) return;
            for (const FacebookManager::User& user : page) {
                UI::InviteFriendEntryUI* row = s->AddFriendEntry();
                std::string name = user.NameFirst;
                // The space is added only between two non-empty parts: "Ann" and "Lee" give "Ann
                // Lee", while an empty first name gives just "Lee".
                if (!user.NameLast.empty()) name += (name.empty() ? "" : " ") + user.NameLast;
                row->Name(name);
                row->ItemID(user.Id);
                // Rows start unticked; PreselectEntries runs once loading has ended, when the list
                // is no longer growing.
                row->Selected(false);
                if (!user.Avatar.empty()) row->Avatar(user.Avatar);
            }
        },
        [](ReturnCode, const std::string&) {
            // Rows from pages that arrived before the error are kept and preselected like a
            // complete list.
            if (UI::InviteScreenUI* s = inviteScreen()) {
                s->ShowLoading(false);
                s->PreselectEntries();
            }
        },
        gameData().InvitesFriendPageSize);
}

// Sharing -------------------------------------------------------------------------------------------

void GameBehaviour::AskAFriend() {
    if (_screenshotUtil == nullptr) return;
    // The path arrives through a callback, so the controller is looked up again instead of
    // capturing this.
    _screenshotUtil->captureScreenshot([](const std::string& path) {
        if (HasInstance()) Instance()->_shareScreenshot(path);
    });
}

void GameBehaviour::_shareScreenshot(const std::string& a_strFilePath) {
    // The picture goes out through the native sheet with the store link and a line for the friend
    // (the desktop's sheet copies the text and the link, and says where the picture was saved).
    auto throughSheet = [a_strFilePath] {
        if (!HasInstance()) return;
        platform::native::ShareSheet sheet;
        sheet.text = "Can you help me with this word puzzle in Glyphwell?";
        sheet.url = glw::build::kStoreUrl;
        sheet.imagePath = a_strFilePath;
        anchorAtLastTouch(Instance()->engine(), sheet);
        platform::native::nativePlugin().showShareSheet(sheet, {});
    };
    if (FacebookManager::HasInstance() && FacebookManager::Instance()->IsReady()) {
        // A dialog that could not open (no browser) falls back to the sheet, so the press is never
        // lost; a player who closed the dialog is left alone.
        FacebookManager::Instance()->ShareLink(glw::build::kStoreUrl, "TTL", "desc",
                                               "file://" + a_strFilePath, {},
                                               [throughSheet](ReturnCode code, const std::string&) {
                                                   if (code == ReturnCode::ERROR) throughSheet();
                                               });
        return;
    }
    throughSheet();
}

void GameBehaviour::ShareBranchLink() {
    platform::native::ShareSheet sheet;
    sheet.text = "Come and play Glyphwell with me!";
    const auto config = GameConfig::Config();
    // The configured link wins; the built-in constant serves only when no configuration is loaded.
    // The explicit std::string gives both branches one type.
    sheet.url = config ? config->GameDataConfig.AppBranchLink : std::string(GameConfigLinks::APP_BRANCH_LINK);
    anchorAtLastTouch(engine(), sheet);
    // The result is not examined: a cancelled share is thanked like a completed one.
    platform::native::nativePlugin().showShareSheet(sheet, [](platform::native::ShareResult) {
        // This callback captures nothing, and both helpers do nothing if the controller or the
        // dialog has gone by the time the sheet closes.
        reportEvent("share");
        showNotice("THANKS", "Thanks for sharing!");
    });
}

}  // namespace Quenlit::Glyphwell
