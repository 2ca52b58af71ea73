// The glyphwell executable from the outside: its options, exit codes and the gallery screenshot
// that CI takes without a display.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "engine/sdl/Png.h"

namespace {

// GLW_BINARY_DIR is set by the build, so the tests start the executable of that build wherever
// they are run from.
const std::filesystem::path kExe = std::filesystem::path(GLW_BINARY_DIR) / "glyphwell";

struct Outcome {
    int code;
    std::string output;  // stdout and stderr
};

// Makes the process's own folder on each call, so the returned path can be written to at once,
// even after a TearDown removed the folder. The file itself is not created. The process id keeps
// test processes that run side by side out of each other's files.
std::filesystem::path scratch(const std::string& name) {
    const auto dir = std::filesystem::temp_directory_path() / ("glw-app-" + std::to_string(::getpid()));
    std::filesystem::create_directories(dir);
    return dir / name;
}

// Runs the executable through the shell and waits for it. The args are pasted in unquoted, so one
// string can carry several options, and a value with a space or a shell character must bring its
// own quotes. The log is overwritten on each call, so an outcome holds the output of its own run
// alone.
Outcome run(const std::string& args) {
    const auto log = scratch("output.txt");
    const std::string cmd = "SDL_VIDEODRIVER=offscreen SDL_AUDIODRIVER=dummy '" + kExe.string() + "' " +
                            args + " --data-dir '" + scratch("data").string() + "' > '" + log.string() +
                            "' 2>&1";
    const int status = std::system(cmd.c_str());
    std::ifstream in(log);
    std::stringstream text;
    text << in.rdbuf();
    // The exit status means something only when the shell ended normally; -1 matches none of the
    // codes the tests expect.
    return {WIFEXITED(status) ? WEXITSTATUS(status) : -1, text.str()};
}

class AppTest : public testing::Test {
  protected:
    // The path scratch("") returns ends in a separator, and parent_path() strips that to give the
    // folder itself. The error_code overload keeps a failed removal from throwing out of the
    // teardown.
    void TearDown() override {
        std::error_code ec;
        std::filesystem::remove_all(scratch("").parent_path(), ec);
    }
};

TEST_F(AppTest, GalleryScreenshotWithoutADisplay) {
    const auto png = scratch("out.png");
    // The frame limit ends the run by itself, and the size is repeated in the checks below, so a
    // screenshot at a default size would fail.
    const Outcome o = run("--scene gallery --frames 30 --size 540x960 --screenshot '" + png.string() + "'");
    ASSERT_EQ(o.code, 0) << o.output;
    std::string error;
    const auto picture = engine::sdl::loadPicture(png, error);
    ASSERT_TRUE(error.empty()) << error;
    EXPECT_EQ(picture.width, 540);
    EXPECT_EQ(picture.height, 960);
    // Not a blank frame: the page colour and the header's dark ink are both there.
    const std::uint8_t* page = picture.at(270, 950);
    // Picture rows count from the top: this point is near the top left corner, while the page
    // sample sits 10 rows above the bottom edge of 960.
    const std::uint8_t* header = picture.at(30, 50);
    EXPECT_GT(page[0], 200);
    EXPECT_LT(header[0], 80);
}

TEST_F(AppTest, HeadlessRunsItsFramesWithoutWindowOrSound) {
    const Outcome o = run("--headless --frames 5");
    EXPECT_EQ(o.code, 0) << o.output;
    EXPECT_EQ(o.output.find("AUDIO"), std::string::npos) << o.output;
}

TEST_F(AppTest, HelpListsTheOptionsAndTheScenes) {
    const Outcome o = run("--help");
    EXPECT_EQ(o.code, 0);
    for (const char* word :
         {"--headless", "--size", "--frames", "--screenshot", "--data-dir", "--scene", "gallery"})
        EXPECT_NE(o.output.find(word), std::string::npos) << word;
}

// Exit code 2 is for a command line that was refused; the tests of runs that start and then fail
// expect 1. The reason is matched as a substring. run() adds --data-dir after the args, so the
// cases that end in a bare option also require that the next option is not taken as its value.
TEST_F(AppTest, BadCommandLinesAreRefusedWithAReason) {
    struct Case {
        const char* args;
        const char* reason;
    } cases[] = {
        {"--size 0x960", "--size 0x960"},
        {"--size 540", "expected WxH"},
        {"--size 540x960x2", "expected WxH"},
        {"--size", "--size needs a value"},
        {"--frames -3", "--frames -3"},
        {"--frames ten", "--frames ten"},
        {"--scene nowhere", "unknown scene nowhere"},
        {"--headless --screenshot x.png", "--screenshot needs a window"},
        {"--fullscreen", "unknown option --fullscreen"},
        {"--headless=yes", "unknown option --headless=yes"},
        {"--content-url", "--content-url needs an address"},
        {"--headless --frames 1 --content-url file:///etc/passwd", "expected an absolute http or https"},
        {"--notify", "--notify needs a reminder id"},
        {"--notify 'glw-1;reboot'", "--notify glw-1;reboot: expected a reminder id of the game"},
        {"--from-notification ../glw-1", "expected a reminder id of the game"}};
    for (const Case& c : cases) {
        const Outcome o = run(c.args);
        EXPECT_EQ(o.code, 2) << c.args << ": " << o.output;
        EXPECT_NE(o.output.find(c.reason), std::string::npos) << c.args << ": " << o.output;
    }
}

TEST_F(AppTest, AScreenshotThatCannotBeWrittenFailsTheRun) {
    // The options are valid here and the folder does not exist, so the failure comes from the
    // write and gives 1, not 2.
    const Outcome o = run("--frames 2 --screenshot /nonexistent-folder/out.png");
    EXPECT_EQ(o.code, 1) << o.output;
    EXPECT_NE(o.output.find("SCREENSHOT: png: cannot write"), std::string::npos) << o.output;
}

TEST_F(AppTest, NoDisplayIsAClearErrorNamingTheWayOut) {
    const auto log = scratch("nodisplay.txt");
    // Built by hand because run() selects the offscreen driver. Here both display variables are
    // removed and x11 is forced, so opening a window has to fail.
    const std::string cmd = "env -u DISPLAY -u WAYLAND_DISPLAY SDL_VIDEODRIVER=x11 '" + kExe.string() +
                            "' --frames 1 --data-dir '" + scratch("data").string() + "' > '" + log.string() +
                            "' 2>&1";
    const int status = std::system(cmd.c_str());
    std::ifstream in(log);
    std::stringstream text;
    text << in.rdbuf();
    EXPECT_EQ(WIFEXITED(status) ? WEXITSTATUS(status) : -1, 1) << text.str();
    EXPECT_NE(text.str().find("no display"), std::string::npos) << text.str();
    EXPECT_NE(text.str().find("SDL_VIDEODRIVER=offscreen"), std::string::npos) << text.str();
}

// `--notify ID`, as a reminder's session timer runs it: no window (here there is no display to open
// one on), no sound, and a clear line when the desktop's notification service is not there.
TEST_F(AppTest, TheReminderNoticeModeNeedsNoWindow) {
    // Like run(), but with no display to connect to and a session bus address where no socket
    // exists. The caller passes the data folder, so what one call finds there can be prepared
    // before it.
    auto notify = [](const std::string& id, const std::filesystem::path& data) {
        const auto log = scratch("notify.txt");
        const std::string cmd =
            "env -u DISPLAY -u WAYLAND_DISPLAY DBUS_SESSION_BUS_ADDRESS=unix:path=/nonexistent "
            "SDL_VIDEODRIVER=x11 '" +
            kExe.string() + "' --notify " + id + " --data-dir '" + data.string() + "' > '" + log.string() +
            "' 2>&1";
        const int status = std::system(cmd.c_str());
        std::ifstream in(log);
        std::stringstream text;
        text << in.rdbuf();
        return Outcome{WIFEXITED(status) ? WEXITSTATUS(status) : -1, text.str()};
    };
    const auto data = scratch("reminders");
    // Opening an ofstream does not create folders, so this one has to exist before the reminder
    // file is written into it.
    std::filesystem::create_directories(data);
    const Outcome none = notify("glw-3", data);
    EXPECT_EQ(none.code, 0) << none.output;
    EXPECT_EQ(none.output, "") << "a reminder no longer scheduled shows nothing, quietly";
    // The temporary stream is closed at the end of this statement, so the file is complete before
    // the next call reads it. Its id has to be the one passed to notify, or the run would end
    // quietly like the one above.
    std::ofstream(data / "notifications.json")
        << R"({"nextId": 4, "notifications": [{"id": "glw-3", "alertBody": "Your daily bonus is ready!",
              "fireDate": 1520604359, "repeatInterval": "DAY", "soundName": "", "userInfo": {},
              "android": {"contentTitle": "Come and get your free coins!", "tickerText": "", "largeIcon": "",
              "badgeCount": 0}, "ios": {"hasAction": true, "alertAction": ""}}]})";
    const Outcome shown = notify("glw-3", data);
    EXPECT_EQ(shown.code, 1) << shown.output;
    EXPECT_NE(shown.output.find("the desktop's notification service did not show the reminder"),
              std::string::npos)
        << shown.output;
    // A failed window would have put "no display" in the output, as the test above requires.
    EXPECT_EQ(shown.output.find("display"), std::string::npos) << "no window was asked for: " << shown.output;
}

}  // namespace

