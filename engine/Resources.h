// Built-in resources by path. "Levels/level-0001" is <assets>/levels/level-0001.json and
// "Config/game-config" is <assets>/config/game-config.json: the first path element is lower-cased
// and text resources take ".json". A missing resource is a normal answer (no value), not an error.
// Paths that would leave the assets root ("..", absolute paths, backslashes, NUL) are refused
// the same way. Files are read through SafeFile: regular files only, links only while they stay
// below the root, each kind within its size. Thread-safe for reading once the root is set.
#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

#include "engine/SafeFile.h"

namespace engine {

class Resources {
  public:
    // Root defaults to the build's assets folder (glw/BuildSettings.h kAssetsDir).
    Resources();
    explicit Resources(std::filesystem::path root) : root_(std::move(root)) {}

    const std::filesystem::path& root() const { return root_; }
    void setRoot(std::filesystem::path root) { root_ = std::move(root); }

    // The file a resource path names, with `extension` (".json" for text), or no value for a
    // refused path.
    std::optional<std::filesystem::path> resolve(std::string_view resourcePath,
                                                 std::string_view extension = ".json") const;
    // A "Levels/level-0001"-style text resource read as a file of `kind`, with what went wrong (a
    // refused path reads as missing).
    FileRead readText(std::string_view resourcePath, const FileKind& kind = kTextResource) const;
    // A file below the root by its file path ("fonts/x.ttf").
    FileRead readFile(std::string_view relativePath, const FileKind& kind) const;
    // The same, for callers that need only the bytes: no value when missing or unreadable.
    std::optional<std::string> loadText(std::string_view resourcePath,
                                        const FileKind& kind = kTextResource) const;
    std::optional<std::string> loadFile(std::string_view relativePath, const FileKind& kind) const;
    bool exists(std::string_view resourcePath) const { return loadText(resourcePath).has_value(); }

  private:
    // The resource's path below the root, or no value for a refused path.
    static std::optional<std::filesystem::path> relative(std::string_view path, bool resourceName,
                                                         std::string_view extension);
    std::filesystem::path root_;
};

}  // namespace engine
