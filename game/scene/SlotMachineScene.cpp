/*
 * Builds the slot machine dialog: a framed panel holding the machine with its three reels, a coin
 * line, a particle burst, and SPIN and COLLECT buttons in one spot. Build creates the objects back
 * to front, since later siblings are drawn over earlier ones, and calls buildReel once for each
 * reel. Nothing moves here: speeds, strips, sounds and particles are only configured and handed as
 * pointers to the scroller and screen components. Button clicks then reach the screen's handlers,
 * and the returned struct gives the caller the same objects.
 */
#include "game/scene/SlotMachineScene.h"

#include <cmath>
#include <string>

#include "engine/Audio.h"
#include "engine/Scene.h"
#include "engine/tween/TweenAnimation.h"
#include "engine/tween/TweenShortcuts.h"
#include "engine/ui/Button.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/LayoutGroup.h"
#include "engine/ui/ParticleEffect.h"
#include "engine/ui/Text.h"
#include "game/controller/GameResources.h"
#include "game/scene/ScreenKit.h"
#include "game/ui/SlotItem.h"
#include "game/ui/SlotMachineScreen.h"
#include "game/ui/SlotMachineScroller.h"

namespace Quenlit::Glyphwell::Scene {

namespace {

using engine::Color;
using engine::GameObject;
using engine::Vector2;

// A soft shadow under a shape: a few darker copies spreading out below it.
void shadow(engine::Scene& scene, GameObject* parent, Vector2 size, Vector2 offset, float radius,
            float drop) {
    // Runs from the largest copy to the smallest, reaching 12, 8 and 4 units past the shape on
    // each side. Each has opacity 0.10, so where all three overlap they add up to about 0.27,
    // while the outermost ring stays at 0.10; that step is what makes the edge look soft.
    for (int k = 3; k >= 1; --k) {
        const float grow = 8.0f * float(k);
        // Each side moves out by half of `grow`, so the radius grows by the same half and the
        // corners stay parallel to the shape's.
        Kit::Rounded(
            Kit::Centred(scene, parent, "Shadow", size + Vector2{grow, grow}, offset + Vector2{0, -drop}),
            Color(0.05f, 0.04f, 0.12f, 0.10f), radius + grow * 0.5f);
    }
}

using engine::ui::Image;
using engine::ui::Text;
using Kit::Centred;
using Kit::Ellipse;
using Kit::Label;
using Kit::Rounded;

// `index` runs from 0 to 2, left to right. Subtracting 1 puts reel 1 in the middle of the body,
// with its neighbours one reelSpacing to either side.
UI::SlotMachineScroller* buildReel(engine::Scene& scene, GameObject* body, int index,
                                   const SlotMachineLook& look) {
    const float x = (float(index) - 1.0f) * look.reelSpacing;
    const Vector2 window{look.reelWidth, look.windowHeight};
    // The shadow belongs to the body and not to the reel, whose mask would cut off everything
    // outside the window.
    shadow(scene, body, window, {x, 0}, 24, 4);
    GameObject* reel = Centred(scene, body, "Reel" + std::to_string(index + 1), window, {x, 0});
    Rounded(reel, look.palette.paper, 24);
    // Each strip is ten digits tall, far beyond the window, and the mask hides what sticks out.
    reel->addComponent<engine::ui::RectMask>();

    // Two strips of ten digits; the lower one starts with its first digit in the middle of the
    // window, the upper one directly above it.
    const float stripHeight = look.digitHeight * float(UI::SlotMachineScroller::DIGITS);
    // Puts the strip's top edge half a digit above the window's centre. With a digitHeight of 200
    // the strip is 2000 tall and its centre is at -900, so it covers -1900 to 100 and its first
    // cell covers -100 to 100. The upper strip, centred at 1100, starts exactly at 100, so the two
    // meet without a gap.
    const float lowerY = look.digitHeight * 0.5f - stripHeight * 0.5f;
    GameObject* strip = Centred(scene, reel, "Strip", {look.reelWidth, stripHeight}, {0, lowerY});
    strip->addComponent<engine::ui::VerticalLayout>();
    GameObject* upper =
        Centred(scene, reel, "StripUpper", {look.reelWidth, stripHeight}, {0, lowerY + stripHeight});
    upper->addComponent<engine::ui::VerticalLayout>();

    // The drum's curve: the window darkens towards its top and bottom edges.
    const int bands = look.shadeBands > 0 ? look.shadeBands : 1;
    // The fallback to one band above keeps this division, and the one for the strength, from
    // dividing by zero.
    const float bandHeight = look.shadeDepth / float(bands);
    for (int side = 0; side < 2; ++side) {
        for (int b = 0; b < bands; ++b) {
            // Band 0 touches the window's edge and each following one lies a bandHeight further
            // in; side 1 mirrors this at the bottom. With 4 bands the strengths are 1, 0.75, 0.5
            // and 0.25 from the edge inwards.
            const float edge = look.windowHeight * 0.5f - bandHeight * (float(b) + 0.5f);
            const float strength = 1.0f - float(b) / float(bands);
            // The extra half unit makes neighbouring bands overlap slightly, so no hairline shows
            // between them.
            GameObject* band = Centred(scene, reel, "Shade", {look.reelWidth, bandHeight + 0.5f},
                                       {0, side == 0 ? edge : -edge});
            // The strength scales the shade colour's own alpha, so reelShade.a is the darkest
            // value, reached at the edge.
            Rounded(band, look.reelShade.withAlpha(look.reelShade.a * strength), 0);
        }
    }

    GameObject* digit = Centred(scene, reel, "Digit", {look.reelWidth, look.digitHeight});
    auto* item = digit->addComponent<UI::SlotItem>();
    item->m_Label = Label(digit, "0", look.digitSize, look.palette.ink);

    auto* scroller = reel->addComponent<UI::SlotMachineScroller>();
    // scrollSpeeds must hold an entry for each reel index, 0 to 2.
    scroller->m_fInitialScrollSpeed = look.scrollSpeeds[std::size_t(index)];
    scroller->contentPanel = strip;
    scroller->contentPanelUpper = upper;
    scroller->m_SlotItem = item;
    scroller->parentPanel = reel;
    return scroller;
}

}  // namespace

SlotMachineSceneObjects SlotMachineScene::Build(engine::Engine& engine, engine::GameObject* parent,
                                                const SlotMachineLook& look) {
    engine::Scene& scene = engine.scene();
    SlotMachineSceneObjects out;
    const ScreenPalette& p = look.palette;

    GameObject* root = scene.createObject("SlotMachine", parent);
    root->transform().stretch();
    out.root = root;
    auto* screen = root->addComponent<UI::SlotMachineScreen>();
    GameObject* panel = Kit::DialogFrame(scene, root, *screen, look.panelSize, look.panelOffset, p);
    out.title = Label(Centred(scene, panel, "Title", {look.panelSize.x - 80, 90}, {0, look.titleY}),
                      look.title, p.dialogTitle, p.ink);
    out.caption = Label(Centred(scene, panel, "Caption", {look.panelSize.x - 80, 60}, {0, look.captionY}),
                        look.caption, p.caption, p.inkSoft, "medium");

    // The machine: a dark body with an accent rim, a row of marquee lights, three reels and the
    // pay-line markers either side.
    GameObject* body = Centred(scene, panel, "Machine", look.bodySize, {0, look.bodyY});
    shadow(scene, body, look.bodySize, {}, look.bodyRadius, 10);
    // The rim is a full plate in the accent colour, and the body laid over it is 20 smaller each
    // way, which leaves 10 showing all round. The body's radius is 10 less to keep the two corners
    // parallel.
    Rounded(Centred(scene, body, "Rim", look.bodySize), p.accent, look.bodyRadius);
    Rounded(Centred(scene, body, "Body", look.bodySize - Vector2{20, 20}), p.ink, look.bodyRadius - 10);
    // At least two lights, because the spacing below divides by `lights - 1`.
    const int lights = look.marqueeLights > 1 ? look.marqueeLights : 2;
    const float lightsSpan = look.bodySize.x - 140;
    // Halfway between the window's top edge and the inner edge of the rim. For a window 300 high
    // in a body 500 high these are at 150 and 240, so the lights sit at 195, and at -195 in the
    // lower row.
    const float lightsY =
        look.windowHeight * 0.5f + (look.bodySize.y * 0.5f - 10 - look.windowHeight * 0.5f) * 0.5f;
    for (int k = 0; k < lights; ++k) {
        // The first light lands on the left end of the span and the last on the right end: 5
        // lights over 400 stand at -200, -100, 0, 100 and 200.
        const float lx = -lightsSpan * 0.5f + lightsSpan * float(k) / float(lights - 1);
        // Colours alternate along a row, and the lower row starts with the other colour, so lights
        // facing each other always differ.
        Ellipse(Centred(scene, body, "Light", {18, 18}, {lx, lightsY}), k % 2 == 0 ? p.gold : p.paper);
        Ellipse(Centred(scene, body, "Light", {18, 18}, {lx, -lightsY}), k % 2 == 0 ? p.paper : p.gold);
    }
    for (int i = 0; i < 3; ++i) out.reels[std::size_t(i)] = buildReel(scene, body, i, look);
    // A step of 2 visits only -1 and 1, the left and right sides.
    for (int side = -1; side <= 1; side += 2) {
        GameObject* marker =
            Centred(scene, body, "PayLine", {34, 34}, {float(side) * (look.bodySize.x * 0.5f - 26), 0});
        // Turned by 45 degrees the square becomes a diamond about 48 across. Its centre is 26 from
        // the body's side, so the outer tip still falls inside the edge.
        marker->transform().setLocalRotation(45);
        Rounded(marker, p.gold, 6);
    }

    // Under the reels: a coin and the word for what they show.
    GameObject* unit =
        Centred(scene, panel, "Unit", {300, 64}, {0, look.bodyY - look.bodySize.y * 0.5f - 70});
    Kit::Coin(scene, unit, 52, {-70, 0}, p);
    Label(Centred(scene, unit, "Label", {160, 64}, {30, 0}), look.unitText, look.unitSize, p.ink);

    // The burst when the reels rest, in front of the machine.
    GameObject* sparkle = Centred(scene, panel, "Particles", {0, 0}, {0, look.bodyY});
    auto* particles = sparkle->addComponent<engine::ui::ParticleEffect>();
    particles->settings.duration = 0.05f;
    // With no steady rate, the particles come from the burst alone.
    particles->settings.rate = 0;
    particles->settings.burst = look.particleBurst;
    // The cap stays 10 above the burst so that it never cuts the burst short, whatever
    // particleBurst is set to.
    particles->settings.maxParticles = look.particleBurst + 10;
    particles->settings.lifetime = look.particleLifetime;
    particles->settings.speedMin = 300;
    particles->settings.speedMax = 820;
    particles->settings.emitRadius = look.bodySize.x * 0.3f;
    particles->settings.sizeStart = 26;
    particles->settings.sizeEnd = 6;
    particles->settings.colorStart = p.gold;
    // Fading to zero alpha while shrinking from 26 to 6 lets particles vanish gradually rather
    // than pop out at the end of their life.
    particles->settings.colorEnd = p.accent.withAlpha(0);
    particles->settings.gravity = {0, -520};

    engine::ui::Button* spin = Kit::Pill(scene, panel, "SpinButton", look.spinText, {0, look.buttonY},
                                         look.buttonWidth, Kit::ButtonStyle::Primary, p);
    engine::ui::Button* collect =
        Kit::Pill(scene, panel, "CollectButton", look.collectText, {0, look.buttonY}, look.buttonWidth,
                  Kit::ButtonStyle::Primary, p);
    // Both buttons have the same place and width, so only one may be active at a time; the dialog
    // starts with SPIN.
    collect->gameObject().setActive(false);
    // SPIN; once the reels have stopped it gives way to COLLECT, the only button left.
    Kit::Primary(root, spin);

    // Two separate sources let each loop keep its own clip, so neither has to be reloaded when one
    // sound gives way to the other.
    auto* spinLoop = root->addComponent<engine::AudioSource>();
    spinLoop->setLoop(true);
    // The reels' running down sounds until they rest (the screen stops it then).
    auto* spinStop = scene.createObject("SpinStopAudio", root)->addComponent<engine::AudioSource>();
    spinStop->setLoop(true);
    // The clips are looked up once, here, so the GameResources object has to be in the scene
    // before Build runs. Without it, or without its component, the dialog is still built but both
    // sources are left with no clip.
    if (GameObject* holder = scene.findByName("GameResources"))
        if (auto* resources = holder->getComponent<GameResources>()) {
            spinLoop->setClip(resources->Audio(look.spinLoopClip));
            spinStop->setClip(resources->Audio(look.spinStopClip));
        }

    screen->_Particles = particles;
    screen->a_SpinLoopAudio = spinLoop;
    screen->a_SpinStopLoopAudio = spinStop;
    screen->m_spinButton = spin;
    screen->m_CollectButton = collect;
    // Copies the reel pointers in left-to-right order, so it has to come after the loop that fills
    // out.reels.
    screen->m_SlotMachines.assign(out.reels.begin(), out.reels.end());
    // Copied into a string that the listeners capture by value, so they do not depend on `look`
    // after Build returns.
    const std::string click = p.sounds.clickSound;
    spin->onClick.addListener([screen, click] {
        screen->PlaySound(click);
        screen->OnSpinButtonClicked();
    });
    collect->onClick.addListener([screen, click] {
        screen->PlaySound(click);
        screen->OnCollectButtonClicked();
    });
    out.screen = screen;
    return out;
}

}  // namespace Quenlit::Glyphwell::Scene
