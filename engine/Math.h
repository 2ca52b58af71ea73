// Small value types shared by the whole engine: vectors, colours, rectangles and a 2D affine
// transform. Canvas space has its origin at the bottom-left, x to the right and y up.
#pragma once

#include <algorithm>
#include <cmath>
#include <cstdint>

namespace engine {

inline constexpr float kPi = 3.14159265358979323846f;
inline constexpr float kDeg2Rad = kPi / 180.0f;

inline float clamp01(float v) {
    return std::clamp(v, 0.0f, 1.0f);
}
// t is not clamped, so values outside [0, 1] extrapolate: lerp(10, 20, 1.5) is 25.
inline float lerp(float a, float b, float t) {
    return a + (b - a) * t;
}
inline float lerpClamped(float a, float b, float t) {
    return a + (b - a) * clamp01(t);
}
// t such that lerp(a, b, t) == v; 0 when a == b.
inline float inverseLerp(float a, float b, float v) {
    // The exact comparison only keeps the division from a zero divisor. The result is not clamped:
    // inverseLerp(10, 20, 25) is 1.5.
    return a == b ? 0.0f : (v - a) / (b - a);
}
// eps is an absolute tolerance, not a relative one. Near 1000 neighbouring floats are already
// about 6e-5 apart, so there the default accepts equal values only; pass a larger eps for large
// coordinates.
inline bool approximately(float a, float b, float eps = 1e-5f) {
    return std::fabs(a - b) <= eps;
}

struct Vector2 {
    float x = 0, y = 0;
    constexpr Vector2() = default;
    constexpr Vector2(float x_, float y_) : x(x_), y(y_) {}
    constexpr Vector2 operator+(Vector2 o) const { return {x + o.x, y + o.y}; }
    constexpr Vector2 operator-(Vector2 o) const { return {x - o.x, y - o.y}; }
    constexpr Vector2 operator-() const { return {-x, -y}; }
    constexpr Vector2 operator*(float s) const { return {x * s, y * s}; }
    constexpr Vector2 operator/(float s) const { return {x / s, y / s}; }
    constexpr Vector2& operator+=(Vector2 o) {
        x += o.x;
        y += o.y;
        return *this;
    }
    constexpr Vector2& operator-=(Vector2 o) {
        x -= o.x;
        y -= o.y;
        return *this;
    }
    constexpr Vector2& operator*=(float s) {
        x *= s;
        y *= s;
        return *this;
    }
    // Exact comparison of both components; for computed positions compare with a tolerance
    // instead.
    constexpr bool operator==(const Vector2&) const = default;
    // Component-wise product.
    static constexpr Vector2 scale(Vector2 a, Vector2 b) { return {a.x * b.x, a.y * b.y}; }
    static constexpr float dot(Vector2 a, Vector2 b) { return a.x * b.x + a.y * b.y; }
    static Vector2 lerp(Vector2 a, Vector2 b, float t) { return a + (b - a) * t; }
    static float distance(Vector2 a, Vector2 b) { return (a - b).length(); }
    float length() const { return std::sqrt(x * x + y * y); }
    // Saves the square root when only comparing lengths; compare it with the squared limit: (3, 4)
    // gives 25, to be held against 5 * 5.
    constexpr float sqrLength() const { return x * x + y * y; }
    Vector2 normalized() const {
        float l = length();
        // The result has length 1, or is the zero vector when the input is too short to have a
        // usable direction, so callers never get a division by zero.
        return l > 1e-12f ? Vector2{x / l, y / l} : Vector2{};
    }
};
constexpr Vector2 operator*(float s, Vector2 v) {
    return v * s;
}

struct Vector3 {
    float x = 0, y = 0, z = 0;
    constexpr Vector3() = default;
    constexpr Vector3(float x_, float y_, float z_ = 0) : x(x_), y(y_), z(z_) {}
    // Explicit, so a Vector2 never turns into a Vector3 unnoticed; xy() goes the other way and
    // drops z.
    constexpr explicit Vector3(Vector2 v, float z_ = 0) : x(v.x), y(v.y), z(z_) {}
    constexpr Vector2 xy() const { return {x, y}; }
    constexpr Vector3 operator+(Vector3 o) const { return {x + o.x, y + o.y, z + o.z}; }
    constexpr Vector3 operator-(Vector3 o) const { return {x - o.x, y - o.y, z - o.z}; }
    constexpr Vector3 operator-() const { return {-x, -y, -z}; }
    constexpr Vector3 operator*(float s) const { return {x * s, y * s, z * s}; }
    constexpr Vector3 operator/(float s) const { return {x / s, y / s, z / s}; }
    constexpr Vector3& operator+=(Vector3 o) {
        x += o.x;
        y += o.y;
        z += o.z;
        return *this;
    }
    constexpr bool operator==(const Vector3&) const = default;
    static constexpr Vector3 scale(Vector3 a, Vector3 b) { return {a.x * b.x, a.y * b.y, a.z * b.z}; }
    static Vector3 lerp(Vector3 a, Vector3 b, float t) { return a + (b - a) * t; }
    static float distance(Vector3 a, Vector3 b) { return (a - b).length(); }
    float length() const { return std::sqrt(x * x + y * y + z * z); }
    static constexpr Vector3 one() { return {1, 1, 1}; }
};
constexpr Vector3 operator*(float s, Vector3 v) {
    return v * s;
}

// Linear RGBA with components in [0, 1] (not clamped while animating).
struct Color {
    // The default is opaque white, which leaves the other colour unchanged in a component-wise
    // product.
    float r = 1, g = 1, b = 1, a = 1;
    constexpr Color() = default;
    constexpr Color(float r_, float g_, float b_, float a_ = 1) : r(r_), g(g_), b(b_), a(a_) {}
    static constexpr Color rgba8(std::uint8_t r, std::uint8_t g, std::uint8_t b, std::uint8_t a = 255) {
        // Dividing by 255 maps 0 and 255 exactly to 0 and 1; no gamma conversion takes place.
        return {r / 255.0f, g / 255.0f, b / 255.0f, a / 255.0f};
    }
    // 0xRRGGBBAA
    static constexpr Color hex(std::uint32_t rgba) {
        // Each cast keeps the low 8 bits of the shifted value: for 0x336699FF the shift by 16
        // leaves 0x3366, cut to 0x66. The result is (0.2, 0.4, 0.6, 1).
        return rgba8(std::uint8_t(rgba >> 24), std::uint8_t(rgba >> 16), std::uint8_t(rgba >> 8),
                     std::uint8_t(rgba));
    }
    static Color lerp(Color x, Color y, float t) {
        // The engine:: prefix is needed: inside Color the plain name finds this static member,
        // which hides the float version.
        return {engine::lerp(x.r, y.r, t), engine::lerp(x.g, y.g, t), engine::lerp(x.b, y.b, t),
                engine::lerp(x.a, y.a, t)};
    }
    constexpr Color operator*(Color o) const { return {r * o.r, g * o.g, b * o.b, a * o.a}; }
    // Scales alpha along with the colour channels; withAlpha() changes alpha alone.
    constexpr Color operator*(float s) const { return {r * s, g * s, b * s, a * s}; }
    constexpr Color operator+(Color o) const { return {r + o.r, g + o.g, b + o.b, a + o.a}; }
    constexpr Color operator-(Color o) const { return {r - o.r, g - o.g, b - o.b, a - o.a}; }
    constexpr Color withAlpha(float alpha) const { return {r, g, b, alpha}; }
    constexpr bool operator==(const Color&) const = default;
    static constexpr Color white() { return {1, 1, 1, 1}; }
    static constexpr Color black() { return {0, 0, 0, 1}; }
    // Transparent black, not transparent white: halfway from white() to clear() is (0.5, 0.5, 0.5,
    // 0.5). Blend towards withAlpha(0) to keep the colour while fading.
    static constexpr Color clear() { return {0, 0, 0, 0}; }
};

// Axis-aligned rectangle: (x, y) is the minimum corner.
struct Rect {
    float x = 0, y = 0, width = 0, height = 0;
    constexpr Rect() = default;
    constexpr Rect(float x_, float y_, float w, float h) : x(x_), y(y_), width(w), height(h) {}
    static constexpr Rect minMax(float xmin, float ymin, float xmax, float ymax) {
        // The corners are not sorted; swapped ones give a negative width or height.
        return {xmin, ymin, xmax - xmin, ymax - ymin};
    }
    constexpr float xMin() const { return x; }
    constexpr float yMin() const { return y; }
    constexpr float xMax() const { return x + width; }
    constexpr float yMax() const { return y + height; }
    constexpr Vector2 min() const { return {x, y}; }
    constexpr Vector2 max() const { return {x + width, y + height}; }
    constexpr Vector2 size() const { return {width, height}; }
    constexpr Vector2 center() const { return {x + width * 0.5f, y + height * 0.5f}; }
    constexpr bool contains(Vector2 p) const {
        // All four edges count as inside, so two rectangles that share an edge both contain the
        // points on it.
        return p.x >= x && p.x <= x + width && p.y >= y && p.y <= y + height;
    }
    constexpr bool overlaps(const Rect& o) const {
        // Strict, unlike contains(): rectangles spanning 0 to 10 and 10 to 20 in x only touch and
        // do not overlap.
        return o.xMax() > x && o.x < xMax() && o.yMax() > y && o.y < yMax();
    }
    Rect intersect(const Rect& o) const {
        float x0 = std::max(x, o.x), y0 = std::max(y, o.y);
        float x1 = std::min(xMax(), o.xMax()), y1 = std::min(yMax(), o.yMax());
        // Without a common area the size is clamped to zero rather than going negative, but the
        // corner is still the larger of the two minimums: x spans 0 to 10 and 20 to 30 give x =
        // 20, width = 0. Check the size, not the position.
        return {x0, y0, std::max(0.0f, x1 - x0), std::max(0.0f, y1 - y0)};
    }
    constexpr bool operator==(const Rect&) const = default;
};

// 2D affine transform: p' = (a*x + c*y + tx, b*x + d*y + ty).
struct Affine2D {
    // (a, b) is where the x axis lands and (c, d) where the y axis lands; (tx, ty) is the image of
    // the origin. The defaults are the identity.
    float a = 1, b = 0, c = 0, d = 1, tx = 0, ty = 0;
    static constexpr Affine2D identity() { return {}; }
    static constexpr Affine2D translation(Vector2 t) { return {1, 0, 0, 1, t.x, t.y}; }
    static constexpr Affine2D scaling(Vector2 s) { return {s.x, 0, 0, s.y, 0, 0}; }
    static Affine2D rotation(float degrees) {
        if (degrees == 0.0f) return {1, 0, 0, 1, 0, 0};  // most objects: no trigonometry per frame
        // Positive angles turn counter-clockwise with y up: 90 degrees takes (1, 0) to (0, 1), up
        // to rounding.
        float r = degrees * kDeg2Rad, cs = std::cos(r), sn = std::sin(r);
        return {cs, sn, -sn, cs, 0, 0};
    }
    // Translate * rotate * scale, the order of a scene object's local transform.
    static Affine2D trs(Vector2 t, float degrees, Vector2 s) {
        Affine2D m = rotation(degrees);
        // Scaling the rotation's columns equals rotation * scaling without a full product. With t
        // = (10, 0), 90 degrees and s = (2, 1), the point (1, 0) becomes (2, 0), then (0, 2), then
        // (10, 2).
        m.a *= s.x;
        m.b *= s.x;
        m.c *= s.y;
        m.d *= s.y;
        m.tx = t.x;
        m.ty = t.y;
        return m;
    }
    // (this * o)(p) == this(o(p))
    constexpr Affine2D operator*(const Affine2D& o) const {
        // The order matters, since o's translation passes through this transform's linear part:
        // scaling by 2 times a translation by (3, 0) has tx = 6, the reverse order tx = 3.
        return {a * o.a + c * o.b, b * o.a + d * o.b,        a * o.c + c * o.d,
                b * o.c + d * o.d, a * o.tx + c * o.ty + tx, b * o.tx + d * o.ty + ty};
    }
    constexpr Vector2 apply(Vector2 p) const { return {a * p.x + c * p.y + tx, b * p.x + d * p.y + ty}; }
    // Leaves out the translation, for directions and offsets, which do not depend on where the
    // origin lies.
    constexpr Vector2 applyVector(Vector2 v) const { return {a * v.x + c * v.y, b * v.x + d * v.y}; }
    // The signed area factor: negative when the transform mirrors, zero when it flattens the plane
    // to a line or point.
    constexpr float determinant() const { return a * d - b * c; }
    // The inverse; a degenerate transform (zero scale) inverts to one that maps everything far away
    // rather than dividing by zero.
    Affine2D inverse() const {
        float det = determinant();
        // With a zero linear part, each finite point maps to (1e30, 1e30), so a later contains()
        // test against a rectangle of ordinary size simply fails.
        if (std::fabs(det) < 1e-20f) return {0, 0, 0, 0, 1e30f, 1e30f};
        float id = 1.0f / det;
        Affine2D r{d * id, -b * id, -c * id, a * id, 0, 0};
        // The inverse translation is the negated original one sent through the inverted linear
        // part, so r's a to d must be set first. For scale 2 and tx = 10, r.a is 0.5 and r.tx is
        // -5, which takes 10 back to 0.
        r.tx = -(r.a * tx + r.c * ty);
        r.ty = -(r.b * tx + r.d * ty);
        return r;
    }
    // Bounding box of a transformed rectangle.
    Rect applyRect(const Rect& r) const {
        // Two opposite corners would not do under rotation: a unit square at the origin turned by
        // 45 degrees has them both at x = 0, while the box really spans about -0.707 to 0.707.
        Vector2 p[4] = {apply(r.min()), apply({r.xMax(), r.y}), apply(r.max()), apply({r.x, r.yMax()})};
        // Starting from a corner rather than from zero keeps the origin out of the box unless the
        // shape reaches it.
        float x0 = p[0].x, x1 = p[0].x, y0 = p[0].y, y1 = p[0].y;
        for (auto& q : p) {
            x0 = std::min(x0, q.x);
            x1 = std::max(x1, q.x);
            y0 = std::min(y0, q.y);
            y1 = std::max(y1, q.y);
        }
        return Rect::minMax(x0, y0, x1, y1);
    }
    // Uniform-ish scale (geometric mean of the axes), used for line widths and radii.
    float approximateScale() const { return std::sqrt(std::fabs(determinant())); }
};

}  // namespace engine
