// The bonus dialog's scene: a paper panel over the blocker with the title, a gold coin with the
// amount beside it, and the collect button. Every figure, colour and timing lives in BonusDialogLook.
//
//   auto bonus = Scene::BonusDialogScene::Build(engine);   // a root "BonusDialog", hidden
//
// Canvas space is the engine's 1080 x 1920 portrait canvas. Main thread only.
#pragma once

#include <string>

#include "engine/Engine.h"
#include "engine/GameObject.h"
#include "engine/Math.h"

namespace Quenlit::Glyphwell::UI {
class BonusDialogUI;
}

namespace Quenlit::Glyphwell::Scene {

struct BonusDialogLook {
    engine::Color skyTop = engine::Color::hex(0x1D2B53FF);
    engine::Color paper = engine::Color::hex(0xFFF8EEFF);
    engine::Color ink = engine::Color::hex(0x2E2A4FFF);
    engine::Color accent = engine::Color::hex(0xF28C38FF);
    engine::Color gold = engine::Color::hex(0xFFC83DFF);
    engine::Color goldRim = engine::Color::hex(0xE0A100FF);
    engine::Color glow = engine::Color::hex(0xFFC83D40);
    engine::Color textLight = engine::Color::hex(0xFFFFFFFF);
    float blockerAlpha = 0.6f;

    engine::Vector2 panelCentre{540, 960};
    engine::Vector2 panelSize{860, 720};
    float panelRadius = 40;
    float shadowDrop = 12;
    float titleY = 250;
    float titleSize = 64;
    float coinY = 40;
    float coinSize = 150;
    float valueSize = 110;
    float buttonY = -230;
    engine::Vector2 buttonSize{520, 120};
    float buttonTextSize = 48;
    std::string collectText = "COLLECT";
    std::string clickSound = "button-click";

    float panelFromScale = 0.7f;
    float panelSeconds = 0.25f;
    float blockerSeconds = 0.2f;
};

struct BonusDialogSceneObjects {
    engine::GameObject* root = nullptr;  // "BonusDialog"
    UI::BonusDialogUI* dialog = nullptr;
};

class BonusDialogScene {
  public:
    static BonusDialogSceneObjects Build(engine::Engine& engine, const BonusDialogLook& look = {});
};

}  // namespace Quenlit::Glyphwell::Scene
