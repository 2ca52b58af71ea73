// The gallery drawn offscreen by the real desktop renderer, checked pixel by pixel.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>

#include "engine/Engine.h"
#include "engine/sdl/FontLibrary.h"
#include "engine/sdl/SdlRenderer.h"
#include "engine/sdl/SdlVideo.h"
#include "engine/sdl/WidgetGallery.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "engine/ui/Toggle.h"

namespace {

using engine::Color;
using engine::Rect;
using engine::Vector2;
using engine::sdl::WidgetGallery;

struct Rgb {
    int r, g, b;
};
Rgb rgb(Color c) {
    return {static_cast<int>(std::lround(c.r * 255)), static_cast<int>(std::lround(c.g * 255)),
            static_cast<int>(std::lround(c.b * 255))};
}
bool near(Rgb a, Rgb b, int tol = 2) {
    return std::abs(a.r - b.r) <= tol && std::abs(a.g - b.g) <= tol && std::abs(a.b - b.b) <= tol;
}

// The parameter is the screen size. SetUp builds the gallery, runs a few frames and keeps one
// picture; the tests then look widgets up by path in the scene and compare that picture with the
// colours expected at their places.
class GalleryTest : public testing::TestWithParam<Vector2> {
  protected:
    void SetUp() override {
        const Vector2 size = GetParam();
        std::string error;
        video = engine::sdl::SdlVideo::openSurface(static_cast<int>(size.x), static_cast<int>(size.y), error);
        ASSERT_TRUE(video) << error;
        engine::EngineConfig config;
        config.screenSize = size;
        eng = std::make_unique<engine::Engine>(config);
        // The fonts come from the engine's own resource folder, so the engine has to be created
        // first.
        fonts = std::make_unique<engine::sdl::FontLibrary>(eng->resources().root() / "fonts");
        renderer = std::make_unique<engine::sdl::SdlRenderer>(video->renderer(), *fonts, eng->resources());
        // Black makes the area outside the canvas easy to tell from the gallery's own background.
        renderer->setBackground(Color::black());
        eng->setRenderer(renderer.get());
        // Set before the gallery is built and stepped, so text is measured with the same fonts it
        // is drawn with.
        eng->setFontMetrics(&renderer->fontMetrics());
        WidgetGallery::build(*eng);
        // A fixed number of equal steps puts moving widgets at the same point in time on every
        // run. The picture is read only after the last one.
        for (int i = 0; i < 3; ++i) eng->step(1.0 / 60);
        picture = renderer->readPixels();
        ASSERT_EQ(picture.width, static_cast<int>(size.x));
        ASSERT_EQ(picture.height, static_cast<int>(size.y));
    }
    void TearDown() override {
        // The engine is null if SetUp stopped early. Otherwise it holds plain pointers into the
        // renderer, which is declared later and so destroyed first; they have to be cleared before
        // that happens.
        if (eng) {
            eng->setRenderer(nullptr);
            eng->setFontMetrics(nullptr);
        }
    }

    // The on-screen pixel rectangle of a widget.
    Rect screenRect(const char* path) {
        engine::GameObject* o = eng->scene().find(path);
        // ASSERT macros cannot be used in a function that returns a value, so a missing widget is
        // recorded as a failure and an empty rectangle is returned.
        EXPECT_NE(o, nullptr) << path;
        if (!o) return {};
        const Rect world = o->transform().worldRect();
        return eng->canvas().canvasToScreenMatrix().applyRect(world);
    }
    // Takes screen coordinates with y running down, as screenRect() gives them, so no flip is
    // needed. The point must lie inside the picture.
    Rgb pixel(float x, float y) const {
        const std::uint8_t* p = picture.at(static_cast<int>(x), static_cast<int>(y));
        return {p[0], p[1], p[2]};
    }

