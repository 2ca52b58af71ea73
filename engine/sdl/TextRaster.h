// One line of text rasterised with SDL2_ttf, in the primary font wherever it has the glyph and in
// a fallback font for the symbols it lacks, on one baseline.
#pragma once

#include <string>
#include <string_view>

struct _TTF_Font;
struct SDL_Surface;

namespace engine::sdl {

struct LineFonts {
    _TTF_Font* primary = nullptr;   // required
    _TTF_Font* fallback = nullptr;  // optional
};

// Advance width of the line in pixels.
int lineWidth(const LineFonts& fonts, std::string_view line);

struct RenderedLine {
    SDL_Surface* surface = nullptr;  // white glyphs on transparent, ARGB8888; caller frees
    // How far the surface's top lies above the primary font's line top (a taller fallback glyph
    // needs room above), in pixels; place the surface that much higher to keep the baseline.
    int raise = 0;
};

// Null surface when nothing could be rendered (empty line, a font failure).
RenderedLine renderLine(const LineFonts& fonts, const std::string& line);

}  // namespace engine::sdl
