/*
 * Assembles the bonus dialog's object tree and connects its collect button to the dialog
 * component. The title and amount labels start empty, and their pointers are stored in the
 * component so the texts can be filled in later.
 */
#include "game/scene/BonusDialogScene.h"

#include "game/ui/BonusDialogUI.h"

namespace Quenlit::Glyphwell::Scene {

using engine::GameObject;
using engine::Vector2;

UI::BonusDialogUI* BonusDialogScene::Build(engine::Engine& engine, GameObject* parent,
                                           const BonusDialogLook& look) {
    engine::Scene& scene = engine.scene();
    const ScreenPalette& p = look.palette;
    GameObject* root = scene.createObject("BonusDialog", parent);
    root->transform().stretch();
    // Added before the frame, since DialogFrame takes the dialog as an argument.
    auto* dialog = root->addComponent<UI::BonusDialogUI>();
    GameObject* panel = Kit::DialogFrame(scene, root, *dialog, look.panelSize, {}, p);
    dialog->m_TitleText =
        Kit::Label(Kit::Centred(scene, panel, "Title", {look.panelSize.x - 80, 90}, {0, look.titleY}), "",
                   p.dialogTitle, p.ink);

    // The prize: a coin in a soft glow, the amount beside it.
    GameObject* prize =
        Kit::Centred(scene, panel, "Prize", {look.panelSize.x - 120, look.coinSize + 40}, {0, look.prizeY});
    // The offsets scale with the coin. At size 150 the coin's centre is at -135, so it spans -210
    // to -60, and the amount's box is centred at 112.5.
    const float coinX = -look.coinSize * 0.9f;
    Kit::Ellipse(Kit::Centred(scene, prize, "Glow", {look.coinSize * 1.7f, look.coinSize * 1.7f}, {coinX, 0}),
                 look.glow);
    Kit::Coin(scene, prize, look.coinSize, {coinX, 0}, p);
    dialog->m_ValueText =
        Kit::Label(Kit::Centred(scene, prize, "Value", {360, look.coinSize}, {look.coinSize * 0.75f, 0}), "",
                   look.valueSize, p.ink);

    engine::ui::Button* collect =
        Kit::Pill(scene, panel, "CollectButton", look.collectText, {0, look.buttonY}, look.buttonWidth,
                  Kit::ButtonStyle::Primary, p);
    Kit::Primary(root, collect);
    // Copied into a string that the listener owns, because the look may be the default argument,
    // which is gone once the caller's statement ends.
    const std::string click = p.sounds.clickSound;
    collect->onClick.addListener([dialog, click] {
        dialog->PlaySound(click);
        dialog->OnCollectButtonClicked();
    });
    return dialog;
}

}  // namespace Quenlit::Glyphwell::Scene
