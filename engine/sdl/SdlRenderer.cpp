#include "engine/sdl/SdlRenderer.h"

#include <SDL.h>
#include <SDL_image.h>
#include <SDL_ttf.h>

#include <algorithm>
#include <cmath>
#include <map>
#include <optional>
#include <string_view>
#include <unordered_map>
#include <unordered_set>

#include "engine/Canvas.h"
#include "engine/Console.h"
#include "engine/sdl/Coverage.h"
#include "engine/sdl/FontLibrary.h"
#include "engine/sdl/TextRaster.h"
#include "engine/sdl/TextureCache.h"

namespace engine::sdl {

void destroyTexture(SDL_Texture* texture) {
    if (texture) SDL_DestroyTexture(texture);
}

namespace {

// Caps for what one window's frames keep (textures are RGBA: 4 bytes a pixel). A steady screen
// needs far less; the caps bound a screen that keeps making new textures faster than they age out.
constexpr std::size_t kShapeBudget = 32u << 20;
constexpr std::size_t kTextBudget = 16u << 20;
constexpr std::size_t kPictureBudget = 64u << 20;
// A texture no drawn frame has used for this many frames is freed (about a second of animation):
// the caches hold what the window shows, not every size and colour an animation passed through.
// A big one goes after a couple of frames: it is what fills memory, and showing it again soon is rare.
constexpr std::uint64_t kKeepFrames = 60;
constexpr std::uint64_t kKeepBigFrames = 2;
constexpr std::size_t kBigTextureBytes = 1u << 20;
// Coverage masks up to this size stay (CPU side) to make the shape in another colour; a bigger one
// is dropped once its texture is made.
constexpr std::size_t kKeptMaskPixels = 256 * 256;
// Shapes up to this many pixels are tinted at draw time rather than baked per colour.
constexpr float kSmallShapePixels = 40 * 40;
// Translucent rounded rectangles up to this size are drawn from one texture (see roundedRect).
constexpr int kTranslucentTexturePixels = 640 * 1024;
// Where the alpha byte of an ARGB8888 pixel sits in memory.
constexpr int kArgbAlphaByte = SDL_BYTEORDER == SDL_LIL_ENDIAN ? 3 : 0;

inline std::size_t hashCombine(std::size_t seed, std::size_t v) {
    return seed ^ (v + 0x9e3779b97f4a7c15ULL + (seed << 6) + (seed >> 2));
}

enum class ShapeKind : std::uint8_t { RoundedRect, Ellipse };

// What makes two shapes share a texture. Sizes are held in steps of a quarter pixel, so widths
// 10.0 and 10.1 (40 and 40.4, rounded to 40) are one entry, and an animated size doesn't fill the
// cache with near copies. The mask is built from these rounded fields, not from the caller's
// floats.
struct ShapeKey {
    ShapeKind kind;
    int widthQ, heightQ;  // quarter pixels
    int radiusQ;          // quarter pixels
    int thicknessQ;       // quarter pixels, 0 = filled
    int pad;
    int angleQ;          // eighths of a degree, 0 = axis-aligned
    std::uint32_t rgba;  // the colour baked into the texture (0 for the bare mask)
    bool operator==(const ShapeKey&) const = default;
};
struct ShapeKeyHash {
    std::size_t operator()(const ShapeKey& k) const {
        std::size_t h = static_cast<std::size_t>(k.kind);
        for (int v : {k.widthQ, k.heightQ, k.radiusQ, k.thicknessQ, k.pad, k.angleQ})
            h = hashCombine(h, std::hash<int>()(v));
        return hashCombine(h, std::hash<std::uint32_t>()(k.rgba));
    }
};

// Serves two caches. In `texts` it carries the packed colour and the turn; in `textSurfaces` both
// are 0, so a line of text has one white master for its colours and angles.
struct TextKey {
    std::string font;
    int pixelSize;
    std::string text;
    std::uint32_t rgba;  // 0 for the white master surface
    int angleQ = 0;      // eighths of a degree on screen, 0 = upright
    bool operator==(const TextKey&) const = default;
};
struct TextKeyHash {
    std::size_t operator()(const TextKey& k) const {
        return hashCombine(
            hashCombine(hashCombine(std::hash<std::string>()(k.font), std::hash<int>()(k.pixelSize)),
                        std::hash<std::string>()(k.text)),
            std::hash<std::uint32_t>()(k.rgba) ^ (static_cast<std::size_t>(k.angleQ) << 1));
    }
};

struct PictureKey {
    const void* picture;
    std::uint64_t generation;  // tells apart pictures that lived at the same address
    std::uint64_t revision;
    bool operator==(const PictureKey&) const = default;
};
struct PictureKeyHash {
    std::size_t operator()(const PictureKey& k) const {
        return hashCombine(
            hashCombine(std::hash<const void*>()(k.picture), std::hash<std::uint64_t>()(k.generation)),
            std::hash<std::uint64_t>()(k.revision));
    }
};
// The weak_ptr lets the renderer notice that a picture has died without keeping it alive.
// Generation 0 means no owner has been recorded yet.
struct PictureOwner {
    std::weak_ptr<const Image> image;
    std::uint64_t generation = 0;
};

struct LayoutKey {
    std::string font;
    int pixelSize;
    int wrapWidth;  // -1 = no wrapping
    std::string text;
    bool operator==(const LayoutKey&) const = default;
};
struct LayoutKeyHash {
    std::size_t operator()(const LayoutKey& k) const {
        return hashCombine(TextKeyHash()(TextKey{k.font, k.pixelSize, k.text, 0}),
                           std::hash<int>()(k.wrapWidth));
    }
};

std::uint8_t channel(float v) {
    // Clamped first, so out-of-range colours can't wrap round: 1.2 gives 255, and 0.5 gives 128
    // (127.5 rounded away from zero).
    return static_cast<std::uint8_t>(std::lround(std::clamp(v, 0.0f, 1.0f) * 255.0f));
}

SDL_Color toSdl(Color c) {
    return SDL_Color{channel(c.r), channel(c.g), channel(c.b), channel(c.a)};
}

// Opaque red packs to 0xFF0000FF. tintedTexture() takes it apart again, so the two must agree that
// alpha is the low byte.
std::uint32_t packRgba(Color c) {
    const SDL_Color s = toSdl(c);
    return (std::uint32_t(s.r) << 24) | (std::uint32_t(s.g) << 16) | (std::uint32_t(s.b) << 8) | s.a;
}

int quarter(float v) {
    return static_cast<int>(std::lround(v * 4));
}

// The transform keeps rectangles axis-aligned on screen (no rotation or shear, screen y flipped).
bool axisAligned(const Affine2D& t) {
    return std::fabs(t.b) < 1e-4f && std::fabs(t.c) < 1e-4f && t.a > 0 && t.d < 0;
}

// The on-screen turn of a transform that only rotates and scales uniformly (no shear, no mirror),
// in degrees; NaN for any other transform.
float turnAngle(const Affine2D& t) {
    // (a, b) and (c, d) are where the local x and y axes land on screen. Their lengths are the two
    // scales, and both tolerances are taken relative to those, so the tests work the same at any
    // zoom.
    const float sx = std::hypot(t.a, t.b), sy = std::hypot(t.c, t.d);
    if (sx <= 0 || sy <= 0) return std::nanf("");
    const bool orthogonal = std::fabs(t.a * t.c + t.b * t.d) < 1e-3f * sx * sy;
    const bool uniform = std::fabs(sx - sy) < 1e-3f * sx;
    const bool mirrored = t.determinant() > 0;  // canvas -> screen flips y, so upright is negative
    if (!orthogonal || !uniform || mirrored) return std::nanf("");
    // a = 0, b = 2, c = 2, d = 0 passes the tests (both lengths are 2, the dot product is 0) and
    // gives 90 degrees; as screen y runs down, that is a clockwise quarter turn.
    return std::atan2(t.b, t.a) * 180.0f / 3.14159265358979f;
}

// Rounds the edges and takes the size from them, so neighbours that share an edge still meet.
// Spans 0.4 to 10.4 and 10.4 to 20.6 become 0 to 10 and 10 to 21: widths 10 and 11, with no gap or
// overlap.
SDL_Rect roundRect(const Rect& r) {
    const int x0 = static_cast<int>(std::lround(r.xMin())), y0 = static_cast<int>(std::lround(r.yMin()));
    const int x1 = static_cast<int>(std::lround(r.xMax())), y1 = static_cast<int>(std::lround(r.yMax()));
    return SDL_Rect{x0, y0, x1 - x0, y1 - y0};
}

// Textures carry their final colour and opacity: SDL's software blitter is about four times
// slower on any texture with a colour or alpha modulation, so nothing is tinted at draw time.
SDL_Texture* tintedTexture(SDL_Renderer* renderer, const std::uint8_t* base, int width, int height, int pitch,
                           int bytesPerPixel, int alphaOffset, std::uint32_t rgba) {
    if (width <= 0 || height <= 0) return nullptr;
    SDL_Texture* tex =
        SDL_CreateTexture(renderer, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STATIC, width, height);
    if (!tex) return nullptr;
    const std::uint32_t rgb = rgba >> 8, a = rgba & 0xFF;
    // In bands of rows: a big shape needs no second full-size copy on its way to the texture.
    constexpr int kBand = 64;
    std::vector<std::uint32_t> argb(static_cast<std::size_t>(width) * std::min(height, kBand));
    for (int top = 0; top < height; top += kBand) {
        const int rows = std::min(kBand, height - top);
        for (int y = 0; y < rows; ++y) {
            const std::uint8_t* src = base + static_cast<std::size_t>(top + y) * pitch + alphaOffset;
            std::uint32_t* dst = argb.data() + static_cast<std::size_t>(y) * width;
            for (int x = 0; x < width; ++x) dst[x] = (((src[x * bytesPerPixel] * a + 127) / 255) << 24) | rgb;
        }
        const SDL_Rect band{0, top, width, rows};
        SDL_UpdateTexture(tex, &band, argb.data(), width * 4);
    }
    SDL_SetTextureBlendMode(tex, SDL_BLENDMODE_BLEND);
    return tex;
}

// Splits text into lines at '\n' and, when wrapWidth >= 0, at spaces so that no line is wider than
// wrapWidth pixels (a single word wider than that keeps a line of its own).
std::vector<std::string> layoutLines(const LineFonts& fonts, std::string_view text, int wrapWidth) {
    std::vector<std::string> lines;
    std::size_t start = 0;
    // A newline starts another line even at the end of the text, so "a" followed by a newline
    // gives two lines, the second empty, and empty text gives one empty line.
    while (true) {
        const std::size_t nl = text.find('\n', start);
        std::string_view para =
            text.substr(start, nl == std::string_view::npos ? std::string_view::npos : nl - start);
        if (!para.empty() && para.back() == '\r') para.remove_suffix(1);
        if (wrapWidth < 0) {
            lines.emplace_back(para);
        } else {
            std::string line;
            std::size_t pos = 0;
            bool any = false;
            // `<=` gives an empty paragraph one pass, so it still yields an empty line and blank
            // lines keep their height.
            while (pos <= para.size()) {
                std::size_t sp = para.find(' ', pos);
                if (sp == std::string_view::npos) sp = para.size();
                std::string_view word = para.substr(pos, sp - pos);
                std::string candidate = line.empty() ? std::string(word) : line + " " + std::string(word);
                // The whole candidate is measured, not the word alone. With a limit of 100, "aaa"
                // at 60 and "aaa bbb" at 130, "aaa" is pushed and "bbb" opens the next line. The
                // test for an empty line lets a first word through however wide it is.
                if (lineWidth(fonts, candidate) > wrapWidth && !line.empty()) {
                    lines.push_back(std::move(line));
                    line = std::string(word);
                } else {
                    line = std::move(candidate);
                }
                any = true;
                pos = sp + 1;
            }
            if (any) lines.push_back(std::move(line));
        }
        if (nl == std::string_view::npos) break;
        start = nl + 1;
    }
    return lines;
}

}  // namespace

// Measures text with the fonts and pixel sizes that drawing uses at the canvas's own scale, then
// converts back to canvas units, so layout agrees with what appears on screen. setPixelsPerUnit()
// has to follow the canvas scale, which beginFrame() sees to; until then a unit counts as a pixel.
// When the font can't be opened, the headless metrics answer instead.
class SdlFontMetrics final : public FontMetrics {
  public:
    explicit SdlFontMetrics(FontLibrary& fonts) : m_fonts(fonts) {}
    void setPixelsPerUnit(float ppu) { m_ppu = ppu > 0 ? ppu : 1; }

