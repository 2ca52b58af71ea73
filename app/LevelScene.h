// The in-game screen on one level ("--level N"), optionally played by the autoplay bot
// ("--autoplay"): the game's start-up services come up first, then the screen opens on the level.
#pragma once

#include <string>

#include "AppOptions.h"
#include "engine/Engine.h"

namespace glyphwell::app {

// Builds the scene; returns an error line (for the console) or an empty string.
std::string buildLevelScene(engine::Engine& engine, const AppOptions& options);

// After the loop: with autoplay, prints the summary line (headless) or the failure, and returns the
// exit code (0 cleared, 1 not cleared); 0 otherwise. A window closed before the bot is done is no
// failure.
int finishLevelScene(engine::Engine& engine, const AppOptions& options);

}  // namespace glyphwell::app
