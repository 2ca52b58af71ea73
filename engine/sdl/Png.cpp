#include "engine/sdl/Png.h"

#include <limits>

#include <SDL.h>
#include <SDL_image.h>

#include <cstring>
#include <system_error>

namespace engine::sdl {

std::string savePng(const imaging::Picture& picture, const std::filesystem::path& path) {
    if (!picture.valid() || picture.empty()) return "png: nothing to write (empty picture)";
    SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormatFrom(
        const_cast<std::uint8_t*>(picture.pixels.data()), picture.width, picture.height, picture.channels * 8,
        static_cast<int>(picture.stride()),
        picture.channels == 4 ? SDL_PIXELFORMAT_RGBA32 : SDL_PIXELFORMAT_RGB24);
    if (!surface) return std::string("png: ") + SDL_GetError();
    std::filesystem::path temp = path;
    temp += ".tmp";
    const int rc = IMG_SavePNG(surface, temp.string().c_str());
    SDL_FreeSurface(surface);
    if (rc != 0) {
        std::error_code ignored;
        std::filesystem::remove(temp, ignored);
        return "png: cannot write " + path.string() + ": " + IMG_GetError();
    }
    std::error_code ec;
    std::filesystem::rename(temp, path, ec);
    if (ec) {
        std::filesystem::remove(temp, ec);
        return "png: cannot write " + path.string() + ": " + ec.message();
    }
    return {};
}

namespace {

// Takes ownership of `loaded` and converts it to an RGBA picture; `what` names the source in errors.
imaging::Picture toRgbaPicture(SDL_Surface* loaded, const std::string& what, std::string& error) {
    if (!loaded) {
        error = "cannot read " + what + ": " + IMG_GetError();
        return {};
    }
    SDL_Surface* rgba = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_RGBA32, 0);
    SDL_FreeSurface(loaded);
    if (!rgba) {
        error = "cannot convert " + what + ": " + SDL_GetError();
        return {};
    }
    imaging::Picture p = imaging::Picture::blank(rgba->w, rgba->h, 4);
    for (int y = 0; y < rgba->h; ++y)
        std::memcpy(p.at(0, y), static_cast<const std::uint8_t*>(rgba->pixels) + y * rgba->pitch, p.stride());
    SDL_FreeSurface(rgba);
    return p;
}

}  // namespace

imaging::Picture loadPicture(const std::filesystem::path& path, std::string& error) {
    error.clear();
    return toRgbaPicture(IMG_Load(path.string().c_str()), path.string(), error);
}

imaging::Picture decodePicture(std::span<const std::uint8_t> bytes, std::string& error) {
    error.clear();
    if (bytes.empty() || bytes.size() > static_cast<std::size_t>(std::numeric_limits<int>::max())) {
        error = "cannot read the picture: no data or too much";
        return {};
    }
    SDL_RWops* source = SDL_RWFromConstMem(bytes.data(), static_cast<int>(bytes.size()));
    return toRgbaPicture(IMG_Load_RW(source, 1), "the picture", error);
}

}  // namespace engine::sdl