    Vector2 measure(std::string_view text, std::string_view font, float size) const override {
        const int px = pixelSize(size);
        TTF_Font* f = m_fonts.font(font, px);
        if (!f) return m_fallback.measure(text, font, size);
        const LineFonts fonts{f, m_fonts.fallbackFont(font, px)};
        // Measuring line by line gives the widest line.
        float widest = 0;
        int lines = 0;
        std::size_t start = 0;
        while (true) {
            const std::size_t nl = text.find('\n', start);
            const std::string_view line =
                text.substr(start, nl == std::string_view::npos ? std::string_view::npos : nl - start);
            widest = std::max(widest, static_cast<float>(lineWidth(fonts, line)));
            ++lines;
            if (nl == std::string_view::npos) break;
            start = nl + 1;
        }
        const float scale = size / static_cast<float>(px);
        const float height = (TTF_FontHeight(f) + (lines - 1) * TTF_FontLineSkip(f)) * scale;
        return {widest * scale, height};
    }
    float lineHeight(std::string_view font, float size) const override {
        const int px = pixelSize(size);
        TTF_Font* f = m_fonts.font(font, px);
        if (!f) return m_fallback.lineHeight(font, size);
        return TTF_FontLineSkip(f) * size / static_cast<float>(px);
    }

  private:
    int pixelSize(float size) const { return std::max(1, static_cast<int>(std::lround(size * m_ppu))); }
    FontLibrary& m_fonts;
    float m_ppu = 1;
    HeadlessFontMetrics m_fallback;
};

struct SdlRenderer::Impl {
    Impl(SDL_Renderer* r, FontLibrary& f, const Resources& res)
        : renderer(r), fonts(f), resources(res), metrics(f) {}

    SDL_Renderer* renderer;
    FontLibrary& fonts;
    const Resources& resources;
    SdlFontMetrics metrics;

