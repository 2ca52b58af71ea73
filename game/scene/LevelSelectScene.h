// Scene builder of the level select, in the shared look (ScreenKit.h): a back button and the title
// over a scrolling list of chapter entries (paper rows with a gold ticket caption; a lock while
// locked). An opened chapter shows its level entries highest first: locked ones dimmed with a lock,
// the current one with the accent PLAY button, passed ones with a check and REPLAY.
#pragma once

#include "engine/Engine.h"
#include "game/scene/ScreenKit.h"

namespace Quenlit::Glyphwell::UI {
class LevelSelectUI;
}

namespace Quenlit::Glyphwell::Scene {

struct LevelSelectLook {
    ScreenPalette palette;
    float headerHeight = 200;
    float listWidth = 960;
    float listBottom = 60;
    float levelRowHeight = 140;
    float levelGap = 24;
    int visibleLevelRows = 6;
    engine::Color firstLevel = engine::Color::hex(0xFFF1D6FF);
    engine::Color firstLevelLocked = engine::Color::hex(0xD9D3E2FF);
    engine::Color level = engine::Color::hex(0xFFF8EEFF);
    engine::Color levelLocked = engine::Color::hex(0xC9C2D6FF);
};

class LevelSelectScene {
  public:
    static UI::LevelSelectUI* Build(engine::Engine& engine, engine::GameObject* parent,
                                    const LevelSelectLook& look = {});
};

}  // namespace Quenlit::Glyphwell::Scene
