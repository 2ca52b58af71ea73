// Scene builder of the daily puzzles' calendar, in the shared look (ScreenKit.h): a dialog with the
// month's name between the arrows that page to the month before and back, the weekday initials, a
// grid of day squares (done days green with a check, today ringed, the days out of reach faded) and a
// note on the past days' reward.
#pragma once

#include "engine/Engine.h"
#include "game/scene/ScreenKit.h"

namespace Quenlit::Glyphwell::UI {
class DailyCalendarUI;
}

namespace Quenlit::Glyphwell::Scene {

struct DailyCalendarLook {
    ScreenPalette palette;
    engine::Vector2 panelSize{960, 1240};
    float cell = 112, gap = 12;
    // From the panel's centre up to the first row's centre. The weekday initials stand far enough
    // above the first row, and the arrows above them, that the keyboard's focus ring round a day (or
    // an arrow) leaves the initials clear.
    float gridTop = 230;
    float monthY = 440, weekdayY = 340;
    float arrowX = 330, arrowSize = 72, arrowIconSize = 64;
    float numberSize = 44, weekdaySize = 30, markSize = 34;
    float noteY = -530;
    engine::Color doneFace = engine::Color::hex(0x52B86AFF);
    engine::Color outOfReachFace = engine::Color(0.18f, 0.16f, 0.31f, 0.06f);
};

class DailyCalendarScene {
  public:
    static UI::DailyCalendarUI* Build(engine::Engine& engine, engine::GameObject* parent,
                                      const DailyCalendarLook& look = {});
};

}  // namespace Quenlit::Glyphwell::Scene