    Affine2D screen;  // canvas -> output pixels
    SDL_Rect viewport{0, 0, 0, 0};
    // Drawing may spread past the canvas into the rest of the window (a landscape layout, a
    // backdrop covering the window); only the clips of masks narrow it.
    SDL_Rect output{0, 0, 0, 0};
    std::vector<SDL_Rect> clips;

    TextureCache<ShapeKey, ShapeKeyHash> shapes{kShapeBudget};
    TextureCache<TextKey, TextKeyHash> texts{kTextBudget};
    TextureCache<PictureKey, PictureKeyHash> pictures{kPictureBudget};
    std::unordered_map<const void*, PictureOwner> pictureOwners;
    std::uint64_t nextGeneration = 1;
    std::unordered_map<std::string, CachedTexture> spriteFiles;  // small and fixed: never evicted
    std::unordered_map<LayoutKey, std::vector<std::string>, LayoutKeyHash> layouts;
    std::vector<SDL_Vertex> vertices;
    std::vector<int> indices;
    Stats stats;

    ~Impl() {
        // Sprite textures and text surfaces sit in plain maps as raw handles, so they are released
        // by hand.
        for (auto& [path, tex] : spriteFiles) destroyTexture(tex.texture);
        clearTextSurfaces();
    }

    // White text lines as TTF renders them (CPU side), from which the coloured textures are made.
    struct TextSurface {
        RenderedLine line;
        std::uint64_t used = 0;
    };
    std::unordered_map<TextKey, TextSurface, TextKeyHash> textSurfaces;
    std::size_t textSurfaceBytes = 0;

    const RenderedLine& textSurface(const LineFonts& lineFonts, const TextKey& key) {
        auto it = textSurfaces.find(key);
        if (it != textSurfaces.end()) {
            it->second.used = frame;
            return it->second.line;
        }
        ++stats.textRasterised;
        RenderedLine line = renderLine(lineFonts, key.text);
        if (line.surface && line.surface->format->format != SDL_PIXELFORMAT_ARGB8888) {
            SDL_Surface* c = SDL_ConvertSurfaceFormat(line.surface, SDL_PIXELFORMAT_ARGB8888, 0);
            SDL_FreeSurface(line.surface);
            line.surface = c;
        }
        if (textSurfaceBytes > kTextBudget / 2) clearTextSurfaces();
        if (line.surface) textSurfaceBytes += surfaceBytes(line.surface);
        return textSurfaces.emplace(key, TextSurface{line, frame}).first->second.line;
    }
    static std::size_t surfaceBytes(const SDL_Surface* s) {
        return s ? static_cast<std::size_t>(s->pitch) * static_cast<std::size_t>(s->h) : 0;
    }
    void clearTextSurfaces() {
        for (auto& [k, t] : textSurfaces) SDL_FreeSurface(t.line.surface);
        textSurfaces.clear();
        textSurfaceBytes = 0;
    }

    // Bare coverage masks by shape (CPU side), from which the coloured textures are made.
    struct Mask {
        CoverageMask mask;
        std::uint64_t used = 0;
    };
    std::unordered_map<ShapeKey, Mask, ShapeKeyHash> masks;
    std::size_t maskBytes = 0;

    // Colours seen for the first time in this frame and in the one before, for shapes and texts
    // not cached yet. A colour that holds for two frames is baked into a texture of its own; one
    // that changes every frame (a fade) is a white texture tinted as it is drawn, so an animation
    // does not leave a texture behind for every step of it.
    std::unordered_set<ShapeKey, ShapeKeyHash> newShapes, newShapesBefore;
    // Shape geometries (keys without colour) drawn lately, by the frame that last drew them.
    std::unordered_map<ShapeKey, std::uint64_t, ShapeKeyHash> geometries;

    // Turned shapes and text lines by angle, and the frame that last drew them. A turn that holds
    // from one frame to the next gets a turned copy of its own (smooth, blitted upright); one that
    // changes every frame (a spinning ring) is its upright texture mapped onto the turned quad,
    // rather than a new turned copy rasterised every frame. A frame drawn so is `provisional`: the
    // same frame drawn again would use the turned copies.
    std::unordered_map<ShapeKey, std::uint64_t, ShapeKeyHash> turns;
    std::unordered_map<TextKey, std::uint64_t, TextKeyHash> textTurns;
    bool provisional = false;
    template <typename Map, typename Key>
    bool steadyTurn(Map& seen, const Key& key) {
        auto [it, fresh] = seen.try_emplace(key, frame);
        const bool steady = !fresh && it->second + 1 >= frame;
        it->second = frame;
        if (!steady) provisional = true;
        return steady;
    }
    std::unordered_set<TextKey, TextKeyHash> newTexts, newTextsBefore;
    template <typename Key, typename Cache, typename Set>
    static bool held(const Key& key, Cache& cache, Set& now, const Set& before) {
        if (cache.contains(key) || before.count(key)) return true;
        now.insert(key);
        return false;
    }

    std::uint64_t frame = 0;  // frames begun
    float scale = 0;          // output pixels per canvas unit of the frames cached

    // Frees what was made for another scale (a resized window): every shape and text texture and
    // every font size of the old one. Pictures do not depend on the scale.
    void forgetScale() {
        shapes.clear();
        texts.clear();
        masks.clear();
        maskBytes = 0;
        clearTextSurfaces();
        layouts.clear();
        geometries.clear();
        turns.clear();
        textTurns.clear();
        newShapes.clear();
        newShapesBefore.clear();
        newTexts.clear();
        newTextsBefore.clear();
        fonts.closeAll();
    }

    // After a drawn frame: what the last kKeepFrames frames did not use goes.
    void forgetUnused() {
        shapes.forget(kKeepFrames, kBigTextureBytes, kKeepBigFrames);
        texts.forget(kKeepFrames, kBigTextureBytes, kKeepBigFrames);
        pictures.forget(kKeepFrames, kBigTextureBytes, kKeepBigFrames);
        if (frame % kKeepFrames != 0) return;
        const std::uint64_t oldest = frame > kKeepFrames ? frame - kKeepFrames : 0;
        std::erase_if(geometries, [&](const auto& kv) { return kv.second < oldest; });
        std::erase_if(turns, [&](const auto& kv) { return kv.second < oldest; });
        std::erase_if(textTurns, [&](const auto& kv) { return kv.second < oldest; });
        std::erase_if(masks, [&](const auto& kv) {
            if (kv.second.used >= oldest) return false;
            maskBytes -= kv.second.mask.alpha.size();
            return true;
        });
        std::erase_if(textSurfaces, [&](const auto& kv) {
            if (kv.second.used >= oldest) return false;
            textSurfaceBytes -= surfaceBytes(kv.second.line.surface);
            SDL_FreeSurface(kv.second.line.surface);
            return true;
        });
    }

