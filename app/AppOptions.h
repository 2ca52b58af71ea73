// The glyphwell executable's command line.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace glyphwell::app {

struct AppOptions {
    bool help = false;
    bool headless = false;
    int width = 540;  // window size in points
    int height = 960;
    bool sizeGiven = false;  // --size was on the command line (it wins over the remembered size)
    bool version = false;
    std::int64_t frames = 0;  // 0 = until quit
    std::string screenshot;
    std::string dataDir;     // empty = the usual place ($XDG_DATA_HOME/glyphwell, ~/.local/share/glyphwell)
    std::string scene;       // empty = the default scene
    std::int32_t level = 0;  // --level N: the in-game screen on level N (0 = not asked for)
    bool autoplay = false;   // --autoplay: the bot plays the level
    bool daily = false;      // --daily: the daily puzzle (today's, or --date's) instead of a level
    std::string date;        // --date YYYY-MM-DD: the day whose puzzle --daily plays (the clock stays)
    std::string today;       // --today YYYY-MM-DD: the daily puzzle's calendar set to that day (tests)
    std::int32_t until = 0;  // --until N: the bot plays on from the stored level until N is cleared
    std::string contentUrl;  // --content-url: the content server's base address (empty = the build's)
    std::string backendUrl;  // --backend-url: the game backend's address (empty = the build's)
    // --stand-in-sign-in google:<player id> | facebook:<user id>: sign-in answered without a browser,
    // with the stand-in backend's credentials (empty = the real sign-in layers).
    std::string standInSignIn;
    std::string script;  // --script FILE: steps to play (see game/autoplay/ScriptRunner.h)
    // --notify ID: show reminder ID (a session timer's job; see platform/native/ReminderNotice.h).
    std::string notify;
    // --from-notification ID: the run was started from reminder ID's notification.
    std::string fromNotification;
};

// Parses argv (without the program name). Accepts "--flag value" and "--flag=value". Returns an
// error line (for the console) or an empty string.
std::string parseOptions(const std::vector<std::string>& args, AppOptions& out);

}  // namespace glyphwell::app
