/*
 * Measures and rasterises one line of text that may need two fonts. lineWidth and renderLine both
 * cut the line with runsOf, which decodes the UTF-8 and picks a font per code point, so width and
 * picture come from the same split. A line wholly in the primary font is rendered in one piece;
 * otherwise the runs are rendered separately and joined on a shared baseline. No state is kept
 * between calls.
 */
#include "engine/sdl/TextRaster.h"

#include <SDL.h>
#include <SDL_ttf.h>

#include <algorithm>
#include <vector>

namespace engine::sdl {
namespace {

struct Run {
    std::string text;
    TTF_Font* font;
};

// Decodes one UTF-8 code point at text[i], advancing i; a malformed byte decodes as itself.
Uint32 nextCodePoint(std::string_view text, std::size_t& i) {
    const auto b = static_cast<unsigned char>(text[i]);
    int extra = 0;
    Uint32 cp = b;
    if (b >= 0xC0 && b < 0xE0) {
        extra = 1, cp = b & 0x1F;
    } else if (b >= 0xE0 && b < 0xF0) {
        extra = 2, cp = b & 0x0F;
    } else if (b >= 0xF0 && b < 0xF8) {
        extra = 3, cp = b & 0x07;
    }
    // A sequence cut off by the end of the text yields its lead byte and advances by one, so the
    // reads below stay inside the text and the caller's loop still moves on.
    if (i + extra >= text.size() && extra > 0) {
        ++i;
        return b;
    }
    for (int k = 1; k <= extra; ++k) {
        const auto c = static_cast<unsigned char>(text[i + k]);
        if ((c & 0xC0) != 0x80) {
            ++i;
            return b;
        }
        // Six bits per continuation byte: the star E2 98 85 goes 0x02, 0x98, 0x2605.
        cp = (cp << 6) | (c & 0x3F);
    }
    i += 1 + static_cast<std::size_t>(extra);
    return cp;
}

// Splits the line where the font that can draw it changes. Glyphs neither font has stay with the
// primary font (its blank box).
std::vector<Run> runsOf(const LineFonts& fonts, std::string_view line) {
    std::vector<Run> runs;
    std::size_t i = 0;
    while (i < line.size()) {
        const std::size_t start = i;
        const Uint32 cp = nextCodePoint(line, i);
        TTF_Font* font = fonts.primary;
        if (fonts.fallback && cp > 0x20 && !TTF_GlyphIsProvided32(fonts.primary, cp) &&
            TTF_GlyphIsProvided32(fonts.fallback, cp)) {
            font = fonts.fallback;
        }
        if (runs.empty() || runs.back().font != font) runs.push_back(Run{{}, font});
        runs.back().text.append(line.substr(start, i - start));
    }
    return runs;
}

bool singleFont(const std::vector<Run>& runs) {
    return runs.size() == 1 && runs.front().font != nullptr;
}

}  // namespace

int lineWidth(const LineFonts& fonts, std::string_view line) {
    if (!fonts.primary || line.empty()) return 0;
    int total = 0;
    for (const Run& r : runsOf(fonts, line)) {
        int w = 0, h = 0;
        TTF_SizeUTF8(r.font, r.text.c_str(), &w, &h);
        total += w;
    }
    return total;
}

RenderedLine renderLine(const LineFonts& fonts, const std::string& line) {
    RenderedLine out;
    if (!fonts.primary || line.empty()) return out;
    const std::vector<Run> runs = runsOf(fonts, line);
    const SDL_Color white{255, 255, 255, 255};
    // A line wholly in the fallback font takes the long way too, because it may need a raise.
    if (singleFont(runs) && runs.front().font == fonts.primary) {
        out.surface = TTF_RenderUTF8_Blended(fonts.primary, line.c_str(), white);
        return out;
    }
    // Several fonts: render each run and put them side by side on the tallest ascent.
    std::vector<SDL_Surface*> parts;
    // Starting from the primary font's line box keeps raise from going negative. With ascent 30
    // and height 40 there, a fallback run of ascent 36 and height 46 gives a surface 46 high and a
    // raise of 6.
    int width = 0, ascent = TTF_FontAscent(fonts.primary), below = TTF_FontHeight(fonts.primary) - ascent;
    for (const Run& r : runs) {
        SDL_Surface* s = TTF_RenderUTF8_Blended(r.font, r.text.c_str(), white);
        // A failed run is stored as null so that parts[i] still belongs to runs[i].
        parts.push_back(s);
        if (!s) continue;
        width += s->w;
        ascent = std::max(ascent, TTF_FontAscent(r.font));
        below = std::max(below, s->h - TTF_FontAscent(r.font));
    }
    SDL_Surface* line_ =
        width > 0 ? SDL_CreateRGBSurfaceWithFormat(0, width, ascent + below, 32, SDL_PIXELFORMAT_ARGB8888)
                  : nullptr;
    int x = 0;
    for (std::size_t i = 0; i < parts.size(); ++i) {
        SDL_Surface* s = parts[i];
        if (!s) continue;
        // Without a joined surface the loop still runs, to free the parts.
        if (line_) {
            SDL_SetSurfaceBlendMode(s, SDL_BLENDMODE_BLEND);
            SDL_Rect at{x, ascent - TTF_FontAscent(runs[i].font), s->w, s->h};
            SDL_BlitSurface(s, nullptr, line_, &at);
        }
        x += s->w;
        SDL_FreeSurface(s);
    }
    out.surface = line_;
    out.raise = ascent - TTF_FontAscent(fonts.primary);
    return out;
}

}  // namespace engine::sdl
