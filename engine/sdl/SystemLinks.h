// Opening a web link with the desktop's own opener (xdg-open), so that a link nothing can open is
// reported as not opened. SDL_OpenURL answers success as soon as it has forked, whether or not an
// opener exists or finds a browser; the game then showed nothing at all for such a press.
//
// openWithSystem runs "xdg-open URL" (found on PATH, its output discarded) and waits briefly: an
// opener that is missing or gives up at once (no browser) is a failure; one still running after the
// wait, or done with success, has opened the link. A child still running is reaped in the
// background. Main thread; it blocks for at most `wait`.
#pragma once

#include <chrono>
#include <string>

namespace engine::sdl {

bool openWithSystem(const std::string& url, std::chrono::milliseconds wait = std::chrono::milliseconds(500));

}  // namespace engine::sdl
