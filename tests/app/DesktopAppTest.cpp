// The game as a desktop program: it reopens its window as the player left it, says its version,
// and installs with cmake --install into a prefix from which the installed game runs on its own
// installed assets (wherever the prefix is moved).
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "engine/Preferences.h"
#include "engine/sdl/Png.h"

namespace {

namespace fs = std::filesystem;

struct Outcome {
    int code;
    std::string output;
};

class Scratch {
  public:
    explicit Scratch(const std::string& name)
        : path_(fs::temp_directory_path() / ("glw-desktop-" + name + "-" + std::to_string(::getpid()))) {
        fs::remove_all(path_);
        fs::create_directories(path_);
    }
    ~Scratch() {
        std::error_code ec;
        fs::remove_all(path_, ec);
    }
    fs::path operator/(const std::string& f) const { return path_ / f; }

  private:
    fs::path path_;
};

Outcome run(const std::string& command, const fs::path& log) {
    const std::string cmd =
        "SDL_VIDEODRIVER=offscreen SDL_AUDIODRIVER=dummy " + command + " > '" + log.string() + "' 2>&1";
    const int status = std::system(cmd.c_str());
    std::ifstream in(log);
    std::stringstream text;
    text << in.rdbuf();
    return {WIFEXITED(status) ? WEXITSTATUS(status) : -1, text.str()};
}

std::string quoted(const fs::path& p) {
    return "'" + p.string() + "'";
}

const fs::path kExe = fs::path(GLW_BINARY_DIR) / "glyphwell";

// Width and height of the PNG the game wrote.
std::pair<int, int> pictureSize(const fs::path& png) {
    std::string error;
    const auto picture = engine::sdl::loadPicture(png, error);
    EXPECT_TRUE(error.empty()) << error;
    return {picture.width, picture.height};
}

TEST(DesktopApp, TheWindowReopensAtItsLastSizeUnlessSizeAsksForAnother) {
    Scratch dir("window");
    const std::string data = " --data-dir " + quoted(dir / "data");
    const std::string game = quoted(kExe) + " --scene main-menu --frames 3" + data;
    ASSERT_EQ(run(game + " --size 700x500", dir / "log").code, 0);
    {
        engine::Preferences stored(dir / "data" / "preferences.json");
        EXPECT_EQ(stored.getString("window.placement").rfind("700x500", 0), 0u)
            << stored.getString("window.placement");
    }
    Outcome o = run(game + " --screenshot " + quoted(dir / "a.png"), dir / "log");
    ASSERT_EQ(o.code, 0) << o.output;
    EXPECT_EQ(pictureSize(dir / "a.png"), std::make_pair(700, 500)) << "the remembered size";
    o = run(game + " --size 600x400 --screenshot " + quoted(dir / "b.png"), dir / "log");
    ASSERT_EQ(o.code, 0) << o.output;
    EXPECT_EQ(pictureSize(dir / "b.png"), std::make_pair(600, 400)) << "--size wins over it";

    // A damaged remembered value is no reason not to start: the window opens at its usual size.
    {
        engine::Preferences stored(dir / "data" / "preferences.json");
        stored.set("window.placement", "99999x-4+a");
        ASSERT_TRUE(stored.save());
    }
    o = run(game + " --screenshot " + quoted(dir / "c.png"), dir / "log");
    ASSERT_EQ(o.code, 0) << o.output;
    EXPECT_EQ(pictureSize(dir / "c.png"), std::make_pair(540, 960));
}

// Two games on one data folder would write their progress over each other's: a second start brings
// the running game's window forward (a window of its own) or says it cannot start (headless), and
// the folder is free again once the first has gone.
TEST(DesktopApp, ASecondStartOnTheSameDataFolderRaisesTheFirstInsteadOfRunning) {
    Scratch dir("twice");
    const std::string data = " --data-dir " + quoted(dir / "data");
    const pid_t first = ::fork();
    ASSERT_GE(first, 0);
    if (first == 0) {
        const std::string command = "SDL_VIDEODRIVER=offscreen SDL_AUDIODRIVER=dummy exec " + quoted(kExe) +
                                    " --scene main-menu --frames 100000" + data + " > /dev/null 2>&1";
        ::execl("/bin/sh", "sh", "-c", command.c_str(), static_cast<char*>(nullptr));
        ::_exit(127);
    }
    // The first is up once it answers knocks.
    for (int i = 0; i < 600 && !fs::exists(dir / "data" / "glyphwell.sock"); ++i) ::usleep(50 * 1000);
    EXPECT_TRUE(fs::exists(dir / "data" / "glyphwell.sock"));

    Outcome o = run(quoted(kExe) + " --scene main-menu --frames 3" + data, dir / "log");
    EXPECT_EQ(o.code, 0) << o.output;
    EXPECT_NE(o.output.find("already running with the data folder"), std::string::npos) << o.output;
    o = run(quoted(kExe) + " --headless --frames 3" + data, dir / "log");
    EXPECT_EQ(o.code, 1) << o.output;
    EXPECT_NE(o.output.find("another Glyphwell is running with the data folder"), std::string::npos)
        << o.output;

    ::kill(first, SIGKILL);  // however it ends, the lock goes with it
    int status = 0;
    ::waitpid(first, &status, 0);
    o = run(quoted(kExe) + " --headless --frames 3" + data, dir / "log");
    EXPECT_EQ(o.code, 0) << o.output;
}

TEST(DesktopApp, TheBotClearsALevelInALandscapeWindow) {
    Scratch dir("landscape");
    for (const char* size : {"1920x1080", "1280x720"}) {
        const Outcome o =
            run(quoted(kExe) + " --headless --size " + size + " --level 120 --autoplay --data-dir " +
                    quoted(dir / (std::string("data-") + size)),
                dir / "log");
        EXPECT_EQ(o.code, 0) << size << ": " << o.output;
        EXPECT_NE(o.output.find("level 120 cleared"), std::string::npos) << size << ": " << o.output;
    }
}

TEST(DesktopApp, InstallsIntoAPrefixAndTheInstalledGameRunsFromThere) {
    Scratch dir("install");
    const fs::path prefix = dir / "prefix";
    Outcome o = run(std::string("cmake --install ") + quoted(GLW_BINARY_DIR) + " --prefix " + quoted(prefix),
                    dir / "install.log");
    ASSERT_EQ(o.code, 0) << o.output;
    const fs::path game = prefix / "bin" / "glyphwell";
    ASSERT_TRUE(fs::is_regular_file(game));
    const fs::path assets = prefix / "share" / "glyphwell" / "assets";
    EXPECT_TRUE(fs::is_regular_file(assets / "config" / "game-config.json"));
    EXPECT_TRUE(fs::is_directory(assets / "fonts"));

    // The desktop entry starts the game by name with its icon, which is installed at every size.
    std::ifstream entryFile(prefix / "share" / "applications" / "com.quenlit.glyphwell.desktop");
    std::stringstream entry;
    entry << entryFile.rdbuf();
    for (const char* line : {"[Desktop Entry]", "\nType=Application\n", "\nName=Glyphwell\n",
                             "\nExec=glyphwell\n", "\nIcon=glyphwell\n", "\nCategories=Game;"})
        EXPECT_NE(entry.str().find(line), std::string::npos) << line;
    for (int size : {32, 48, 64, 128, 256, 512}) {
        const std::string side = std::to_string(size);
        const fs::path icon =
            prefix / "share" / "icons" / "hicolor" / (side + "x" + side) / "apps" / "glyphwell.png";
        std::string error;
        const auto picture = engine::sdl::loadPicture(icon, error);
        ASSERT_TRUE(error.empty()) << icon << ": " << error;
        EXPECT_EQ(picture.width, size);
        EXPECT_EQ(picture.height, size);
        ASSERT_EQ(picture.channels, 4);
        EXPECT_EQ(picture.at(0, 0)[3], 0) << "transparent corners";
        EXPECT_EQ(picture.at(size / 2, size / 2)[3], 255) << "an opaque face";
    }

    o = run(quoted(game) + " --version", dir / "log");
    EXPECT_EQ(o.code, 0);
    EXPECT_EQ(o.output.rfind("glyphwell ", 0), 0u) << o.output;

    // The installed tree moved elsewhere as a whole still finds its own assets.
    const fs::path moved = dir / "elsewhere";
    fs::rename(prefix, moved);
    const std::string play = quoted(moved / "bin" / "glyphwell") +
                             " --headless --level 3 --autoplay --data-dir " + quoted(dir / "data");
    o = run(play, dir / "log");
    EXPECT_EQ(o.code, 0) << o.output;
    EXPECT_NE(o.output.find("level 3 cleared"), std::string::npos) << o.output;
    // And it reads them, not the source tree's: without its installed level the level cannot open.
    fs::remove(moved / "share" / "glyphwell" / "assets" / "levels" / "level-0003.json");
    o = run(play, dir / "log");
    EXPECT_NE(o.code, 0) << o.output;

    // In a window, from the installed tree.
    o = run(quoted(moved / "bin" / "glyphwell") + " --scene main-menu --frames 3 --data-dir " +
                quoted(dir / "data") + " --screenshot " + quoted(dir / "menu.png"),
            dir / "log");
    EXPECT_EQ(o.code, 0) << o.output;
}

}  // namespace
