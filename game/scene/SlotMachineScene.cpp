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
#include "game/ui/SlotItem.h"
#include "game/ui/SlotMachineScreen.h"
#include "game/ui/SlotMachineScroller.h"

namespace Quenlit::Glyphwell::Scene {

namespace {

using engine::Color;
using engine::GameObject;
using engine::Vector2;
using engine::ui::Image;
using engine::ui::Text;

// A pressed button sinks a little, as every button of the game does.
class PressScale : public engine::Component {
  public:
    PressScale(const engine::ui::Button* button, float pressedScale, float seconds)
        : button_(button), pressedScale_(pressedScale), seconds_(seconds) {}

  protected:
    void lateUpdate() override {
        const bool pressed = button_->isPressed();
        if (pressed == pressed_) return;
        pressed_ = pressed;
        if (tween_) tween_->kill();
        tween_ = engine::scaleTo(transform(), pressed ? pressedScale_ : 1.0f, seconds_);
    }
    void onDisable() override {
        if (tween_) tween_->kill();
        tween_.reset();
        pressed_ = false;
        transform().setLocalScale(1.0f);
    }

  private:
    const engine::ui::Button* button_;
    float pressedScale_, seconds_;
    bool pressed_ = false;
    engine::TweenPtr tween_;
};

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

Image* ellipse(GameObject* o, Color c) {
    auto* img = rounded(o, c, 0);
    img->setShape(Image::Shape::Ellipse);
    return img;
}

Text* label(GameObject* o, const std::string& text, float size, Color c, const char* font = "bold") {
    auto* t = o->addComponent<Text>(text, size);
    t->setColor(c);
    t->setFont(font);
    t->setAlignment(engine::TextAlignment::MiddleCenter);
    return t;
}

// A soft shadow: a few darker copies spreading out below the shape.
void shadow(engine::Scene& scene, GameObject* parent, Vector2 size, Vector2 offset, float radius,
            float drop) {
    for (int k = 3; k >= 1; --k) {
        const float grow = 8.0f * float(k);
        rounded(centred(scene, parent, "Shadow", size + Vector2{grow, grow}, offset + Vector2{0, -drop}),
                Color(0.05f, 0.04f, 0.12f, 0.10f), radius + grow * 0.5f);
    }
}

engine::ui::Button* pillButton(engine::Scene& scene, GameObject* parent, const std::string& name,
                               const std::string& caption, Color face, const SlotMachineLook& look) {
    GameObject* o = centred(scene, parent, name, look.buttonSize, {0, look.buttonY});
    // The button's own object catches the touches (clear); its shadow, face and label draw above.
    rounded(o, Color(0, 0, 0, 0), look.buttonSize.y * 0.5f, 0, /*catchesTouches=*/true);
    shadow(scene, o, look.buttonSize, {}, look.buttonSize.y * 0.5f, 6);
    rounded(centred(scene, o, "Face", look.buttonSize), face, look.buttonSize.y * 0.5f);
    label(centred(scene, o, "Label", look.buttonSize), caption, look.buttonTextSize, look.textLight);
    auto* button = o->addComponent<engine::ui::Button>();
    o->addComponent<PressScale>(button, 0.95f, 0.08f);
    return button;
}

UI::SlotMachineScroller* buildReel(engine::Scene& scene, GameObject* body, int index,
                                   const SlotMachineLook& look) {
    const float x = (float(index) - 1.0f) * look.reelSpacing;
    const Vector2 window{look.reelWidth, look.windowHeight};
    shadow(scene, body, window, {x, 0}, 24, 4);
    GameObject* reel = centred(scene, body, "Reel" + std::to_string(index + 1), window, {x, 0});
    rounded(reel, look.reelFace, 24);
    reel->addComponent<engine::ui::RectMask>();

    // Two strips of ten digits; the lower one starts with its first digit in the middle of the
    // window, the upper one directly above it.
    const float stripHeight = look.digitHeight * float(UI::SlotMachineScroller::DIGITS);
    const float lowerY = look.digitHeight * 0.5f - stripHeight * 0.5f;
    GameObject* strip = centred(scene, reel, "Strip", {look.reelWidth, stripHeight}, {0, lowerY});
    strip->addComponent<engine::ui::VerticalLayout>();
    GameObject* upper =
        centred(scene, reel, "StripUpper", {look.reelWidth, stripHeight}, {0, lowerY + stripHeight});
    upper->addComponent<engine::ui::VerticalLayout>();

    // The drum's curve: the window darkens towards its top and bottom edges.
    const int bands = look.shadeBands > 0 ? look.shadeBands : 1;
    const float bandHeight = look.shadeDepth / float(bands);
    for (int side = 0; side < 2; ++side) {
        for (int b = 0; b < bands; ++b) {
            const float edge = look.windowHeight * 0.5f - bandHeight * (float(b) + 0.5f);
            const float strength = 1.0f - float(b) / float(bands);
            GameObject* band = centred(scene, reel, "Shade", {look.reelWidth, bandHeight + 0.5f},
                                       {0, side == 0 ? edge : -edge});
            rounded(band, look.reelShade.withAlpha(look.reelShade.a * strength), 0);
        }
    }

    GameObject* digit = centred(scene, reel, "Digit", {look.reelWidth, look.digitHeight});
    auto* item = digit->addComponent<UI::SlotItem>();
    item->m_Label = label(digit, "0", look.digitSize, look.ink);

    auto* scroller = reel->addComponent<UI::SlotMachineScroller>();
    scroller->m_fInitialScrollSpeed = look.scrollSpeeds[std::size_t(index)];
    scroller->contentPanel = strip;
    scroller->contentPanelUpper = upper;
    scroller->m_SlotItem = item;
    scroller->parentPanel = reel;
    return scroller;
}

engine::TweenAnimation* animation(GameObject* o, engine::TweenAnimation::Property property, float from,
                                  float to, double seconds, engine::Ease ease) {
    auto* a = o->addComponent<engine::TweenAnimation>();
    a->property = property;
    a->from = {from, from, 1, from};
    a->to = {to, to, 1, to};
    a->useFrom = true;
    a->duration = seconds;
    a->ease = ease;
    a->autoPlay = false;
    return a;
}

}  // namespace

SlotMachineSceneObjects SlotMachineScene::Build(engine::Engine& engine, const SlotMachineLook& look) {
    engine::Scene& scene = engine.scene();
    SlotMachineSceneObjects out;

    GameObject* root = scene.createObject("SlotMachine");
    root->transform().stretch();
    out.root = root;

    GameObject* blocker = stretched(scene, root, "Blocker");
    Image* blockerImage =
        rounded(blocker, look.skyTop.withAlpha(look.blockerAlpha), 0, 0, /*catchesTouches=*/true);
    auto* blockerFade = animation(blocker, engine::TweenAnimation::Property::Alpha, 0, look.blockerAlpha,
                                  look.blockerSeconds, engine::Ease::OutQuad);

    GameObject* panel = scene.createObject("Panel", root);
    panel->transform().setRect({0, 0}, {0.5f, 0.5f}, look.panelCentre, look.panelSize);
    auto* panelScale = animation(panel, engine::TweenAnimation::Property::LocalScale, look.panelFromScale, 1,
                                 look.panelSeconds, engine::Ease::OutBack);
    shadow(scene, panel, look.panelSize, {}, look.panelRadius, look.shadowDrop);
    rounded(centred(scene, panel, "Paper", look.panelSize), look.paper, look.panelRadius);
    out.title = label(centred(scene, panel, "Title", {look.panelSize.x - 80, 90}, {0, look.titleY}),
                      look.title, look.titleSize, look.ink);
    out.caption = label(centred(scene, panel, "Caption", {look.panelSize.x - 80, 60}, {0, look.captionY}),
                        look.caption, look.captionSize, look.ink.withAlpha(0.7f), "medium");

    // The machine: a dark body with an accent rim, a row of marquee lights, three reels and the
    // pay-line markers either side.
    GameObject* body = centred(scene, panel, "Machine", look.bodySize, {0, look.bodyY});
    shadow(scene, body, look.bodySize, {}, look.bodyRadius, 10);
    rounded(centred(scene, body, "Rim", look.bodySize), look.bodyRim, look.bodyRadius);
    rounded(centred(scene, body, "Body", look.bodySize - Vector2{20, 20}), look.body, look.bodyRadius - 10);
    const int lights = look.marqueeLights > 1 ? look.marqueeLights : 2;
    const float lightsSpan = look.bodySize.x - 140;
    for (int k = 0; k < lights; ++k) {
        const float lx = -lightsSpan * 0.5f + lightsSpan * float(k) / float(lights - 1);
        const float ly =
            look.windowHeight * 0.5f + (look.bodySize.y * 0.5f - 10 - look.windowHeight * 0.5f) * 0.5f;
        ellipse(centred(scene, body, "Light", {18, 18}, {lx, ly}), k % 2 == 0 ? look.gold : look.paper);
        ellipse(centred(scene, body, "Light", {18, 18}, {lx, -ly}), k % 2 == 0 ? look.paper : look.gold);
    }
    for (int i = 0; i < 3; ++i) out.reels[std::size_t(i)] = buildReel(scene, body, i, look);
    for (int side = -1; side <= 1; side += 2) {
        GameObject* marker =
            centred(scene, body, "PayLine", {34, 34}, {float(side) * (look.bodySize.x * 0.5f - 26), 0});
        marker->transform().setLocalRotation(45);
        rounded(marker, look.gold, 6);
    }

    const float unitY = look.bodyY - look.bodySize.y * 0.5f - 70;
    GameObject* unit = centred(scene, panel, "Unit", {300, 64}, {0, unitY});
    GameObject* coin = centred(scene, unit, "Coin", {52, 52}, {-70, 0});
    ellipse(coin, look.gold);
    auto* rim = ellipse(centred(scene, coin, "Rim", {36, 36}), Color::hex(0xE0A100FF));
    rim->setOutlineWidth(4);
    label(centred(scene, unit, "Label", {160, 64}, {30, 0}), look.unitText, look.unitSize, look.ink);

    // The burst when the reels rest, in front of the machine.
    GameObject* sparkle = centred(scene, panel, "Particles", {0, 0}, {0, look.bodyY});
    auto* particles = sparkle->addComponent<engine::ui::ParticleEffect>();
    particles->settings.duration = 0.05f;
    particles->settings.rate = 0;
    particles->settings.burst = look.particleBurst;
    particles->settings.maxParticles = look.particleBurst + 10;
    particles->settings.lifetime = look.particleLifetime;
    particles->settings.speedMin = 300;
    particles->settings.speedMax = 820;
    particles->settings.emitRadius = look.bodySize.x * 0.3f;
    particles->settings.sizeStart = 26;
    particles->settings.sizeEnd = 6;
    particles->settings.colorStart = look.gold;
    particles->settings.colorEnd = look.accent.withAlpha(0);
    particles->settings.gravity = {0, -520};

    engine::ui::Button* spin = pillButton(scene, panel, "SpinButton", look.spinText, look.accent, look);
    engine::ui::Button* collect =
        pillButton(scene, panel, "CollectButton", look.collectText, look.accent, look);
    auto* collectGroup = collect->gameObject().addComponent<engine::ui::CanvasGroup>();
    collect->gameObject().setActive(false);

    auto* spinLoop = root->addComponent<engine::AudioSource>();
    spinLoop->setLoop(true);
    auto* spinStop = scene.createObject("SpinStopAudio", root)->addComponent<engine::AudioSource>();
    if (GameObject* holder = scene.findByName("GameResources"))
        if (auto* resources = holder->getComponent<GameResources>()) {
            spinLoop->setClip(resources->Audio(look.spinLoopClip));
            spinStop->setClip(resources->Audio(look.spinStopClip));
        }

    auto* screen = root->addComponent<UI::SlotMachineScreen>();
    screen->_Particles = particles;
    screen->_transitionTween = panelScale;
    screen->_mainPanel = panel;
    screen->m_BlockerImage = blockerImage;
    screen->m_BlockerFadeTween = blockerFade;
    screen->a_SpinLoopAudio = spinLoop;
    screen->a_SpinStopLoopAudio = spinStop;
    screen->m_spinButton = spin;
    screen->m_CollectButton = collect;
    screen->m_CollectButtonGroup = collectGroup;
    screen->collectDisabledAlpha = look.collectDisabledAlpha;
    screen->collectFadeSeconds = look.collectFadeSeconds;
    screen->m_SlotMachines.assign(out.reels.begin(), out.reels.end());
    const std::string click = look.clickSound;
    spin->onClick.addListener([screen, click] {
        screen->PlaySound(click);
        screen->OnSpinButtonClicked();
    });
    collect->onClick.addListener([screen, click] {
        screen->PlaySound(click);
        screen->OnCollectButtonClicked();
    });
    out.screen = screen;

    panel->setActive(false);
    blocker->setActive(false);
    return out;
}

}  // namespace Quenlit::Glyphwell::Scene
