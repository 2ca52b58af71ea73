/*
 * Computes alpha masks in two ways. The drawn shapes measure each pixel centre's signed distance
 * to the edge and turn it into coverage; an outline multiplies that by the complement of the
 * shrunken shape. Upright shapes go through rasterise(), while turnedCoverage() has its own loop
 * because it first rotates each pixel back into the shape's axes. turnedAlpha() has no distance to
 * measure, so it rotates each mask pixel back into the given picture and blends the four nearest
 * texels.
 */
#include "engine/sdl/Coverage.h"

#include <algorithm>
#include <cmath>

namespace engine::sdl {
namespace {

// A ramp one pixel wide, centred on the edge: d = -0.5 gives 1, d = 0 gives 0.5 and d = 0.25 gives
// 0.25. Beyond the ramp the clamp holds it at 0 or 1.
float coverageFromDistance(float d) {
    return std::clamp(0.5f - d, 0.0f, 1.0f);
}

std::uint8_t toAlpha(float c) {
    return static_cast<std::uint8_t>(std::lround(c * 255.0f));
}

// Signed distance from (px, py) to a rounded box centred at the origin with half extents (hx, hy)
// and corner radius r: negative inside.
float roundedBoxDistance(float px, float py, float hx, float hy, float r) {
    // Symmetry folds the point into one quadrant, and q is its offset from the centre of the
    // corner arc. With hx = hy = 10 and r = 4, the point (9, 9) gives q = (3, 3) and a distance of
    // 4.24 - 4 = 0.24, just outside.
    const float qx = std::fabs(px) - (hx - r);
    const float qy = std::fabs(py) - (hy - r);
    const float ox = std::max(qx, 0.0f), oy = std::max(qy, 0.0f);
    return std::sqrt(ox * ox + oy * oy) + std::min(std::max(qx, qy), 0.0f) - r;
}

template <typename DistanceFn>
CoverageMask rasterise(int width, int height, int pad, float thickness, float maxThickness,
                       DistanceFn distance) {
    CoverageMask mask;
    pad = std::max(pad, 0);
    mask.width = std::max(width, 0) + 2 * pad;
    mask.height = std::max(height, 0) + 2 * pad;
    mask.alpha.assign(static_cast<std::size_t>(mask.width) * mask.height, 0);
    // An outline as thick as maxThickness would leave no hole, so it is drawn filled, as is a
    // thickness of 0 or less.
    const bool outline = thickness > 0 && thickness < maxThickness;
    const float cx = mask.width * 0.5f, cy = mask.height * 0.5f;
    for (int y = 0; y < mask.height; ++y) {
        for (int x = 0; x < mask.width; ++x) {
            const float d = distance(x + 0.5f - cx, y + 0.5f - cy);
            // With thickness 2, d = -1 ends as 1 * (1 - 0) = 1, while d = -3 ends as 1 * (1 - 1) =
            // 0, the hole.
            float c = coverageFromDistance(d);
            // The outline is the outer shape minus the shape shrunk by the thickness.
            if (outline) c *= 1.0f - coverageFromDistance(d + thickness);
            mask.alpha[static_cast<std::size_t>(y) * mask.width + x] = toAlpha(c);
        }
    }
    return mask;
}

float ellipseDistance(float px, float py, float a, float b) {
    // A box with no width or height gets a distance of 1, which is coverage 0, and the divisions
    // below never see a zero axis.
    if (a <= 0 || b <= 0) return 1.0f;
    // Distance in the ellipse's normalised space, scaled back by the gradient length: exact for a
    // circle and a close estimate for the mild ellipses that widgets produce.
    const float nx = px / a, ny = py / b;
    const float k = std::sqrt(nx * nx + ny * ny);
    const float gx = nx / a, gy = ny / b;
    const float g = std::sqrt(gx * gx + gy * gy);
    // At the centre k and g are both 0, so the division below would be 0 / 0; the depth there is
    // the shorter half axis.
    if (g < 1e-6f) return -std::min(a, b);
    return (k - 1.0f) * k / g;
}

}  // namespace

CoverageMask turnedCoverage(bool ellipse, float width, float height, float radius, float thickness,
                            float degrees) {
    const float hx = std::max(width, 0.0f) * 0.5f, hy = std::max(height, 0.0f) * 0.5f;
    const float r = std::clamp(radius, 0.0f, std::min(hx, hy));
    const float rad = degrees * 3.14159265358979f / 180.0f;
    const float cs = std::cos(rad), sn = std::sin(rad);
    // Half extents of the turned rectangle: 100 x 20 at 90 degrees gives bx = 10 and by = 50, so a
    // mask of 22 x 102 with the clear border.
    const float bx = std::fabs(cs) * hx + std::fabs(sn) * hy, by = std::fabs(sn) * hx + std::fabs(cs) * hy;
    // (Less a hair before rounding up: at a quarter turn cos() is not quite 0.)
    const int w = static_cast<int>(std::ceil(2 * bx - 1e-3f)) + 2,
              h = static_cast<int>(std::ceil(2 * by - 1e-3f)) + 2;
    CoverageMask mask;
    mask.width = w;
    mask.height = h;
    mask.alpha.assign(static_cast<std::size_t>(w) * h, 0);
    const float minor = std::min(hx, hy);
    const bool outline = thickness > 0 && thickness < minor;
    const float cx = w * 0.5f, cy = h * 0.5f;
    for (int y = 0; y < h; ++y) {
        for (int x = 0; x < w; ++x) {
            const float rx = x + 0.5f - cx, ry = y + 0.5f - cy;
            // Back into the shape's own axes.
            const float u = rx * cs + ry * sn, v = -rx * sn + ry * cs;
            const float d = ellipse ? ellipseDistance(u, v, hx, hy) : roundedBoxDistance(u, v, hx, hy, r);
            float c = coverageFromDistance(d);
            if (outline) c *= 1.0f - coverageFromDistance(d + thickness);
            mask.alpha[static_cast<std::size_t>(y) * w + x] = toAlpha(c);
        }
    }
    return mask;
}

CoverageMask roundedRectCoverage(int width, int height, float radius, float thickness, int pad) {
    const float hx = std::max(width, 0) * 0.5f, hy = std::max(height, 0) * 0.5f;
    const float r = std::clamp(radius, 0.0f, std::min(hx, hy));
    return rasterise(width, height, pad, thickness, std::min(hx, hy),
                     [=](float px, float py) { return roundedBoxDistance(px, py, hx, hy, r); });
}

CoverageMask ellipseCoverage(int width, int height, float thickness, int pad) {
    const float a = std::max(width, 0) * 0.5f, b = std::max(height, 0) * 0.5f;
    const float minor = std::min(a, b);
    return rasterise(width, height, pad, thickness, minor,
                     [=](float px, float py) { return ellipseDistance(px, py, a, b); });
}

CoverageMask turnedAlpha(const std::uint8_t* base, int width, int height, int pitch, int bytesPerPixel,
                         int alphaOffset, float degrees) {
    CoverageMask out;
    const float rad = degrees * 3.14159265358979f / 180.0f;
    const float c = std::cos(rad), s = std::sin(rad);
    // Snap the box to whole pixels before padding, so a quarter turn does not gain a column.
    const float boxW = std::fabs(width * c) + std::fabs(height * s);
    const float boxH = std::fabs(width * s) + std::fabs(height * c);
    out.width = static_cast<int>(std::ceil(boxW - 1e-3f)) + 2;
    out.height = static_cast<int>(std::ceil(boxH - 1e-3f)) + 2;
    out.alpha.assign(static_cast<std::size_t>(out.width) * out.height, 0);
    // Positions beyond the picture give 0, so its border fades out and base is not read past its
    // edges.
    auto at = [&](int x, int y) -> float {
        if (x < 0 || y < 0 || x >= width || y >= height) return 0.0f;
        return base[static_cast<std::size_t>(y) * pitch + static_cast<std::size_t>(x) * bytesPerPixel +
                    alphaOffset];
    };
    const float halfW = width * 0.5f, halfH = height * 0.5f;
    for (int y = 0; y < out.height; ++y) {
        const float dy = y + 0.5f - out.height * 0.5f;
        for (int x = 0; x < out.width; ++x) {
            const float dx = x + 0.5f - out.width * 0.5f;
            // Back from the mask into the upright picture, in texel coordinates.
            const float u = c * dx + s * dy + halfW - 0.5f;
            const float v = -s * dx + c * dy + halfH - 0.5f;
            const int x0 = static_cast<int>(std::floor(u)), y0 = static_cast<int>(std::floor(v));
            // An index of -1 still matters, because its right or lower neighbour is texel 0.
            // Anything further out has no texel to blend and stays 0.
            if (x0 < -1 || y0 < -1 || x0 >= width || y0 >= height) continue;
            const float fx = u - x0, fy = v - y0;
            const float top = at(x0, y0) * (1 - fx) + at(x0 + 1, y0) * fx;
            const float bottom = at(x0, y0 + 1) * (1 - fx) + at(x0 + 1, y0 + 1) * fx;
            out.alpha[static_cast<std::size_t>(y) * out.width + x] =
                static_cast<std::uint8_t>(std::lround(top * (1 - fy) + bottom * fy));
        }
    }
    return out;
}

}  // namespace engine::sdl
