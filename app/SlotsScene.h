// The slot machine over the in-game screen ("--scene slots"), for checking it by eye: it opens,
// spins by itself and lands on a prize from the configuration's daily-bonus range.
#pragma once

#include <string>

#include "AppOptions.h"
#include "engine/Engine.h"

namespace glyphwell::app {

// Builds the scene; returns an error line (for the console) or an empty string.
std::string buildSlotsScene(engine::Engine& engine, const AppOptions& options);

}  // namespace glyphwell::app
