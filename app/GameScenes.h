// The game's own scenes for the executable: the whole game (from the splash screen, or straight on
// a level with --level N), and one scene per screen or dialog showing just that screen over the
// in-game screen or the menu, for pictures and by-eye checks ("--scene settings --screenshot f.png").
#pragma once

#include <string>
#include <vector>

#include "AppOptions.h"
#include "engine/Engine.h"

namespace glyphwell::app {

// The whole game. Returns an error line (for the console) or an empty string. With a level
// (options.level > 0, or -1 for the stored one) the game opens it once the player is signed in.
std::string buildGameScene(engine::Engine& engine, const AppOptions& options);

struct ScreenScene {
    const char* name;
    const char* summary;
};
const std::vector<ScreenScene>& screenScenes();
std::string buildScreenScene(engine::Engine& engine, const AppOptions& options, const std::string& name);

}  // namespace glyphwell::app
