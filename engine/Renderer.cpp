/*
 * Appends one entry per draw or clip call, in call order, for tests to query. Shapes are reduced
 * to the bounding box of their transformed rectangle, so a rotation can't be read back from an
 * entry. The list is emptied when a frame begins, so queries belong between the drawing and the
 * next frame.
 */
#include "engine/Renderer.h"

namespace engine {

void RecordingRenderer::fillRoundedRect(const Affine2D& xf, const Rect& r, float radius, Color c) {
    calls_.push_back({Kind::FillRoundedRect, xf.applyRect(r), c, {}, radius, 0});
}
void RecordingRenderer::strokeRoundedRect(const Affine2D& xf, const Rect& r, float, float width, Color c) {
    // The size slot carries the outline width here; the corner radius is not recorded.
    calls_.push_back({Kind::StrokeRoundedRect, xf.applyRect(r), c, {}, width, 0});
}
void RecordingRenderer::fillEllipse(const Affine2D& xf, const Rect& r, Color c) {
    calls_.push_back({Kind::FillEllipse, xf.applyRect(r), c, {}, 0, 0});
}
void RecordingRenderer::strokeEllipse(const Affine2D& xf, const Rect& r, float width, Color c) {
    calls_.push_back({Kind::StrokeEllipse, xf.applyRect(r), c, {}, width, 0});
}
void RecordingRenderer::drawSprite(const Affine2D& xf, const Rect& r, const Sprite& sprite, Color c) {
    calls_.push_back({Kind::Sprite, xf.applyRect(r), c, sprite.name, 0, 0});
}
void RecordingRenderer::drawImage(const Affine2D& xf, const Rect& r, const std::shared_ptr<const Image>&,
                                  std::uint64_t, const Rect&, Color c) {
    calls_.push_back({Kind::Image, xf.applyRect(r), c, {}, 0, 0});
}
void RecordingRenderer::drawText(const Affine2D& xf, const Rect& r, const TextRun& run) {
    // The run holds only a view of its text, so the entry takes its own copy to outlive the
    // caller's buffer.
    calls_.push_back({Kind::Text, xf.applyRect(r), run.color, std::string(run.text), run.size, 0});
}
void RecordingRenderer::drawLine(const Affine2D& xf, std::span<const Vector2> points, float width, Color c,
                                 bool) {
    // An empty point list is still recorded, with the default box and a count of 0.
    Rect box;
    if (!points.empty()) {
        Vector2 p0 = xf.apply(points[0]);
        float x0 = p0.x, x1 = p0.x, y0 = p0.y, y1 = p0.y;
        // Each point is transformed before the box is taken, which keeps it tight: (0,0) to
        // (10,10) turned by 45 degrees gives a box of width 0, not the 14.1 of a turned local box.
        // The line's thickness is not added.
        for (Vector2 p : points) {
            Vector2 q = xf.apply(p);
            x0 = std::min(x0, q.x);
            x1 = std::max(x1, q.x);
            y0 = std::min(y0, q.y);
            y1 = std::max(y1, q.y);
        }
        box = Rect::minMax(x0, y0, x1, y1);
    }
    calls_.push_back({Kind::Line, box, c, {}, width, points.size()});
}
void RecordingRenderer::pushClip(const Rect& r) {
    calls_.push_back({Kind::PushClip, r, {}, {}, 0, 0});
}
void RecordingRenderer::popClip() {
    calls_.push_back({Kind::PopClip, {}, {}, {}, 0, 0});
}

std::vector<RecordingRenderer::Call> RecordingRenderer::callsOf(Kind kind) const {
    std::vector<Call> out;
    for (auto& c : calls_)
        if (c.kind == kind) out.push_back(c);
    return out;
}

// The pointer leads into the recorded list, so it must not be kept past the next recorded call or
// frame start.
const RecordingRenderer::Call* RecordingRenderer::findText(std::string_view text) const {
    for (auto& c : calls_)
        if (c.kind == Kind::Text && c.text == text) return &c;
    return nullptr;
}

}  // namespace engine
