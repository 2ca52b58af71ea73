// The desktop's user folders file (user-dirs.dirs): the folders it sets, the lines it is refused for
// (with the line and the reason), and the pictures folder found from the environment.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <string>

#include "platform/native/NativePlugin.h"
#include "platform/native/UserDirs.h"

namespace {

using platform::native::UserDirs;

// The sample mixes forms a hand-edited file can hold: comment lines, a blank line, an indented
// entry, a comment after the closing quote, one CRLF ending and a last line with no newline. The
// keys of the result are the names without their XDG_ and _DIR ends.
TEST(UserDirsFile, ReadsTheFoldersXdgUserDirsWrites) {
    const std::string text =
        "# This file is written by xdg-user-dirs-update\n"
        "# If you want to change or add directories, just edit the line you're interested in.\n"
        "XDG_DESKTOP_DIR=\"$HOME/Desktop\"\n"
        "  XDG_PICTURES_DIR=\"$HOME/Bilder und Fotos\"   # a comment after it\r\n"
        "\n"
        "XDG_MUSIC_DIR=\"/srv/music\"\n"
        "XDG_TEMPLATES_DIR=\"$HOME/\"\n"
        "XDG_VIDEOS_DIR=\"$HOME/Say \\\"cheese\\\" \\$5\"";
    std::string error;
    const auto dirs = UserDirs::Parse(text, "/home/ann", error);
    ASSERT_TRUE(dirs) << error;
    // The whole map is compared, so a missing or an extra folder fails too. "$HOME/" must come out
    // as /home/ann: a path with a trailing slash compares unequal to one without. The escapes are
    // undone as a shell would do it, so \$5 in the file becomes $5.
    EXPECT_EQ(*dirs,
              (std::map<std::string, std::filesystem::path>{{"DESKTOP", "/home/ann/Desktop"},
                                                            {"PICTURES", "/home/ann/Bilder und Fotos"},
                                                            {"MUSIC", "/srv/music"},
                                                            {"TEMPLATES", "/home/ann"},
                                                            {"VIDEOS", "/home/ann/Say \"cheese\" $5"}}));
}

struct Refused {
    // Becomes the last part of the test's name, so it must be unique and made of letters, digits
    // and underscores.
    const char* name;
    const char* text;
    // Compared whole with the reported error, so the line number, counted from 1, is checked as
    // well.
    const char* reason;
};

class UserDirsRefusedTest : public ::testing::TestWithParam<Refused> {};

TEST_P(UserDirsRefusedTest, GivesNoFoldersAndTheLineWithTheReason) {
    std::string error;
    EXPECT_FALSE(UserDirs::Parse(GetParam().text, "/home/ann", error));
    EXPECT_EQ(error, GetParam().reason);
}

INSTANTIATE_TEST_SUITE_P(
    Lines, UserDirsRefusedTest,
    ::testing::Values(
        Refused{"NoEquals", "# ok\nXDG_PICTURES_DIR\n", "line 2: not NAME=\"FOLDER\""},
        Refused{"NotAnXdgEntry", "PATH=\"/bin\"\n", "line 1: not an XDG_..._DIR entry"},
        Refused{"LowerCaseName", "XDG_pictures_DIR=\"$HOME/P\"\n", "line 1: not an XDG_..._DIR entry"},
        Refused{"Unquoted", "XDG_PICTURES_DIR=$HOME/Pictures\n",
                "line 1: the folder is not in double quotes"},
        Refused{"Unclosed", "XDG_PICTURES_DIR=\"$HOME/Pictures\n", "line 1: the closing quote is missing"},
        Refused{"OtherVariable", "XDG_PICTURES_DIR=\"$XDG_DATA_HOME/P\"\n",
                "line 1: the folder asks the shell for more than $HOME"},
        Refused{"HomeLookalike", "XDG_PICTURES_DIR=\"$HOMER/P\"\n",
                "line 1: the folder asks the shell for more than $HOME"},
        Refused{"CommandSubstitution", "XDG_PICTURES_DIR=\"$HOME/`id`\"\n",
                "line 1: the folder asks the shell for more than $HOME"},
        Refused{"SecondWord", "XDG_PICTURES_DIR=\"$HOME/P\" rm\n", "line 1: more after the closing quote"},
        Refused{"Relative", "XDG_PICTURES_DIR=\"Pictures\"\n",
                "line 1: the folder is neither under $HOME nor an absolute path"},
        Refused{"ControlCharacter", "XDG_PICTURES_DIR=\"$HOME/P\x01\"\n",
                "line 1: a control character in the folder"},
        Refused{"EscapedControlCharacter", "XDG_PICTURES_DIR=\"$HOME/P\\\x15\"\n",
                "line 1: a control character in the folder"}),
    [](const auto& info) { return std::string(info.param.name); });

// The text is one long comment line, which would be valid at a normal size, so only the size can
// be the reason. The message therefore names no line.
TEST(UserDirsFile, AFileFarTooLargeIsRefused) {
    std::string error;
    EXPECT_FALSE(UserDirs::Parse(std::string(100000, '#'), "/home/ann", error));
    EXPECT_EQ(error, "the file is 100000 bytes, far more than a user-dirs file");
}

// Gives each test a home of its own on disk with .config and Pictures in it. The lookup sees that
// home only after the test puts it in homeText, which starts out empty.
class PicturesTest : public ::testing::Test {
  protected:
    void SetUp() override {
        // The process ID keeps test processes that run at the same time out of each other's
        // folders.
        home = std::filesystem::temp_directory_path() / ("glw-userdirs-" + std::to_string(::getpid()));
        std::filesystem::create_directories(home / ".config");
        std::filesystem::create_directories(home / "Pictures");
    }
    void TearDown() override {
        std::error_code ec;
        // The error_code form does not throw when the removal fails, so cleaning up cannot fail a
        // test that passed.
        std::filesystem::remove_all(home, ec);
    }
    void write(const std::filesystem::path& file, const std::string& text) {
        std::filesystem::create_directories(file.parent_path());
        // The stream is a temporary: it is closed, and the text written out, at the end of this
        // statement, before a lookup reads the file. An existing file is overwritten.
        std::ofstream(file) << text;
    }
    std::optional<std::filesystem::path> pictures(std::string& error) {
        // Stands in for getenv, so the real environment plays no part. The pointers lead into the
        // fixture's strings and hold only until those are changed.
        return UserDirs::Pictures(error, [this](const char* name) -> const char* {
            if (std::string(name) == "HOME") return homeText.c_str();
            // An empty config is passed on as an unset variable, which makes ~/.config the place
            // to look.
            if (std::string(name) == "XDG_CONFIG_HOME") return config.empty() ? nullptr : config.c_str();
            return nullptr;
        });
    }
    std::filesystem::path home;
    std::string homeText = "";
    std::string config;
};

TEST_F(PicturesTest, IsThePlayersPicturesFolderWhenOneIsSetAndThere) {
    homeText = home.string();
    // found and refused are separate because finding no folder is mostly no error: only the file
    // that cannot be accepted leaves a message. In "switched off" the entry names the home folder
    // itself, which counts as having no pictures folder.
    struct Case {
        const char* what;
        const char* file;  // under ~/.config, or nothing written
        bool found;
        bool refused;
    } cases[] = {{"set", "XDG_PICTURES_DIR=\"$HOME/Pictures\"\n", true, false},
                 {"no file", nullptr, false, false},
                 {"not set", "XDG_MUSIC_DIR=\"$HOME/Music\"\n", false, false},
                 {"switched off", "XDG_PICTURES_DIR=\"$HOME/\"\n", false, false},
                 {"set to a folder that is not there", "XDG_PICTURES_DIR=\"$HOME/Gone\"\n", false, false},
                 {"a file refused", "XDG_PICTURES_DIR=\"$(reboot)\"\n", false, true}};
    for (const Case& c : cases) {
        // Without this the "no file" case would still read the file of the case before it.
        // Removing a file that is not there is no error.
        std::filesystem::remove(home / ".config" / "user-dirs.dirs");
        if (c.file != nullptr) write(home / ".config" / "user-dirs.dirs", c.file);
        std::string error;
        const auto found = pictures(error);
        EXPECT_EQ(found.has_value(), c.found) << c.what;
        if (found) {
            EXPECT_EQ(*found, home / "Pictures") << c.what;
        }
        EXPECT_EQ(!error.empty(), c.refused) << c.what << ": " << error;
    }
    // $XDG_CONFIG_HOME moves the file.
    config = (home / "elsewhere").string();
    // The folder is written as an absolute path this time. The refused file of the last case is
    // still in ~/.config, so a lookup that ignored the variable would not find the folder.
    write(home / "elsewhere" / "user-dirs.dirs",
          "XDG_PICTURES_DIR=\"" + (home / "Pictures").string() + "\"\n");
    std::string error;
    EXPECT_EQ(pictures(error), home / "Pictures") << error;
    // The desktop plug-in looks there once told to (the game in a player's session); until then its
    // pictures stay in the data folder.
    platform::native::DesktopNativePlugin plugin;
    EXPECT_FALSE(plugin.picturesFolder());
    plugin.usePlayersFolders([this](const char* name) -> const char* {
        if (std::string(name) == "HOME") return homeText.c_str();
        if (std::string(name) == "XDG_CONFIG_HOME") return config.c_str();
        return nullptr;
    });
    EXPECT_EQ(plugin.picturesFolder(), home / "Pictures");
    // Without a home there is nothing to look in.
    homeText = "";
    // The file under config is still there and names an absolute folder, so the empty HOME alone
    // is what makes this fail.
    EXPECT_FALSE(pictures(error));
}

}  // namespace
