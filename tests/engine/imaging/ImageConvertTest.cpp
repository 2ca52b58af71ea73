/*
 * Checks the conversion between a Picture of three or four channels and the engine's Image, and
 * the reader that supplies screen frames. Pictures go to an Image and back and must return byte
 * for byte, while malformed input gives an empty result. The installed frame reader is global
 * state, so its test removes its own reader and sets the headless size again at the end.
 */
#include <gtest/gtest.h>

#include "engine/imaging/FrameReader.h"
#include "engine/imaging/ImageConvert.h"

using engine::imaging::Picture;

namespace {

TEST(ImageConvert, RgbGainsOpaqueAlphaAndComesBackUnchanged) {
    for (int channels : {3, 4}) {
        Picture p = Picture::blank(5, 3, channels);
        // Steps of 11 wrapped to a byte repeat only after 256 values, so the 45 or 60 bytes here
        // all differ and a swapped pixel or channel would show.
        for (std::size_t i = 0; i < p.pixels.size(); ++i) p.pixels[i] = static_cast<std::uint8_t>(i * 11 + 3);
        const engine::Image image = engine::imaging::toImage(p);
        ASSERT_TRUE(image.valid());
        ASSERT_EQ(image.width, 5);
        ASSERT_EQ(image.height, 3);
        for (int y = 0; y < 3; ++y)
            for (int x = 0; x < 5; ++x) {
                for (int c = 0; c < 3; ++c) ASSERT_EQ(image.pixel(x, y)[c], p.at(x, y)[c]);
                ASSERT_EQ(image.pixel(x, y)[3], channels == 4 ? p.at(x, y)[3] : 255);
            }
        EXPECT_EQ(engine::imaging::fromImage(image, channels).pixels, p.pixels);
    }
}

TEST(ImageConvert, MalformedInputGivesEmptyResults) {
    Picture broken = Picture::blank(4, 4, 3);
    broken.pixels.resize(7);
    EXPECT_TRUE(engine::imaging::toImage(broken).empty());
    engine::Image bad(3, 3);
    bad.pixels.pop_back();
    EXPECT_TRUE(engine::imaging::fromImage(bad).empty());
    EXPECT_TRUE(engine::imaging::fromImage(engine::Image(2, 2), 5).empty());
}

TEST(FrameReader, HeadlessStandInGivesAGreyScreenUntilABackendInstallsItsOwn) {
    auto& headless = engine::imaging::headlessFrameReader();
    headless.setSize(768, 1024);
    Picture p = engine::imaging::frameReader().readFrame();
    EXPECT_EQ(p.width, 768);
    EXPECT_EQ(p.height, 1024);
    EXPECT_EQ(p.channels, 3);
    EXPECT_EQ(p.at(100, 100)[0], 128);

    struct Fixed final : engine::imaging::FrameReader {
        Picture readFrame() override { return Picture::blank(2, 2, 3); }
    } fixed;
    engine::imaging::setFrameReader(&fixed);
    EXPECT_EQ(engine::imaging::frameReader().readFrame().width, 2);
    // Null brings back the headless reader with the size it was given, and does so before the
    // local one is destroyed.
    engine::imaging::setFrameReader(nullptr);
    EXPECT_EQ(engine::imaging::frameReader().readFrame().width, 768);
    headless.setSize(1080, 1920);
}

}  // namespace