    // The texture of a shape in colour c: w x h pixels (quarter-pixel steps), turned by `degrees`
    // when that is not 0 (the texture is then the turned shape's bounding box plus a clear pixel).
    const CachedTexture& shape(ShapeKind kind, float w, float h, float radius, float thickness, int pad,
                               Color c, float degrees = 0) {
        // Small shapes whose colour keeps changing (particles, fading dots) would make a texture a
        // frame; for them a white mask tinted at draw time is cheaper, and so it is for a colour
        // that has not held since the last frame. CachedTexture::extra marks a tinted one.
        bool tintAtDraw = w * h <= kSmallShapePixels;
        ShapeKey key{kind,
                     quarter(w),
                     quarter(h),
                     quarter(radius),
                     thickness > 0 ? std::max(1, quarter(thickness)) : 0,
                     pad,
                     static_cast<int>(std::lround(degrees * 8)),
                     tintAtDraw ? 0xFFFFFFFFu : packRgba(c)};
        if (!tintAtDraw) {
            // A shape seen for the first time bakes its colour at once: most shapes appear and stay.
            ShapeKey bare = key;
            bare.rgba = 0;
            auto [seen, firstSight] = geometries.try_emplace(bare, frame);
            seen->second = frame;
            if (!firstSight && !held(key, shapes, newShapes, newShapesBefore)) {
                tintAtDraw = true;
                key.rgba = 0xFFFFFFFFu;
            }
        }
        return shapes.get(key, [&] {
            ShapeKey bare = key;
            bare.rgba = 0;
            auto it = masks.find(bare);
            if (it != masks.end()) it->second.used = frame;
            if (it == masks.end()) {
                ++stats.shapesRasterised;
                const float wq = key.widthQ / 4.0f, hq = key.heightQ / 4.0f, rq = key.radiusQ / 4.0f,
                            tq = key.thicknessQ / 4.0f;
                CoverageMask mask;
                if (key.angleQ != 0) {
                    mask = turnedCoverage(kind == ShapeKind::Ellipse, wq, hq, rq, tq, key.angleQ / 8.0f);
                } else if (kind == ShapeKind::Ellipse) {
                    mask = ellipseCoverage(static_cast<int>(std::lround(wq)),
                                           static_cast<int>(std::lround(hq)), tq, pad);
                } else {
                    mask = roundedRectCoverage(static_cast<int>(std::lround(wq)),
                                               static_cast<int>(std::lround(hq)), rq, tq, pad);
                }
                if (maskBytes > kShapeBudget / 2) {
                    masks.clear();
                    maskBytes = 0;
                }
                maskBytes += mask.alpha.size();
                it = masks.emplace(bare, Mask{std::move(mask), frame}).first;
            }
            const CoverageMask& m = it->second.mask;
            // White is also the tinted mask's colour: the same texture serves both, tinted.
            const CachedTexture made{
                tintedTexture(renderer, m.alpha.data(), m.width, m.height, m.width, 1, 0, key.rgba), m.width,
                m.height, tintAtDraw || key.rgba == 0xFFFFFFFFu ? 1 : 0};
            if (m.alpha.size() > kKeptMaskPixels) {
                maskBytes -= m.alpha.size();
                masks.erase(it);
            }
            return made;
        });
    }

    // Blits a texture whose colour is baked in (shapes, text) or tinted (pictures: usually white,
    // which SDL blits on its fast path).
    // A shape texture from shape(): tinted now when it is a white mask.
    void blitShape(const CachedTexture& tex, const SDL_Rect* src, const SDL_Rect& dst, Color c) {
        blit(tex.texture, src, dst, tex.extra ? c : Color::white());
    }

    void blit(SDL_Texture* tex, const SDL_Rect* src, const SDL_Rect& dst, Color tint = Color::white()) {
        if (!tex || dst.w <= 0 || dst.h <= 0) return;
        const SDL_Color s = toSdl(tint);
        // The modulation stays on the texture and cached textures are shared, so it is set for
        // each blit, white included, or a tint from an earlier draw would carry over.
        SDL_SetTextureColorMod(tex, s.r, s.g, s.b);
        SDL_SetTextureAlphaMod(tex, s.a);
        SDL_RenderCopy(renderer, tex, src, &dst);
    }

    void fill(const SDL_Rect& r, Color c) {
        if (r.w <= 0 || r.h <= 0) return;
        const SDL_Color s = toSdl(c);
        // An opaque fill overwrites, which spares the blending. The mode is left as set, so code
        // after it that needs blending has to ask for it, as line() does.
        SDL_SetRenderDrawBlendMode(renderer, s.a == 255 ? SDL_BLENDMODE_NONE : SDL_BLENDMODE_BLEND);
        SDL_SetRenderDrawColor(renderer, s.r, s.g, s.b, s.a);
        SDL_RenderFillRect(renderer, &r);
    }

    // A texture mapped onto a rectangle of local space (y up) through local->screen `t`; uv is in
    // texture pixels (y down).
    void quad(SDL_Texture* tex, const Affine2D& t, const Rect& local, const SDL_FRect& uv, int texW, int texH,
              Color c) {
        if (!tex || texW <= 0 || texH <= 0) return;
        const SDL_Color col = toSdl(c);
        const Vector2 corners[4] = {{local.xMin(), local.yMax()},
                                    {local.xMax(), local.yMax()},
                                    {local.xMax(), local.yMin()},
                                    {local.xMin(), local.yMin()}};
        const float u0 = uv.x / texW, v0 = uv.y / texH, u1 = (uv.x + uv.w) / texW, v1 = (uv.y + uv.h) / texH;
        const SDL_FPoint tc[4] = {{u0, v0}, {u1, v0}, {u1, v1}, {u0, v1}};
        SDL_Vertex v[4];
        for (int i = 0; i < 4; ++i) {
            const Vector2 p = t.apply(corners[i]);
            v[i] = SDL_Vertex{SDL_FPoint{p.x, p.y}, col, tc[i]};
        }
        static const int idx[6] = {0, 1, 2, 0, 2, 3};
        SDL_SetTextureColorMod(tex, 255, 255, 255);
        SDL_SetTextureAlphaMod(tex, 255);
        SDL_RenderGeometry(renderer, tex, v, 4, idx, 6);
    }

    // A shape under a turning transform: a mask of the turned shape at its on-screen size, blitted
    // upright (SDL's fast path). Sheared or mirrored transforms, rare in a UI, map a mask onto a quad.
    void transformedShape(ShapeKind kind, const Affine2D& t, const Rect& r, float radius, float thickness,
                          Color c) {
        const float sx = std::hypot(t.a, t.b), sy = std::hypot(t.c, t.d);
        if (sx <= 0 || sy <= 0 || r.width <= 0 || r.height <= 0) return;
        const float w = r.width * sx, h = r.height * sy;
        const float ppu = std::sqrt(sx * sy);
        const bool orthogonal = std::fabs(t.a * t.c + t.b * t.d) < 1e-3f * sx * sy;
        const bool mirrored = t.determinant() > 0;  // canvas -> screen flips y, so upright is negative
        const float degrees = std::atan2(t.b, t.a) * 180.0f / 3.14159265358979f;
        if (orthogonal && !mirrored &&
            steadyTurn(turns,
                       ShapeKey{kind, quarter(w), quarter(h), quarter(radius * ppu), quarter(thickness * ppu),
                                0, static_cast<int>(std::lround(degrees * 8)), 0})) {
            const CachedTexture& tex = shape(kind, w, h, radius * ppu, thickness * ppu, 0, c, degrees);
            if (!tex.texture) return;
            const Vector2 centre = t.apply(r.center());
            blitShape(
                tex, nullptr,
                SDL_Rect{static_cast<int>(std::lround(centre.x - tex.width * 0.5f)),
                         static_cast<int>(std::lround(centre.y - tex.height * 0.5f)), tex.width, tex.height},
                c);
            return;
        }
        const CachedTexture& tex =
            shape(kind, std::round(w), std::round(h), radius * ppu, thickness * ppu, 1, c);
        const Rect padded =
            Rect::minMax(r.xMin() - 1 / sx, r.yMin() - 1 / sy, r.xMax() + 1 / sx, r.yMax() + 1 / sy);
        quad(tex.texture, t, padded, SDL_FRect{0, 0, float(tex.width), float(tex.height)}, tex.width,
             tex.height, tex.extra ? c : Color::white());
    }

