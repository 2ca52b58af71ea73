// Built-in resources by path. "Levels/level-0001" is <assets>/levels/level-0001.json and
// "Config/game-config" is <assets>/config/game-config.json: the first path element is lower-cased
// and text resources take ".json". A missing resource is a normal answer (no value), not an error.
// Paths that would leave the assets root ("..", absolute paths, backslashes, NUL) are refused
// the same way. Thread-safe for reading once the root is set.
#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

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
    // The text of "Levels/level-0001"-style resources, or no value when missing or unreadable.
    std::optional<std::string> loadText(std::string_view resourcePath) const;
    // Raw bytes of a file below the root by its file path ("fonts/x.ttf"), or no value.
    std::optional<std::string> loadFile(std::string_view relativePath) const;
    bool exists(std::string_view resourcePath) const { return loadText(resourcePath).has_value(); }

  private:
    std::filesystem::path root_;
};

}  // namespace engine
