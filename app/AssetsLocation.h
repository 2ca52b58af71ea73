// Where the game's assets are: beside an installed game (the prefix's share/glyphwell/assets, found
// from the executable's own folder so an installed tree can be moved whole), else the source tree's
// assets folder, for a game run from its build folder.
#pragma once

#include <filesystem>

namespace glyphwell::app {

// `argv0` serves only when the running executable's path cannot be read from the system.
std::filesystem::path locateAssets(const char* argv0);

}  // namespace glyphwell::app
