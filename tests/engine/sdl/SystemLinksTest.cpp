// Links handed to the desktop's opener: a missing opener, or one that gives up (no browser), is a
// link not opened; an opener that succeeds, or is still busy with a browser after the wait, opened it.
// The opener is a script of the test's own on PATH.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "engine/sdl/SystemLinks.h"

namespace {

class SystemLinksTest : public testing::Test {
  protected:
    void SetUp() override {
        dir = std::filesystem::temp_directory_path() / ("glw-links-" + std::to_string(::getpid()));
        std::filesystem::create_directories(dir);
        const char* path = std::getenv("PATH");
        savedPath = path != nullptr ? path : "";
        setenv("PATH", dir.c_str(), 1);  // only the test's opener, if any
    }
    void TearDown() override {
        setenv("PATH", savedPath.c_str(), 1);
        std::filesystem::remove_all(dir);
    }
    // An xdg-open that notes the link it was given, then runs `body`.
    void opener(const std::string& body) {
        const auto file = dir / "xdg-open";
        std::ofstream(file) << "#!/bin/sh\nprintf '%s' \"$1\" > '" << (dir / "asked").string() << "'\n"
                            << body << "\n";
        chmod(file.c_str(), 0755);
    }
    std::string asked() {
        std::ifstream in(dir / "asked");
        std::stringstream s;
        s << in.rdbuf();
        return s.str();
    }

    std::filesystem::path dir;
    std::string savedPath;
};

TEST_F(SystemLinksTest, NoOpenerOnTheDesktopIsALinkNotOpened) {
    EXPECT_FALSE(engine::sdl::openWithSystem("https://maker.example/games"));
}

TEST_F(SystemLinksTest, TheOpenersAnswerDecides) {
    struct Case {
        const char* body;
        bool opened;
    };
    for (const Case& c : {Case{"exit 0", true}, Case{"exit 3", false}, Case{"exit 4", false}}) {
        opener(c.body);
        EXPECT_EQ(engine::sdl::openWithSystem("https://maker.example/games?id=7"), c.opened) << c.body;
        EXPECT_EQ(asked(), "https://maker.example/games?id=7") << c.body;
    }
}

TEST_F(SystemLinksTest, AnOpenerStillBusyAfterTheWaitHasOpenedTheLink) {
    opener("/bin/sleep 2");
    EXPECT_TRUE(engine::sdl::openWithSystem("https://maker.example/", std::chrono::milliseconds(100)));
}

}  // namespace