    std::unique_ptr<engine::sdl::SdlVideo> video;
    std::unique_ptr<engine::Engine> eng;
    std::unique_ptr<engine::sdl::FontLibrary> fonts;
    std::unique_ptr<engine::sdl::SdlRenderer> renderer;
    engine::imaging::Picture picture;
};

TEST_P(GalleryTest, KnownWidgetsShowTheirColoursWhereTheyAre) {
    const Rect swatch = screenRect("Gallery/Shapes/Swatch");
    // Stops here if the swatch was not found, as screenRect() then returns an empty rectangle.
    ASSERT_GT(swatch.width, 10);
    EXPECT_TRUE(near(pixel(swatch.center().x, swatch.center().y), rgb(WidgetGallery::kSwatch)));
    // Just outside the swatch's rounded corner the white card shows through.
    EXPECT_TRUE(near(pixel(swatch.xMin() + 1, swatch.yMin() + 1), rgb(Color::white()), 12));

    const Rect header = screenRect("Gallery/Header");
    // A point close to the header's left end, 2 percent of its width plus 2 pixels in, so it
    // scales with the screen size.
    EXPECT_TRUE(near(pixel(header.xMin() + header.width * 0.02f + 2, header.center().y),
                     rgb(WidgetGallery::kHeader)));
    // The page background between the header and the first card.
    const Rect text = screenRect("Gallery/Text");
    EXPECT_TRUE(
        near(pixel(text.center().x, (header.yMax() + text.yMin()) * 0.5f), rgb(WidgetGallery::kBackground)));
    // Letterbox bars (black here) only outside the canvas viewport.
    const Rect vp = eng->canvas().screenViewport();
    // Probes a side bar only if it is at least one full pixel wide; without a bar, column 0
    // belongs to the gallery.
    if (vp.xMin() >= 1) {
        EXPECT_TRUE(near(pixel(0, vp.center().y), {0, 0, 0}));
    }
    if (vp.yMin() >= 1) {
        EXPECT_TRUE(near(pixel(vp.center().x, 0), {0, 0, 0}));
    }
}

TEST_P(GalleryTest, TitleTextIsAntiAliased) {
    const Rect title = screenRect("Gallery/Header/Title");
    const Rgb ink = rgb(WidgetGallery::kTitle), bar = rgb(WidgetGallery::kHeader);
    int inked = 0, between = 0;
    for (int y = static_cast<int>(title.yMin()); y < static_cast<int>(title.yMax()); ++y) {
        // Only the left half of the title's rectangle is scanned.
        for (int x = static_cast<int>(title.xMin()); x < static_cast<int>(title.center().x); ++x) {
            const Rgb p = pixel(static_cast<float>(x), static_cast<float>(y));
            // Pixels within 8 of the ink count as solid. The edge test below uses the red channel
            // alone, which works only while the title colour has clearly more red than the header
            // colour.
            if (near(p, ink, 8)) {
                ++inked;
            } else if (!near(p, bar, 8) && p.r > bar.r + 10 && p.r < ink.r - 10) {
                ++between;  // an edge pixel: part glyph, part bar
            }
        }
    }
    EXPECT_GT(inked, 100);
    EXPECT_GT(between, 50);
}

TEST_P(GalleryTest, ShowsEveryWidgetKind) {
    auto has = [&](auto* component) { return component != nullptr; };
    engine::GameObject* root = eng->scene().find("Gallery");
    ASSERT_NE(root, nullptr);
    EXPECT_TRUE(has(root->getComponentInChildren<engine::ui::Text>()));
    EXPECT_TRUE(has(root->getComponentInChildren<engine::ui::Button>()));
    EXPECT_TRUE(has(root->getComponentInChildren<engine::ui::Toggle>()));
    EXPECT_TRUE(has(root->getComponentInChildren<engine::ui::Slider>()));
    // These parts are looked up by path, so renaming an object in the gallery has to be followed
    // here.
    for (const char* path :
         {"Gallery/Scroll/Viewport", "Gallery/Motion/Wheel", "Gallery/Motion/PictureFrame/Picture",
          "Gallery/Motion/Faded", "Gallery/Motion/Sparkles", "Gallery/Shapes/Sprite"}) {
        EXPECT_NE(eng->scene().find(path), nullptr) << path;
    }
    // Each of them left its mark: the coin sprite is gold, the raw picture not a flat colour.
    const Rect coin = screenRect("Gallery/Shapes/Sprite");
    // Plenty of red with limited blue rules out a white or light grey pixel, which is what the
    // bare card would show.
    const Rgb gold = pixel(coin.center().x, coin.center().y);
    EXPECT_GT(gold.r, 200);
    EXPECT_LT(gold.b, 200);
    const Rect raw = screenRect("Gallery/Motion/PictureFrame/Picture");
    // Compares a point 15 percent down from the top with one 3 pixels above the bottom. They must
    // differ by more than 20 in at least one channel.
    EXPECT_FALSE(near(pixel(raw.center().x, raw.yMin() + raw.height * 0.15f),
                      pixel(raw.center().x, raw.yMax() - 3), 20));
}

// The first two sizes have the same shape at different scales, while 900 by 1000 is much closer to
// square, so the layout is also tested at another aspect ratio.
INSTANTIATE_TEST_SUITE_P(Sizes, GalleryTest,
                         testing::Values(Vector2{540, 960}, Vector2{1080, 1920}, Vector2{900, 1000}),
                         [](const testing::TestParamInfo<Vector2>& info) {
                             // GoogleTest allows only letters, digits and underscores in these
                             // names. The casts matter: std::to_string on a float would put a
                             // decimal point into them.
                             return std::to_string(static_cast<int>(info.param.x)) + "x" +
                                    std::to_string(static_cast<int>(info.param.y));
                         });

}  // namespace
