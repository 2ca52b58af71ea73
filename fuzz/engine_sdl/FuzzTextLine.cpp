// Arbitrary bytes as a line of text (player names from the outside world end up in text widgets):
// splitting it between the main and the fallback font, measuring and rasterising must never read
// out of bounds or give a nonsensical size.
#include <SDL.h>
#include <SDL_ttf.h>

#include <cstdint>
#include <cstdlib>
#include <string>

#include "engine/sdl/FontLibrary.h"
#include "engine/sdl/TextRaster.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static engine::sdl::FontLibrary* fonts = [] {
        if (TTF_Init() != 0) std::abort();
        return new engine::sdl::FontLibrary(std::string(GLW_ASSETS_DIR) + "/fonts");
    }();
    if (size > 256) return 0;  // a line, not a book
    const std::string line(reinterpret_cast<const char*>(data), size);
    const engine::sdl::LineFonts lf{fonts->font("default", 18), fonts->fallbackFont("default", 18)};
    if (!lf.primary) std::abort();
    const int width = engine::sdl::lineWidth(lf, line);
    if (width < 0) std::abort();
    engine::sdl::RenderedLine r = engine::sdl::renderLine(lf, line);
    if (r.surface) {
        if (r.raise < 0 || r.surface->w <= 0 || r.surface->h <= 0) std::abort();
        SDL_FreeSurface(r.surface);
    }
    return 0;
}
