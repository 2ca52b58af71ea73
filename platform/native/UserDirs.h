// The desktop's well-known user folders (the XDG user directories that xdg-user-dirs keeps): the
// file $XDG_CONFIG_HOME/user-dirs.dirs (else ~/.config/user-dirs.dirs), one folder a line:
//
//   # comments and blank lines are skipped
//   XDG_PICTURES_DIR="$HOME/Pictures"
//   XDG_MUSIC_DIR="/srv/music"
//
// A value is in double quotes and is either $HOME (alone, or followed by "/...") or an absolute path;
// inside the quotes a backslash takes the next character as it is (\", \\, \$, \`). The file is
// written by a shell tool and read by shells, so anything else a shell would make something of (any
// other variable, a command substitution, a second word) is refused, not guessed at: the reader
// gives no folders and the line with the reason. A folder set to $HOME itself is switched off.
#pragma once

#include <filesystem>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <string_view>

namespace platform::native {

class UserDirs {
  public:
    // Every XDG_<NAME>_DIR line of `text`, by NAME ("PICTURES"), with $HOME as `home`. A line of
    // another form gives nothing, and "line N: why" in `error`.
    static std::optional<std::map<std::string, std::filesystem::path>> Parse(
        std::string_view text, const std::filesystem::path& home, std::string& error);

    // Reads the environment variable `name` (the process's by default; tests give their own).
    using Environment = std::function<const char*(const char* name)>;
    // The player's pictures folder, when one is set and exists as a folder; nothing otherwise (no
    // home, no file, none set, switched off, missing, or the file refused: then `error` says why).
    static std::optional<std::filesystem::path> Pictures(std::string& error,
                                                         const Environment& environment = {});
};

}  // namespace platform::native
