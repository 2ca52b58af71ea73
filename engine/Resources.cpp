/*
 * Turns resource names into paths below an assets root and reads the files there. Both readers
 * first pass the name through relative(), which checks it as text without touching the disk; a
 * name that passes goes to SafeFile with the root, and a refused one becomes a FileRead carrying
 * only a reason. The load functions wrap the readers and drop that reason.
 */
#include "engine/Resources.h"

#include "glw/BuildSettings.h"

namespace engine {

Resources::Resources() : root_(glw::build::kAssetsDir) {}

namespace {
// A path element we accept: not empty, not "." or "..", no separators or control bytes.
bool safeElement(std::string_view e) {
    if (e.empty() || e == "." || e == "..") return false;
    // Unsigned, so UTF-8 bytes above 0x7F pass; as signed chars they would be negative and count
    // as control bytes.
    for (unsigned char ch : e)
        if (ch < 0x20 || ch == '\\' || ch == ':' || ch == 0x7F) return false;
    return true;
}

}  // namespace

std::optional<std::filesystem::path> Resources::relative(std::string_view path, bool resourceName,
                                                         std::string_view extension) {
    if (path.empty() || path.front() == '/') return std::nullopt;
    std::filesystem::path out;
    bool first = true;
    std::string_view rest = path;
    while (true) {
        auto slash = rest.find('/');
        std::string_view e = rest.substr(0, slash);
        // An empty element fails here, so "a//b" and "a/" are refused.
        if (!safeElement(e)) return std::nullopt;
        std::string element(e);
        // Only the first element changes case: "Config/Main" with ".json" gives
        // "config/Main.json".
        if (first && resourceName)
            for (char& ch : element) ch = char(std::tolower(static_cast<unsigned char>(ch)));
        first = false;
        if (slash == std::string_view::npos) {
            out /= element + std::string(extension);
            break;
        }
        out /= element;
        rest = rest.substr(slash + 1);
    }
    return out;
}

std::optional<std::filesystem::path> Resources::resolve(std::string_view resourcePath,
                                                        std::string_view extension) const {
    auto below = relative(resourcePath, true, extension);
    if (!below) return std::nullopt;
    return root_ / *below;
}

namespace {
FileRead refusedPath() {
    FileRead r;
    r.reason = "is not a resource path";
    return r;
}
}  // namespace

FileRead Resources::readText(std::string_view resourcePath, const FileKind& kind) const {
    auto below = relative(resourcePath, true, ".json");
    // Root and name stay separate so that SafeFile confines links to the whole root, not just to
    // the file's own folder.
    return below ? SafeFile::read(root_, *below, kind) : refusedPath();
}

FileRead Resources::readFile(std::string_view relativePath, const FileKind& kind) const {
    auto below = relative(relativePath, false, "");
    return below ? SafeFile::read(root_, *below, kind) : refusedPath();
}

std::optional<std::string> Resources::loadText(std::string_view resourcePath, const FileKind& kind) const {
    return readText(resourcePath, kind).text();
}

std::optional<std::string> Resources::loadFile(std::string_view relativePath, const FileKind& kind) const {
    return readFile(relativePath, kind).text();
}

}  // namespace engine
