/*
 * Turns slash-separated names into paths below the root and reads whole files into strings. Both
 * loaders check every element before touching the disk, and a refused path, a missing file and a
 * failed read all give the same empty result. loadText goes through resolve, which adjusts case
 * and extension; loadFile uses the path as spelled.
 */
#include "engine/Resources.h"

#include <fstream>
#include <sstream>

#include "glw/BuildSettings.h"

namespace engine {

Resources::Resources() : root_(glw::build::kAssetsDir) {}

namespace {
// A path element we accept: not empty, not "." or "..", no separators or control bytes.
bool safeElement(std::string_view e) {
    // Refusing empty elements also rejects doubled and trailing slashes, such as "a//b" and "a/".
    if (e.empty() || e == "." || e == "..") return false;
    // Read as unsigned so that bytes from 0x80 up, as in UTF-8 names, don't count as below 0x20.
    for (unsigned char ch : e)
        if (ch < 0x20 || ch == '\\' || ch == ':' || ch == 0x7F) return false;
    return true;
}

std::optional<std::string> readFile(const std::filesystem::path& p) {
    std::error_code ec;
    // With the error code a missing file gives false instead of throwing; folders are turned away
    // here too.
    if (!std::filesystem::is_regular_file(p, ec)) return std::nullopt;
    std::ifstream in(p, std::ios::binary);
    if (!in) return std::nullopt;
    std::ostringstream ss;
    ss << in.rdbuf();
    // Only the input stream is checked: copying an empty file sets the fail bit on ss, yet an
    // empty file is a valid result.
    if (in.bad()) return std::nullopt;
    return ss.str();
}
}  // namespace

std::optional<std::filesystem::path> Resources::resolve(std::string_view resourcePath,
                                                        std::string_view extension) const {
    if (resourcePath.empty() || resourcePath.front() == '/') return std::nullopt;
    std::filesystem::path out = root_;
    bool first = true;
    std::string_view rest = resourcePath;
    while (true) {
        auto slash = rest.find('/');
        std::string_view e = rest.substr(0, slash);
        if (!safeElement(e)) return std::nullopt;
        std::string element(e);
        if (first) {
            // The cast matters because tolower is undefined for negative char values.
            for (char& ch : element) ch = char(std::tolower(static_cast<unsigned char>(ch)));
            first = false;
        }
        if (slash == std::string_view::npos) {
            // The extension is appended, not substituted, so "Config/a.b" becomes
            // "config/a.b.json".
            out /= element + std::string(extension);
            break;
        }
        out /= element;
        rest = rest.substr(slash + 1);
    }
    return out;
}

std::optional<std::string> Resources::loadText(std::string_view resourcePath) const {
    auto p = resolve(resourcePath, ".json");
    if (!p) return std::nullopt;
    return readFile(*p);
}

std::optional<std::string> Resources::loadFile(std::string_view relativePath) const {
    if (relativePath.empty() || relativePath.front() == '/') return std::nullopt;
    std::filesystem::path out = root_;
    std::string_view rest = relativePath;
    while (true) {
        auto slash = rest.find('/');
        std::string_view e = rest.substr(0, slash);
        if (!safeElement(e)) return std::nullopt;
        out /= std::string(e);
        if (slash == std::string_view::npos) break;
        rest = rest.substr(slash + 1);
    }
    return readFile(out);
}

}  // namespace engine
