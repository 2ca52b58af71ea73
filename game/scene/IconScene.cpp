/*
 * Draws the icon from back to front as nested shapes: shadow, tile, sky rings, wheel disc, trace,
 * then letters. Sizes derive from the IconLook figures, and later siblings cover earlier ones, so
 * the creation order is part of the picture. The letter positions are worked out once and shared
 * by the trace and the letters, which keeps both aligned.
 */
#include "game/scene/IconScene.h"

#include <cmath>
#include <string>

#include "engine/Scene.h"

namespace Quenlit::Glyphwell::Scene {

using engine::Color;
using engine::GameObject;
using engine::Vector2;

GameObject* IconScene::Build(engine::Engine& engine, const IconLook& look) {
    engine::Scene& s = engine.scene();
    const ScreenPalette& p = look.palette;
    GameObject* root = s.createObject("Icon");
    root->transform().stretch();

    // With the default look this is 512 - 2 * 16 = 480.
    const float side = look.canvas - 2 * look.margin;
    Kit::Rounded(Kit::Centred(s, root, "Shadow", {side, side}, {0, -6}), Color(0, 0, 0, 0.28f), look.corner);
    GameObject* tile = Kit::Centred(s, root, "Tile", {side, side});
    Kit::Rounded(tile, p.skyTop, look.corner);
    // The dusk light of the screens: rings of a warmer sky round the wheel.
    Kit::Ellipse(Kit::Centred(s, tile, "Sky", {side * 0.94f, side * 0.94f}), p.skyBottom.withAlpha(0.75f));
    Kit::Ellipse(Kit::Centred(s, tile, "Glow", {side * 0.8f, side * 0.8f}), Color(1.0f, 0.84f, 0.65f, 0.10f));

    const float disc = look.discRadius * 2;
    GameObject* wheel = Kit::Centred(s, tile, "Wheel", {disc, disc}, {0, -4});
    // For a disc 336 across, the shadow is 348 across and 8 lower, so it shows 14 units below the
    // disc and nothing above it.
    Kit::Ellipse(Kit::Centred(s, wheel, "DiscShadow", {disc + 12, disc + 12}, {0, -8}),
                 Color(0, 0, 0, 0.22f));
    Kit::Ellipse(Kit::Centred(s, wheel, "Disc", {disc, disc}), p.paper);
    Kit::Ellipse(Kit::Centred(s, wheel, "Ring", {disc - 26, disc - 26}), p.accent.withAlpha(0.35f), 4);

    const int n = 4;
    Vector2 at[n];
    for (int i = 0; i < n; ++i) {
        // The angles run 90, 0, -90, -180 degrees: top, right, bottom, left.
        const float a = (90.0f - 90.0f * static_cast<float>(i)) * engine::kDeg2Rad;
        at[i] = {look.letterRadius * std::cos(a), look.letterRadius * std::sin(a)};
    }
    for (int i = 0; i < 2; ++i) {
        const Vector2 a = at[i], b = at[i + 1];
        const Vector2 d = b - a;
        // The bar is longer than the gap by one trace width, so its round ends are centred on the
        // two letters. From (0, 106) to (106, 0) the gap is about 150 and the bar 176, turned by
        // -45 degrees.
        GameObject* seg =
            Kit::Centred(s, wheel, "Trace", {d.length() + look.traceWidth, look.traceWidth}, (a + b) * 0.5f);
        seg->transform().setLocalRotation(std::atan2(d.y, d.x) / engine::kDeg2Rad);
        Kit::Rounded(seg, p.accent.withAlpha(0.9f), look.traceWidth * 0.5f);
    }
    for (int i = 0; i < n; ++i) {
        const bool traced = i < 3;
        GameObject* letter = Kit::Centred(s, wheel, "Letter", {look.tileSize, look.tileSize}, at[i]);
        Kit::Ellipse(letter, traced ? p.accent : p.paperShade);
        // Indices 0 to 3 are read, so look.letters must hold at least four characters.
        Kit::Label(letter, std::string(1, look.letters[i]), look.letterSize, traced ? p.textLight : p.ink);
    }
    return root;
}

}  // namespace Quenlit::Glyphwell::Scene
