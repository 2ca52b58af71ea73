// Scene builders of the splash screen and the main menu, in the shared look (ScreenKit.h).
//
// Main menu: the title with a small letter wheel, the PLAY button, the DAILY PUZZLE button with a badge
// of today's state, and a row of round buttons
// (settings, more games, Facebook with its bonus badge); the coin-balance panel at the top shows
// only while a reward is paid. Splash: the title, the wheel, a loading line and its bar.
#pragma once

#include "engine/Engine.h"
#include "game/scene/ScreenKit.h"

namespace Quenlit::Glyphwell::UI {
class MainMenuUI;
class SplashScreenUI;
}  // namespace Quenlit::Glyphwell::UI

namespace Quenlit::Glyphwell::Scene {

struct MenuLook {
    ScreenPalette palette;
    engine::Vector2 titleCentre{540, 1440};
    float titleSize = 132;
    std::string subtitle = "Spin the letters, fill the grid";
    engine::Vector2 wheelCentre{540, 1030};
    float wheelRadius = 200;
    std::string wheelLetters = "WORDS";
    engine::Vector2 playCentre{540, 690};
    engine::Vector2 playSize{620, 160};
    engine::Vector2 dailyCentre{540, 500};
    engine::Vector2 dailySize{620, 120};
    engine::Vector2 dailyBadgeSize{330, 50};
    float buttonRowY = 290;
    std::uint32_t calendarIcon = 0xE935;  // Material Icons "calendar_today"
    float buttonGap = 260;
    engine::Vector2 balanceCentre{540, 1810};
    // Splash.
    float barWidth = 700, barHeight = 28, barY = 420;
    std::string loadingText = "Loading your puzzles...";
};

class MenuScenes {
  public:
    static UI::SplashScreenUI* BuildSplash(engine::Engine& engine, engine::GameObject* parent,
                                           const MenuLook& look = {});
    static UI::MainMenuUI* BuildMainMenu(engine::Engine& engine, engine::GameObject* parent,
                                         const MenuLook& look = {});
    // The title and the small letter wheel both screens show.
    static void BuildTitle(engine::Scene& s, engine::GameObject* panel, const MenuLook& look);
};

}  // namespace Quenlit::Glyphwell::Scene
