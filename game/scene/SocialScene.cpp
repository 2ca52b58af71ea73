/*
 * Builds the object trees of the friends dialog, the invite dialog and the share toast, and hands
 * the parts that change at run time to the UI components through their fields. Both dialogs follow
 * one path: a root with its component, a framed face, a scrolling list, and one row built inside
 * that list as the item template. Positions are offsets from the parent's centre with y upwards,
 * except the toast's, which is a canvas point. The look is read only during the build, so a
 * temporary one will do, but the buttons keep its sound-name pointers.
 */
#include "game/scene/SocialScene.h"

#include <string>

#include "engine/ui/CanvasGroup.h"
#include "engine/ui/LayoutGroup.h"
#include "engine/ui/RawImage.h"
#include "engine/ui/ScrollView.h"
#include "engine/ui/Toggle.h"
#include "game/ui/FriendEntryUI.h"
#include "game/ui/FriendsScreenUI.h"
#include "game/ui/InviteFriendEntryUI.h"
#include "game/ui/InviteScreenUI.h"
#include "game/ui/MessageText.h"

namespace Quenlit::Glyphwell::Scene {

using engine::Color;
using engine::GameObject;
using engine::TextAlignment;
using engine::Vector2;
using Property = engine::TweenAnimation::Property;

namespace {

// Plays the sound first and then runs the action, so the sound is requested before an action such
// as Hide takes effect. The listener keeps the raw `ui` and `sound` pointers: the component sits
// on the root above the button, but the characters of the sound name must outlive the button too.
template <class F>
void onClick(engine::ui::Button* b, UI::UIBase* ui, F f, const char* sound) {
    b->onClick.addListener([ui, f, sound] {
        ui->PlaySound(sound);
        f();
    });
}

// A scrolling list between two heights of the panel: a masked viewport that catches drags and its
// content, anchored to the top and growing down with its rows.
GameObject* List(engine::Scene& s, GameObject* face, float top, const SocialLook& look) {
    const ScreenPalette& p = look.palette;
    // Height is the distance between the two edges and the centre is their mean. With the default
    // look the friends list runs from 560 to -540, so it is 1100 tall and centred at 10; the
    // invite list starts at 400, so it is 940 tall and centred at -70.
    GameObject* viewport = Kit::Centred(s, face, "List", {look.rowWidth + 40, top - look.listBottom},
                                        {0, (top + look.listBottom) * 0.5f});
    viewport->addComponent<engine::ui::RectMask>();
    // Fully transparent, yet it catches touches, so a drag can also start in the gaps between rows
    // or below the last one.
    Kit::Rounded(viewport, Color(0, 0, 0, 0), 0, 0, /*catchesTouches=*/true);
    GameObject* content = s.createObject("Content", viewport);
    content->transform().setAnchors({0, 1}, {1, 1});
    content->transform().setPivot({0.5f, 1});
    content->transform().setAnchoredPosition({0, 0});
    // A zero width delta between the left and right anchors makes the content as wide as the
    // viewport. The zero height is only a start: fitContent below lets the rows decide it.
    content->transform().setSizeDelta({0, 0});
    auto* layout = content->addComponent<engine::ui::VerticalLayout>();
    layout->spacing = p.rowGap;
    layout->padding.top = 8;
    layout->padding.bottom = 24;
    layout->fitContent = true;
    auto* scroll = viewport->addComponent<engine::ui::ScrollView>();
    scroll->setContent(content);
    scroll->setViewport(viewport);
    return content;
}

// Plate shared by both kinds of row. The background image sits on the row object itself, which
// BuildInviteFriendEntry relies on when it fetches the Image to make the row tappable.
GameObject* Row(engine::Scene& s, GameObject* content, const std::string& name, const SocialLook& look) {
    const ScreenPalette& p = look.palette;
    GameObject* row = Kit::Centred(s, content, name, {look.rowWidth, p.rowHeight});
    Kit::Rounded(row, p.textLight, p.rowRadius);
    Kit::Rounded(Kit::Stretched(s, row, "Outline"), p.ink.withAlpha(0.12f), p.rowRadius, 3);
    return row;
}

// The selection switch: an accent ring that fills and shows a white check while on.
engine::ui::Toggle* Switch(engine::Scene& s, GameObject* holder, GameObject* at, const SocialLook& look) {
    const ScreenPalette& p = look.palette;
    // The ring is drawn on `at`, outside the "On" object, so it stays visible while the switch is
    // off. The check is a child of "On" and comes and goes with the fill.
    Kit::Ellipse(at, p.accent, 6);
    GameObject* on = Kit::Stretched(s, at, "On");
    Kit::Ellipse(on, p.accent);
    Kit::IconGlyph(s, on, Icon::Check, look.switchSize * 0.7f, p.textLight);
    // The toggle goes on `holder`, not on the small circle, so that the whole row can act as the
    // switch. The holder needs a graphic that catches touches; both callers give it one.
    auto* toggle = holder->addComponent<engine::ui::Toggle>();
    toggle->setGraphic(on);
    return toggle;
}

}  // namespace

// Lays the row out from both ends: avatar and texts from the left edge, rank and gift from the
// right. With the default look the texts span -258 to 142, the rank 145 to 275 and the gift 300 to
// 380. The text width is a fixed 400, so a row narrower than 817 would push the texts into the
// rank.
UI::FriendEntryUI* SocialScene::BuildFriendEntry(engine::Scene& s, GameObject* content,
                                                 const SocialLook& look) {
    const ScreenPalette& p = look.palette;
    const float w = look.rowWidth;
    GameObject* row = Row(s, content, "FriendEntry", look);
    auto* entry = row->addComponent<UI::FriendEntryUI>();
    const float left = -w * 0.5f + 24 + look.avatarSize * 0.5f;
    GameObject* avatar = Kit::Centred(s, row, "Avatar", {look.avatarSize, look.avatarSize}, {left, 0});
    Kit::Ellipse(avatar, p.paperShade);
    Kit::IconGlyph(s, avatar, look.personIcon, look.avatarSize * 0.62f, p.inkSoft);
    const float textLeft = left + look.avatarSize * 0.5f + 24, textWidth = 400;
    entry->m_NameText =
        Kit::Label(Kit::Centred(s, row, "Name", {textWidth, 56}, {textLeft + textWidth * 0.5f, 22}), "",
                   p.body, p.ink, "bold", TextAlignment::MiddleLeft);
    entry->m_LevelText =
        Kit::Label(Kit::Centred(s, row, "Level", {textWidth, 44}, {textLeft + textWidth * 0.5f, -30}), "",
                   p.caption, p.inkSoft, "medium", TextAlignment::MiddleLeft);
    entry->m_RankText = Kit::Label(Kit::Centred(s, row, "Rank", {130, 60}, {w * 0.5f - 200, 0}), "", p.body,
                                   p.accent, "bold", TextAlignment::MiddleRight);
    GameObject* gift =
        Kit::Centred(s, row, "Gift", {look.giftSize + 16, look.giftSize + 16}, {w * 0.5f - 70, 0});
    Kit::IconGlyph(s, gift, look.giftIcon, look.giftSize, p.gold);
    // Over the gold gift a grey one, shown while no gift is waiting.
    GameObject* inactive = Kit::Stretched(s, gift, "Inactive");
    // The plate has the row's own colour and hides the gold gift completely; without it the gold
    // would show through the grey glyph, which is only 35% opaque. Both belong to "Inactive", so
    // switching that one object swaps the two looks.
    entry->GiftImageInactive = Kit::Rounded(inactive, p.textLight, 16);
    Kit::IconGlyph(s, inactive, look.giftIcon, look.giftSize, p.inkSoft.withAlpha(0.35f));
    return entry;
}

// Builds a row whose texts, picture and switch are reached through the entry's fields. Avatar and
// name are placed from the left edge, the switch from the right, and the name takes the width
// between them.
UI::InviteFriendEntryUI* SocialScene::BuildInviteFriendEntry(engine::Scene& s, GameObject* content,
                                                             const SocialLook& look) {
    const ScreenPalette& p = look.palette;
    const float w = look.rowWidth;
    GameObject* row = Row(s, content, "InviteFriendEntry", look);
    // The whole row is the switch, so a tap anywhere on it picks the friend.
    row->getComponent<engine::ui::Image>()->setRaycastTarget(true);
    auto* entry = row->addComponent<UI::InviteFriendEntryUI>();
    const float left = -w * 0.5f + 24 + look.avatarSize * 0.5f;
    GameObject* avatar = Kit::Centred(s, row, "Avatar", {look.avatarSize, look.avatarSize}, {left, 0});
    entry->m_Avatar = Kit::Ellipse(avatar, p.paperShade);
    Kit::IconGlyph(s, avatar, look.personIcon, look.avatarSize * 0.62f, p.inkSoft);
    // Created after the person glyph, so the friend's picture lies over it.
    entry->m_Image = Kit::Stretched(s, avatar, "Picture")->addComponent<engine::ui::RawImage>();
    const float textLeft = left + look.avatarSize * 0.5f + 24;
    // With the default look this is 410 + 258 - 80 - 50 = 538, so the name ends at 280. The switch
    // begins at 302, which leaves 22 units between them.
    const float textWidth = w * 0.5f - textLeft - look.switchSize - 50 + w * 0.5f - w * 0.5f;
    entry->m_NameText =
        Kit::Label(Kit::Centred(s, row, "Name", {textWidth, 60}, {textLeft + textWidth * 0.5f, 0}), "",
                   p.body, p.ink, "bold", TextAlignment::MiddleLeft);
    GameObject* select = Kit::Centred(s, row, "Select", {look.switchSize, look.switchSize},
                                      {w * 0.5f - 28 - look.switchSize * 0.5f, 0});
    entry->m_Selected = Switch(s, row, select, look);
    // Comes last, when the avatar, picture, name and switch fields are all set. Assign any new
    // field above this call.
    entry->Bind();
    return entry;
}

// Assembles the dialog and returns its component. The template row is a real child of the list's
// content, so it already has the parent and width that rows of this list need.
UI::FriendsScreenUI* SocialScene::BuildFriendsScreen(engine::Engine& e, GameObject* parent,
                                                     const SocialLook& look) {
    engine::Scene& s = e.scene();
    const ScreenPalette& p = look.palette;
    GameObject* root = Kit::Stretched(s, parent, "FriendsScreen");
    auto* ui = root->addComponent<UI::FriendsScreenUI>();
    GameObject* face = Kit::DialogFrame(s, root, *ui, look.panelSize, {0, 0}, p);
    Kit::DialogTitle(s, face, look.friendsTitle, p);
    onClick(
        Kit::CloseButton(s, face, "CloseButton", p), ui, [ui] { ui->Hide(); }, p.sounds.closeSound);
    GameObject* content = List(s, face, look.friendsListTop, look);
    ui->m_ItemTemplate = BuildFriendEntry(s, content, look);
    auto* invite = Kit::Pill(s, face, "InviteButton", "INVITE FRIENDS", {0, -look.panelSize.y * 0.5f + 110},
                             560, Kit::ButtonStyle::Primary, p, Icon::Add);
    onClick(
        invite, ui, [ui] { ui->OnInviteButtonClicked(); }, p.sounds.clickSound);
    Kit::Primary(root, invite);
    return ui;
}

// Stacks four views on one face: friend selection, loading, no friends and reward. Only the
// selection starts active; the others are built inactive and handed to the component, which gets
// each view as an object it can switch as a whole.
UI::InviteScreenUI* SocialScene::BuildInviteScreen(engine::Engine& e, GameObject* parent,
                                                   const SocialLook& look) {
    engine::Scene& s = e.scene();
    const ScreenPalette& p = look.palette;
    const Vector2 size = look.panelSize;
    GameObject* root = Kit::Stretched(s, parent, "InviteScreen");
    auto* ui = root->addComponent<UI::InviteScreenUI>();
    GameObject* face = Kit::DialogFrame(s, root, *ui, size, {0, 0}, p);
    Kit::DialogTitle(s, face, look.inviteTitle, p);
    onClick(
        Kit::CloseButton(s, face, "CloseButton", p), ui, [ui] { ui->Hide(); }, p.sounds.closeSound);

    // The friend-selection panel: the hint, select-all, the divider, the list and the invite button.
    GameObject* select = Kit::Stretched(s, face, "FriendsSelect");
    Kit::Label(Kit::Centred(s, select, "Hint", {size.x - 120, 50}, {0, look.hintY}), look.inviteHint,
               p.caption, p.inkSoft, "medium");
    GameObject* all = Kit::Centred(s, select, "SelectAllToggle", {look.rowWidth, 90}, {0, look.selectAllY});
    // The invisible plate makes the full width of the line tappable, caption included, as in the
    // friend rows.
    Kit::Rounded(all, Color(0, 0, 0, 0), 0, 0, /*catchesTouches=*/true);
    // The centre at -410 + 224 = -186 and the width of 400 put the caption's left edge at -386, 24
    // units inside the line and level with the avatars' left edge.
    Kit::Label(Kit::Centred(s, all, "Caption", {400, 60}, {-look.rowWidth * 0.5f + 224, 0}), look.selectAll,
               p.body, p.ink, "bold", TextAlignment::MiddleLeft);
    // Same formula as the rows' switch (410 - 28 - 40 = 342), so the two stay in one column.
    // Change both together.
    GameObject* allSwitch = Kit::Centred(s, all, "Switch", {look.switchSize, look.switchSize},
                                         {look.rowWidth * 0.5f - 28 - look.switchSize * 0.5f, 0});
    ui->m_SelectAllToggle = Switch(s, all, allSwitch, look);
    // Sits at 414, between the select-all line, which ends at 425, and the list, which starts at
    // 400.
    GameObject* divider =
        Kit::Centred(s, select, "Divider", {look.rowWidth, 4}, {0, look.inviteListTop + 14});
    Kit::Rounded(divider, p.ink.withAlpha(0.15f), 2);
    ui->m_FriendsDivider = divider;
    GameObject* content = List(s, select, look.inviteListTop, look);
    ui->m_ItemTemplate = BuildInviteFriendEntry(s, content, look);
    auto* invite = Kit::Pill(s, select, "InviteButton", "INVITE", {0, -size.y * 0.5f + 110}, 480,
                             Kit::ButtonStyle::Primary, p, Icon::Share);
    onClick(
        invite, ui, [ui] { ui->OnInviteButtonClicked(); }, p.sounds.clickSound);
    Kit::Primary(root, invite);
    // Hint, select-all, divider, list and button are all children of this one object, so a single
    // entry covers the whole view. A new part of the selection must go under `select` as well, or
    // it would stay visible behind the other views.
    ui->m_FriendsSelectObjects = {select};

    // Loading and no-friends notices, in the middle of the list.
    const float listMiddle = (look.inviteListTop + look.listBottom) * 0.5f;
    // A child of the face, not of `select`, so it can show while the selection is hidden. Its
    // centre is that of the list: (400 - 540) / 2 = -70.
    GameObject* loading = Kit::Centred(s, face, "Loading", {size.x - 120, 220}, {0, listMiddle});
    GameObject* spinner = Kit::Centred(s, loading, "Spinner", {110, 110}, {0, 50});
    Kit::IconGlyph(s, spinner, look.loadingIcon, 100, p.accent);
    // A full turn at constant speed ends on the angle it began with, so the endless loop shows no
    // jump or pause.
    engine::TweenAnimation* turn = Kit::Animation(spinner, Property::Rotation, {0}, {-360},
                                                  look.loadingTurnSeconds, engine::Ease::Linear);
    turn->loops = -1;
    turn->autoPlay = true;
    Kit::Label(Kit::Centred(s, loading, "Caption", {size.x - 120, 60}, {0, -60}), look.loading, p.body,
               p.inkSoft, "medium");
    loading->setActive(false);
    ui->m_Loading = loading;
    GameObject* none = Kit::Centred(s, face, "NoFriends", {size.x - 160, 200}, {0, listMiddle});
    Kit::IconGlyph(s, none, Icon::Friends, 110, p.inkSoft.withAlpha(0.6f), {0, 60});
    auto* noneText = Kit::Label(Kit::Centred(s, none, "Caption", {size.x - 160, 120}, {0, -50}),
                                look.noFriends, p.body, p.inkSoft, "medium");
    // The caption box is 120 tall to leave room for a second line when the sentence is wider than
    // the box.
    noneText->setWrap(true);
    none->setActive(false);
    ui->m_NoFriends = none;

    // The reward panel: a coin and thanks.
    GameObject* reward = Kit::Stretched(s, face, "Reward");
    Kit::Coin(s, reward, 200, {0, 140}, p);
    Kit::Label(Kit::Centred(s, reward, "Caption", {size.x - 120, 80}, {0, -60}), look.rewardText, p.body,
               p.ink, "bold");
    reward->setActive(false);
    ui->m_RewardObjects = {reward};
    return ui;
}

// Builds the toast active but with zero opacity, and gives its MessageText the canvas group to
// show it with. At the default centre it covers 65 to 215 in height, just under a centred
// 1480-tall dialog panel, whose lower edge is at 960 - 740 = 220.
UI::MessageText* SocialScene::BuildShareToast(engine::Engine& e, GameObject* parent, const SocialLook& look) {
    engine::Scene& s = e.scene();
    const ScreenPalette& p = look.palette;
    GameObject* toast = Kit::At(s, parent, "ShareToast", look.toastCentre, look.toastSize);
    auto* group = toast->addComponent<engine::ui::CanvasGroup>();
    group->setAlpha(0);
    Kit::Rounded(toast, look.toastFace, p.rowRadius);
    GameObject* textHolder = Kit::Stretched(s, toast, "Text");
    // Insets of 30 at the sides and 10 above and below leave 940 x 130 for the text, which wraps
    // inside it.
    textHolder->transform().stretch(30, 10, 30, 10);
    auto* text = Kit::Label(textHolder, "", p.caption, p.textLight, "bold");
    text->setWrap(true);
    auto* line = toast->addComponent<UI::MessageText>();
    line->m_MessageText = text;
    line->existMessageCG = group;
    line->holdSeconds = look.toastHoldSeconds;
    return line;
}

}  // namespace Quenlit::Glyphwell::Scene
