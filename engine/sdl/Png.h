// Writing pictures as PNG files (SDL_image), for screenshots.
#pragma once

#include <cstdint>
#include <filesystem>
#include <span>
#include <string>

#include "engine/imaging/Picture.h"

namespace engine::sdl {

// Writes an RGB or RGBA picture to `path`, through a temporary file renamed over the target, so a
// failed write never leaves a broken PNG under the real name. Returns an error line, or empty.
std::string savePng(const imaging::Picture& picture, const std::filesystem::path& path);

// Reads a PNG (or any format SDL_image knows) into an RGBA picture; the error line is set when
// the file is missing or does not decode.
imaging::Picture loadPicture(const std::filesystem::path& path, std::string& error);

// The same from bytes in memory (a downloaded picture). A failed decode gives an empty picture and
// sets the error line.
imaging::Picture decodePicture(std::span<const std::uint8_t> bytes, std::string& error);

}  // namespace engine::sdl
