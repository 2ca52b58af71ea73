// The game's icon, drawn with the screens' own shapes: a dusk tile holding a small letter wheel
// with a word traced across three of its letters. Built on a square canvas of IconLook::canvas
// units (the caller sets the engine's reference resolution to it); it is the picture of the
// window icon and of the installed desktop entry (glyphwell-tool icon writes the PNG files).
// Main thread only.
#pragma once

#include "engine/Engine.h"
#include "engine/GameObject.h"
#include "game/scene/ScreenKit.h"

namespace Quenlit::Glyphwell::Scene {

struct IconLook {
    float canvas = 512;
    float corner = 112;  // the tile's corner radius
    float margin = 16;   // room around the tile (the icon's shadow falls in it)
    float discRadius = 168;
    float letterRadius = 106;
    float tileSize = 104;
    float letterSize = 66;
    float traceWidth = 26;
    const char* letters = "GLWE";  // clockwise from the top; the first three are traced
    ScreenPalette palette;
};

class IconScene {
  public:
    // Builds the icon under a new root object "Icon" of the engine's scene.
    static engine::GameObject* Build(engine::Engine& engine, const IconLook& look = {});
};

}  // namespace Quenlit::Glyphwell::Scene
