/*
 * Builds three overlays that start hidden: the level-clear banner, the curtain between levels and
 * the coin badge. Each builder makes a stretched root with its UI component, then fills that
 * component's fields with the objects, images and tweens it works on, so a part that is renamed or
 * regrouped here has to stay wired to its field. Start values matter as much as layout: alphas and
 * scales are set to 0 where a part has to appear from nothing. The banner and the curtain put a
 * touch-catching blocker beneath their panel, and both end inactive.
 */
#include "game/scene/PresentationScene.h"

#include "engine/ui/CanvasGroup.h"
#include "engine/ui/FillWindow.h"
#include "game/scene/MenuScenes.h"
#include "game/ui/CoinFlyAnimator.h"
#include "game/ui/CoinFlyObject.h"
#include "game/ui/LevelClearUI.h"
#include "game/ui/TransitionEffect.h"

namespace Quenlit::Glyphwell::Scene {

using engine::Color;
using engine::GameObject;
using engine::Vector2;
using Property = engine::TweenAnimation::Property;

// The panel's parts are built in their collapsed state, with scale 0 or alpha 0, and the
// component's timeline brings them up. Blocker and panel are siblings, so the shade can fade
// without affecting the banner.
UI::LevelClearUI* PresentationScene::BuildLevelClear(engine::Engine& e, GameObject* parent,
                                                     const PresentationLook& look) {
    engine::Scene& s = e.scene();
    const ScreenPalette& p = look.palette;
    const Vector2 canvas = e.canvas().referenceResolution();
    GameObject* root = Kit::Stretched(s, parent, "LevelClear");
    auto* ui = root->addComponent<UI::LevelClearUI>();

    GameObject* blocker = Kit::Stretched(s, root, "Blocker");
    blocker->addComponent<engine::ui::FillWindow>();
    // The image catches touches even at alpha 0 as far as its flag goes, so the blocker is kept
    // inactive until it is wanted and not merely transparent.
    engine::ui::Image* shade = Kit::Rounded(blocker, p.skyTop, 0, 0, /*catchesTouches=*/true);
    shade->setAlpha(0);
    ui->m_BlockerFadeTween =
        Kit::Animation(blocker, Property::Alpha, {0}, {p.blockerAlpha}, 0.3, engine::Ease::OutQuad);
    ui->m_BlockerImage = blocker;

    GameObject* panel = Kit::At(s, root, "Panel", look.bannerCentre, {canvas.x, 700});
    ui->m_MainPanel = panel;

    // Back frame: a glowing round card behind the plates, with a slowly turning ring.
    GameObject* frame = Kit::Centred(s, panel, "BackFrame", {620, 620});
    // Scaling the holder to 0 collapses the glow, disc, ring and trophy together.
    frame->transform().setLocalScale(0.0f);
    ui->m_BackFrameHolderPanel = frame;
    ui->m_BackFrameBGImage =
        Kit::Ellipse(Kit::Centred(s, frame, "Glow", {620, 620}), look.lights.withAlpha(0.35f));
    ui->m_BackFrameMaskImage =
        Kit::Ellipse(Kit::Centred(s, frame, "Disc", {440, 440}), p.skyTop.withAlpha(0.9f));
    ui->m_BackFrameRotatorImage = Kit::Ellipse(Kit::Centred(s, frame, "Ring", {520, 520}), p.gold, 10);
    // This has to come before the trophy is tied to the glow: the trophy takes its first alpha
    // from the glow's current one, and so starts invisible too.
    for (engine::ui::Image* img :
         {ui->m_BackFrameBGImage, ui->m_BackFrameMaskImage, ui->m_BackFrameRotatorImage})
        img->setAlpha(0);
    // The trophy is no layer of the timeline's own: it fades with the card it stands on.
    Kit::FollowAlphaOf(ui->m_BackFrameBGImage,
                       Kit::IconGlyph(s, frame, Icon::Trophy, 220, p.gold, {0, 60}, "Trophy"), 1.0f);

    // Rays turning behind everything.
    GameObject* lights = Kit::Centred(s, panel, "Lights", {300, 300});
    // The frame was created first, so the lights are moved to the front of the child list to lie
    // behind it.
    lights->setSiblingIndex(0);
    ui->m_RotatingLightsImage = Kit::Ellipse(lights, look.lights);
    ui->m_RotatingLightsImage->setAlpha(0);
    lights->transform().setLocalScale(0.0f);
    // The rays come and go with the glow they shine from (the timeline fades only the glow, to
    // half its strength when shown).
    for (int k = 0; k < 8; ++k) {
        // Each bar is centred and 880 long, so it shows on both sides of the middle: eight bars
        // turned by 22.5 degrees, from 0 to 157.5, give sixteen evenly spaced rays.
        GameObject* ray = Kit::Centred(s, lights, "Ray", {880, 40});
        ray->transform().setLocalRotation(22.5f * float(k));
        // The ray's own alpha of 0.2 is its full strength, reached when the glow is at 0.5; with
        // the glow at 0.25 the ray is at 0.1.
        Kit::FollowAlphaOf(ui->m_RotatingLightsImage, Kit::Rounded(ray, look.lights.withAlpha(0.2f), 20),
                           0.5f);
    }

    GameObject* holder = Kit::Centred(s, panel, "TextHolder", {860, 170}, {0, -200});
    // The mask clips what reaches beyond the holder, above all the shine, which is 220 high on a
    // plate of 170.
    holder->addComponent<engine::ui::RectMask>();
    holder->transform().setLocalScale(0.0f);
    ui->m_TextHolderPanel = holder;
    // The plates are created from widest to narrowest, so each narrower one lies on the wider one
    // and leaves a band of 70 visible at either end: (860 - 720) / 2 and (720 - 580) / 2.
    ui->m_TextExtreme =
        Kit::Rounded(Kit::Centred(s, holder, "PlateExtreme", {860, 170}), look.plateExtreme, 85);
    ui->m_TextMid = Kit::Rounded(Kit::Centred(s, holder, "PlateMid", {720, 170}), look.plateMid, 85);
    ui->m_TextMain = Kit::Rounded(Kit::Centred(s, holder, "PlateMain", {580, 170}), look.plateMain, 85);
    for (engine::ui::Image* plate : {ui->m_TextExtreme, ui->m_TextMid, ui->m_TextMain}) plate->setAlpha(0);
    // Only the width is collapsed, so the two outer plates can unfold sideways at full height.
    ui->m_TextExtreme->gameObject().transform().setLocalScale(engine::Vector3(0, 1, 1));
    ui->m_TextMid->gameObject().transform().setLocalScale(engine::Vector3(0, 1, 1));
    GameObject* shine = Kit::Centred(s, holder, "Shine", {80, 220});
    // The shine rests on the plate: it fades with it.
    Kit::FollowAlphaOf(ui->m_TextMain, Kit::Rounded(shine, Color(1, 1, 1, 0.22f), 24), 1.0f);
    shine->transform().setLocalRotation(18);
    // The strip rests near the left end of the main plate, whose edge is at x = -290.
    shine->transform().setLocalPosition(Vector2{-223, 0});
    ui->m_ShineImage = shine;
    ui->m_LabelText =
        Kit::Label(Kit::Centred(s, holder, "Label", {840, 170}), "", look.labelSize, p.textLight);
    ui->m_LabelText->setAlpha(0);
    ui->m_LabelText->gameObject().transform().setLocalScale(0.0f);
    // OutBack overshoots its end value before settling, and InBack first moves the wrong way, so
    // growing and shrinking mirror each other.
    ui->m_ScaleCurveUp = engine::Easing(engine::Ease::OutBack);
    ui->m_ScaleCurveDown = engine::Easing(engine::Ease::InBack);
    ui->m_EaseInEaseOutCurve = engine::Easing(engine::Ease::InOutSine);
    panel->setActive(false);
    blocker->setActive(false);
    return ui;
}

// Runs in two stages: the panel drops in from one canvas height above, and when that tween
// completes the curtain inside it is lifted away. The panel carries backdrop, curtain and lights,
// so the drop moves them together.
UI::TransitionEffect* PresentationScene::BuildTransition(engine::Engine& e, GameObject* parent,
                                                         const PresentationLook& look) {
    engine::Scene& s = e.scene();
    const ScreenPalette& p = look.palette;
    const Vector2 canvas = e.canvas().referenceResolution();
    GameObject* root = Kit::Stretched(s, parent, "Transition");
    auto* ui = root->addComponent<UI::TransitionEffect>();

    GameObject* blocker = Kit::Stretched(s, root, "InputBlocker");
    blocker->addComponent<engine::ui::FillWindow>();
    engine::ui::Image* shade = Kit::Rounded(blocker, p.skyTop, 0, 0, /*catchesTouches=*/true);
    shade->setAlpha(0);
    ui->m_BlockerFadeTween = Kit::Animation(blocker, Property::Alpha, {0}, {0.5f}, look.curtainBlockerSeconds,
                                            engine::Ease::OutQuad);
    ui->m_InputBlocker = blocker;

    GameObject* panel = Kit::Stretched(s, root, "Panel");
    ui->m_MainPanelCanvasGroup = panel->addComponent<engine::ui::CanvasGroup>();
    ui->m_MainPanel = panel;
    ui->m_PanelMoveTween = Kit::Animation(panel, Property::AnchoredPosition, {0, canvas.y}, {0, 0},
                                          look.panelMoveSeconds, engine::Ease::OutQuad);
    // The backdrop belongs to the panel and not to the curtain, so it stays in place while the
    // curtain rises.
    GameObject* backdrop = Kit::Stretched(s, panel, "Backdrop");
    backdrop->addComponent<engine::ui::FillWindow>();
    Kit::Rounded(backdrop, p.skyTop.withAlpha(0.45f), 0);
    ui->m_BGImage = backdrop;

    // The curtain: the menu's sky with the title, lifted off the top when it opens (moved whole:
    // squeezing it would squash the title's wheel and the sky's round glows into ellipses).
    GameObject* curtain = Kit::Stretched(s, panel, "Curtain");
    Kit::Sky(s, curtain, p, canvas);
    // Palette and subtitle are replaced; the rest keeps the MenuLook defaults, so the title and
    // wheel stand where the default menu has them.
    MenuLook title;
    title.palette = p;
    title.subtitle = "Next puzzle";
    MenuScenes::BuildTitle(s, curtain, title);
    // The hem is 20 high and centred at y = 10, which puts it along the curtain's bottom edge, the
    // last part to leave the screen.
    GameObject* hem = Kit::At(s, curtain, "Hem", {canvas.x * 0.5f, 10}, {canvas.x, 20});
    Kit::Rounded(hem, p.gold, 0);
    ui->m_TentOpenTween = Kit::Animation(curtain, Property::AnchoredPosition, {0, 0}, {0, canvas.y},
                                         look.curtainOpenSeconds, engine::Ease::InOutSine);
    for (int side = 0; side < 2; ++side) {
        GameObject* light = Kit::At(s, panel, side == 0 ? "LightLeft" : "LightRight",
                                    {side == 0 ? 200.0f : canvas.x - 200, canvas.y * 0.5f}, {520, 520});
        Kit::Ellipse(light, look.lights.withAlpha(0));
        auto* anim = Kit::Animation(light, Property::Alpha, {0.0f}, {0.0f}, look.curtainOpenSeconds,
                                    engine::Ease::OutQuad);
        // A flash that peaks half-way: up and back.
        anim->to = {0.35f};
        // Two yoyo loops of half the curtain's time last exactly as long as the curtain opens:
        // with 0.5 s, 0.25 s up to alpha 0.35 and 0.25 s back to 0.
        anim->loops = 2;
        anim->loopType = engine::LoopType::Yoyo;
        anim->duration = look.curtainOpenSeconds * 0.5;
        (side == 0 ? ui->m_LightLeftTween : ui->m_LightRightTween) = anim;
    }
    UI::TransitionEffect* fx = ui;
    // This listener links the two stages; without it the panel would come down and the curtain
    // would stay shut. The effect sits on the root above the tween's object.
    ui->m_PanelMoveTween->onCompleteEvent.addListener([fx] { fx->OpenCurtain(); });
    panel->setActive(false);
    blocker->setActive(false);
    return ui;
}

// The badge's CanvasGroup and amount text are handed to CoinFlyObject, so the badge can be faded
// as one piece and its number set without searching the tree.
UI::CoinFlyAnimator* PresentationScene::BuildCoinFly(engine::Engine& e, GameObject* parent,
                                                     const PresentationLook& look) {
    engine::Scene& s = e.scene();
    const ScreenPalette& p = look.palette;
    GameObject* root = Kit::Stretched(s, parent, "CoinFly");
    auto* ui = root->addComponent<UI::CoinFlyAnimator>();
    GameObject* badge = Kit::Centred(s, root, "CoinBadge", look.badgeSize);
    auto* group = badge->addComponent<engine::ui::CanvasGroup>();
    group->setAlpha(0);
    Kit::Rounded(Kit::Centred(s, badge, "Shadow", look.badgeSize, {0, -6}), p.shadow,
                 look.badgeSize.y * 0.5f);
    Kit::Rounded(badge, p.gold, look.badgeSize.y * 0.5f);
    // The coin sits in the middle of the rounded left end: with a badge of 210 x 80 it is 57.6
    // wide and centred at x = -65.
    Kit::Coin(s, badge, look.badgeSize.y * 0.72f, {-look.badgeSize.x * 0.5f + look.badgeSize.y * 0.5f, 0}, p);
    // The text box is 70 narrower than the badge and moved 30 to the right, to leave the left end
    // to the coin.
    engine::ui::Text* amount = Kit::Label(
        Kit::Centred(s, badge, "Amount", {look.badgeSize.x - 70, look.badgeSize.y}, {30, 0}), "0", 44, p.ink);
    auto* fly = badge->addComponent<UI::CoinFlyObject>();
    fly->m_Text = amount;
    fly->m_CanvasGroup = group;
    ui->m_CoinFlyPanel = fly;
    badge->setActive(false);
    return ui;
}

}  // namespace Quenlit::Glyphwell::Scene
