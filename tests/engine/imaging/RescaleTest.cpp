#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "engine/imaging/Rescale.h"

using engine::imaging::Picture;
using engine::imaging::rescaleBilinear;

namespace {

// A picture whose every channel is a linear function of the pixel centre's position, so bilinear
// sampling between centres must reproduce the function exactly (up to rounding).
// (cx, cy) is a position in source pixels, (w, h) the source size; every value stays within 0..255.
double rampValue(double cx, double cy, int w, int h, int channel) {
    const double u = cx / w, v = cy / h;
    switch (channel) {
        case 0:
            return 10.0 + 230.0 * u;  // red grows to the right
        case 1:
            return 20.0 + 200.0 * v;  // green grows downwards
        case 2:
            return 240.0 - 120.0 * u - 100.0 * v;  // blue falls along the diagonal
        default:
            return 250.0 - 180.0 * v;
    }
}

Picture ramp(int w, int h, int channels) {
    Picture p = Picture::blank(w, h, channels);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            for (int c = 0; c < channels; ++c)
                p.at(x, y)[c] = static_cast<std::uint8_t>(std::lround(rampValue(x + 0.5, y + 0.5, w, h, c)));
    return p;
}

struct RescaleCase {
    int srcW, srcH, dstW, dstH, channels;
};

class RescaleGradient : public testing::TestWithParam<RescaleCase> {};

TEST_P(RescaleGradient, SamplesAtPixelCentresAndClampsAtTheEdges) {
    const RescaleCase c = GetParam();
    const Picture src = ramp(c.srcW, c.srcH, c.channels);
    auto result = rescaleBilinear(src, c.dstW, c.dstH);
    ASSERT_TRUE(result.ok()) << result.error();
    const Picture& out = result.value();
    ASSERT_EQ(out.width, c.dstW);
    ASSERT_EQ(out.height, c.dstH);
    ASSERT_EQ(out.channels, c.channels);
    ASSERT_TRUE(out.valid());

    const double sx = static_cast<double>(c.srcW) / c.dstW, sy = static_cast<double>(c.srcH) / c.dstH;
    for (int y = 0; y < c.dstH; ++y) {
        for (int x = 0; x < c.dstW; ++x) {
            // The destination centre in source pixel units, kept between the outermost source centres.
            const double cx = std::clamp((x + 0.5) * sx, 0.5, c.srcW - 0.5);
            const double cy = std::clamp((y + 0.5) * sy, 0.5, c.srcH - 0.5);
            for (int ch = 0; ch < c.channels; ++ch) {
                const double expected = rampValue(cx, cy, c.srcW, c.srcH, ch);
                ASSERT_NEAR(out.at(x, y)[ch], expected, 1.01)
                    << "pixel " << x << "," << y << " channel " << ch;
            }
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Sizes, RescaleGradient,
                         testing::Values(RescaleCase{64, 48, 64, 48, 3},    // same size
                                         RescaleCase{64, 48, 32, 24, 3},    // halve
                                         RescaleCase{60, 90, 27, 40, 3},    // odd factor down
                                         RescaleCase{20, 30, 53, 71, 3},    // up, odd factor
                                         RescaleCase{40, 40, 100, 17, 4},   // up in x, down in y, RGBA
                                         RescaleCase{108, 192, 54, 96, 4},  // the screenshot ratio
                                         RescaleCase{1, 1, 5, 3, 3},        // single pixel spreads
                                         RescaleCase{7, 1, 3, 1, 3}));      // single row

TEST(Rescale, SameSizeIsAnExactCopy) {
    Picture src = Picture::blank(17, 9, 4);
    for (std::size_t i = 0; i < src.pixels.size(); ++i)
        src.pixels[i] = static_cast<std::uint8_t>(i * 37 % 251);
    auto out = rescaleBilinear(src, 17, 9);
    ASSERT_TRUE(out.ok());
    EXPECT_EQ(out.value().pixels, src.pixels);
}

TEST(Rescale, DownscalingByTwoAveragesEachTwoByTwoBlock) {
    // With centre sampling a 2:1 reduction lands exactly between four source pixels.
    Picture src = Picture::blank(4, 2, 3);
    const std::uint8_t values[2][4] = {{0, 100, 200, 40}, {50, 150, 0, 60}};
    for (int y = 0; y < 2; ++y)
        for (int x = 0; x < 4; ++x) src.at(x, y)[0] = src.at(x, y)[1] = src.at(x, y)[2] = values[y][x];
    auto out = rescaleBilinear(src, 2, 1);
    ASSERT_TRUE(out.ok());
    EXPECT_EQ(out.value().at(0, 0)[0], 75);  // (0 + 100 + 50 + 150) / 4
    EXPECT_EQ(out.value().at(1, 0)[0], 75);  // (200 + 40 + 0 + 60) / 4
}

TEST(Rescale, RefusesBadArguments) {
    const Picture good = Picture::blank(4, 4, 3);
    Picture truncated = good;
    truncated.pixels.pop_back();
    Picture empty = Picture::blank(0, 5, 3);
    struct Case {
        const char* what;
        const Picture* src;
        int w, h;
    } cases[] = {{"zero width target", &good, 0, 4},
                 {"negative height target", &good, 4, -1},
                 {"buffer shorter than the size", &truncated, 2, 2},
                 {"empty source", &empty, 2, 2}};
    for (const Case& c : cases) {
        auto r = rescaleBilinear(*c.src, c.w, c.h);
        EXPECT_FALSE(r.ok()) << c.what;
        EXPECT_NE(r.error().find("rescale"), std::string::npos) << c.what << ": " << r.error();
    }
}

}  // namespace

namespace {

// Spread over frames in bands of any height, the rescale gives the very bytes of the one-call rescale.
TEST(BilinearRescaler, BandsOfAnyHeightGiveTheOneCallResult) {
    const Picture source = ramp(1080, 1920, 3);
    const auto whole = rescaleBilinear(source, 540, 960);
    ASSERT_TRUE(whole);
    for (int band : {1, 7, 240, 960, 5000}) {
        auto r = engine::imaging::BilinearRescaler::start(source, 540, 960);
        ASSERT_TRUE(r) << r.error();
        int calls = 0;
        while (!r.value().advance(band)) ++calls;
        EXPECT_EQ(calls + 1, (960 + band - 1) / band) << "band " << band;
        EXPECT_EQ(r.value().rowsDone(), 960);
        EXPECT_EQ(r.value().picture().pixels, whole.value().pixels) << "band " << band;
    }
    EXPECT_FALSE(engine::imaging::BilinearRescaler::start(Picture{}, 10, 10));
    EXPECT_FALSE(engine::imaging::BilinearRescaler::start(source, 0, 10));
}

}  // namespace
