// Anti-aliased coverage masks for the procedural shapes (rounded rectangles, circles, rings). Pure
// computation, no SDL: the renderer turns a mask into a white texture and tints it when drawing.
#pragma once

#include <cstdint>
#include <vector>

namespace engine::sdl {

struct CoverageMask {
    int width = 0;
    int height = 0;
    std::vector<std::uint8_t> alpha;  // width * height, rows top to bottom, 0 = outside, 255 = inside
    std::uint8_t at(int x, int y) const { return alpha[static_cast<std::size_t>(y) * width + x]; }
};

// A rounded rectangle filling a width x height pixel box. radius is clamped to half the shorter
// side (so radius >= half of it gives a pill, or a circle in a square box). thickness <= 0 fills the
// shape; a positive thickness draws an outline of that width inside the edge (a thickness of at
// least half the shorter side fills it). Each pixel's alpha is its area covered by the shape,
// estimated from the signed distance to the edge at the pixel centre, which is what keeps edges
// smooth at any size.
// `pad` adds that many transparent pixels on every side (the mask is then (width + 2 pad) x
// (height + 2 pad)), so a mask drawn rotated still fades out at its border.
CoverageMask roundedRectCoverage(int width, int height, float radius, float thickness = 0, int pad = 0);

// An ellipse (a circle in a square box) filling the box, filled or as an outline of `thickness`.
CoverageMask ellipseCoverage(int width, int height, float thickness = 0, int pad = 0);

// A rounded rectangle (or an ellipse) of width x height pixels turned by `degrees` about its
// centre (positive turns the shape's x axis towards the mask's y axis, which points down), filled
// or outlined as above. The mask is the turned shape's bounding box plus one clear pixel on each
// side, with the shape's centre at the mask's centre.
CoverageMask turnedCoverage(bool ellipse, float width, float height, float radius, float thickness,
                            float degrees);

// The alpha channel of an upright picture (`bytesPerPixel` bytes a pixel, alpha at `alphaOffset`,
// rows `pitch` bytes apart) turned by `degrees` as above, resampled bilinearly at pixel centres into
// the turned bounding box plus one clear pixel on each side, centre on centre. SDL's software
// geometry samples the nearest texel only, which leaves turned glyphs ragged; this keeps them smooth.
CoverageMask turnedAlpha(const std::uint8_t* base, int width, int height, int pitch, int bytesPerPixel,
                         int alphaOffset, float degrees);

}  // namespace engine::sdl