    // Axis-aligned rounded rectangle, filled (thickness 0) or outlined, from corner quarters of a
    // cached disc or ring and solid fills for the straight parts.
    void roundedRect(const Rect& screenRect, float radiusPx, float thicknessPx, Color c) {
        const SDL_Rect d = roundRect(screenRect);
        if (d.w <= 0 || d.h <= 0) return;
        const int half = std::min(d.w, d.h) / 2;
        const int R = std::clamp(static_cast<int>(std::lround(radiusPx)), 0, half);
        const bool outline = thicknessPx > 0 && thicknessPx * 2 < std::min(d.w, d.h);
        const int T = outline ? std::max(1, static_cast<int>(std::lround(thicknessPx))) : 0;
        // Translucent fills blend per pixel at about twice the cost of blitting a texture with the
        // colour baked in, so translucent shapes of moderate size are drawn as one cached texture
        // once their colour holds (a fading panel is drawn in pieces instead).
        const bool translucent =
            toSdl(c).a < 255 && d.w * d.h <= kTranslucentTexturePixels &&
            held(ShapeKey{ShapeKind::RoundedRect, quarter(static_cast<float>(d.w)),
                          quarter(static_cast<float>(d.h)), quarter(static_cast<float>(R)),
                          T > 0 ? std::max(1, quarter(static_cast<float>(T))) : 0, 0, 0, packRgba(c)},
                 shapes, newShapes, newShapesBefore);
        if ((outline && T > R) || translucent) {
            // (For outlines: the inner corner is square and the pieces would overlap.)
            const CachedTexture& tex =
                shape(ShapeKind::RoundedRect, static_cast<float>(d.w), static_cast<float>(d.h),
                      static_cast<float>(R), static_cast<float>(T), 0, c);
            blitShape(tex, nullptr, d, c);
            return;
        }
        if (R == 0) {
            if (!outline) {
                fill(d, c);
            } else {
                fill({d.x, d.y, d.w, T}, c);
                fill({d.x, d.y + d.h - T, d.w, T}, c);
                fill({d.x, d.y + T, T, d.h - 2 * T}, c);
                fill({d.x + d.w - T, d.y + T, T, d.h - 2 * T}, c);
            }
            return;
        }
        const CachedTexture& corner =
            shape(ShapeKind::RoundedRect, static_cast<float>(2 * R), static_cast<float>(2 * R),
                  static_cast<float>(R), static_cast<float>(T), 0, c);
        const int x1 = d.x + d.w - R, y1 = d.y + d.h - R;
        const SDL_Rect tl{0, 0, R, R}, tr{R, 0, R, R}, bl{0, R, R, R}, br{R, R, R, R};
        blitShape(corner, &tl, {d.x, d.y, R, R}, c);
        blitShape(corner, &tr, {x1, d.y, R, R}, c);
        blitShape(corner, &bl, {d.x, y1, R, R}, c);
        blitShape(corner, &br, {x1, y1, R, R}, c);
        if (!outline) {
            fill({d.x + R, d.y, d.w - 2 * R, d.h}, c);
            fill({d.x, d.y + R, R, d.h - 2 * R}, c);
            fill({x1, d.y + R, R, d.h - 2 * R}, c);
        } else {
            fill({d.x + R, d.y, d.w - 2 * R, T}, c);
            fill({d.x + R, d.y + d.h - T, d.w - 2 * R, T}, c);
            fill({d.x, d.y + R, T, d.h - 2 * R}, c);
            fill({d.x + d.w - T, d.y + R, T, d.h - 2 * R}, c);
        }
    }

    void shapeCall(ShapeKind kind, const Affine2D& xf, const Rect& r, float radius, float thickness,
                   Color c) {
        if (c.a <= 0 || r.width <= 0 || r.height <= 0) return;
        const Affine2D t = screen * xf;
        if (!axisAligned(t)) {
            transformedShape(kind, t, r, kind == ShapeKind::Ellipse ? 0 : radius, thickness, c);
            return;
        }
        const Rect s = t.applyRect(r);
        const float ppu = t.approximateScale();
        if (kind == ShapeKind::RoundedRect) {
            roundedRect(s, radius * ppu, thickness * ppu, c);
            return;
        }
        const SDL_Rect d = roundRect(s);
        if (d.w <= 0 || d.h <= 0) return;
        // An odd diameter works too: at 41, half is 20, so R is 20 and one-pixel strips join the
        // quarters.
        if (d.w == d.h && !(thickness > 0)) {
            // A filled circle is a rounded square whose corners meet: only corner quarters.
            roundedRect(s, d.w * 0.5f, 0, c);
            return;
        }
        const CachedTexture& tex =
            shape(kind, static_cast<float>(d.w), static_cast<float>(d.h), 0, thickness * ppu, 0, c);
        blitShape(tex, nullptr, d, c);
    }

    const CachedTexture* pictureTexture(const std::shared_ptr<const Image>& image, std::uint64_t revision) {
        if (!image || !image->valid()) return nullptr;
        // A new picture at the address of a freed one must not reuse the old texture.
        PictureOwner& owner = pictureOwners[image.get()];
        const std::weak_ptr<const Image>& known = owner.image;
        // Neither pointer ordered before the other means both share one control block, so it's the
        // same picture object. Otherwise a new generation makes a new key and forces an upload;
        // the old texture is no longer looked up.
        if (owner.generation == 0 || known.expired() || known.owner_before(image) ||
            image.owner_before(known)) {
            owner.image = image;
            owner.generation = nextGeneration++;
        }
        const PictureKey key{image.get(), owner.generation, revision};
        // The owner table has no budget of its own, so dead entries are swept once it passes 4096.
        // The key is already built by now and the current image is alive, so its entry stays.
        if (pictureOwners.size() > 4096)
            std::erase_if(pictureOwners, [](auto& kv) { return kv.second.image.expired(); });
        const CachedTexture& tex = pictures.get(key, [&] {
            ++stats.picturesUploaded;
            // Takes the pixels as tightly packed RGBA bytes, 4 per pixel. A picture whose pixels
            // changed needs a new revision from the caller to be uploaded again, as the revision
            // is part of the key.
            SDL_Texture* t = SDL_CreateTexture(renderer, SDL_PIXELFORMAT_RGBA32, SDL_TEXTUREACCESS_STATIC,
                                               image->width, image->height);
            if (t) {
                SDL_UpdateTexture(t, nullptr, image->pixels.data(), image->width * 4);
                SDL_SetTextureBlendMode(t, SDL_BLENDMODE_BLEND);
                SDL_SetTextureScaleMode(t, SDL_ScaleModeLinear);
            }
            return CachedTexture{t, image->width, image->height, 0};
        });
        return tex.texture ? &tex : nullptr;
    }

