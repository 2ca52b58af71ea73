/*
 * Finds the pictures folder by reading the user-dirs file as data, without running a shell.
 * Pictures() works out the home and config folders, reads a bounded amount of the file and passes
 * it to Parse(), which splits it into lines and has readValue() decode each quoted folder. One
 * malformed line refuses the whole file, with its line number in the error. An absent file, entry
 * or folder is an ordinary empty answer that leaves the error untouched.
 */
#include "platform/native/UserDirs.h"

#include <cstdlib>
#include <fstream>
#include <sstream>
#include <system_error>

namespace platform::native {

namespace {

// A user-dirs file is a few hundred bytes; anything far larger is not one.
constexpr std::size_t kMaxFileBytes = 64 * 1024;

bool isNameChar(char c) {
    return (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_';
}

// The quoted value after '=': $HOME expanded at its start, backslash escapes taken literally.
std::optional<std::filesystem::path> readValue(std::string_view v, const std::filesystem::path& home,
                                               std::string& why) {
    // Two characters is the least a quoted value can have, and the checks below index past the
    // opening quote.
    if (v.size() < 2 || v.front() != '"') {
        why = "the folder is not in double quotes";
        return std::nullopt;
    }
    std::string out;
    bool fromHome = false;
    std::size_t i = 1;
    // $HOME counts only as a whole word: "$HOMEX/a" fails this test and is refused at its '$'
    // below. An escaped "\$HOME/a" fails it too, and is refused in the end as not absolute.
    if (v.substr(1, 5) == "$HOME" && (v.size() <= 6 || v[6] == '/' || v[6] == '"')) {
        fromHome = true;
        i = 6;
    }
    bool closed = false;
    auto control = [](char c) { return static_cast<unsigned char>(c) < 0x20 || c == 0x7F; };
    for (; i < v.size(); ++i) {
        const char c = v[i];
        // The character after a backslash is tested here as well, because the escape branch copies
        // it without another look.
        if (control(c) || (c == '\\' && i + 1 < v.size() && control(v[i + 1]))) {
            why = "a control character in the folder";
            return std::nullopt;
        }
        if (c == '\\') {
            // A backslash at the very end escapes nothing; leaving the loop reports the missing
            // closing quote.
            if (i + 1 >= v.size()) break;
            out.push_back(v[++i]);
            continue;
        }
        if (c == '"') {
            closed = true;
            ++i;
            break;
        }
        if (c == '$' || c == '`') {
            why = "the folder asks the shell for more than $HOME";
            return std::nullopt;
        }
        out.push_back(c);
    }
    if (!closed) {
        why = "the closing quote is missing";
        return std::nullopt;
    }
    // Only blanks, or a comment, may follow.
    for (; i < v.size(); ++i) {
        if (v[i] == '#') break;
        if (v[i] != ' ' && v[i] != '\t' && v[i] != '\r') {
            why = "more after the closing quote";
            return std::nullopt;
        }
    }
    if (fromHome) {
        std::filesystem::path p = home;
        // For "$HOME/Pictures" the text gathered is "/Pictures". Its slash has to go, because
        // appending an absolute path would replace the home folder instead of extending it. A bare
        // "$HOME" or "$HOME/" gives the home folder itself.
        const std::string rest = out.size() > 1 ? out.substr(1) : std::string();  // past the '/'
        if (!rest.empty()) p /= rest;
        return p;
    }
    if (out.empty() || out.front() != '/') {
        why = "the folder is neither under $HOME nor an absolute path";
        return std::nullopt;
    }
    return std::filesystem::path(out);
}

}  // namespace

std::optional<std::map<std::string, std::filesystem::path>> UserDirs::Parse(std::string_view text,
                                                                            const std::filesystem::path& home,
                                                                            std::string& error) {
    std::map<std::string, std::filesystem::path> dirs;
    if (text.size() > kMaxFileBytes) {
        error = "the file is " + std::to_string(text.size()) + " bytes, far more than a user-dirs file";
        return std::nullopt;
    }
    int lineNumber = 0;
    std::size_t at = 0;
    while (at <= text.size()) {
        // The last line may lack a newline: find() then gives npos, and min() brings it back to
        // the end of the text.
        const std::size_t end = std::min(text.find('\n', at), text.size());
        std::string_view line = text.substr(at, end - at);
        at = end + 1;
        // Blank lines and comments are counted too, so the number in an error matches what an
        // editor shows.
        ++lineNumber;
        while (!line.empty() && (line.front() == ' ' || line.front() == '\t')) line.remove_prefix(1);
        // Files with CRLF line ends leave a '\r' here, which would keep a blank line from being
        // seen as empty.
        if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
        if (line.empty() || line.front() == '#') {
            if (end == text.size()) break;
            continue;
        }
        auto refuse = [&](const std::string& why) {
            error = "line " + std::to_string(lineNumber) + ": " + why;
            return std::nullopt;
        };
        const std::size_t eq = line.find('=');
        if (eq == std::string_view::npos) return refuse("not NAME=\"FOLDER\"");
        const std::string_view key = line.substr(0, eq);
        // The prefix and suffix take 8 characters, so a longer key has at least one character of
        // name between them. XDG_PICTURES_DIR has 16, and the 8 in the middle become the key
        // "PICTURES".
        if (key.size() <= 8 || key.substr(0, 4) != "XDG_" || key.substr(key.size() - 4) != "_DIR")
            return refuse("not an XDG_..._DIR entry");
        for (char c : key)
            if (!isNameChar(c)) return refuse("not an XDG_..._DIR entry");
        std::string why;
        auto folder = readValue(line.substr(eq + 1), home, why);
        if (!folder) return refuse(why);
        // A name given twice keeps its last folder, as it would in a shell that reads the file.
        dirs[std::string(key.substr(4, key.size() - 8))] = *folder;
        if (end == text.size()) break;
    }
    return dirs;
}

std::optional<std::filesystem::path> UserDirs::Pictures(std::string& error, const Environment& environment) {
    auto get = [&environment](const char* name) -> std::string {
        const char* v = environment ? environment(name) : std::getenv(name);
        return v != nullptr ? std::string(v) : std::string();
    };
    const std::filesystem::path home = get("HOME");
    // Without an absolute home neither $HOME nor the default config folder means anything, so
    // there is no answer and no error.
    if (home.empty() || !home.is_absolute()) return std::nullopt;
    std::filesystem::path config = get("XDG_CONFIG_HOME");
    // A relative XDG_CONFIG_HOME is ignored, as it would depend on the folder the game was started
    // from.
    if (config.empty() || !config.is_absolute()) config = home / ".config";
    const std::filesystem::path file = config / "user-dirs.dirs";
    std::ifstream in(file, std::ios::binary);
    if (!in) return std::nullopt;  // no user folders on this desktop
    // One byte over the limit is asked for, so a file that is too large still exceeds it in
    // Parse() and is refused, not cut short and half read.
    std::string text(kMaxFileBytes + 1, '\0');
    in.read(text.data(), static_cast<std::streamsize>(text.size()));
    // A shorter file ends the read early and sets the stream's fail bit; gcount() holds what
    // really arrived.
    text.resize(static_cast<std::size_t>(in.gcount()));
    std::string why;
    const auto dirs = Parse(text, home, why);
    if (!dirs) {
        error = file.string() + ": " + why;
        return std::nullopt;
    }
    const auto it = dirs->find("PICTURES");
    if (it == dirs->end()) return std::nullopt;
    std::error_code ec;
    // Compares the folders themselves and not their spelling, so a link to the home folder also
    // counts. A missing folder gives false here and is turned away by the next check.
    if (std::filesystem::equivalent(it->second, home, ec)) return std::nullopt;  // switched off
    if (!std::filesystem::is_directory(it->second, ec)) return std::nullopt;
    return it->second;
}

}  // namespace platform::native
