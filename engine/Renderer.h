// Drawing. Widgets call a Renderer in hierarchy order (parents before children, siblings in
// order), so later calls draw on top. Every call carries the local->canvas transform of the
// widget and a rectangle or points in the widget's local space; the renderer maps canvas space
// to the window (Canvas::canvasToScreenMatrix). Colours arrive with the opacity of enclosing
// canvas groups already multiplied into alpha.
//
// The desktop backend implements this with SDL; NullRenderer draws nothing; RecordingRenderer
// keeps a list of the calls for tests.
#pragma once

#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "engine/Image.h"
#include "engine/Math.h"
#include "engine/Sprite.h"

namespace engine {

class Canvas;

enum class TextAlignment {
    UpperLeft,
    UpperCenter,
    UpperRight,
    MiddleLeft,
    MiddleCenter,
    MiddleRight,
    LowerLeft,
    LowerCenter,
    LowerRight,
};

struct TextRun {
    std::string_view text;
    std::string_view font;  // font name, e.g. "default" or "bold"
    float size = 32;        // canvas units
    Color color;
    TextAlignment alignment = TextAlignment::MiddleCenter;
    bool wrap = false;      // wrap words to the rectangle's width
    float lineSpacing = 1;  // multiple of the font's line height
};

class Renderer {
  public:
    virtual ~Renderer() = default;

    // False for a renderer that throws every call away: the loop then skips walking the scene for
    // it (layout still runs, so hit tests and sizes stay right).
    virtual bool keepsFrames() const { return true; }
    // True when the frame just drawn took a stand-in (something moving drawn the quick way) that the
    // same frame drawn again would replace with its best: the loop then draws a still frame once more.
    virtual bool redrawImproves() const { return false; }

    virtual void beginFrame(const Canvas& canvas) = 0;
    virtual void endFrame() = 0;

    // Rounded rectangle; radius 0 is a plain rectangle; the radius is clamped to half the shorter side.
    virtual void fillRoundedRect(const Affine2D& xf, const Rect& r, float radius, Color c) = 0;
    // The outline lies inside the rectangle, `width` canvas units thick.
    virtual void strokeRoundedRect(const Affine2D& xf, const Rect& r, float radius, float width, Color c) = 0;
    // Ellipse inscribed in r (a circle when r is square).
    virtual void fillEllipse(const Affine2D& xf, const Rect& r, Color c) = 0;
    virtual void strokeEllipse(const Affine2D& xf, const Rect& r, float width, Color c) = 0;
    // Sprite stretched over r, tinted by c.
    virtual void drawSprite(const Affine2D& xf, const Rect& r, const Sprite& sprite, Color c) = 0;
    // RGBA picture stretched over r; uv selects a part of it (0..1, origin bottom-left). `revision`
    // changes whenever the picture's pixels change, so a backend may cache by (pointer, revision).
    virtual void drawImage(const Affine2D& xf, const Rect& r, const std::shared_ptr<const Image>& image,
                           std::uint64_t revision, const Rect& uv, Color c) = 0;
    virtual void drawText(const Affine2D& xf, const Rect& r, const TextRun& run) = 0;
    // Polyline with round joins, `width` canvas units thick; closed joins the last point to the first.
    virtual void drawLine(const Affine2D& xf, std::span<const Vector2> points, float width, Color c,
                          bool closed) = 0;
    // Clip later drawing to a canvas-space rectangle (nested clips intersect) until popClip.
    virtual void pushClip(const Rect& canvasRect) = 0;
    virtual void popClip() = 0;
};

class NullRenderer final : public Renderer {
  public:
    bool keepsFrames() const override { return false; }
    void beginFrame(const Canvas&) override {}
    void endFrame() override {}
    void fillRoundedRect(const Affine2D&, const Rect&, float, Color) override {}
    void strokeRoundedRect(const Affine2D&, const Rect&, float, float, Color) override {}
    void fillEllipse(const Affine2D&, const Rect&, Color) override {}
    void strokeEllipse(const Affine2D&, const Rect&, float, Color) override {}
    void drawSprite(const Affine2D&, const Rect&, const Sprite&, Color) override {}
    void drawImage(const Affine2D&, const Rect&, const std::shared_ptr<const Image>&, std::uint64_t,
                   const Rect&, Color) override {}
    void drawText(const Affine2D&, const Rect&, const TextRun&) override {}
    void drawLine(const Affine2D&, std::span<const Vector2>, float, Color, bool) override {}
    void pushClip(const Rect&) override {}
    void popClip() override {}
};

// Draws nothing but counts the calls, and keeps the frame walk (benchmarks of the draw walk itself).
class CountingRenderer final : public Renderer {
  public:
    std::uint64_t calls() const { return calls_; }
    void beginFrame(const Canvas&) override {}
    void endFrame() override {}
    void fillRoundedRect(const Affine2D&, const Rect&, float, Color) override { ++calls_; }
    void strokeRoundedRect(const Affine2D&, const Rect&, float, float, Color) override { ++calls_; }
    void fillEllipse(const Affine2D&, const Rect&, Color) override { ++calls_; }
    void strokeEllipse(const Affine2D&, const Rect&, float, Color) override { ++calls_; }
    void drawSprite(const Affine2D&, const Rect&, const Sprite&, Color) override { ++calls_; }
    void drawImage(const Affine2D&, const Rect&, const std::shared_ptr<const Image>&, std::uint64_t,
                   const Rect&, Color) override {
        ++calls_;
    }
    void drawText(const Affine2D&, const Rect&, const TextRun&) override { ++calls_; }
    void drawLine(const Affine2D&, std::span<const Vector2>, float, Color, bool) override { ++calls_; }
    void pushClip(const Rect&) override {}
    void popClip() override {}

  private:
    std::uint64_t calls_ = 0;
};

// Keeps the calls of the last frame, with rectangles mapped to canvas space.
class RecordingRenderer final : public Renderer {
  public:
    enum class Kind {
        FillRoundedRect,
        StrokeRoundedRect,
        FillEllipse,
        StrokeEllipse,
        Sprite,
        Image,
        Text,
        Line,
        PushClip,
        PopClip
    };
    struct Call {
        Kind kind;
        Rect canvasRect;  // bounding box in canvas space (lines: of their points)
        Color color;
        std::string text;  // Text: the string; Sprite: the sprite name
        float size = 0;    // Text: font size; strokes and lines: width; rounded rects: radius
        std::size_t pointCount = 0;
    };
    void beginFrame(const Canvas&) override {
        calls_.clear();
        ++frames_;
    }
    void endFrame() override {}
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

    const std::vector<Call>& calls() const { return calls_; }
    std::vector<Call> callsOf(Kind kind) const;
    // First text call showing exactly `text`, or null.
    const Call* findText(std::string_view text) const;
    int frames() const { return frames_; }

  private:
    std::vector<Call> calls_;
    int frames_ = 0;
};

}  // namespace engine