    const CachedTexture* spriteTexture(const std::string& path) {
        auto it = spriteFiles.find(path);
        if (it == spriteFiles.end()) {
            CachedTexture ct;
            const FileRead read = resources.readFile(path, kPictureFile);
            const std::string* bytes = read.ok() ? &read.bytes : nullptr;
            SDL_Surface* surface = nullptr;
            if (!bytes) {
                Console::error(read.missing() ? "SPRITE: missing sprite file " + path
                                              : "SPRITE: sprite file " + path + " " + read.reason);
            } else if (!(surface = IMG_Load_RW(
                             SDL_RWFromConstMem(bytes->data(), static_cast<int>(bytes->size())), 1))) {
                Console::error("SPRITE: cannot decode " + path + ": " + IMG_GetError());
            } else {
                ct.texture = SDL_CreateTextureFromSurface(renderer, surface);
                ct.width = surface->w;
                ct.height = surface->h;
                SDL_FreeSurface(surface);
                if (ct.texture) {
                    SDL_SetTextureBlendMode(ct.texture, SDL_BLENDMODE_BLEND);
                    SDL_SetTextureScaleMode(ct.texture, SDL_ScaleModeLinear);
                    ++stats.picturesUploaded;
                }
            }
            it = spriteFiles.emplace(path, ct).first;
        }
        return it->second.texture ? &it->second : nullptr;
    }

    // Draws (part of) a texture stretched over local rectangle r.
    void picture(const CachedTexture& tex, const Affine2D& xf, const Rect& r, const Rect& uv, Color c) {
        if (c.a <= 0 || r.width <= 0 || r.height <= 0) return;
        const Affine2D t = screen * xf;
        // uv has its origin at the bottom-left; textures at the top-left.
        const SDL_FRect src{uv.x * tex.width, (1 - uv.yMax()) * tex.height, uv.width * tex.width,
                            uv.height * tex.height};
        if (axisAligned(t)) {
            const SDL_Rect d = roundRect(t.applyRect(r));
            const SDL_Rect s{static_cast<int>(std::lround(src.x)), static_cast<int>(std::lround(src.y)),
                             static_cast<int>(std::lround(src.w)), static_cast<int>(std::lround(src.h))};
            if (s.w > 0 && s.h > 0) blit(tex.texture, &s, d, c);
            return;
        }
        quad(tex.texture, t, r, src, tex.width, tex.height, c);
    }

    const std::vector<std::string>& lines(const LineFonts& lineFonts, const std::string& fontName, int px,
                                          std::string_view text, int wrapWidth) {
        // Emptied before the lookup, so the reference returned stays good until a later call.
        if (layouts.size() > 2048) layouts.clear();
        LayoutKey key{fontName, px, wrapWidth, std::string(text)};
        auto it = layouts.find(key);
        if (it == layouts.end())
            it = layouts.emplace(std::move(key), layoutLines(lineFonts, text, wrapWidth)).first;
        return it->second;
    }

    void text(const Affine2D& xf, const Rect& r, const TextRun& run) {
        if (run.text.empty() || run.color.a <= 0 || run.size <= 0) return;
        const Affine2D t = screen * xf;
        const float ppu = t.approximateScale();
        const int px = static_cast<int>(std::lround(run.size * ppu));
        if (px < 1 || px > 1024) return;
        TTF_Font* font = fonts.font(run.font, px);
        if (!font) return;
        const std::string fontName(run.font);
        const LineFonts lineFonts{font, fonts.fallbackFont(run.font, px)};
        const int wrapWidth = run.wrap ? std::max(1, static_cast<int>(std::lround(r.width * ppu))) : -1;
        const std::vector<std::string>& ls = lines(lineFonts, fontName, px, run.text, wrapWidth);
        if (ls.empty()) return;

        // Layout in pixels, then back into local units (y up) so rotation and scale apply.
        const float skip = TTF_FontLineSkip(font) * run.lineSpacing / ppu;
        const float lineH = TTF_FontHeight(font) / ppu;
        const float blockH = lineH + skip * static_cast<float>(ls.size() - 1);
        float top;
        switch (run.alignment) {
            case TextAlignment::UpperLeft:
            case TextAlignment::UpperCenter:
            case TextAlignment::UpperRight:
                top = r.yMax();
                break;
            case TextAlignment::LowerLeft:
            case TextAlignment::LowerCenter:
            case TextAlignment::LowerRight:
                top = r.yMin() + blockH;
                break;
            default:
                top = r.center().y + blockH * 0.5f;
        }
        const bool aligned = axisAligned(t);
        for (std::size_t i = 0; i < ls.size(); ++i, top -= skip) {
            if (ls[i].empty()) continue;
            // A colour that has not held since the last frame (a fading label) is the white line tinted.
            TextKey key{fontName, px, ls[i], packRgba(run.color)};
            const bool tinted = !held(key, texts, newTexts, newTextsBefore);
            if (tinted) key.rgba = 0xFFFFFFFFu;
            const CachedTexture& tex = texts.get(key, [&] {
                CachedTexture ct;
                const RenderedLine& rendered = textSurface(lineFonts, TextKey{fontName, px, ls[i], 0});
                if (SDL_Surface* s = rendered.surface) {
                    ct.width = s->w;
                    ct.height = s->h;
                    ct.extra = rendered.raise;
                    ct.texture = tintedTexture(renderer, static_cast<const std::uint8_t*>(s->pixels), s->w,
                                               s->h, s->pitch, 4, kArgbAlphaByte, key.rgba);
                }
                return ct;
            });
            const Color tint = tinted ? run.color : Color::white();
            if (!tex.texture) continue;
            const float w = tex.width / ppu;
            float left;
            switch (run.alignment) {
                case TextAlignment::UpperLeft:
                case TextAlignment::MiddleLeft:
                case TextAlignment::LowerLeft:
                    left = r.xMin();
                    break;
                case TextAlignment::UpperRight:
                case TextAlignment::MiddleRight:
                case TextAlignment::LowerRight:
                    left = r.xMax() - w;
                    break;
                default:
                    left = r.center().x - w * 0.5f;
            }
            const float texTop = top + tex.extra / ppu;
            const Rect local = Rect::minMax(left, texTop - tex.height / ppu, left + w, texTop);
            if (aligned) {
                // Native size at a whole pixel: crisp glyphs, no resampling.
                const Vector2 p = t.apply({local.xMin(), local.yMax()});
                blit(tex.texture, nullptr,
                     SDL_Rect{static_cast<int>(std::lround(p.x)), static_cast<int>(std::lround(p.y)),
                              tex.width, tex.height},
                     tint);
            } else if (const float degrees = turnAngle(t);
                       !std::isnan(degrees) &&
                       steadyTurn(textTurns, TextKey{fontName, px, ls[i], packRgba(run.color),
                                                     static_cast<int>(std::lround(degrees * 8.0f))})) {
                // Turned without shear or mirror (the wheel's tilted tiles): a smooth turned copy,
                // blitted upright about the line's centre.
                const int angleQ = static_cast<int>(std::lround(degrees * 8.0f));
                const CachedTexture& turned =
                    texts.get(TextKey{fontName, px, ls[i], packRgba(run.color), angleQ}, [&] {
                        CachedTexture ct;
                        const RenderedLine& rendered =
                            textSurface(lineFonts, TextKey{fontName, px, ls[i], 0});
                        if (SDL_Surface* s = rendered.surface) {
                            const CoverageMask m =
                                turnedAlpha(static_cast<const std::uint8_t*>(s->pixels), s->w, s->h, s->pitch,
                                            4, kArgbAlphaByte, angleQ / 8.0f);
                            ct.width = m.width;
                            ct.height = m.height;
                            ct.texture = tintedTexture(renderer, m.alpha.data(), m.width, m.height, m.width,
                                                       1, 0, packRgba(run.color));
                        }
                        return ct;
                    });
                if (!turned.texture) continue;
                const Vector2 centre = t.apply(local.center());
                blit(turned.texture, nullptr,
                     SDL_Rect{static_cast<int>(std::lround(centre.x - turned.width * 0.5f)),
                              static_cast<int>(std::lround(centre.y - turned.height * 0.5f)), turned.width,
                              turned.height});
            } else {
                quad(tex.texture, t, local, SDL_FRect{0, 0, float(tex.width), float(tex.height)}, tex.width,
                     tex.height, tint);
            }
        }
    }

