// The bonus dialog's scene: the dialog frame (blocker and paper panel) with the title, a gold coin in
// a soft glow with the amount beside it, and the collect button. Every figure lives in BonusDialogLook.
//
//   UI::BonusDialogUI* bonus = Scene::BonusDialogScene::Build(engine, screens);   // hidden
//
// Canvas space is the engine's 1080 x 1920 portrait canvas. Main thread only.
#pragma once

#include <string>

#include "engine/Engine.h"
#include "engine/GameObject.h"
#include "engine/Math.h"
#include "game/scene/ScreenKit.h"

namespace Quenlit::Glyphwell::UI {
class BonusDialogUI;
}

namespace Quenlit::Glyphwell::Scene {

struct BonusDialogLook {
    ScreenPalette palette;
    engine::Color glow = engine::Color::hex(0xFFC83D40);
    engine::Vector2 panelSize{860, 720};
    float titleY = 250;
    float prizeY = 40;
    float coinSize = 150;
    float valueSize = 110;
    float buttonY = -230;
    float buttonWidth = 520;
    std::string collectText = "COLLECT";
};

class BonusDialogScene {
  public:
    // Builds the dialog, hidden, as a new object "BonusDialog" under `parent` (a root when null).
    static UI::BonusDialogUI* Build(engine::Engine& engine, engine::GameObject* parent = nullptr,
                                    const BonusDialogLook& look = {});
};

}  // namespace Quenlit::Glyphwell::Scene
