// The executable's side of the reminders that come while the game is closed: `glyphwell --notify
// <id>` (the mode a session timer runs; no window, no sound), and the hand-over of the game's
// reminders to the session's timers in a player's run.
#pragma once

#include "AppOptions.h"

namespace glyphwell::app {

// Shows reminder `options.notify` (platform/native/ReminderNotice.h) and returns the exit code.
int runNotifyMode(const AppOptions& options, const char* argv0);

// In a player's run (a window on a real display): hands the reminders to the session's systemd
// user manager, and keeps shared screenshots in the player's pictures folder. Headless runs, and
// windows of the offscreen or dummy video drivers (tests, CI, pictures of the screens), keep both in
// the game's data folder: they have no session a reminder could reach or a player would look in.
void joinThePlayersSession(const AppOptions& options);

}  // namespace glyphwell::app
