// A renderer that draws nothing and keeps a 64-bit digest of the frame instead: every call with
// all that decides its pixels (kind, transform, rectangle, colour, radius, text and font, picture
// and revision, clip), in order, and the canvas's screen size. Two frames with the same digest put
// the same pixels on screen, which is how the loop knows a frame would only repeat the last one.
//
// Pictures are told apart by address. The pictures of the frame last kept (keep()) are held, so no
// new picture can take the address of one that is still on screen.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "engine/Renderer.h"

namespace engine {

class FrameDigest final : public Renderer {
  public:
    void beginFrame(const Canvas& canvas) override;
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

    // The digest of the calls since beginFrame.
    std::uint64_t value() const;
    // The frame just digested is the one on screen now: hold its pictures (and let go of the ones
    // held before).
    void keep();

  private:
    void mix(std::uint64_t v);
    void mix(float v);
    void mix(const Affine2D& xf);
    void mix(const Rect& r);
    void mix(Color c);
    void picture(const std::shared_ptr<const Image>& image);

    std::uint64_t hash_ = 0;
    std::vector<std::shared_ptr<const Image>> pictures_, kept_;
};

}  // namespace engine