namespace {

// The sound manager starts with enough sources for the busiest moments of a level: the bot's quick
// play (faster than a player's) never makes the pool grow. Headless, the engine keeps the same
// playback state as with a device, so the pool works the same.
TEST_F(AppTest, PlayingLevelsNeverRunsThePoolOfSoundSourcesDry) {
    for (const char* level : {"1", "999", "2000"}) {
        // No frame limit is given, so the run has to end by itself, and "cleared" shows that it
        // ended by finishing the level.
        const Outcome o = run(std::string("--headless --autoplay --level ") + level);
        EXPECT_EQ(o.code, 0) << o.output;
        EXPECT_NE(o.output.find("cleared"), std::string::npos) << o.output;
        // A check for absence holds only while the text equals the logged message letter for
        // letter; if the message is reworded, change it here too.
        EXPECT_EQ(o.output.find("Audio source pool exausted"), std::string::npos) << o.output;
    }
}

// In a window the sounds load, decode and play through SDL2_mixer (dummy driver): no audio warning.
TEST_F(AppTest, TheLevelScenePlaysItsMusicAndSoundsWithoutAudioWarnings) {
    // Not headless: run() supplies the offscreen window and the dummy sound driver. The 90 frames
    // bound the run, so the level need not be finished.
    const Outcome o = run("--level 1 --autoplay --frames 90");
    EXPECT_EQ(o.code, 0) << o.output;
    EXPECT_EQ(o.output.find("AUDIO:"), std::string::npos) << o.output;
    EXPECT_EQ(o.output.find("Audio clip"), std::string::npos) << o.output;
}

}  // namespace
