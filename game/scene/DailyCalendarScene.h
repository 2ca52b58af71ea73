// Scene builder of the daily puzzles' calendar, in the shared look (ScreenKit.h): a dialog with the
// month's name, the weekday initials, a grid of day squares (done days green with a check, today
// ringed, the days out of reach faded) and a note on the past days' reward.
#pragma once

#include "engine/Engine.h"
#include "game/scene/ScreenKit.h"

namespace Quenlit::Glyphwell::UI {
class DailyCalendarUI;
}

namespace Quenlit::Glyphwell::Scene {

struct DailyCalendarLook {
    ScreenPalette palette;
    engine::Vector2 panelSize{960, 1180};
    float cell = 112, gap = 12;
    float gridTop = 250;  // from the panel's centre up to the first row's centre
    float monthY = 380, weekdayY = 320;
    float numberSize = 44, weekdaySize = 30, markSize = 34;
    float noteY = -470;
    engine::Color doneFace = engine::Color::hex(0x52B86AFF);
    engine::Color outOfReachFace = engine::Color(0.18f, 0.16f, 0.31f, 0.06f);
};

class DailyCalendarScene {
  public:
    static UI::DailyCalendarUI* Build(engine::Engine& engine, engine::GameObject* parent,
                                      const DailyCalendarLook& look = {});
};

}  // namespace Quenlit::Glyphwell::Scene
