// Every screen and dialog as the executable draws it in an offscreen window ("--scene NAME"): a
// script checks that the screen's texts are on it, uncovered, and takes its picture, which must
// not be blank. And the script runner from the command line: exit codes and the failing line.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "engine/sdl/Png.h"
#include "glw/BuildSettings.h"

namespace {

// The path comes from the build directory compiled into the test, so the game must be built before
// these tests run.
const std::filesystem::path kExe = std::filesystem::path(GLW_BINARY_DIR) / "glyphwell";

struct Outcome {
    int code;
    std::string output;
};

class ScratchDir {
  public:
    explicit ScratchDir(const std::string& name)
        : path_(std::filesystem::temp_directory_path() /
                ("glw-screens-" + name + "-" + std::to_string(::getpid()))) {
        std::filesystem::create_directories(path_);
    }
    ~ScratchDir() {
        std::error_code ec;
        std::filesystem::remove_all(path_, ec);
    }
    std::filesystem::path operator/(const std::string& f) const { return path_ / f; }

  private:
    std::filesystem::path path_;
};

Outcome run(const ScratchDir& dir, const std::string& args, const std::string& script) {
    const auto file = dir / "steps.txt";
    std::ofstream(file) << script;
    const auto log = dir / "output.txt";
    const std::string cmd = "SDL_VIDEODRIVER=offscreen SDL_AUDIODRIVER=dummy '" + kExe.string() + "' " +
                            args + " --script '" + file.string() + "' --data-dir '" +
                            (dir / "data").string() + "' > '" + log.string() + "' 2>&1";
    const int status = std::system(cmd.c_str());
    std::ifstream in(log);
    std::stringstream text;
    text << in.rdbuf();
    return {WIFEXITED(status) ? WEXITSTATUS(status) : -1, text.str()};
}

// The scene name serves as the --scene argument, as part of the directory name and, with its
// dashes replaced, as the test's name.
struct ScreenCase {
    const char* scene;
    double wait;  // until the screen has come in
    std::vector<const char*> texts;
};

class ScreenPictureTest : public ::testing::TestWithParam<ScreenCase> {};

TEST_P(ScreenPictureTest, HasItsTextsAndIsNotBlank) {
    const ScreenCase& c = GetParam();
    ScratchDir dir(c.scene);
    // For the transition case the script reads "wait 0.300000", "expect Next puzzle", then the
    // shot. The picture comes last, so it is taken after the texts were found.
    std::string script = "wait " + std::to_string(c.wait) + "\n";
    for (const char* t : c.texts) script += std::string("expect ") + t + "\n";
    const auto png = dir / "screen.png";
    script += "shot " + png.string() + "\n";
    const Outcome o = run(dir, std::string("--scene ") + c.scene + " --size 540x960", script);
    // A failed step ends the game with a nonzero code, so stopping here shows its message instead
    // of a confusing error about a missing picture.
    ASSERT_EQ(o.code, 0) << o.output;
    std::string error;
    const auto picture = engine::sdl::loadPicture(png, error);
    ASSERT_TRUE(error.empty()) << error;
    ASSERT_EQ(picture.width, 540);
    ASSERT_EQ(picture.height, 960);
    // A finished screen has many colours across it (sky, plates, text), not a flat fill.
    std::set<std::uint32_t> colours;
    // Every seventh pixel both ways gives 78 x 138 = 10764 samples, enough to meet the small
    // details without visiting the whole picture.
    for (int y = 0; y < picture.height; y += 7)
        for (int x = 0; x < picture.width; x += 7) {
            const std::uint8_t* p = picture.at(x, y);
            // Red, green and blue are packed into one number so that the set counts distinct
            // colours; alpha is left out.
            colours.insert((std::uint32_t(p[0]) << 16) | (std::uint32_t(p[1]) << 8) | p[2]);
        }
    EXPECT_GT(colours.size(), 60u) << c.scene;
}

INSTANTIATE_TEST_SUITE_P(
    Screens, ScreenPictureTest,
    ::testing::Values(
        ScreenCase{"splash", 0.5, {"Glyphwell", "Loading your puzzles"}},
        ScreenCase{"main-menu", 0.5, {"PLAY", "SETTINGS", "MORE GAMES", "Spin the letters"}},
        ScreenCase{"level-select", 0.6, {"CHAPTERS", "CHAPTER 1", "LEVEL 1", "CHAPTER 2"}},
        ScreenCase{"settings",
                   0.5,
                   {"SETTINGS", "Sounds", "Music", "Notifications", "HOW TO PLAY", "PRIVACY POLICY"}},
        ScreenCase{"in-game-options", 0.5, {"PAUSED", "RESUME", "CHAPTERS", "HOME"}},
        ScreenCase{"tutorial", 0.5, {"HOW TO PLAY", "Spell a word", "Slide your finger"}},
        ScreenCase{"rating", 0.5, {"ENJOYING GLYPHWELL?", "RATE NOW", "LATER", "200 FREE COINS"}},
        ScreenCase{"other-games", 0.5, {"MORE GAMES", "Marlow", "DOWNLOAD"}},
        ScreenCase{"quit-question", 0.5, {"QUIT", "Are you sure you want to quit?", "Yes", "No"}},
        ScreenCase{"level-clear", 1.2, {"LEVEL CLEAR"}}, ScreenCase{"transition", 0.3, {"Next puzzle"}},
        ScreenCase{"in-game", 0.5, {"Level 12", "SHUFFLE", "HINT", "BONUS"}}),
    [](const auto& info) {
        std::string name = info.param.scene;
        for (char& ch : name)
            if (ch == '-') ch = '_';
        return name;
    });

TEST(ScriptCommandLine, AWalkPassesHeadlessAndAFailingStepIsNamed) {
    ScratchDir dir("cli");
    // A first start: the daily bonus's slot machine, then the tutorial, come before the menu is free.
    const Outcome pass = run(dir, "--headless",
                             "expect Loading\nexpect LUCKY SPIN\npress SPIN\npress COLLECT\nkey escape\n"
                             "press PLAY\nexpect Level 1\nkey escape\nexpect EXIT\npress No\n");
    EXPECT_EQ(pass.code, 0) << pass.output;
    const Outcome fail = run(dir, "--headless", "expect Loading\n\nexpect no such words\n");
    EXPECT_EQ(fail.code, 1) << fail.output;
    EXPECT_NE(fail.output.find("steps.txt:3: expect no such words: no visible text"), std::string::npos)
        << fail.output;
    const Outcome bad = run(dir, "--headless", "press PLAY\nfly away\n");
    EXPECT_EQ(bad.code, 1) << bad.output;
    EXPECT_NE(bad.output.find("steps.txt:2: unknown step \"fly\""), std::string::npos) << bad.output;
    // Headless mode draws no window to photograph, so the step must fail with a reason instead of
    // leaving no file unnoticed.
    const Outcome shot = run(dir, "--headless", "shot x.png\n");
    EXPECT_EQ(shot.code, 1) << shot.output;
    EXPECT_NE(shot.output.find("needs a window"), std::string::npos) << shot.output;
}

// The committed walks (tests/app/scripts/): from a fresh start through the daily spin, the tutorial
// and the menus into a level, a word played, and back to the menu, by one kind of input alone.
struct Walk {
    const char* file;
    std::vector<const char*> forbidden;  // steps the walk may not use
};

class WalkScriptTest : public ::testing::TestWithParam<Walk> {};

TEST_P(WalkScriptTest, PlaysFromTheMenuIntoALevelAndBack) {
    const Walk& w = GetParam();
    std::ifstream in(std::filesystem::path(GLW_SCRIPTS_DIR) / w.file);
    ASSERT_TRUE(in) << w.file;
    std::stringstream text;
    text << in.rdbuf();
    const std::string script = text.str();
    // The walk holds to its input: no pointer, and no keys on the pad's walk.
    std::istringstream lines(script);
    for (std::string line; std::getline(lines, line);)
        for (const char* verb : w.forbidden)
            EXPECT_NE(line.rfind(std::string(verb) + " ", 0), 0u) << w.file << ": " << line;
    ScratchDir dir(std::string(w.file).substr(0, std::string(w.file).find('.')));
    const Outcome o = run(dir, "--headless", script);
    EXPECT_EQ(o.code, 0) << o.output;
}

INSTANTIATE_TEST_SUITE_P(Walks, WalkScriptTest,
                         ::testing::Values(Walk{"keyboard-walk.txt", {"press", "drag", "pad"}},
                                           Walk{"gamepad-walk.txt", {"press", "drag", "key", "type"}}),
                         [](const auto& info) {
                             const std::string file = info.param.file;
                             return file.substr(0, file.find('-'));
                         });
TEST(ScriptCommandLine, TheSlotMachineSceneSpinsForTheSignedInPlayerAndPaysIntoTheProfile) {
    ScratchDir dir("spin");
    // The spin waits for the start-up's sign-in: nothing is paid or stored before a profile is loaded.
    const Outcome o =
        run(dir, "--headless --scene slot-machine", "expect LUCKY SPIN\nwait 12\npress COLLECT\nwait 3\n");
    EXPECT_EQ(o.code, 0) << o.output;
    EXPECT_EQ(o.output.find("error:"), std::string::npos) << "a quiet console:\n" << o.output;
    const auto shown = dir / "account.txt";
    const std::string cmd = "'" + (std::filesystem::path(GLW_BINARY_DIR) / "glyphwell-tool").string() +
                            "' account show --data-dir '" + (dir / "data").string() + "' > '" +
                            shown.string() + "'";
    ASSERT_EQ(std::system(cmd.c_str()), 0);
    std::ifstream in(shown);
    std::stringstream text;
    text << in.rdbuf();
    const std::string account = text.str();
    const auto at = account.find("coins: ");
    ASSERT_NE(at, std::string::npos) << account;
    const long coins = std::stol(account.substr(at + 7));
    EXPECT_GE(coins, 200 + 50) << "the welcome coins and the spin's prize:\n" << account;
    EXPECT_LT(coins, 200 + 250) << account;
}

TEST(ScriptCommandLine, ASizeStepResizesTheWindowAndTheScreenLaysOutForIt) {
    ScratchDir dir("size");
    const auto wide = dir / "wide.png", tall = dir / "tall.png";
    const Outcome o = run(dir, "--scene main-menu --size 540x960",
                          "wait 0.5\nsize 960x540\nwait 0.5\nexpect PLAY\nshot " + wide.string() +
                              "\nsize 540x960\nshot " + tall.string() + "\n");
    ASSERT_EQ(o.code, 0) << o.output;
    std::string error;
    const auto picture = engine::sdl::loadPicture(wide, error);
    ASSERT_TRUE(error.empty()) << error;
    EXPECT_EQ(picture.width, 960);
    EXPECT_EQ(picture.height, 540);
    EXPECT_EQ(engine::sdl::loadPicture(tall, error).width, 540) << error;
}

TEST(ScriptCommandLine, LevelSkipsTheSplashAndTheMenus) {
    ScratchDir dir("level");
    // The directory is new, so an ordinary start would show the splash and the daily bonus first.
    // Finding "Level 7" before the absent steps makes sure they examine the opened level, not a
    // screen that has yet to appear.
    const Outcome o = run(dir, "--headless --level 7", "expect Level 7\nabsent Loading\nabsent PLAY\n");
    EXPECT_EQ(o.code, 0) << o.output;
}

// A warning as the game's console prints it: one line in a player's build (the suite's default), with
// the stack block under it in a development build. A damaged settings entry, written with the store
// tool, makes the start-up warn once and go on with the defaults.
TEST(GameConsole, AWarningIsOneLineInAPlayersBuild) {
    ScratchDir dir("console");
    std::filesystem::create_directories(dir / "data");
    const std::string tool = "'" + (std::filesystem::path(GLW_BINARY_DIR) / "glyphwell-tool").string() + "'";
    const std::string set =
        tool + " store set settings data not-json --data-dir '" + (dir / "data").string() + "' > /dev/null";
    ASSERT_EQ(std::system(set.c_str()), 0);
    const Outcome o = run(dir, "--headless", "expect Loading\n");
    EXPECT_EQ(o.code, 0) << o.output;
    const std::string warning = ": WARNING: ";
    const std::string message = ": SETTINGS: Stored settings unreadable, defaults used";
    const auto at = o.output.find(message);
    ASSERT_NE(at, std::string::npos) << o.output;
    const auto lineStart = o.output.rfind('\n', at) == std::string::npos ? 0 : o.output.rfind('\n', at) + 1;
    EXPECT_NE(o.output.substr(lineStart, at - lineStart).find(warning), std::string::npos) << o.output;
    const std::string after = o.output.substr(at + message.size());
    if (glw::build::kDevelopmentBuild) {
        EXPECT_TRUE(after.starts_with("\n\n[STACK]\n - ")) << o.output;
    } else {
        EXPECT_TRUE(after.empty() || after.front() == '\n') << o.output;
        EXPECT_EQ(o.output.find("[STACK]"), std::string::npos) << o.output;
    }
}

}  // namespace
