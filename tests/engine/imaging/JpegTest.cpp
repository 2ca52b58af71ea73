/*
 * Checks the JPEG encoder and decoder against each other on pictures drawn in code. scene() makes
 * a picture, encodeJpeg turns it into bytes, decodeJpeg turns those back, and meanAbsError
 * measures the loss, because JPEG does not return the exact pixels. The refusal tests pass bad
 * arguments, damaged copies of a good file and tight size limits, and expect a failed result.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>

#include "engine/imaging/Jpeg.h"

using engine::imaging::decodeJpeg;
using engine::imaging::encodeJpeg;
using engine::imaging::Picture;

namespace {

// Smooth colour fields with a few hard edges: the kind of content a screenshot has.
Picture scene(int w, int h, int channels) {
    Picture p = Picture::blank(w, h, channels);
    for (int y = 0; y < h; ++y) {
        for (int x = 0; x < w; ++x) {
            std::uint8_t* px = p.at(x, y);
            const bool inBox = x > w / 4 && x < w / 2 && y > h / 3 && y < 2 * h / 3;
            // Multiplying before dividing keeps the ramp in whole numbers and below 255: with w =
            // 200, the last x of 199 gives 253.
            px[0] = inBox ? 240 : static_cast<std::uint8_t>(x * 255 / w);
            px[1] = inBox ? 200 : static_cast<std::uint8_t>(y * 255 / h);
            // The sine swings between 28 and 228, so the cast stays within a byte.
            px[2] = inBox ? 30 : static_cast<std::uint8_t>(128 + 100 * std::sin(x * 0.05));
            if (channels == 4) px[3] = 77;  // ignored by the encoder
        }
    }
    return p;
}

// Leaves alpha out, so a four-channel source can be compared with a three-channel result. The
// second picture must be at least as large as the first, and the first must not be empty, or the
// division is zero by zero.
double meanAbsError(const Picture& a, const Picture& b) {
    double sum = 0;
    std::size_t n = 0;
    for (int y = 0; y < a.height; ++y)
        for (int x = 0; x < a.width; ++x)
            for (int c = 0; c < 3; ++c, ++n) sum += std::abs(int(a.at(x, y)[c]) - int(b.at(x, y)[c]));
    return sum / static_cast<double>(n);
}

TEST(Jpeg, RoundTripKeepsSizeAndPixelsWithinTolerance) {
    // 97x61 and 33x17 are not multiples of 8, so their edge blocks are partly filled, and the
    // four-channel case shows that alpha is dropped. The allowed error grows as quality falls: 2
    // at 95, 12 at 40.
    struct Case {
        int w, h, channels, quality;
        double maxMeanError;
    } cases[] = {{540, 960, 3, 85, 3.0}, {97, 61, 3, 95, 2.0}, {64, 64, 4, 85, 3.0}, {33, 17, 3, 40, 12.0}};
    for (const Case& c : cases) {
        const Picture src = scene(c.w, c.h, c.channels);
        auto bytes = encodeJpeg(src, c.quality);
        ASSERT_TRUE(bytes.ok()) << bytes.error();
        auto back = decodeJpeg(bytes.value());
        ASSERT_TRUE(back.ok()) << back.error();
        EXPECT_EQ(back.value().width, c.w);
        EXPECT_EQ(back.value().height, c.h);
        EXPECT_EQ(back.value().channels, 3);
        EXPECT_LT(meanAbsError(src, back.value()), c.maxMeanError) << c.w << "x" << c.h << " q" << c.quality;
    }
}

TEST(Jpeg, HigherQualityGivesLargerFilesAndSmallerError) {
    const Picture src = scene(200, 300, 3);
    auto low = encodeJpeg(src, 20), high = encodeJpeg(src, 95);
    ASSERT_TRUE(low.ok() && high.ok());
    EXPECT_LT(low.value().size(), high.value().size());
    EXPECT_LT(meanAbsError(src, decodeJpeg(high.value()).value()),
              meanAbsError(src, decodeJpeg(low.value()).value()));
}

TEST(Jpeg, DecodesToRgbaWithOpaqueAlpha) {
    auto bytes = encodeJpeg(scene(40, 30, 3), 90);
    ASSERT_TRUE(bytes.ok());
    auto rgba = decodeJpeg(bytes.value(), 4);
    ASSERT_TRUE(rgba.ok()) << rgba.error();
    ASSERT_EQ(rgba.value().channels, 4);
    for (int y = 0; y < 30; ++y)
        for (int x = 0; x < 40; ++x) ASSERT_EQ(rgba.value().at(x, y)[3], 255);
}

TEST(Jpeg, EncoderRefusesBadArguments) {
    const Picture good = scene(8, 8, 3);
    Picture broken = good;
    // An 8x8 picture with 3 channels needs 192 bytes, so 10 cannot match.
    broken.pixels.resize(10);
    struct Case {
        const char* what;
        const Picture* picture;
        int quality;
    } cases[] = {{"quality 0", &good, 0},
                 {"quality 101", &good, 101},
                 {"buffer does not match the size", &broken, 85}};
    for (const Case& c : cases) {
        auto r = encodeJpeg(*c.picture, c.quality);
        EXPECT_FALSE(r.ok()) << c.what;
        EXPECT_FALSE(r.error().empty()) << c.what;
    }
    EXPECT_FALSE(encodeJpeg(Picture::blank(0, 0, 3), 85).ok());
}

TEST(Jpeg, DecoderRefusesCorruptData) {
    auto encoded = encodeJpeg(scene(120, 80, 3), 85);
    ASSERT_TRUE(encoded.ok());
    const std::vector<std::uint8_t>& good = encoded.value();

    std::vector<std::uint8_t> truncated(good.begin(), good.begin() + static_cast<long>(good.size() / 2));
    std::vector<std::uint8_t> headerOnly(good.begin(), good.begin() + 20);
    std::vector<std::uint8_t> png = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n', 0, 0, 0, 13};
    std::vector<std::uint8_t> garbledBody = good;
    // Overwrite the middle of the entropy-coded data with markers that cannot appear there.
    for (std::size_t i = good.size() / 2; i < good.size() / 2 + 64; ++i)
        garbledBody[i] = (i % 2) ? 0xFF : 0xD9;
    std::vector<std::uint8_t> noEnd(good.begin(), good.end() - 2);  // missing end-of-image marker

    struct Case {
        const char* what;
        const std::vector<std::uint8_t>* bytes;
    } cases[] = {{"empty", nullptr}, {"truncated", &truncated},      {"header only", &headerOnly},
                 {"a PNG", &png},    {"garbled body", &garbledBody}, {"no end marker", &noEnd}};
    for (const Case& c : cases) {
        // A null entry in the table stands for empty input.
        auto r = c.bytes ? decodeJpeg(*c.bytes) : decodeJpeg({});
        EXPECT_FALSE(r.ok()) << c.what;
        // Searching backwards from position 0 can match at the very start alone, so this tests for
        // the prefix.
        EXPECT_EQ(r.error().rfind("jpeg: ", 0), 0u) << c.what << ": " << r.error();
    }
}

TEST(Jpeg, DecoderRefusesPicturesBeyondTheLimitsBeforeDecoding) {
    auto bytes = encodeJpeg(scene(300, 200, 3), 80);
    ASSERT_TRUE(bytes.ok());
    // Both limits are inclusive: 300x200 is exactly 60000 pixels and passes. The refusals below
    // leave the other limit wide, so each shows one rule on its own.
    EXPECT_TRUE(decodeJpeg(bytes.value(), 3, {.maxSide = 300, .maxPixels = 60000}).ok());
    auto tooWide = decodeJpeg(bytes.value(), 3, {.maxSide = 299, .maxPixels = 1 << 30});
    EXPECT_FALSE(tooWide.ok());
    EXPECT_NE(tooWide.error().find("300x200"), std::string::npos) << tooWide.error();
    EXPECT_FALSE(decodeJpeg(bytes.value(), 3, {.maxSide = 1000, .maxPixels = 59999}).ok());
}

}  // namespace
