#include <gtest/gtest.h>

#include <cmath>

#include "engine/sdl/Coverage.h"

using engine::sdl::CoverageMask;
using engine::sdl::ellipseCoverage;
using engine::sdl::roundedRectCoverage;

namespace {

constexpr double kPi = 3.14159265358979323846;

double area(const CoverageMask& m) {
    double sum = 0;
    for (std::uint8_t a : m.alpha) sum += a / 255.0;
    return sum;
}

int partialPixels(const CoverageMask& m) {
    int n = 0;
    for (std::uint8_t a : m.alpha) n += (a > 0 && a < 255);
    return n;
}

double roundedRectArea(double w, double h, double r) {
    return w * h - (4 - kPi) * r * r;
}

struct ShapeCase {
    const char* name;
    int w, h;
    float radius, thickness;
    bool ellipse;
    double expectedArea;
};

class CoverageArea : public testing::TestWithParam<ShapeCase> {};

// The mask's summed coverage is the shape's true area: the edge pixels carry the fraction of them
// that the shape covers, which is what makes the edges smooth rather than stair-stepped.
TEST_P(CoverageArea, MatchesTheGeometricAreaWithSoftEdges) {
    const ShapeCase c = GetParam();
    const CoverageMask m = c.ellipse ? ellipseCoverage(c.w, c.h, c.thickness)
                                     : roundedRectCoverage(c.w, c.h, c.radius, c.thickness);
    ASSERT_EQ(m.width, c.w);
    ASSERT_EQ(m.height, c.h);
    ASSERT_EQ(m.alpha.size(), static_cast<std::size_t>(c.w * c.h));
    // Within a pixel's worth of coverage along the perimeter, plus rounding of each alpha.
    const double perimeter = 2.0 * (c.w + c.h);
    EXPECT_NEAR(area(m), c.expectedArea, 0.02 * perimeter + 0.002 * c.w * c.h) << c.name;
    if (c.radius > 0 || c.ellipse) {
        EXPECT_GT(partialPixels(m), 0) << c.name << " has no anti-aliased pixels";
    }
}

INSTANTIATE_TEST_SUITE_P(
    Shapes, CoverageArea,
    testing::Values(ShapeCase{"square", 40, 30, 0, 0, false, 1200},
                    ShapeCase{"rounded", 120, 80, 20, 0, false, roundedRectArea(120, 80, 20)},
                    ShapeCase{"pill", 200, 60, 500, 0, false, roundedRectArea(200, 60, 30)},
                    ShapeCase{"disc as rounded square", 64, 64, 32, 0, false, kPi * 32 * 32},
                    ShapeCase{"circle", 101, 101, 0, 0, true, kPi * 50.5 * 50.5},
                    ShapeCase{"ellipse", 160, 90, 0, 0, true, kPi * 80 * 45},
                    ShapeCase{"rounded outline", 120, 80, 20, 6, false,
                              roundedRectArea(120, 80, 20) - roundedRectArea(108, 68, 14)},
                    ShapeCase{"ring", 100, 100, 0, 10, true, kPi*(50 * 50 - 40 * 40)},
                    ShapeCase{"outline thicker than half fills", 50, 40, 8, 30, false,
                              roundedRectArea(50, 40, 8)}),
    [](const testing::TestParamInfo<ShapeCase>& info) {
        std::string n = info.param.name;
        for (char& ch : n)
            if (!std::isalnum(static_cast<unsigned char>(ch))) ch = '_';
        return n;
    });

TEST(Coverage, InsideIsOpaqueOutsideIsClearAndTheShapeIsSymmetric) {
    const CoverageMask m = roundedRectCoverage(90, 60, 24);
    EXPECT_EQ(m.at(45, 30), 255);  // centre
    EXPECT_EQ(m.at(45, 0), 255);   // middle of a straight edge: fully inside
    EXPECT_EQ(m.at(0, 0), 0);      // the cut-off corner
    for (int y = 0; y < m.height; ++y)
        for (int x = 0; x < m.width; ++x) {
            ASSERT_EQ(m.at(x, y), m.at(m.width - 1 - x, y)) << x << "," << y;
            ASSERT_EQ(m.at(x, y), m.at(x, m.height - 1 - y)) << x << "," << y;
        }
}

TEST(Coverage, OutlineIsHollowAndKeepsItsThicknessAlongStraightEdges) {
    const CoverageMask m = roundedRectCoverage(100, 80, 20, 8);
    EXPECT_EQ(m.at(50, 40), 0);  // hollow middle
    for (int row = 0; row < 8; ++row) EXPECT_EQ(m.at(50, row), 255) << "row " << row;
    EXPECT_EQ(m.at(50, 8), 0);
}

TEST(Coverage, PaddingSurroundsTheShapeWithClearPixels) {
    const CoverageMask plain = ellipseCoverage(30, 20);
    const CoverageMask padded = ellipseCoverage(30, 20, 0, 2);
    ASSERT_EQ(padded.width, 34);
    ASSERT_EQ(padded.height, 24);
    for (int x = 0; x < padded.width; ++x) {
        EXPECT_EQ(padded.at(x, 0), 0);
        EXPECT_EQ(padded.at(x, 1), 0);
        EXPECT_EQ(padded.at(x, padded.height - 1), 0);
    }
    for (int y = 0; y < plain.height; ++y)
        for (int x = 0; x < plain.width; ++x) ASSERT_EQ(padded.at(x + 2, y + 2), plain.at(x, y));
}

// Turning a shape moves coverage around but keeps its area, grows the mask to the turned bounding
// box, and at a quarter turn swaps width and height.
TEST(Coverage, TurnedShapesKeepTheirAreaAndFitTheirBoundingBox) {
    struct Case {
        bool ellipse;
        float w, h, radius, thickness;
    } cases[] = {
        {false, 120, 60, 16, 0}, {false, 120, 60, 16, 8}, {true, 90, 50, 0, 0}, {true, 80, 80, 0, 10}};
    for (const Case& c : cases) {
        const CoverageMask upright =
            engine::sdl::turnedCoverage(c.ellipse, c.w, c.h, c.radius, c.thickness, 0);
        EXPECT_EQ(upright.width, static_cast<int>(c.w) + 2);
        EXPECT_EQ(upright.height, static_cast<int>(c.h) + 2);
        for (float degrees : {15.0f, 30.0f, 45.0f, 90.0f, -60.0f}) {
            const CoverageMask turned =
                engine::sdl::turnedCoverage(c.ellipse, c.w, c.h, c.radius, c.thickness, degrees);
            EXPECT_NEAR(area(turned), area(upright), 0.01 * area(upright) + 4) << degrees << " degrees";
            const float rad = degrees * static_cast<float>(kPi) / 180;
            const float bw = std::fabs(std::cos(rad)) * c.w + std::fabs(std::sin(rad)) * c.h;
            EXPECT_NEAR(turned.width, bw + 2, 1.5) << degrees << " degrees";
        }
        const CoverageMask quarter =
            engine::sdl::turnedCoverage(c.ellipse, c.w, c.h, c.radius, c.thickness, 90);
        EXPECT_EQ(quarter.width, upright.height);
        EXPECT_EQ(quarter.height, upright.width);
    }
}

TEST(Coverage, DegenerateSizesGiveEmptyMasks) {
    for (auto [w, h] : {std::pair{0, 10}, std::pair{10, 0}, std::pair{-3, 5}}) {
        EXPECT_TRUE(roundedRectCoverage(w, h, 4).alpha.empty() || area(roundedRectCoverage(w, h, 4)) == 0);
        EXPECT_TRUE(ellipseCoverage(w, h).alpha.empty() || area(ellipseCoverage(w, h)) == 0);
    }
}

// Turned glyphs: the picture's ink survives the turn, lands where the turn puts it, and the
// resampling keeps soft edges instead of the stair-steps of nearest-texel sampling.
TEST(Coverage, TurnedAlphaKeepsInkPlacesItAndSmoothsEdges) {
    // An upright 40 x 12 ARGB picture with an opaque bar on its right half.
    const int w = 40, h = 12, pitch = w * 4;
    std::vector<std::uint8_t> argb(static_cast<std::size_t>(pitch) * h, 0);
    for (int y = 2; y < 10; ++y)
        for (int x = 22; x < 38; ++x) argb[static_cast<std::size_t>(y) * pitch + x * 4 + 3] = 255;
    const CoverageMask upright = engine::sdl::turnedAlpha(argb.data(), w, h, pitch, 4, 3, 0);
    ASSERT_EQ(upright.width, w + 2);
    ASSERT_EQ(upright.height, h + 2);
    EXPECT_EQ(upright.at(1 + 30, 1 + 5), 255);  // the bar, shifted by the one-pixel border
    EXPECT_EQ(upright.at(1 + 10, 1 + 5), 0);

    for (float degrees : {10.0f, 35.0f, -20.0f}) {
        const CoverageMask turned = engine::sdl::turnedAlpha(argb.data(), w, h, pitch, 4, 3, degrees);
        EXPECT_NEAR(area(turned), area(upright), 0.02 * area(upright)) << degrees;
        // The bar's centre (8 pixels right of the picture's centre) turns with it; y points down.
        const float rad = degrees * static_cast<float>(kPi) / 180;
        const int bx = static_cast<int>(turned.width / 2.0f + 10 * std::cos(rad));
        const int by = static_cast<int>(turned.height / 2.0f + 10 * std::sin(rad));
        EXPECT_EQ(turned.at(bx, by), 255) << degrees;
        int soft = 0;
        for (std::uint8_t a : turned.alpha) soft += (a > 20 && a < 235);
        EXPECT_GT(soft, 10) << degrees << ": edges should be resampled, not stepped";
    }
    const CoverageMask half = engine::sdl::turnedAlpha(argb.data(), w, h, pitch, 4, 3, 180);
    EXPECT_EQ(half.at(half.width - 1 - (1 + 30), half.height - 1 - (1 + 5)), 255);  // the bar moved left
}

}  // namespace