    // A polyline as feathered quads (a solid core and a one-pixel fade on each side) in one geometry
    // call, with discs at the points for round joins and caps.
    void line(const Affine2D& xf, std::span<const Vector2> points, float width, Color c, bool closed) {
        if (points.size() < 2 || c.a <= 0 || width <= 0) return;
        const Affine2D t = screen * xf;
        const float w = width * t.approximateScale();
        // Thinner than a pixel: keep one pixel and fade it, which reads as the thinner line.
        const float alphaScale = std::min(1.0f, w);
        // At w = 4 the core reaches 1.5 from the centre line and the fade ends at 2.5. At w = 0.5
        // there's no core: the quad fades from the middle to 1.0, at half the alpha.
        const float halfCore = std::max(0.0f, w * 0.5f - 0.5f);
        const float halfOuter = std::max(w, 1.0f) * 0.5f + 0.5f;
        SDL_Color solid = toSdl(c);
        solid.a = channel(c.a * alphaScale);
        SDL_Color clear = solid;
        clear.a = 0;
        vertices.clear();
        indices.clear();
        const std::size_t n = points.size();
        // A closed line has one more segment, and the modulo below leads it from the last point
        // back to the first.
        const std::size_t segments = closed ? n : n - 1;
        for (std::size_t i = 0; i < segments; ++i) {
            const Vector2 a = t.apply(points[i]), b = t.apply(points[(i + 1) % n]);
            const Vector2 dir = (b - a).normalized();
            // A repeated point gives no direction to set the sides off from, so the segment is
            // dropped.
            if (dir.sqrLength() == 0) continue;
            const Vector2 nrm{-dir.y, dir.x};
            // Taken from the vertices pushed so far and not from i * 8, because dropped segments
            // push none.
            const int base = static_cast<int>(vertices.size());
            const float offs[4] = {-halfOuter, -halfCore, halfCore, halfOuter};
            for (const Vector2& p : {a, b}) {
                for (int k = 0; k < 4; ++k) {
                    const Vector2 q = p + nrm * offs[k];
                    vertices.push_back(
                        SDL_Vertex{SDL_FPoint{q.x, q.y}, (k == 0 || k == 3) ? clear : solid, {0, 0}});
                }
            }
            for (int k = 0; k < 3; ++k) {
                const int a0 = base + k, a1 = base + k + 1, b0 = base + 4 + k, b1 = base + 5 + k;
                indices.insert(indices.end(), {a0, a1, b1, a0, b1, b0});
            }
        }
        if (!indices.empty()) {
            // Untextured geometry blends by the renderer's draw mode, which fills may have left off.
            SDL_SetRenderDrawBlendMode(renderer, SDL_BLENDMODE_BLEND);
            SDL_RenderGeometry(renderer, nullptr, vertices.data(), static_cast<int>(vertices.size()),
                               indices.data(), static_cast<int>(indices.size()));
        }
        if (w < 2) return;
        // Round joins and caps.
        const float d = std::ceil(w);
        Color jc = c;
        jc.a *= alphaScale;
        const CachedTexture& disc = shape(ShapeKind::Ellipse, d, d, 0, 0, 1, jc);
        for (std::size_t i = 0; i < n; ++i) {
            const Vector2 p = t.apply(points[i]);
            blitShape(
                disc, nullptr,
                SDL_Rect{static_cast<int>(std::lround(p.x - disc.width * 0.5f)),
                         static_cast<int>(std::lround(p.y - disc.height * 0.5f)), disc.width, disc.height},
                jc);
        }
    }

    bool pendingBackground = false;
    Color background;

    // Fills the canvas with the page colour unless the first drawing of the frame covers it.
    void paintBackground(const Affine2D* xf = nullptr, const Rect* r = nullptr, float radius = 0,
                         const Color* c = nullptr) {
        if (!pendingBackground) return;
        // Cleared at once, so just the first drawing of a frame can settle the background.
        pendingBackground = false;
        // The fill is skipped for an opaque, square-cornered, upright rectangle that covers the
        // viewport with no clip in force. If one of these fails, some pixel could keep what the
        // last frame left there.
        if (xf && r && c && radius <= 0 && toSdl(*c).a == 255 && clips.empty()) {
            const Affine2D t = screen * *xf;
            if (axisAligned(t)) {
                const SDL_Rect d = roundRect(t.applyRect(*r));
                if (d.x <= viewport.x && d.y <= viewport.y && d.x + d.w >= viewport.x + viewport.w &&
                    d.y + d.h >= viewport.y + viewport.h) {
                    return;
                }
            }
        }
        SDL_RenderSetClipRect(renderer, &viewport);
        fill(viewport, background);
        applyClip();
    }

