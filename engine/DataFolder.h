// The persistent data folder: "--data-dir DIR" (or "--data-dir=DIR") on the command line, else
// $XDG_DATA_HOME/glyphwell, else $HOME/.local/share/glyphwell. Relative XDG_DATA_HOME values are
// ignored, as the XDG base-directory rules ask.
#pragma once

#include <filesystem>
#include <functional>
#include <optional>
#include <span>
#include <string>
#include <string_view>

namespace engine {

using EnvironmentLookup = std::function<std::optional<std::string>(std::string_view name)>;

// The process environment (std::getenv).
std::optional<std::string> processEnvironment(std::string_view name);

// Resolves the folder from arguments (argv without the program name is fine, with it too) and
// the environment. No value when nothing gives a folder (no HOME) or "--data-dir" lacks its value.
std::optional<std::filesystem::path> resolveDataFolder(std::span<const std::string_view> args,
                                                       const EnvironmentLookup& env = processEnvironment);
std::optional<std::filesystem::path> resolveDataFolder(int argc, const char* const* argv,
                                                       const EnvironmentLookup& env = processEnvironment);

// Creates the folder (and missing parents) if needed, readable by its owner only (0700: it holds the
// player's progress); false with `error` set when that fails. A folder that exists keeps its mode.
bool ensureFolder(const std::filesystem::path& folder, std::string* error = nullptr);

}  // namespace engine
