#include "game/scene/BonusDialogScene.h"

#include "game/scene/DialogKit.h"
#include "game/ui/BonusDialogUI.h"

namespace Quenlit::Glyphwell::Scene {

using namespace DialogKit;
using engine::Color;
using engine::GameObject;
using engine::Vector2;

BonusDialogSceneObjects BonusDialogScene::Build(engine::Engine& engine, const BonusDialogLook& look) {
    engine::Scene& scene = engine.scene();
    BonusDialogSceneObjects out;
    GameObject* root = scene.createObject("BonusDialog");
    root->transform().stretch();
    out.root = root;

    GameObject* blocker = stretched(scene, root, "Blocker");
    auto* blockerImage =
        rounded(blocker, look.skyTop.withAlpha(look.blockerAlpha), 0, 0, /*catchesTouches=*/true);
    auto* blockerFade = animation(blocker, engine::TweenAnimation::Property::Alpha, 0, look.blockerAlpha,
                                  look.blockerSeconds, engine::Ease::OutQuad);

    GameObject* panel = scene.createObject("Panel", root);
    panel->transform().setRect({0, 0}, {0.5f, 0.5f}, look.panelCentre, look.panelSize);
    auto* panelScale = animation(panel, engine::TweenAnimation::Property::LocalScale, look.panelFromScale, 1,
                                 look.panelSeconds, engine::Ease::OutBack);
    shadow(scene, panel, look.panelSize, {}, look.panelRadius, look.shadowDrop);
    rounded(centred(scene, panel, "Paper", look.panelSize), look.paper, look.panelRadius);
    auto* title = label(centred(scene, panel, "Title", {look.panelSize.x - 80, 90}, {0, look.titleY}), "",
                        look.titleSize, look.ink);

    // The prize: a coin in a soft glow, the amount beside it.
    GameObject* prize =
        centred(scene, panel, "Prize", {look.panelSize.x - 120, look.coinSize + 40}, {0, look.coinY});
    const float coinX = -look.coinSize * 0.9f;
    ellipse(centred(scene, prize, "Glow", {look.coinSize * 1.7f, look.coinSize * 1.7f}, {coinX, 0}),
            look.glow);
    GameObject* coin = centred(scene, prize, "Coin", {look.coinSize, look.coinSize}, {coinX, 0});
    ellipse(coin, look.gold);
    auto* rim =
        ellipse(centred(scene, coin, "Rim", {look.coinSize * 0.72f, look.coinSize * 0.72f}), look.goldRim);
    rim->setOutlineWidth(8);
    auto* value = label(centred(scene, prize, "Value", {360, look.coinSize}, {look.coinSize * 0.75f, 0}), "",
                        look.valueSize, look.ink);

    PillStyle pill;
    pill.size = look.buttonSize;
    pill.textSize = look.buttonTextSize;
    pill.face = look.accent;
    pill.text = look.textLight;
    auto* collect = pillButton(scene, panel, "CollectButton", look.collectText, {0, look.buttonY}, pill);

    auto* dialog = root->addComponent<UI::BonusDialogUI>();
    dialog->m_TitleText = title;
    dialog->m_ValueText = value;
    dialog->m_MainPanel = panel;
    dialog->m_TransitionScaleTween = panelScale;
    dialog->m_BlockerImage = blockerImage;
    dialog->m_BlockerFadeTween = blockerFade;
    const std::string click = look.clickSound;
    collect->onClick.addListener([dialog, click] {
        dialog->PlaySound(click);
        dialog->OnCollectButtonClicked();
    });
    out.dialog = dialog;

    panel->setActive(false);
    blocker->setActive(false);
    return out;
}

}  // namespace Quenlit::Glyphwell::Scene
