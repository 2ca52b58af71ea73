// The accounts part of the command line: --backend-url points the backend client at another address
// (a stand-in backend on this machine, typically), and --stand-in-sign-in replaces the desktop
// sign-in layers by stand-ins that answer as the given player without opening a browser.
#pragma once

#include <string>

#include "AppOptions.h"

namespace glyphwell::app {

// Installs what the options ask for, before the game starts. Returns an error line or "".
std::string applyAccountOptions(const AppOptions& options);

}  // namespace glyphwell::app
