// Scene builders of the presentation pieces other parts borrow: the level-clear banner, the curtain
// between levels and the coin badges that fly to the balance, in the shared look (ScreenKit.h).
#pragma once

#include "engine/Engine.h"
#include "game/scene/ScreenKit.h"

namespace Quenlit::Glyphwell::UI {
class CoinFlyAnimator;
class LevelClearUI;
class TransitionEffect;
}  // namespace Quenlit::Glyphwell::UI

namespace Quenlit::Glyphwell::Scene {

struct PresentationLook {
    ScreenPalette palette;
    engine::Vector2 bannerCentre{540, 1080};
    float labelSize = 96;
    engine::Color plateMain = engine::Color::hex(0xD46FB5FF);
    engine::Color plateMid = engine::Color::hex(0xA552C7FF);
    engine::Color plateExtreme = engine::Color::hex(0x7A3FA8FF);
    engine::Color lights = engine::Color::hex(0xFFD6A5FF);
    // Curtain.
    double panelMoveSeconds = 0.35;
    double curtainOpenSeconds = 0.5;
    double curtainBlockerSeconds = 0.2;
    // Coin badge.
    engine::Vector2 badgeSize{210, 80};
};

class PresentationScene {
  public:
    static UI::LevelClearUI* BuildLevelClear(engine::Engine& e, engine::GameObject* parent,
                                             const PresentationLook& look = {});
    static UI::TransitionEffect* BuildTransition(engine::Engine& e, engine::GameObject* parent,
                                                 const PresentationLook& look = {});
    static UI::CoinFlyAnimator* BuildCoinFly(engine::Engine& e, engine::GameObject* parent,
                                             const PresentationLook& look = {});
};

}  // namespace Quenlit::Glyphwell::Scene