    void applyClip() {
        const SDL_Rect& r = clips.empty() ? output : clips.back();
        SDL_RenderSetClipRect(renderer, &r);
    }
};

SdlRenderer::SdlRenderer(SDL_Renderer* renderer, FontLibrary& fonts, const Resources& resources)
    : m_impl(std::make_unique<Impl>(renderer, fonts, resources)) {}

SdlRenderer::~SdlRenderer() = default;

void SdlRenderer::beginFrame(const Canvas& canvas) {
    Impl& m = *m_impl;
    if (canvas.scaleFactor() != m.scale) {
        if (m.scale != 0) m.forgetScale();
        m.scale = canvas.scaleFactor();
    }
    ++m.frame;
    m.provisional = false;
    m.shapes.nextFrame();
    m.texts.nextFrame();
    m.pictures.nextFrame();
    m.newShapesBefore.swap(m.newShapes);
    m.newShapes.clear();
    m.newTextsBefore.swap(m.newTexts);
    m.newTexts.clear();
    m.screen = canvas.canvasToScreenMatrix();
    m.viewport = roundRect(canvas.screenViewport());
    m.metrics.setPixelsPerUnit(canvas.scaleFactor());
    m.clips.clear();
    SDL_RenderSetClipRect(m.renderer, nullptr);
    int ow = 0, oh = 0;
    SDL_GetRendererOutputSize(m.renderer, &ow, &oh);
    m.output = SDL_Rect{0, 0, ow, oh};
    // Black bars only where the canvas leaves room: every pixel is written once per frame.
    if (m.viewport.x > 0 || m.viewport.y > 0 || m.viewport.w < ow || m.viewport.h < oh) {
        SDL_SetRenderDrawBlendMode(m.renderer, SDL_BLENDMODE_NONE);
        SDL_SetRenderDrawColor(m.renderer, 0, 0, 0, 255);
        SDL_RenderClear(m.renderer);
    }
    // The page colour waits for the first drawing: a screen that starts with an opaque full-canvas
    // rectangle (most do) paints every pixel itself, and filling it twice costs a full frame of
    // memory bandwidth on the software renderer.
    m.pendingBackground = true;
    m.background = m_background.withAlpha(1);
    m.applyClip();
}

void SdlRenderer::endFrame() {
    m_impl->paintBackground();
    SDL_RenderSetClipRect(m_impl->renderer, nullptr);
    m_impl->forgetUnused();
}

void SdlRenderer::fillRoundedRect(const Affine2D& xf, const Rect& r, float radius, Color c) {
    // The one draw call that passes its shape on, so the one that can stand in for the background.
    m_impl->paintBackground(&xf, &r, radius, &c);
    m_impl->shapeCall(ShapeKind::RoundedRect, xf, r, radius, 0, c);
}

void SdlRenderer::strokeRoundedRect(const Affine2D& xf, const Rect& r, float radius, float width, Color c) {
    m_impl->paintBackground();
    // Needed because shapeCall() takes thickness 0 as filled: a stroke of no width would become a
    // solid shape.
    if (width <= 0) return;
    m_impl->shapeCall(ShapeKind::RoundedRect, xf, r, radius, width, c);
}

void SdlRenderer::fillEllipse(const Affine2D& xf, const Rect& r, Color c) {
    m_impl->paintBackground();
    m_impl->shapeCall(ShapeKind::Ellipse, xf, r, 0, 0, c);
}

void SdlRenderer::strokeEllipse(const Affine2D& xf, const Rect& r, float width, Color c) {
    m_impl->paintBackground();
    if (width <= 0) return;
    m_impl->shapeCall(ShapeKind::Ellipse, xf, r, 0, width, c);
}

void SdlRenderer::drawSprite(const Affine2D& xf, const Rect& r, const Sprite& sprite, Color c) {
    m_impl->paintBackground();
    // An image in memory wins over a file path. Its revision is fixed at 0, so it is uploaded once
    // while it stays cached; with neither image nor path, nothing is drawn.
    const CachedTexture* tex =
        sprite.image ? m_impl->pictureTexture(sprite.image, 0)
                     : (sprite.texturePath.empty() ? nullptr : m_impl->spriteTexture(sprite.texturePath));
    if (tex) m_impl->picture(*tex, xf, r, Rect{0, 0, 1, 1}, c);
}

void SdlRenderer::drawImage(const Affine2D& xf, const Rect& r, const std::shared_ptr<const Image>& image,
                            std::uint64_t revision, const Rect& uv, Color c) {
    m_impl->paintBackground();
    if (const CachedTexture* tex = m_impl->pictureTexture(image, revision))
        m_impl->picture(*tex, xf, r, uv, c);
}

void SdlRenderer::drawText(const Affine2D& xf, const Rect& r, const TextRun& run) {
    m_impl->paintBackground();
    m_impl->text(xf, r, run);
}

void SdlRenderer::drawLine(const Affine2D& xf, std::span<const Vector2> points, float width, Color c,
                           bool closed) {
    m_impl->paintBackground();
    m_impl->line(xf, points, width, c, closed);
}

void SdlRenderer::pushClip(const Rect& canvasRect) {
    m_impl->paintBackground();
    Impl& m = *m_impl;
    const Rect s = m.screen.applyRect(canvasRect);
    // Rounded outwards, so pixels partly inside are kept: 10.2 to 20.1 becomes 10 to 21.
    SDL_Rect r{static_cast<int>(std::floor(s.xMin())), static_cast<int>(std::floor(s.yMin())), 0, 0};
    r.w = static_cast<int>(std::ceil(s.xMax())) - r.x;
    r.h = static_cast<int>(std::ceil(s.yMax())) - r.y;
    const SDL_Rect& outer = m.clips.empty() ? m.output : m.clips.back();
    SDL_Rect inter{0, 0, 0, 0};
    // An empty result is stored too: later pushes intersect with it and stay empty, and push and
    // pop remain paired.
    if (!SDL_IntersectRect(&r, &outer, &inter)) inter = SDL_Rect{outer.x, outer.y, 0, 0};
    m.clips.push_back(inter);
    // SDL treats an empty clip rectangle as "no clipping"; a one-pixel clip outside the output
    // hides everything instead.
    if (inter.w <= 0 || inter.h <= 0) {
        const SDL_Rect none{-2, -2, 1, 1};
        SDL_RenderSetClipRect(m.renderer, &none);
        return;
    }
    SDL_RenderSetClipRect(m.renderer, &inter);
}

void SdlRenderer::popClip() {
    Impl& m = *m_impl;
    // An extra pop is ignored. The clip below on the stack comes back, or the whole output when
    // none is left, and an empty one again needs the hiding rectangle.
    if (!m.clips.empty()) m.clips.pop_back();
    const SDL_Rect& r = m.clips.empty() ? m.output : m.clips.back();
    if (r.w <= 0 || r.h <= 0) {
        const SDL_Rect none{-2, -2, 1, 1};
        SDL_RenderSetClipRect(m.renderer, &none);
    } else {
        SDL_RenderSetClipRect(m.renderer, &r);
    }
}

bool SdlRenderer::redrawImproves() const {
    return m_impl->provisional;
}

const FontMetrics& SdlRenderer::fontMetrics() const {
    return m_impl->metrics;
}

// Settles the background first, as the frame may not have been drawn on yet. Call it before
// presenting, since SDL doesn't promise the back buffer's contents after that. Clipping is left
// off, so it belongs at the end of a frame. Failure gives an empty picture and a console message.
imaging::Picture SdlRenderer::readPixels() const {
    m_impl->paintBackground();
    int w = 0, h = 0;
    if (SDL_GetRendererOutputSize(m_impl->renderer, &w, &h) != 0 || w <= 0 || h <= 0) {
        Console::error(std::string("RENDER: cannot read the frame: ") + SDL_GetError());
        return {};
    }
    imaging::Picture p = imaging::Picture::blank(w, h, 3);
    SDL_RenderSetClipRect(m_impl->renderer, nullptr);
    if (SDL_RenderReadPixels(m_impl->renderer, nullptr, SDL_PIXELFORMAT_RGB24, p.pixels.data(),
                             static_cast<int>(p.stride())) != 0) {
        Console::error(std::string("RENDER: cannot read the frame: ") + SDL_GetError());
        return {};
    }
    return p;
}

SdlRenderer::Stats SdlRenderer::stats() const {
    Stats s = m_impl->stats;
    // The sizes are asked of the caches on each call; sprite file textures aren't counted.
    s.textureBytes = m_impl->shapes.bytes() + m_impl->texts.bytes() + m_impl->pictures.bytes();
    return s;
}

}  // namespace engine::sdl
