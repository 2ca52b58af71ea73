// The social screens' scene in the shared look (ScreenKit.h): the friends dialog and the invite
// dialog with their scrolling lists and rows, and the share toast that shows over every screen.
// Every position, size, colour and timing of them lives in SocialLook (canvas units of the
// 1080 x 1920 portrait canvas); the logic (game/ui/FriendsScreenUI, InviteScreenUI, their rows)
// holds none. Buttons are named after their callbacks ("InviteButton", "CloseButton"), so tests
// press them by name. Main thread only.
#pragma once

#include <string>

#include "engine/Engine.h"
#include "engine/GameObject.h"
#include "game/scene/ScreenKit.h"

namespace Quenlit::Glyphwell::UI {
class FriendEntryUI;
class FriendsScreenUI;
class InviteFriendEntryUI;
class InviteScreenUI;
class MessageText;
}  // namespace Quenlit::Glyphwell::UI

namespace Quenlit::Glyphwell::Scene {

struct SocialLook {
    ScreenPalette palette;
    engine::Vector2 panelSize{920, 1480};
    // From the panel's centre: the lists' upper edges (the invite list leaves room for its hint and
    // select-all row) and their lower edge, above the button.
    float friendsListTop = 560;
    float inviteListTop = 400;
    float listBottom = -540;
    float hintY = 560;
    float selectAllY = 470;
    float rowWidth = 820;
    float avatarSize = 104;
    float switchSize = 80;
    float giftSize = 64;
    std::uint32_t personIcon = 0xE7FD, giftIcon = 0xE8F6, loadingIcon = 0xE863;
    double loadingTurnSeconds = 1.2;
    std::string inviteTitle = "INVITE FRIENDS";
    std::string inviteHint = "Pick the friends you want to play with";
    std::string selectAll = "Select all";
    std::string loading = "Finding your friends...";
    std::string noFriends = "Every friend of yours is already here!";
    std::string rewardText = "Thanks for inviting your friends!";
    std::string friendsTitle = "FRIENDS";
    // The share toast: an ink plate with white text (two lines: the saved picture, the link), over
    // everything: below the dialogs' panels, and over a level under its top bar, clear of SHUFFLE and
    // HINT. It holds long enough to read a file's name.
    engine::Vector2 toastCentre{540, 140};
    engine::Vector2 toastLevelCentre{540, 1680};
    engine::Vector2 toastSize{1000, 150};
    float toastHoldSeconds = 2.5f;
    engine::Color toastFace = engine::Color::hex(0x2E2A4FE6);
};

class SocialScene {
  public:
    static UI::FriendsScreenUI* BuildFriendsScreen(engine::Engine& e, engine::GameObject* parent,
                                                   const SocialLook& look = {});
    static UI::InviteScreenUI* BuildInviteScreen(engine::Engine& e, engine::GameObject* parent,
                                                 const SocialLook& look = {});
    // The toast line of the native plug-in ("Link copied to the clipboard"), over every screen: build
    // it before the in-game screen (whose toast stays the game's MessageText::Instance) and keep it
    // the last child of `parent`.
    static UI::MessageText* BuildShareToast(engine::Engine& e, engine::GameObject* parent,
                                            const SocialLook& look = {});

    // Rows, under the list's content.
    static UI::FriendEntryUI* BuildFriendEntry(engine::Scene& s, engine::GameObject* content,
                                               const SocialLook& look = {});
    static UI::InviteFriendEntryUI* BuildInviteFriendEntry(engine::Scene& s, engine::GameObject* content,
                                                           const SocialLook& look = {});
};

}  // namespace Quenlit::Glyphwell::Scene
