/*
 * Folds the draw calls of a scene walk into one 64-bit hash, so Engine::draw can recognise a
 * repeated frame without touching pixels. beginFrame restarts the hash, the calls mix in their
 * kind and arguments in order, and value() is read after the walk. Pictures count by address and
 * are listed as they come; keep() sets that list aside once the frame is to be drawn.
 */
#include "engine/FrameDigest.h"

#include <bit>
#include <functional>
#include <string_view>

#include "engine/Canvas.h"

namespace engine {

namespace {
// Mixed in ahead of the arguments, so different calls with equal arguments feed different words.
enum Call : std::uint64_t {
    kFillRoundedRect = 1,
    kStrokeRoundedRect,
    kFillEllipse,
    kStrokeEllipse,
    kSprite,
    kImage,
    kText,
    kLine,
    kPushClip,
    kPopClip
};
}  // namespace

void FrameDigest::mix(std::uint64_t v) {
    // One multiply-xorshift round a word: cheap, and every input bit reaches every output bit.
    hash_ = (hash_ ^ v) * 0x9E3779B97F4A7C15ULL;
    hash_ ^= hash_ >> 29;
}

// Hashes the bit pattern, so 0.0f and -0.0f differ although they compare equal; that costs at most
// an extra draw.
void FrameDigest::mix(float v) {
    mix(static_cast<std::uint64_t>(std::bit_cast<std::uint32_t>(v)));
}

void FrameDigest::mix(const Affine2D& xf) {
    for (float v : {xf.a, xf.b, xf.c, xf.d, xf.tx, xf.ty}) mix(v);
}

void FrameDigest::mix(const Rect& r) {
    for (float v : {r.x, r.y, r.width, r.height}) mix(v);
}

void FrameDigest::mix(Color c) {
    for (float v : {c.r, c.g, c.b, c.a}) mix(v);
}

// The address stands for the picture, not its pixels, which is why drawImage mixes a revision as
// well.
void FrameDigest::picture(const std::shared_ptr<const Image>& image) {
    mix(static_cast<std::uint64_t>(reinterpret_cast<std::uintptr_t>(image.get())));
    if (image) pictures_.push_back(image);
}

void FrameDigest::beginFrame(const Canvas& canvas) {
    // The start must not be 0: mixing a 0 word into a 0 hash leaves it 0.
    hash_ = 0xCBF29CE484222325ULL;
    pictures_.clear();
    mix(canvas.screenSize().x);
    mix(canvas.screenSize().y);
    mix(canvas.referenceResolution().x);
    mix(canvas.referenceResolution().y);
}

void FrameDigest::fillRoundedRect(const Affine2D& xf, const Rect& r, float radius, Color c) {
    mix(std::uint64_t{kFillRoundedRect});
    mix(xf);
    mix(r);
    mix(radius);
    mix(c);
}

void FrameDigest::strokeRoundedRect(const Affine2D& xf, const Rect& r, float radius, float width, Color c) {
    mix(std::uint64_t{kStrokeRoundedRect});
    mix(xf);
    mix(r);
    mix(radius);
    mix(width);
    mix(c);
}

void FrameDigest::fillEllipse(const Affine2D& xf, const Rect& r, Color c) {
    mix(std::uint64_t{kFillEllipse});
    mix(xf);
    mix(r);
    mix(c);
}

void FrameDigest::strokeEllipse(const Affine2D& xf, const Rect& r, float width, Color c) {
    mix(std::uint64_t{kStrokeEllipse});
    mix(xf);
    mix(r);
    mix(width);
    mix(c);
}

void FrameDigest::drawSprite(const Affine2D& xf, const Rect& r, const Sprite& sprite, Color c) {
    mix(std::uint64_t{kSprite});
    mix(xf);
    mix(r);
    mix(c);
    // A sprite without an image mixes address 0, so the path still tells such sprites apart.
    mix(static_cast<std::uint64_t>(std::hash<std::string_view>()(sprite.texturePath)));
    picture(sprite.image);
}

void FrameDigest::drawImage(const Affine2D& xf, const Rect& r, const std::shared_ptr<const Image>& image,
                            std::uint64_t revision, const Rect& uv, Color c) {
    mix(std::uint64_t{kImage});
    mix(xf);
    mix(r);
    mix(uv);
    mix(c);
    mix(revision);
    picture(image);
}

void FrameDigest::drawText(const Affine2D& xf, const Rect& r, const TextRun& run) {
    mix(std::uint64_t{kText});
    mix(xf);
    mix(r);
    mix(run.color);
    mix(run.size);
    mix(run.lineSpacing);
    // The shift frees bit 0 for the wrap flag: alignment 2 with wrap gives 5, without it 4.
    mix(static_cast<std::uint64_t>(run.alignment) << 1 | (run.wrap ? 1u : 0u));
    mix(static_cast<std::uint64_t>(std::hash<std::string_view>()(run.font)));
    mix(static_cast<std::uint64_t>(std::hash<std::string_view>()(run.text)));
}

void FrameDigest::drawLine(const Affine2D& xf, std::span<const Vector2> points, float width, Color c,
                           bool closed) {
    mix(std::uint64_t{kLine});
    mix(xf);
    mix(width);
    mix(c);
    // Three points give 7 when closed and 6 when open; the count also marks where the points end.
    mix(static_cast<std::uint64_t>(points.size()) << 1 | (closed ? 1u : 0u));
    for (const Vector2& p : points) {
        mix(p.x);
        mix(p.y);
    }
}

void FrameDigest::pushClip(const Rect& canvasRect) {
    mix(std::uint64_t{kPushClip});
    mix(canvasRect);
}

void FrameDigest::popClip() {
    mix(std::uint64_t{kPopClip});
}

std::uint64_t FrameDigest::value() const {
    return hash_;
}

// Engine::draw calls this only when it goes on to draw, so a skipped frame leaves kept_ matching
// the last drawn one.
void FrameDigest::keep() {
    kept_.swap(pictures_);
    pictures_.clear();
}

}  // namespace engine
