#include "game/scene/SocialScene.h"

#include <string>
#include <vector>

#include "engine/Scene.h"
#include "engine/ui/Image.h"
#include "engine/ui/Line.h"
#include "engine/ui/RawImage.h"
#include "engine/ui/Text.h"
#include "engine/ui/Toggle.h"
#include "game/ui/FriendEntryUI.h"
#include "game/ui/InviteFriendEntryUI.h"

namespace Quenlit::Glyphwell::Scene {

namespace {

using engine::Color;
using engine::GameObject;
using engine::TextAlignment;
using engine::Vector2;
using engine::ui::Image;
using engine::ui::Text;

// An object by its centre, offset from its parent's centre.
GameObject* centred(engine::Scene& scene, GameObject* parent, const std::string& name, Vector2 size,
                    Vector2 offset = {}) {
    GameObject* o = scene.createObject(name, parent);
    o->transform().setRect({0.5f, 0.5f}, {0.5f, 0.5f}, offset, size);
    return o;
}

GameObject* stretched(engine::Scene& scene, GameObject* parent, const std::string& name) {
    GameObject* o = scene.createObject(name, parent);
    o->transform().stretch();
    return o;
}

Image* rounded(GameObject* o, Color c, float radius, float outline = 0, bool catchesTouches = false) {
    auto* img = o->addComponent<Image>(c);
    img->setCornerRadius(radius);
    img->setOutlineWidth(outline);
    img->setRaycastTarget(catchesTouches);
    return img;
}

Image* ellipse(GameObject* o, Color c, float outline = 0, bool catchesTouches = false) {
    auto* img = rounded(o, c, 0, outline, catchesTouches);
    img->setShape(Image::Shape::Ellipse);
    return img;
}

Text* label(GameObject* o, const std::string& text, float size, Color c, const char* font,
            TextAlignment align) {
    auto* t = o->addComponent<Text>(text, size);
    t->setColor(c);
    t->setFont(font);
    t->setAlignment(align);
    return t;
}

// The row's paper pill with its faint outline.
GameObject* rowPanel(engine::Scene& scene, GameObject* parent, const std::string& name,
                     const SocialLook& look) {
    GameObject* row = centred(scene, parent, name, {look.rowWidth, look.rowHeight});
    rounded(row, look.rowFace, look.rowRadius);
    rounded(stretched(scene, row, "Outline"), look.rowOutline, look.rowRadius, 3);
    return row;
}

// A head and shoulders, the placeholder of a friend without a picture.
void figure(engine::Scene& scene, GameObject* avatar, const SocialLook& look) {
    const float s = look.avatarSize;
    ellipse(centred(scene, avatar, "Head", {s * 0.36f, s * 0.36f}, {0, s * 0.12f}), look.avatarFigure);
    rounded(centred(scene, avatar, "Shoulders", {s * 0.6f, s * 0.26f}, {0, -s * 0.24f}), look.avatarFigure,
            s * 0.13f);
}

// A small wrapped box with a ribbon, drawn with lines.
void giftIcon(engine::Scene& scene, GameObject* gift, Color c, const SocialLook& look) {
    const float s = look.giftSize * 0.5f;
    auto* box = gift->addComponent<engine::ui::Line>();
    box->setWidth(6);
    box->setColor(c);
    box->setClosed(true);
    box->setPoints(
        {{-s * 0.8f, -s * 0.8f}, {s * 0.8f, -s * 0.8f}, {s * 0.8f, s * 0.3f}, {-s * 0.8f, s * 0.3f}});
    auto* ribbon =
        centred(scene, gift, "Ribbon", {look.giftSize, look.giftSize})->addComponent<engine::ui::Line>();
    ribbon->setWidth(6);
    ribbon->setColor(c);
    ribbon->setPoints(
        {{0, -s * 0.8f}, {0, s * 0.3f}, {-s * 0.45f, s * 0.75f}, {0, s * 0.3f}, {s * 0.45f, s * 0.75f}});
}

}  // namespace

UI::FriendEntryUI* SocialScene::BuildFriendEntry(engine::Scene& scene, GameObject* parent,
                                                 const SocialLook& look) {
    GameObject* row = rowPanel(scene, parent, "FriendEntry", look);
    const float w = look.rowWidth, h = look.rowHeight;
    auto* entry = row->addComponent<UI::FriendEntryUI>();
    entry->m_NameText = label(centred(scene, row, "Name", {w * 0.55f, 56}, {-w * 0.2f + 10, 20}), "",
                              look.nameSize, look.ink, "bold", TextAlignment::MiddleLeft);
    entry->m_LevelText = label(centred(scene, row, "Level", {w * 0.55f, 44}, {-w * 0.2f + 10, -30}), "",
                               look.smallSize, look.inkSoft, "medium", TextAlignment::MiddleLeft);
    entry->m_RankText = label(centred(scene, row, "Rank", {140, 56}, {w * 0.5f - 220, 0}), "", look.nameSize,
                              look.accent, "bold", TextAlignment::MiddleRight);
    GameObject* gift = centred(scene, row, "Gift", {look.giftSize, look.giftSize}, {w * 0.5f - 70, 0});
    giftIcon(scene, gift, look.gold, look);
    // Over the gold gift, a grey one that hides it while no gift is waiting.
    GameObject* inactive = centred(scene, gift, "Inactive", {look.giftSize + 12, look.giftSize + 12});
    entry->GiftImageInactive = rounded(inactive, look.rowFace, 12);
    giftIcon(scene, centred(scene, inactive, "Grey", {look.giftSize, look.giftSize}), look.giftInactive,
             look);
    (void)h;
    return entry;
}

UI::InviteFriendEntryUI* SocialScene::BuildInviteFriendEntry(engine::Scene& scene, GameObject* parent,
                                                             const SocialLook& look) {
    GameObject* row = rowPanel(scene, parent, "InviteFriendEntry", look);
    const float w = look.rowWidth;
    auto* entry = row->addComponent<UI::InviteFriendEntryUI>();

    const float left = -w * 0.5f + 24 + look.avatarSize * 0.5f;
    GameObject* avatar = centred(scene, row, "Avatar", {look.avatarSize, look.avatarSize}, {left, 0});
    entry->m_Avatar = ellipse(avatar, look.avatarFace);
    figure(scene, avatar, look);
    GameObject* picture = stretched(scene, avatar, "Picture");
    entry->m_Image = picture->addComponent<engine::ui::RawImage>();

    const float nameLeft = left + look.avatarSize * 0.5f + 28;
    const float nameWidth = w * 0.5f - nameLeft + w * 0.5f - look.switchSize - 60;
    entry->m_NameText =
        label(centred(scene, row, "Name", {nameWidth, 60}, {nameLeft + nameWidth * 0.5f - 0, 0}), "",
              look.nameSize, look.ink, "bold", TextAlignment::MiddleLeft);
    entry->m_NameText->gameObject().transform().setAnchoredPosition({nameLeft + nameWidth * 0.5f, 0});

    // The switch: an accent ring that fills with a white check while on. The whole row is the
    // switch's target, so a tap anywhere on it selects the friend.
    GameObject* select = centred(scene, row, "Select", {look.switchSize, look.switchSize},
                                 {w * 0.5f - 24 - look.switchSize * 0.5f, 0});
    ellipse(select, look.accent, 6);
    GameObject* on = stretched(scene, select, "On");
    ellipse(on, look.accent);
    auto* check =
        centred(scene, on, "Check", {look.switchSize, look.switchSize})->addComponent<engine::ui::Line>();
    check->setWidth(look.checkWidth);
    check->setColor(look.textLight);
    const float c = look.switchSize * 0.22f;
    check->setPoints({{-c, 0}, {-c * 0.3f, -c * 0.75f}, {c * 1.05f, c * 0.7f}});
    auto* toggle = row->addComponent<engine::ui::Toggle>();
    toggle->setGraphic(on);
    row->getComponent<Image>()->setRaycastTarget(true);
    entry->m_Selected = toggle;
    entry->Bind();
    return entry;
}

}  // namespace Quenlit::Glyphwell::Scene
