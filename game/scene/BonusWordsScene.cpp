/*
 * Builds the bonus-word interface: the star box on the in-game screen, the prize screen and the
 * list of found words. The two dialogs share a path: buildFrame makes a hidden frame, the content
 * is added to its panel, and wireDialog passes the frame's parts to the dialog component on the
 * root. Components receive plain pointers to objects made earlier in the same function, so the
 * parts have to be created before the fields are assigned.
 */
#include "game/scene/BonusWordsScene.h"

#include <cmath>
#include <string>
#include <vector>

#include "engine/Scene.h"
#include "engine/tween/TweenAnimation.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/FillWindow.h"
#include "engine/ui/Image.h"
#include "engine/ui/LayoutGroup.h"
#include "engine/ui/Line.h"
#include "engine/ui/ScrollView.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "game/board/BonusWord.h"
#include "game/board/TextPreViewUI.h"
#include "game/scene/ScreenKit.h"
#include "game/ui/BonusWordItemUI.h"
#include "game/ui/BonusWordsUI.h"
#include "game/ui/CollectedWordsUI.h"

namespace Quenlit::Glyphwell::Scene {

namespace {

using engine::Color;
using engine::GameObject;
using engine::TextAlignment;
using engine::TweenAnimation;
using engine::Vector2;
using engine::ui::Image;
using engine::ui::Text;

// A five-pointed star outline of the given outer radius, drawn as a closed line.
engine::ui::Line* star(engine::Scene& scene, GameObject* parent, float radius, float width, Color c) {
    GameObject* o = Kit::Centred(scene, parent, "Star", {radius * 2, radius * 2});
    auto* line = o->addComponent<engine::ui::Line>();
    std::vector<Vector2> points;
    // Ten corners, 36 degrees apart from the top, alternate between the outer radius and 0.45 of
    // it. For radius 40, corner 0 is (0, 40) and corner 1 lies at 126 degrees on radius 18, about
    // (-10.6, 14.6).
    for (int k = 0; k < 10; ++k) {
        const float r = k % 2 == 0 ? radius : radius * 0.45f;
        const float a = (90.0f + 36.0f * float(k)) * engine::kDeg2Rad;
        points.push_back({r * std::cos(a), r * std::sin(a)});
    }
    line->setPoints(points);
    // Closing the line joins the tenth corner to the first, so the first point is not repeated in
    // the list.
    line->setClosed(true);
    line->setWidth(width);
    line->setColor(c);
    return line;
}

// Makes a button whose corner radius is half its height, which gives fully round ends. A primary
// one is filled with the accent colour under light text; any other has a paper face, an accent
// outline and ink text. The caller adds the listeners.
engine::ui::Button* pill(engine::Scene& scene, GameObject* parent, const std::string& name,
                         const std::string& text, Vector2 size, Vector2 offset, bool primary,
                         const BonusWordsLook& look) {
    GameObject* o = Kit::Centred(scene, parent, name, size, offset);
    const Color face = primary ? look.palette.accent : look.palette.paper;
    // The face is the part that is asked to catch touches; the outline and label over it are made
    // without that flag.
    Kit::Rounded(o, face, size.y * 0.5f, 0, /*catchesTouches=*/true);
    if (!primary) Kit::Rounded(Kit::Stretched(scene, o, "Outline"), look.palette.accent, size.y * 0.5f, 5);
    Kit::Label(Kit::Stretched(scene, o, "Label"), text, look.buttonTextSize,
               primary ? look.palette.textLight : look.palette.ink);
    return o->addComponent<engine::ui::Button>();
}

// The dialog frame shared by both screens: the blocker, the panel with its shadow and title, and
// their two animations.
struct Frame {
    GameObject* root = nullptr;
    GameObject* blocker = nullptr;
    GameObject* panel = nullptr;
    TweenAnimation* scaleIn = nullptr;
    TweenAnimation* fadeIn = nullptr;
};

// Builds the root, the dimming blocker and the titled panel, and prepares one tween for each of
// the last two without starting it. The caller adds its dialog component to the root and then
// passes the frame to wireDialog.
Frame buildFrame(engine::Engine& engine, const std::string& name, const std::string& title, Vector2 panelSize,
                 const BonusWordsLook& look) {
    engine::Scene& scene = engine.scene();
    Frame f;
    f.root = scene.createObject(name);
    f.root->transform().stretch();
    f.blocker = Kit::Stretched(scene, f.root, "Blocker");
    Kit::Rounded(f.blocker, look.blocker, 0, 0, /*catchesTouches=*/true);
    // A window of another shape than the canvas: the dimming still covers (and blocks) all of it.
    f.blocker->addComponent<engine::ui::FillWindow>();
    f.fadeIn = f.blocker->addComponent<TweenAnimation>();
    f.fadeIn->property = TweenAnimation::Property::Alpha;
    f.fadeIn->useFrom = true;
    f.fadeIn->from = {0, 0, 0, 0};
    // An alpha tween uses the first component, so the dimming runs from 0 to the alpha of the
    // look's blocker colour; changing that colour's alpha also changes where the fade ends.
    f.fadeIn->to = {look.blocker.a, 0, 0, 0};
    f.fadeIn->duration = look.blockerFadeSeconds;
    f.fadeIn->ease = engine::Ease::OutQuad;
    // Without autoplay the fade waits to be started through the dialog, which gets it from
    // wireDialog. The scale tween below is set up the same way.
    f.fadeIn->autoPlay = false;

    f.panel = Kit::Centred(scene, f.root, "MainPanel", panelSize);
    // As large as the panel but 12 units lower, and created before the face so that it shows only
    // as a strip along the bottom edge.
    Kit::Rounded(Kit::Centred(scene, f.panel, "Shadow", panelSize, {0, -12}), look.shadow, look.panelRadius);
    Kit::Rounded(Kit::Stretched(scene, f.panel, "Face"), look.palette.paper, look.panelRadius, 0,
                 /*catchesTouches=*/true);
    // The width leaves 110 units free on each side of the title, and the height is measured from
    // the panel's top edge, so the title follows a change of panel size.
    Kit::Label(Kit::Centred(scene, f.panel, "Title", {panelSize.x - 220, 90}, {0, panelSize.y * 0.5f - 80}),
               title, look.titleSize, look.palette.ink);
    f.scaleIn = f.panel->addComponent<TweenAnimation>();
    f.scaleIn->property = TweenAnimation::Property::LocalScale;
    f.scaleIn->useFrom = true;
    f.scaleIn->from = {0.7f, 0.7f, 1, 0};
    f.scaleIn->to = {1, 1, 1, 0};
    f.scaleIn->duration = look.scaleInSeconds;
    // OutBack runs slightly past the end value before settling, so the panel grows from 0.7 to a
    // little over full size and then returns to 1.
    f.scaleIn->ease = engine::Ease::OutBack;
    f.scaleIn->autoPlay = false;

    // Only the blocker and panel are switched off. The root stays active, so the dialog component
    // added to it later sits on an active object while the dialog is hidden.
    f.blocker->setActive(false);
    f.panel->setActive(false);
    return f;
}

// Copies pointers, so the Frame itself may be a local that ends with the builder. Both dialogs
// need this call before they are shown, as it gives them their panel, blocker and tweens.
void wireDialog(UI::DialogUI& dialog, const Frame& f) {
    dialog.m_MainPanel = f.panel;
    dialog.m_BlockerImage = f.blocker;
    dialog.m_TransitionScaleTween.leading = f.scaleIn;
    dialog.m_BlockerFadeTween.leading = f.fadeIn;
}

}  // namespace

// Adds the ready look, the flying word and the BonusWord component to the in-game bonus button. If
// the screen has no such button, a round one with a star is made in its place, so the rest of the
// function works on either.
UI::BonusWord* BonusWordsScene::BuildBox(engine::Engine& engine, const InGameSceneObjects& inGame,
                                         const BonusWordsLook& look) {
    engine::Scene& scene = engine.scene();
    GameObject* root = inGame.root;
    // The in-game screen's bonus button is the box: its own face is the "not ready" look; the
    // "ready" look lies over it.
    GameObject* box = inGame.topCenterButton != nullptr ? &inGame.topCenterButton->gameObject() : nullptr;
    if (box == nullptr) {
        box = scene.createObject("TopCenterButton", root);
        box->transform().setRect({0, 0}, {0.5f, 0.5f}, look.boxCentre, {look.boxSize, look.boxSize});
        Kit::Ellipse(box, look.palette.buttonFace, 0, /*catchesTouches=*/true);
        box->addComponent<engine::ui::Button>();
        star(scene, box, look.boxSize * 0.3f, 7, look.palette.gold);
    }
    // Measured from the box itself, since an existing button need not have the look's boxSize. The
    // ready art scales with it: a width of 100 gives a glow of 145, a rim of 82 and a badge
    // centred at (36, 36). The badge stays 48 wide.
    const float size = box->transform().rect().width;
    // Gets no art of its own, as the button's face already shows this state; it is there so that
    // the component has a panel for each state.
    GameObject* idle = Kit::Stretched(scene, box, "PrizeUnavailable");
    GameObject* ready = Kit::Stretched(scene, box, "PrizeAvailable");
    Kit::Ellipse(Kit::Centred(scene, ready, "Glow", {size * 1.45f, size * 1.45f}),
                 look.palette.gold.withAlpha(0.28f));
    Kit::Ellipse(Kit::Stretched(scene, ready, "Disc"), look.palette.gold);
    Kit::Ellipse(Kit::Centred(scene, ready, "Rim", {size * 0.82f, size * 0.82f}), Color::hex(0xE0A100FF), 5);
    star(scene, ready, size * 0.28f, 8, look.palette.ink);
    GameObject* badge = Kit::Centred(scene, ready, "Badge", {48, 48}, {size * 0.36f, size * 0.36f});
    Kit::Ellipse(badge, look.palette.accent);
    Kit::Label(Kit::Stretched(scene, badge, "Mark"), "!", 36, look.palette.textLight);
    // The box starts in the not-ready state.
    ready->setActive(false);

    // The flying word, on its own layer above the board.
    GameObject* fly = scene.createObject("BonusFly", root);
    fly->transform().setRect({0, 0}, {0.5f, 0.5f}, {540, 985}, {700, 100});
    // One group fades the plate and the word together. It starts fully transparent and does not
    // block raycasts, so the layer takes no touches from the board beneath it.
    auto* group = fly->addComponent<engine::ui::CanvasGroup>();
    group->setAlpha(0);
    group->setBlocksRaycasts(false);
    Kit::Rounded(Kit::Centred(scene, fly, "Plate", {360, 96}), look.palette.previewValid, 48);
    Text* flyLabel =
        Kit::Label(Kit::Stretched(scene, fly, "Word"), "", look.flyTextSize, look.palette.textLight);

    // Placed on the same object as the button, which BoxButton relies on.
    auto* bonus = box->addComponent<UI::BonusWord>();
    // Without a preview both beginPoint and textPreview are null, while endPoint is always the
    // box.
    bonus->beginPoint = inGame.preview != nullptr ? &inGame.preview->gameObject().transform() : nullptr;
    bonus->endPoint = &box->transform();
    bonus->m_PrizeAvailablePanel = ready;
    bonus->m_PrizeUnavailablePanel = idle;
    bonus->flyText = &fly->transform();
    bonus->flyLabel = flyLabel;
    bonus->flyGroup = group;
    bonus->textPreview = inGame.preview;
    bonus->flySeconds = look.flySeconds;
    bonus->fadeOutSeconds = look.flyFadeOutSeconds;
    // Switched off once its parts are wired; the component keeps pointers to the layer, its label
    // and its group, through which it can be reached while inactive.
    fly->setActive(false);
    return bonus;
}

// Finds the button as a sibling component of the BonusWord. This holds for both branches of
// BuildBox, because the component goes on the in-game button's object or on the fallback object,
// which is given a button.
engine::ui::Button* BonusWordsScene::BoxButton(const UI::BonusWord& box) {
    return box.gameObject().getComponent<engine::ui::Button>();
}

// Builds the screen with the prize amount, the progress bar and four buttons, then connects them
// to a BonusWordsUI on the frame's root. It is returned hidden, with placeholder texts for the
// amount and count.
UI::BonusWordsUI* BonusWordsScene::BuildPrizeScreen(engine::Engine& engine, const BonusWordsLook& look) {
    engine::Scene& scene = engine.scene();
    const Vector2 size = look.prizePanelSize;
    Frame f = buildFrame(engine, "BonusWords", "BONUS WORDS", size, look);
    GameObject* panel = f.panel;

    Kit::Label(Kit::Centred(scene, panel, "Subtitle", {size.x - 120, 60}, {0, size.y * 0.5f - 160}),
               "Find extra words to fill the star", look.smallSize, look.palette.ink.withAlpha(0.7f),
               "medium");

    // The prize: a large coin with the amount beside it.
    GameObject* prize = Kit::Centred(scene, panel, "Prize", {600, 200}, {0, 170});
    // Inside the prize the coin spans -235 to -65 and the amount's box -40 to 220, which leaves a
    // gap of 25 between them. Widening either one means moving the other.
    GameObject* coin = Kit::Centred(scene, prize, "Coin", {170, 170}, {-150, 0});
    Kit::Ellipse(coin, look.palette.gold);
    Kit::Ellipse(Kit::Centred(scene, coin, "Rim", {124, 124}), Color::hex(0xE0A100FF), 8);
    star(scene, coin, 40, 7, Color::hex(0xE0A100FF));
    Text* amount =
        Kit::Label(Kit::Centred(scene, prize, "Amount", {260, 120}, {90, 20}), "0", 96, look.palette.ink);
    Kit::Label(Kit::Centred(scene, prize, "Unit", {260, 50}, {90, -62}), "COINS", look.smallSize,
               look.palette.ink.withAlpha(0.7f));

    // Progress toward it.
    GameObject* bar = Kit::Centred(scene, panel, "Progress", {640, 44}, {0, -30});
    Kit::Rounded(bar, look.barBack, 22);
    GameObject* fill = scene.createObject("Fill", bar);
    fill->transform().stretch();
    Kit::Rounded(fill, look.palette.accent, 22);
    auto* slider = bar->addComponent<engine::ui::Slider>();
    // The bar works on a fraction: 3 of 12 words would be a value of 0.25.
    slider->setRange(0, 1);
    slider->setFillRect(fill);
    // The slider only displays progress; the player cannot drag it.
    slider->setInteractable(false);
    Text* count = Kit::Label(Kit::Centred(scene, panel, "Count", {400, 60}, {0, -100}), "0/0", look.bodySize,
                             look.palette.ink);

    auto* collect =
        pill(scene, panel, "CollectButton", "COLLECT", {520, look.buttonHeight}, {0, -240}, true, look);
    // Lets the button's face and label be dimmed as one. The screen receives this group together
    // with the alpha for the disabled state.
    auto* collectGroup = collect->gameObject().addComponent<engine::ui::CanvasGroup>();
    auto* list =
        pill(scene, panel, "BonusWordsButton", "WORDS", {300, look.buttonHeight}, {-120, -400}, false, look);
    auto* tutorial =
        pill(scene, panel, "TutorialButton", "?", {180, look.buttonHeight}, {200, -400}, false, look);
    auto* close = Kit::CloseButton(scene, panel, "CloseButton", look.kit);

    auto* screen = f.root->addComponent<UI::BonusWordsUI>();
    wireDialog(*screen, f);
    screen->m_BonusAmountText = amount;
    screen->m_CollectedWordsText = count;
    screen->m_ProgressSlider = slider;
    screen->m_CollectButton = collect;
    screen->m_CloseButton = close;
    screen->m_CollectButtonGroup = collectGroup;
    screen->collectDisabledAlpha = look.disabledAlpha;
    // Listeners capture the screen pointer, which belongs to the frame's root, the ancestor of all
    // four buttons.
    collect->onClick.addListener([screen] { screen->OnCollectButtonClicked(); });
    list->onClick.addListener([screen] { screen->OnBonusWordsButtonClicked(); });
    tutorial->onClick.addListener([screen] { screen->OnTutorialButtonClicked(); });
    close->onClick.addListener([screen] { screen->OnCloseButtonClicked(); });
    const ScreenSounds& sounds = look.kit.sounds;
    // Pairs each button with its sound so that one loop can add the second listener. The array is
    // needed only during the loop; the listeners keep nothing from it but the sound pointer.
    const std::pair<engine::ui::Button*, const char*> withSounds[] = {{collect, sounds.clickSound},
                                                                      {list, sounds.openSound},
                                                                      {tutorial, sounds.openSound},
                                                                      {close, sounds.closeSound}};
    // The init-capture makes a copy of the structured binding, which C++17 does not let a lambda
    // capture directly. Only the pointer is copied, so the sound name has to live as long as the
    // button; a string literal does.
    for (const auto& [b, sound] : withSounds)
        b->onClick.addListener([screen, sound = sound] { screen->PlaySound(sound); });
    // COLLECT; while it cannot be pressed yet, the first button in reading order.
    Kit::Primary(f.root, collect);
    return screen;
}

// Builds the scrolling list of found words around a single template row, with a seal below it for
// a completed level. The result is a hidden CollectedWordsUI that holds the template, the seal,
// the close button and the scroll view.
UI::CollectedWordsUI* BonusWordsScene::BuildWordsDialog(engine::Engine& engine, const BonusWordsLook& look) {
    engine::Scene& scene = engine.scene();
    const Vector2 size = look.wordsPanelSize;
    Frame f = buildFrame(engine, "CollectedWords", "WORDS FOUND", size, look);
    GameObject* panel = f.panel;

    Kit::Label(Kit::Centred(scene, panel, "Subtitle", {size.x - 120, 60}, {0, size.y * 0.5f - 160}),
               "Extra words the grid does not hold", look.smallSize,
               look.palette.ink.withAlpha(0.7f), "medium");
    // The rows, in a list that scrolls when a level has many bonus words.
    const Vector2 listSize{size.x - 120, size.y - 420};
    GameObject* viewport = Kit::Centred(scene, panel, "List", listSize, {0, -30});
    // Clips rows that scroll beyond the list's area, which would otherwise be drawn over the
    // subtitle and the seal.
    viewport->addComponent<engine::ui::RectMask>();
    // Invisible, but it catches touches, so a drag that begins in a gap between rows still lands
    // on the scroll view's object.
    Kit::Rounded(viewport, Color(0, 0, 0, 0), 0, 0, /*catchesTouches=*/true);
    GameObject* content = scene.createObject("Content", viewport);
    // Anchored along the viewport's top edge with the pivot at the top, so the content keeps the
    // viewport's width and extends downward as rows are added.
    content->transform().setAnchors({0, 1}, {1, 1});
    content->transform().setPivot({0.5f, 1});
    content->transform().setAnchoredPosition({0, 0});
    content->transform().setSizeDelta({0, 0});
    auto* layout = content->addComponent<engine::ui::VerticalLayout>();
    layout->spacing = look.rowSpacing;
    layout->expandChildren = true;
    // The content's size delta starts at zero height, so the layout has to fit it to the rows for
    // the scroll view to have something to scroll.
    layout->fitContent = true;
    auto* scroll = viewport->addComponent<engine::ui::ScrollView>();
    scroll->setContent(content);
    scroll->setViewport(viewport);
    scroll->setVertical(true);
    scroll->setHorizontal(false);

    // The template row, with one word label and its item component. It is a child of the content,
    // so rows made beside it fall under the same vertical layout.
    GameObject* row = scene.createObject("Word", content);
    row->transform().setRect({0.5f, 1}, {0.5f, 1}, {0, 0}, {listSize.x, look.rowHeight});
    Kit::Rounded(row, look.rowFace, look.rowRadius);
    // The mark is 60 wide and centred 70 units from the row's left edge, which leaves a margin of
    // 40.
    star(scene, Kit::Centred(scene, row, "Mark", {60, 60}, {-listSize.x * 0.5f + 70, 0}), 22, 5,
         look.palette.accent);
    Text* word = Kit::Label(Kit::Stretched(scene, row, "Text"), "", look.bodySize + 8, look.palette.ink);
    auto* item = row->addComponent<UI::BonusWordItemUI>();
    item->m_WordText = word;

    // Every bonus word of the level found: a green seal under the list.
    GameObject* all = Kit::Centred(scene, panel, "AllWordsFound", {520, 90}, {0, -size.y * 0.5f + 90});
    Kit::Rounded(all, look.green, 45);
    Kit::Label(Kit::Stretched(scene, all, "Label"), "ALL FOUND!", look.buttonTextSize,
               look.palette.textLight);
    // Hidden at first; the dialog holds the pointer and can show it when the level's words are
    // complete.
    all->setActive(false);

    auto* close = Kit::CloseButton(scene, panel, "CloseButton", look.kit);
    auto* dialog = f.root->addComponent<UI::CollectedWordsUI>();
    wireDialog(*dialog, f);
    dialog->m_BonusWordItemTemplate = item;
    dialog->m_AllWordsFoundImage = all;
    dialog->m_CloseButton = close;
    dialog->m_List = scroll;
    // Close is the only button this builder adds, so it is also the primary one.
    Kit::Primary(f.root, close);
    // The sound is captured by value, so the listener does not refer back to the look after this
    // function returns. It is played before Hide, while the dialog is still showing.
    close->onClick.addListener([dialog, sound = look.kit.sounds.closeSound] {
        dialog->PlaySound(sound);
        dialog->Hide();
    });
    return dialog;
}

}  // namespace Quenlit::Glyphwell::Scene
