/*
 * Builds the object tree of a full-screen, scrolling list of chapters and returns the component
 * that fronts it. Build places the header and the outer list, then makes one chapter entry; the
 * opened state of that entry holds a second list with one level row in it. Both entries are made
 * once and handed over as templates, with their texts, buttons, colours and sizes stored in the
 * fields of their components. Look values are mixed with literal offsets that depend on one
 * another, so a changed width or margin has to be followed through the neighbouring pieces.
 */
#include "game/scene/LevelSelectScene.h"

#include "engine/ui/CanvasGroup.h"
#include "engine/ui/LayoutGroup.h"
#include "engine/ui/ScrollView.h"
#include "game/ui/ChapterItemUI.h"
#include "game/ui/LevelItemUI.h"
#include "game/ui/LevelSelectUI.h"

namespace Quenlit::Glyphwell::Scene {

using engine::Color;
using engine::GameObject;
using engine::Vector2;

namespace {

// An object anchored to the top edge of its parent, stretched across it.
GameObject* topStrip(engine::Scene& s, GameObject* parent, const std::string& name, float height,
                     float inset = 0) {
    // With the anchors on both top corners, the width in the size delta is relative to the parent:
    // an inset of 30 under a 900-wide parent gives 900 - 60 = 840. The top pivot makes a change of
    // height move only the lower edge.
    GameObject* o = s.createObject(name, parent);
    o->transform().setAnchors({0, 1}, {1, 1});
    o->transform().setPivot({0.5f, 1});
    o->transform().setAnchoredPosition({0, 0});
    o->transform().setSizeDelta({-2 * inset, height});
    return o;
}

// A vertical list inside `parent`: a masked viewport that catches drags, and its content, anchored
// to the top and growing down with its entries.
engine::ui::ScrollView* List(engine::Scene& s, GameObject* viewport, GameObject*& content, float gap) {
    viewport->addComponent<engine::ui::RectMask>();
    // Fully transparent, yet it takes touches, so a drag that starts in a gap between entries
    // still lands on the viewport.
    Kit::Rounded(viewport, Color(0, 0, 0, 0), 0, 0, /*catchesTouches=*/true);
    // Starts with no height; fitContent on the layout below sizes it to its entries.
    content = topStrip(s, viewport, "Content", 0);
    auto* layout = content->addComponent<engine::ui::VerticalLayout>();
    layout->spacing = gap;
    layout->fitContent = true;
    auto* scroll = viewport->addComponent<engine::ui::ScrollView>();
    scroll->setContent(content);
    scroll->setViewport(viewport);
    return scroll;
}

UI::LevelItemUI* LevelTemplate(engine::Scene& s, GameObject* content, const LevelSelectLook& look) {
    const ScreenPalette& p = look.palette;
    // The 60 matches the side margins of 30 and 30 that ChapterTemplate gives the level viewport,
    // so a row fills it exactly.
    const float w = look.listWidth - 60;
    GameObject* o = Kit::Centred(s, content, "LevelItem", {w, look.levelRowHeight});
    engine::ui::Image* bg = Kit::Rounded(o, look.level, p.rowRadius);
    // Measured from the row's left edge, the badge spans 34 to 106 and the caption 130 to 550,
    // which keeps them 24 apart.
    GameObject* passed = Kit::Centred(s, o, "Passed", {72, 72}, {-w * 0.5f + 70, 0});
    Kit::Ellipse(passed, p.green);
    Kit::IconGlyph(s, passed, Icon::Check, 50, p.textLight);
    engine::ui::Text* caption =
        Kit::Label(Kit::Centred(s, o, "Caption", {420, look.levelRowHeight}, {-w * 0.5f + 340, 0}), "LEVEL 1",
                   p.body, p.ink, "bold", engine::TextAlignment::MiddleLeft);
    // The lock, PLAY and REPLAY share the right end of the row and overlap, so a row should show
    // one of them at a time. All three are left active here and handed to the item.
    GameObject* locked = Kit::Centred(s, o, "LockedButton", {96, 96}, {w * 0.5f - 100, 0});
    Kit::Ellipse(locked, p.inkSoft.withAlpha(0.25f));
    Kit::IconGlyph(s, locked, Icon::Lock, 54, p.inkSoft);
    auto* play = Kit::Pill(s, o, "PlayLevelButton", "PLAY", {w * 0.5f - 150, 0}, 240,
                           Kit::ButtonStyle::Primary, p, Icon::Play, 96);
    auto* replay = Kit::Pill(s, o, "ReplayLevelButton", "REPLAY", {w * 0.5f - 160, 0}, 260,
                             Kit::ButtonStyle::Secondary, p, Icon::Replay, 96);
    auto* item = o->addComponent<UI::LevelItemUI>();
    item->m_LevelNumberText = caption;
    item->m_BGImage = bg;
    item->m_LevelPassed = passed;
    item->m_LockedButton = locked;
    item->m_PlayButton = &play->gameObject();
    item->m_ReplayButton = &replay->gameObject();
    item->m_LockedTextColor = p.inkSoft;
    item->m_UnlockedTextColor = p.ink;
    item->firstItemColor = look.firstLevel;
    item->firstItemLockedColor = look.firstLevelLocked;
    item->unlockedColor = look.level;
    item->lockedColor = look.levelLocked;
    return item;
}

UI::ChapterItemUI* ChapterTemplate(engine::Scene& s, GameObject* content, const LevelSelectLook& look) {
    const ScreenPalette& p = look.palette;
    const float w = look.listWidth;
    GameObject* o = Kit::Centred(s, content, "ChapterItem", {w, p.rowHeight});
    // The entry hangs from its top edge, so when it gets taller for its levels it extends
    // downwards and its ticket row stays put.
    o->transform().setPivot({0.5f, 1});

    GameObject* base = topStrip(s, o, "ChapterButton", p.rowHeight);
    Kit::Rounded(Kit::Centred(s, base, "Shadow", {w, p.rowHeight}, {0, -8}), p.shadow, p.rowRadius);
    engine::ui::Image* baseFace =
        Kit::Rounded(Kit::Centred(s, base, "Face", {w, p.rowHeight}), p.paper, p.rowRadius, 0, true);
    auto* baseButton = base->addComponent<engine::ui::Button>();
    baseButton->setTargetGraphic(baseFace);

    // The ticket: a gold plate with notches, the chapter's caption on it.
    GameObject* ticket = Kit::Centred(s, base, "ChapterTicketButton", {520, 96}, {-w * 0.5f + 300, 0});
    engine::ui::Image* ticketFace = Kit::Rounded(ticket, p.gold, 20, 0, true);
    // Half of the ticket's 520 is 260, so each circle is centred on an end of the plate; in the
    // paper colour of the face behind, it reads as a bite out of the ticket.
    for (float side : {-1.0f, 1.0f})
        Kit::Ellipse(Kit::Centred(s, ticket, "Notch", {34, 34}, {side * 260, 0}), p.paper);
    engine::ui::Text* caption =
        Kit::Label(Kit::Centred(s, ticket, "Caption", {480, 96}), "CHAPTER 1", p.body, p.ink);
    auto* ticketButton = ticket->addComponent<engine::ui::Button>();
    ticketButton->setTargetGraphic(ticketFace);
    GameObject* lock = Kit::Centred(s, base, "Lock", {80, 80}, {w * 0.5f - 80, 0});
    Kit::IconGlyph(s, lock, Icon::Lock, 56, p.inkSoft);
    GameObject* open = Kit::Centred(s, base, "Open", {80, 80}, {w * 0.5f - 80, 0});
    Kit::IconGlyph(s, open, Icon::Next, 64, p.accent);

    // The opened chapter: its ticket at the head, the levels below.
    GameObject* list = s.createObject("LevelList", o);
    // Stretched over the whole entry, so the list's room follows the entry's height.
    list->transform().stretch();
    GameObject* head = topStrip(s, list, "ChapterTicketButtonLevelList", p.rowHeight);
    engine::ui::Image* headFace =
        Kit::Rounded(Kit::Centred(s, head, "Face", {520, 96}, {-w * 0.5f + 300, 0}), p.accent, 20, 0, true);
    engine::ui::Text* headCaption = Kit::Label(
        Kit::Centred(s, head, "Caption", {480, 96}, {-w * 0.5f + 300, 0}), "CHAPTER 1", p.body, p.textLight);
    Kit::IconGlyph(s, head, Icon::Collapse, 64, p.accent, {w * 0.5f - 80, 0});
    auto* headButton = head->addComponent<engine::ui::Button>();
    headButton->setTargetGraphic(headFace);
    GameObject* viewport = s.createObject("Viewport", list);
    viewport->transform().stretch(30, 12, 30, p.rowHeight + 8);
    GameObject* levelContent = nullptr;
    engine::ui::ScrollView* scroll = List(s, viewport, levelContent, look.levelGap);
    scroll->setVertical(false);
    UI::LevelItemUI* levelTemplate = LevelTemplate(s, levelContent, look);
    // A chapter starts closed, with only its base row showing.
    list->setActive(false);

    auto* item = o->addComponent<UI::ChapterItemUI>();
    item->m_ChapterNumberText = caption;
    item->m_ChapterBaseButton = baseButton;
    item->m_ChapterTicketButton = ticketButton;
    item->m_ChapterTicketButtonLevelList = headButton;
    item->m_ChapterNumberTicketLevelListText = headCaption;
    item->m_LevelList = scroll;
    item->m_LevelListHolder = list;
    item->m_ContentPanel = levelContent;
    item->m_LevelItemTemplate = levelTemplate;
    item->m_LockedTextColor = p.inkSoft;
    item->m_UnlockedTextColor = p.ink;
    item->m_LockIcon = lock;
    item->closedHeight = p.rowHeight;
    item->listHeaderHeight = p.rowHeight;
    // One row's pitch, gap included. For example, 3 rows of 120 with a gap of 16 need 3 * 120 + 2
    // * 16 = 392; three pitches make 408, and the extra height of 20 - 16 = 4 brings that to 412,
    // which is the 392 plus the view's margins of 20.
    item->levelRowHeight = look.levelRowHeight + look.levelGap;
    item->visibleLevelRows = look.visibleLevelRows;
    // The view shows whole rows: its margins (8 above, 12 below) less the gap after the last row.
    item->listExtraHeight = 8 + 12 - look.levelGap;
    item->m_ArrowIcon = open;
    return item;
}

}  // namespace

UI::LevelSelectUI* LevelSelectScene::Build(engine::Engine& engine, GameObject* parent,
                                           const LevelSelectLook& look) {
    engine::Scene& s = engine.scene();
    const ScreenPalette& p = look.palette;
    const Vector2 canvas = engine.canvas().referenceResolution();
    GameObject* root = Kit::Stretched(s, parent, "LevelSelect");
    // Added before the rest because the panel and the back button's listener need it. Its own
    // fields are filled only at the end of Build.
    auto* ui = root->addComponent<UI::LevelSelectUI>();
    GameObject* panel = Kit::FullScreenPanel(s, root, *ui, p, canvas);

    GameObject* header =
        Kit::At(s, panel, "Header", {canvas.x * 0.5f, canvas.y - look.headerHeight * 0.5f - 20},
                {canvas.x, look.headerHeight});
    Kit::Label(Kit::Centred(s, header, "Title", {700, 100}), "CHAPTERS", p.screenTitle, p.textLight);
    auto* back = Kit::RoundIcon(s, header, "BackButton", Icon::Back, {-canvas.x * 0.5f + 110, 0}, p, "", 120);
    // The sound is captured by value, since the look belongs to the caller and may be gone by the
    // time the button is pressed.
    back->onClick.addListener([ui, close = p.sounds.closeSound] {
        ui->PlaySound(close);
        ui->Hide();
    });

    GameObject* viewport = s.createObject("Chapters", panel);
    const float top = canvas.y - look.headerHeight - 40;
    // The viewport runs from listBottom up to 20 below the header. With a canvas height of 1920, a
    // header of 160 and a listBottom of 40, top is 1720, the centre 880 and the height 1680.
    viewport->transform().setRect({0, 0}, {0.5f, 0.5f}, {canvas.x * 0.5f, (top + look.listBottom) * 0.5f},
                                  {look.listWidth + 40, top - look.listBottom});
    GameObject* content = nullptr;
    engine::ui::ScrollView* scroll = List(s, viewport, content, p.rowGap);
    // List has already put this layout on the content, so it must run before this lookup.
    auto* layout = content->getComponent<engine::ui::VerticalLayout>();
    layout->padding.top = 12;
    layout->padding.bottom = 24;

    UI::ChapterItemUI* chapter = ChapterTemplate(s, content, look);
    // As tall as the viewport less one closed row, so that, while active, it leaves room for even
    // the last chapter to scroll up to the top.
    GameObject* spacer =
        Kit::Centred(s, content, "Spacer", {look.listWidth, top - look.listBottom - p.rowHeight});
    spacer->setActive(false);

    // The focus opens on the current level of the chapter the screen opens (the one entry with a
    // PLAY button).
    Kit::Primary(root, "PlayLevelButton");
    ui->m_ChapterItemTemplate = chapter;
    ui->m_ChapterScrollRect = scroll;
    ui->m_ContentPanel = content;
    ui->m_PaddingImage = spacer;
    return ui;
}

}  // namespace Quenlit::Glyphwell::Scene
