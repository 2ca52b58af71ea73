// The desktop renderer: draws the widget tree through an SDL_Renderer (a window's, or a software
// renderer on a plain surface for tests and benchmarks).
//
// Shapes are anti-aliased coverage masks tinted at draw time: axis-aligned rounded rectangles are
// drawn as four cached corner quarters plus solid fills, so a panel of any size costs the same few
// small textures; anything rotated or sheared is drawn as a textured quad. Text lines are
// rasterised once per (font, pixel size, text) in white and tinted by colour modulation, so a text
// that only changes colour or opacity is never rasterised again.
//
// The caches keep what the window shows now: a texture no drawn frame has used for about a second
// is freed (a big one after two frames), a colour that changes every frame (a fade) is drawn from
// the white mask tinted rather than baked into a texture a step, an angle that changes every frame
// (a spinning ring) maps the upright texture onto the turned quad rather than rasterising a turned
// copy a step, and a new window scale frees every shape and text texture and font size of the old
// one. Every cache is bounded as well.
// Main thread only (SDL's rule for renderers).
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/FontMetrics.h"
#include "engine/Renderer.h"
#include "engine/Resources.h"
#include "engine/imaging/Picture.h"

struct SDL_Renderer;

namespace engine::sdl {

class FontLibrary;

class SdlRenderer final : public Renderer {
  public:
    // `renderer`, `fonts` and `resources` must outlive this object. Sprite files load through
    // `resources` (paths below the assets root only).
    SdlRenderer(SDL_Renderer* renderer, FontLibrary& fonts, const Resources& resources);
    ~SdlRenderer() override;
    SdlRenderer(const SdlRenderer&) = delete;
    SdlRenderer& operator=(const SdlRenderer&) = delete;

    // Colour of the canvas area before widgets draw (the bars around it are black).
    void setBackground(Color c) { m_background = c; }

    void beginFrame(const Canvas& canvas) override;
    void endFrame() override;
    void fillRoundedRect(const Affine2D& xf, const Rect& r, float radius, Color c) override;
    void strokeRoundedRect(const Affine2D& xf, const Rect& r, float radius, float width, Color c) override;
    void fillEllipse(const Affine2D& xf, const Rect& r, Color c) override;
    void strokeEllipse(const Affine2D& xf, const Rect& r, float width, Color c) override;
    void drawSprite(const Affine2D& xf, const Rect& r, const Sprite& sprite, Color c) override;
    void drawImage(const Affine2D& xf, const Rect& r, const std::shared_ptr<const Image>& image,
                   std::uint64_t revision, const Rect& uv, Color c) override;
    void drawText(const Affine2D& xf, const Rect& r, const TextRun& run) override;
    void drawLine(const Affine2D& xf, std::span<const Vector2> points, float width, Color c,
                  bool closed) override;
    void pushClip(const Rect& canvasRect) override;
    void popClip() override;
    // A frame that drew a turning shape or text from its upright texture (see the caches above).
    bool redrawImproves() const override;

    // Measures text with the real fonts at the pixel size text is drawn at in the current frame.
    const FontMetrics& fontMetrics() const;

    // Reads back what has been drawn so far (call after endFrame, before presenting): the whole
    // output, 3 channels. Empty with a console error when the renderer cannot read.
    imaging::Picture readPixels() const;

    struct Stats {
        std::uint64_t textRasterised = 0;    // text lines turned into textures
        std::uint64_t shapesRasterised = 0;  // coverage masks made
        std::uint64_t picturesUploaded = 0;  // RGBA pictures and sprite files made into textures
        std::size_t textureBytes = 0;        // held by the caches now
    };
    Stats stats() const;

  private:
    struct Impl;
    std::unique_ptr<Impl> m_impl;
    Color m_background{0.96f, 0.94f, 0.90f, 1};
};

}  // namespace engine::sdl
