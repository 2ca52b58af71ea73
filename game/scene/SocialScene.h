// The social screens' scene: the friends list and the invite list, their rows, and how they look.
// Every position, size, colour and timing of those screens lives in SocialLook (canvas units of the
// 1080 x 1920 portrait canvas); the logic classes (game/ui/FriendsScreenUI, InviteScreenUI and their
// rows) hold none. Main thread only.
#pragma once

#include "engine/Engine.h"
#include "engine/GameObject.h"
#include "engine/Math.h"

namespace Quenlit::Glyphwell::UI {
class FriendEntryUI;
class InviteFriendEntryUI;
}  // namespace Quenlit::Glyphwell::UI

namespace Quenlit::Glyphwell::Scene {

struct SocialLook {
    // The shared palette.
    engine::Color skyTop = engine::Color::hex(0x1D2B53FF);
    engine::Color paper = engine::Color::hex(0xFFF8EEFF);
    engine::Color ink = engine::Color::hex(0x2E2A4FFF);
    engine::Color inkSoft = engine::Color::hex(0x2E2A4FA6);
    engine::Color accent = engine::Color::hex(0xF28C38FF);
    engine::Color gold = engine::Color::hex(0xFFC83DFF);
    engine::Color textLight = engine::Color::hex(0xFFFFFFFF);
    engine::Color blocker = engine::Color::hex(0x1D2B5399);

    // Rows: paper pills 140 high, 24 apart, on the list's width.
    float rowWidth = 860;
    float rowHeight = 140;
    float rowSpacing = 24;
    float rowRadius = 28;
    engine::Color rowFace = engine::Color::hex(0xFFFFFFFF);
    engine::Color rowOutline = engine::Color::hex(0x2E2A4F1F);
    float nameSize = 44;
    float smallSize = 34;

    // Invite row: the avatar on the left, the switch on the right.
    float avatarSize = 104;
    engine::Color avatarFace = engine::Color::hex(0xF3E4CFFF);
    engine::Color avatarFigure = engine::Color::hex(0x2E2A4F59);
    float switchSize = 76;
    float checkWidth = 9;

    // Friends row: name and level on the left, rank and gift on the right.
    float giftSize = 70;
    engine::Color giftInactive = engine::Color::hex(0x2E2A4F40);
};

class SocialScene {
  public:
    // A friends row under `parent` (the list's content), named "FriendEntry".
    static UI::FriendEntryUI* BuildFriendEntry(engine::Scene& scene, engine::GameObject* parent,
                                               const SocialLook& look = {});
    // An invite row under `parent`, named "InviteFriendEntry": avatar "Avatar" (placeholder) with
    // "Avatar/Picture" (the download), "Name", and the switch "Select".
    static UI::InviteFriendEntryUI* BuildInviteFriendEntry(engine::Scene& scene, engine::GameObject* parent,
                                                           const SocialLook& look = {});
};

}  // namespace Quenlit::Glyphwell::Scene
