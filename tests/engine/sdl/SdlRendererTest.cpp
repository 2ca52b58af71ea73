// The desktop renderer drawing into a software surface (no display or video driver needed), read
// back pixel by pixel.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>

#include "engine/Canvas.h"
#include "engine/Console.h"
#include "engine/Resources.h"
#include "engine/sdl/FontLibrary.h"
#include "engine/sdl/Png.h"
#include "engine/sdl/SdlRenderer.h"
#include "engine/sdl/SdlVideo.h"

namespace {

using engine::Affine2D;
using engine::Color;
using engine::Rect;
using engine::Vector2;
using engine::sdl::SdlRenderer;

// Used both as the surface size in pixels and as the canvas size in units, so one canvas unit is
// one pixel unless a test replaces the canvas.
constexpr int kW = 400, kH = 300;
const Color kWhite = Color::white();
// The digits are red, green, blue, alpha: 0xD0302AFF is (208, 48, 42), opaque.
const Color kRed = Color::hex(0xD0302AFF);
const Color kBlue = Color::hex(0x2050C0FF);

// Plain ints, so that differences between channels can go below zero.
struct Rgb {
    int r, g, b;
};

// Rounds instead of truncating, because a channel stored as a float fraction can come back a hair
// under its whole value. Alpha is dropped, so for a translucent colour the caller has to work out
// the blend.
Rgb rgb(Color c) {
    return {static_cast<int>(std::lround(c.r * 255)), static_cast<int>(std::lround(c.g * 255)),
            static_cast<int>(std::lround(c.b * 255))};
}

// Gives each test its own surface, fonts, assets folder and renderer, so counters and cached
// textures start fresh. A test draws through frame() and samples the picture it returns with at(),
// near() and between().
class RendererTest : public testing::Test {
  protected:
    void SetUp() override {
        std::string error;
        video = engine::sdl::SdlVideo::openSurface(kW, kH, error);
        ASSERT_TRUE(video) << error;
        // The fonts are the real ones from the source assets, while the sprites come from a
        // temporary folder that the test fills itself.
        fonts = std::make_unique<engine::sdl::FontLibrary>(std::filesystem::path(GLW_ASSETS_DIR) / "fonts");
        ASSERT_FALSE(fonts->check().has_value());
        // The process id and the test name together keep tests that run at the same time in
        // separate folders.
        assets = std::filesystem::temp_directory_path() /
                 ("glw-sdl-renderer-" + std::to_string(::getpid()) + "-" +
                  testing::UnitTest::GetInstance()->current_test_info()->name());
        std::filesystem::create_directories(assets / "sprites");
        resources = std::make_unique<engine::Resources>(assets);
        renderer = std::make_unique<SdlRenderer>(video->renderer(), *fonts, *resources);
        renderer->setBackground(kWhite);
        // The first size is the canvas in units, the second the window in pixels; equal sizes give
        // a scale of 1.
        canvas = engine::Canvas({kW, kH}, {kW, kH});
    }
    void TearDown() override {
        std::error_code ec;
        std::filesystem::remove_all(assets, ec);
    }

    // Screen pixel at canvas point p (canvas y is up, the picture's y is down).
    Rgb at(const engine::imaging::Picture& pic, Vector2 p) const {
        // Truncation maps a point to the pixel it lies in: canvas (200.5, 150.5) reads column 200,
        // row 299 - 150 = 149. The point has to lie inside the canvas, as nothing here checks the
        // range.
        const int x = static_cast<int>(p.x), y = kH - 1 - static_cast<int>(p.y);
        const std::uint8_t* px = pic.at(x, y);
        return {px[0], px[1], px[2]};
    }
    // Compares channel by channel, with the tolerance included. The default of 2 leaves room for
    // rounding when colours are blended in 8 bits.
    static bool near(Rgb a, Rgb b, int tol = 2) {
        return std::abs(a.r - b.r) <= tol && std::abs(a.g - b.g) <= tol && std::abs(a.b - b.b) <= tol;
    }
    // Strictly between the two colours on every channel that differs: an anti-aliased edge pixel.
    static bool between(Rgb p, Rgb a, Rgb b) {
        // The margin of 8 keeps out pixels that are nearly one of the two colours. Between red 208
        // and white 255 it accepts 217 to 246. Where both colours share a channel value there is
        // nothing to blend, so the pixel has to stay within 2 of it.
        auto in = [](int v, int x, int y) {
            return x == y ? std::abs(v - x) <= 2 : v > std::min(x, y) + 8 && v < std::max(x, y) - 8;
        };
        return in(p.r, a.r, b.r) && in(p.g, a.g, b.g) && in(p.b, a.b, b.b);
    }
    // Draws one complete frame and reads it back. The renderer lives on between calls, so its
    // caches and counters carry over from frame to frame within a test, which the tests of reuse
    // and freeing rely on.
    engine::imaging::Picture frame(const std::function<void(SdlRenderer&)>& draw) {
        renderer->beginFrame(canvas);
        draw(*renderer);
        renderer->endFrame();
        return renderer->readPixels();
    }

    // Members are destroyed in reverse order, so the renderer goes before the resources, fonts and
    // video it was built from. Keep it declared after them.
    std::unique_ptr<engine::sdl::SdlVideo> video;
    std::unique_ptr<engine::sdl::FontLibrary> fonts;
    std::filesystem::path assets;
    std::unique_ptr<engine::Resources> resources;
    std::unique_ptr<SdlRenderer> renderer;
    engine::Canvas canvas;
};

struct ShapeCase {
    const char* name;
    // A plain function pointer is enough because the lambdas in the table capture nothing.
    void (*draw)(SdlRenderer&, const Rect&, Color);
    Vector2 inside;         // a point the shape covers fully
    Vector2 outside;        // a point inside the box that the shape leaves alone
    bool softEdges = true;  // a plain rectangle on whole pixels has none
};

// Every shape is drawn in the box (100, 100, 200, 100) of canvas space.
const ShapeCase kShapes[] = {
    {"filled rounded rect",
     [](SdlRenderer& r, const Rect& b, Color c) { r.fillRoundedRect({}, b, 30, c); },
     {200, 150},
     {101, 101}},
    {"outlined rounded rect",
     [](SdlRenderer& r, const Rect& b, Color c) { r.strokeRoundedRect({}, b, 30, 8, c); },
     {200, 103},
     {200, 150}},
    {"filled ellipse",
     [](SdlRenderer& r, const Rect& b, Color c) { r.fillEllipse({}, b, c); },
     {200, 150},
     {104, 104}},
    {"outlined ellipse",
     [](SdlRenderer& r, const Rect& b, Color c) { r.strokeEllipse({}, b, 10, c); },
     {104, 150},
     {200, 150}},
    {"plain rect",
     [](SdlRenderer& r, const Rect& b, Color c) { r.fillRoundedRect({}, b, 0, c); },
     {100.5f, 100.5f},
     {90, 150},
     false},
    {"rotated rounded rect",
     [](SdlRenderer& r, const Rect& b, Color c) {
         // Turned 30 degrees about the box centre.
         const Affine2D xf =
             Affine2D::translation(b.center()) * Affine2D::rotation(30) * Affine2D::translation(-b.center());
         // The transform is read from right to left: the centre goes to the origin, the box turns,
         // and the centre goes back, so (200, 150) stays put. Turned back by 30 degrees, the
         // outside point (105, 105) lies about 105 left of the centre, past the half width of 100.
         r.fillRoundedRect(xf, b, 20, c);
     },
     {200, 150},
     {105, 105}},
};

TEST_F(RendererTest, ShapesCoverTheirAreaInTheirColourWithSoftEdges) {
    // The same box as in the table, given as x, y, width, height. The sample points follow from
    // it: (101, 101) is about 41 from the corner's centre (130, 130), beyond the radius of 30, and
    // (200, 103) is 3 inside the top or bottom edge of an outline 8 thick.
    const Rect box(100, 100, 200, 100);
    for (const ShapeCase& s : kShapes) {
        SCOPED_TRACE(s.name);
        const auto pic = frame([&](SdlRenderer& r) { s.draw(r, box, kRed); });
        ASSERT_EQ(pic.width, kW);
        ASSERT_EQ(pic.height, kH);
        EXPECT_TRUE(near(at(pic, s.inside), rgb(kRed)));
        EXPECT_TRUE(near(at(pic, s.outside), rgb(kWhite)));
        // Somewhere in the box an edge pixel is a blend of the two.
        int blended = 0;
        // Scans the box with a margin of 5 on each side. Adding 0.5 aims at the middle of each
        // pixel, and each match counts as 1.
        for (int y = 95; y < 205; ++y)
            for (int x = 95; x < 305; ++x)
                blended += between(at(pic, {x + 0.5f, y + 0.5f}), rgb(kRed), rgb(kWhite));
        if (s.softEdges) {
            EXPECT_GT(blended, 20);
        } else {
            // The edges of the plain rectangle fall on pixel borders, so a single blended pixel
            // would mean that it was shifted or feathered.
            EXPECT_EQ(blended, 0);
        }
        EXPECT_TRUE(near(at(pic, {50, 50}), rgb(kWhite)));  // far away: untouched
    }
}

// The page colour is painted lazily (skipped when the first drawing covers the canvas): a frame
// with nothing on it, or one starting with a translucent cover, still shows it.
TEST_F(RendererTest, ThePageColourShowsUnlessTheFirstDrawingCoversIt) {
    // Blue rather than the fixture's white, so that the half transparent white cover below gives a
    // colour that neither layer has alone.
    renderer->setBackground(kBlue);
    EXPECT_TRUE(near(at(frame([](SdlRenderer&) {}), {200, 150}), rgb(kBlue)));
    const auto translucent =
        frame([&](SdlRenderer& r) { r.fillRoundedRect({}, Rect(0, 0, kW, kH), 0, kWhite.withAlpha(0.5f)); });
    // Half white over the blue (32, 80, 192) is (143, 167, 223). The tolerance is 3 because an
    // alpha of 0.5 has no exact 8-bit value.
    EXPECT_TRUE(near(at(translucent, {200, 150}), {(32 + 255) / 2, (80 + 255) / 2, (192 + 255) / 2}, 3));
    const auto covered = frame([&](SdlRenderer& r) { r.fillRoundedRect({}, Rect(0, 0, kW, kH), 0, kRed); });
    EXPECT_TRUE(near(at(covered, {200, 150}), rgb(kRed)));
    renderer->setBackground(kWhite);
}

TEST_F(RendererTest, TranslucentColoursBlendWithWhatIsBelow) {
    const auto pic = frame([&](SdlRenderer& r) {
        // Blue fills x from 0 to 200 and the red box x from 100 to 300, so the sample at x 150 has
        // red over blue and the one at x 250 has red over the bare page.
        r.fillRoundedRect({}, Rect(0, 0, 200, 300), 0, kBlue);
        r.fillRoundedRect({}, Rect(100, 100, 200, 100), 16, kRed.withAlpha(0.5f));
    });
    const Rgb over = at(pic, {150, 150}), alone = at(pic, {250, 150});
    const Rgb r = rgb(kRed), b = rgb(kBlue), w = rgb(kWhite);
    EXPECT_TRUE(near(over, {(r.r + b.r) / 2, (r.g + b.g) / 2, (r.b + b.b) / 2}, 3));
    EXPECT_TRUE(near(alone, {(r.r + w.r) / 2, (r.g + w.g) / 2, (r.b + w.b) / 2}, 3));
}

TEST_F(RendererTest, ThickLinesAreSolidInTheMiddleAndFeatheredAtTheEdges) {
    const Vector2 pts[] = {{50, 150}, {350, 150}, {350, 40}};
    // At a width of 20 the first segment covers y from 140 to 160, so the white samples at 130 and
    // 170 are 10 clear of its edges.
    const auto pic = frame([&](SdlRenderer& r) { r.drawLine({}, pts, 20, kBlue, false); });
    EXPECT_TRUE(near(at(pic, {200, 150}), rgb(kBlue)));
    EXPECT_TRUE(near(at(pic, {350, 90}), rgb(kBlue)));   // second segment
    EXPECT_TRUE(near(at(pic, {350, 150}), rgb(kBlue)));  // the round join
    EXPECT_TRUE(near(at(pic, {200, 170}), rgb(kWhite)));
    EXPECT_TRUE(near(at(pic, {200, 130}), rgb(kWhite)));
    // A slanted line crosses pixels partly: each column has feathered pixels on both sides.
    const Vector2 slant[] = {{50, 60}, {350, 240}};
    const auto slanted = frame([&](SdlRenderer& r) { r.drawLine({}, slant, 12, kBlue, false); });
    // The columns stay well away from the line's ends at x 50 and 350, where the caps would change
    // the height of the cut.
    for (float x : {100.5f, 200.5f, 300.5f}) {
        int blended = 0, solid = 0;
        for (int y = 0; y < kH; ++y) {
            blended += between(at(slanted, {x, y + 0.5f}), rgb(kBlue), rgb(kWhite));
            solid += near(at(slanted, {x, y + 0.5f}), rgb(kBlue));
        }
        EXPECT_GE(blended, 2) << "column " << x;
        EXPECT_GE(solid, 10) << "column " << x;  // 12 wide across a slope of 0.6: about 14 pixels tall
    }
}

TEST_F(RendererTest, TextIsAntiAliasedAndRasterisedOncePerFontSizeAndString) {
    auto draw = [&](const char* text, Color c) {
        return frame([&](SdlRenderer& r) {
            engine::TextRun run;
            run.text = text;
            run.font = "bold";
            run.size = 48;
            run.color = c;
            r.drawText({}, Rect(20, 100, 360, 100), run);
        });
    };
    auto pic = draw("Glyphwell", Color::black());
    int dark = 0, grey = 0;
    for (int y = 0; y < kH; ++y)
        for (int x = 0; x < kW; ++x) {
            // Black text on white has equal channels, so reading red alone is enough. Values under
            // 40 count as solid ink, those from 61 to 199 as edge pixels.
            const std::uint8_t v = pic.at(x, y)[0];
            dark += v < 40;
            grey += v > 60 && v < 200;
        }
    EXPECT_GT(dark, 200);
    EXPECT_GT(grey, 50);
    // The counter is cumulative, so the checks below compare it with this value and not with a
    // fixed number.
    const auto first = renderer->stats().textRasterised;
    EXPECT_GE(first, 1u);
    for (int i = 0; i < 5; ++i) draw("Glyphwell", Color::black());
    draw("Glyphwell", kRed);  // colour and opacity changes reuse the texture
    draw("Glyphwell", kRed.withAlpha(0.3f));
    EXPECT_EQ(renderer->stats().textRasterised, first);
    // The texture reused here was first made for black text, so finding true red shows that the
    // colour is applied when it is drawn.
    pic = draw("Glyphwell", kRed);
    bool reddish = false;
    for (int y = 0; y < kH && !reddish; ++y)
        for (int x = 0; x < kW && !reddish; ++x)
            reddish = near(Rgb{pic.at(x, y)[0], pic.at(x, y)[1], pic.at(x, y)[2]}, rgb(kRed), 3);
    EXPECT_TRUE(reddish);
    draw("Wordsmith", Color::black());
    // A new string in the same font and size costs exactly one more, which also shows that the
    // counter still moves.
    EXPECT_EQ(renderer->stats().textRasterised, first + 1);
}

TEST_F(RendererTest, TextFollowsItsAlignmentAndWrapsInsideItsBox) {
    // Draws the text in the box and returns the first and last column with ink; top and bottom
    // receive the first and last row, counted downwards from the top of the picture. Pixels of 128
    // or lighter are ignored, so faint edges do not widen the result.
    auto inkColumns = [&](engine::TextAlignment a, bool wrap, const char* text, int& top, int& bottom) {
        const auto pic = frame([&](SdlRenderer& r) {
            engine::TextRun run;
            run.text = text;
            run.size = 32;
            run.color = Color::black();
            run.alignment = a;
            run.wrap = wrap;
            r.drawText({}, Rect(50, 50, 300, 200), run);
        });
        // Starts from an inverted range, so the first ink pixel sets all four limits. With no ink
        // the range stays inverted, left 400 and right -1.
        int left = kW, right = -1;
        top = kH;
        bottom = -1;
        for (int y = 0; y < kH; ++y)
            for (int x = 0; x < kW; ++x)
                if (pic.at(x, y)[0] < 128) {
                    left = std::min(left, x);
                    right = std::max(right, x);
                    top = std::min(top, y);
                    bottom = std::max(bottom, y);
                }
        return std::pair{left, right};
    };
    int top = 0, bottom = 0;
    // The box spans x 50 to 350 and y 50 to 250. It is centred on the canvas, so its screen rows
    // are 50 to 250 as well, and its last column is 349.
    auto [l1, r1] = inkColumns(engine::TextAlignment::UpperLeft, false, "Left", top, bottom);
    EXPECT_LT(std::abs(l1 - 50), 6);
    EXPECT_LT(top - 50, 20);  // near the top of the box (screen y 50)
    auto [l2, r2] = inkColumns(engine::TextAlignment::LowerRight, false, "Right", top, bottom);
    EXPECT_LT(std::abs(r2 - 349), 6);
    EXPECT_GT(bottom, 220);  // near the bottom of the box (screen y 250)
    auto [l3, r3] = inkColumns(engine::TextAlignment::MiddleCenter, false, "Mid", top, bottom);
    // The middle of the ink is compared, not its edges, so the check does not depend on how wide
    // the word is.
    EXPECT_LT(std::abs((l3 + r3) / 2 - 200), 6);
    int oneTop = 0, oneBottom = 0, wrapTop = 0, wrapBottom = 0;
    // Drawn on one line just to get the ink height of a single line; its columns are not used, as
    // unwrapped text may run past the box.
    inkColumns(engine::TextAlignment::UpperLeft, false, "several words that need more room than one line",
               oneTop, oneBottom);
    auto [lw, rw] = inkColumns(engine::TextAlignment::UpperLeft, true,
                               "several words that need more room than one line", wrapTop, wrapBottom);
    EXPECT_LE(rw, 352);                                         // kept inside the box
    EXPECT_GT(wrapBottom - wrapTop, 2 * (oneBottom - oneTop));  // on several lines
}

TEST_F(RendererTest, ClipRectanglesNestAndHideWhatLiesOutside) {
    const auto pic = frame([&](SdlRenderer& r) {
        // Each push narrows the clip already in force and each pop brings back the one before, so
        // the pushes and pops in a frame have to balance.
        r.pushClip(Rect(0, 0, 200, 300));
        r.pushClip(Rect(100, 0, 300, 150));  // intersects to (100, 0, 100, 150)
        r.fillRoundedRect({}, Rect(0, 0, kW, kH), 0, kRed);
        r.popClip();
        r.fillEllipse({}, Rect(150, 200, 20, 20), kBlue);  // inside the outer clip only
        r.popClip();
    });
    EXPECT_TRUE(near(at(pic, {150, 50}), rgb(kRed)));
    EXPECT_TRUE(near(at(pic, {50, 50}), rgb(kWhite)));
    EXPECT_TRUE(near(at(pic, {250, 50}), rgb(kWhite)));
    // Inside the outer clip but above the inner one, which ends at y 150, so the red must not
    // reach it. It is also the corner of the ellipse's box, which the ellipse leaves bare.
    EXPECT_TRUE(near(at(pic, {150, 200}), rgb(kWhite)));
    EXPECT_TRUE(near(at(pic, {160, 210}), rgb(kBlue)));
}

TEST_F(RendererTest, PicturesAreUploadedOncePerRevisionAndShowTheirPixels) {
    auto image = std::make_shared<engine::Image>(8, 8);
    for (int y = 0; y < 8; ++y)
        for (int x = 0; x < 8; ++x) {
            std::uint8_t* p = image->pixel(x, y);
            // Opaque green in all 64 pixels, so scaling the picture from 8 to 80 cannot change the
            // colour that is sampled.
            p[0] = 0, p[1] = 200, p[2] = 0, p[3] = 255;
        }
    const Rect where(100, 100, 80, 80), all(0, 0, 1, 1);
    // The 1 is the picture's revision, "all" selects the whole picture in fractions of its size,
    // and a white tint leaves the pixels as they are.
    auto pic = frame([&](SdlRenderer& r) { r.drawImage({}, where, image, 1, all, kWhite); });
    EXPECT_TRUE(near(at(pic, {140, 140}), {0, 200, 0}));
    const auto uploads = renderer->stats().picturesUploaded;
    frame([&](SdlRenderer& r) { r.drawImage({}, where, image, 1, all, kWhite); });
    EXPECT_EQ(renderer->stats().picturesUploaded, uploads);
    for (auto& v : image->pixels) v = 255;  // changed in place: the caller bumps the revision
    // The image object is the same as before, so the new revision number is what tells the
    // renderer to upload again. With 1 here it would have no sign of the change.
    pic = frame([&](SdlRenderer& r) { r.drawImage({}, where, image, 2, all, kBlue); });
    EXPECT_EQ(renderer->stats().picturesUploaded, uploads + 1);
    EXPECT_TRUE(near(at(pic, {140, 140}), rgb(kBlue)));  // white picture tinted blue
}

TEST_F(RendererTest, SpriteFilesLoadAndBadOnesAreReportedAndSkipped) {
    // A 4x4 PNG in the assets' sprite folder, written by our own PNG writer.
    engine::imaging::Picture green = engine::imaging::Picture::blank(4, 4, 4);
    // Sets green and alpha in each group of four bytes, which gives opaque pure green.
    for (std::size_t i = 0; i < green.pixels.size(); i += 4) green.pixels[i + 1] = green.pixels[i + 3] = 255;
    ASSERT_EQ(engine::sdl::savePng(green, assets / "sprites" / "green.png"), "");
    std::ofstream(assets / "sprites" / "broken.png") << "this is not a picture";

    // Begins before the sprites are made and drawn, so that messages from either step are caught.
    engine::ConsoleCapture console;
    const auto good = engine::Sprite::fromFile("green", "sprites/green.png");
    const auto broken = engine::Sprite::fromFile("broken", "sprites/broken.png");
    const auto missing = engine::Sprite::fromFile("missing", "sprites/missing.png");
    // This path leads out of the assets folder, and the checks below expect it to be reported as
    // missing, under the path as it was given.
    const auto escaping = engine::Sprite::fromFile("escaping", "../outside.png");
    const auto pic = frame([&](SdlRenderer& r) {
        r.drawSprite({}, Rect(20, 20, 60, 60), *good, kWhite);
        r.drawSprite({}, Rect(120, 20, 60, 60), *broken, kWhite);
        r.drawSprite({}, Rect(220, 20, 60, 60), *missing, kWhite);
        r.drawSprite({}, Rect(320, 20, 60, 60), *escaping, kWhite);
    });
    EXPECT_TRUE(near(at(pic, {50, 50}), {0, 255, 0}));
    EXPECT_TRUE(near(at(pic, {150, 50}), rgb(kWhite)));
    EXPECT_TRUE(near(at(pic, {250, 50}), rgb(kWhite)));
    EXPECT_TRUE(near(at(pic, {350, 50}), rgb(kWhite)));
    EXPECT_TRUE(console.contains("SPRITE: cannot decode sprites/broken.png"));
    EXPECT_TRUE(console.contains("SPRITE: missing sprite file sprites/missing.png"));
    EXPECT_TRUE(console.contains("SPRITE: missing sprite file ../outside.png"));
    // Reported once, not every frame.
    const auto lines = console.lines().size();
    frame([&](SdlRenderer& r) { r.drawSprite({}, Rect(120, 20, 60, 60), *broken, kWhite); });
    EXPECT_EQ(console.lines().size(), lines);
}

// Symbols the main font lacks (stars, check marks, notes) come from the fallback font on the same
// line: a filled star is solid ink in its middle, where the missing-glyph box would be hollow.
TEST_F(RendererTest, SymbolsTheMainFontLacksComeFromTheFallbackFont) {
    const auto pic = frame([&](SdlRenderer& r) {
        engine::TextRun run;
        run.text = "\u2605";
        run.size = 120;
        run.color = Color::black();
        r.drawText({}, Rect(0, 0, kW, kH), run);
    });
    // Finds the box around the ink first, because where the star lands depends on the font's
    // metrics. The sample is then taken at the middle of that box.
    int left = kW, right = -1, top = kH, bottom = -1;
    for (int y = 0; y < kH; ++y)
        for (int x = 0; x < kW; ++x)
            if (pic.at(x, y)[0] < 128) {
                left = std::min(left, x), right = std::max(right, x);
                top = std::min(top, y), bottom = std::max(bottom, y);
            }
    ASSERT_GT(right - left, 40);
    EXPECT_LT(pic.at((left + right) / 2, (top + bottom) / 2)[0], 64);
    // Measured with the glyph it is drawn with.
    const auto& metrics = renderer->fontMetrics();
    EXPECT_GT(metrics.measure("A\u2605\u2605", "default", 40).x, metrics.measure("A", "default", 40).x + 40);
}

TEST_F(RendererTest, AMissingFontIsReportedAndItsTextSkipped) {
    engine::ConsoleCapture console;
    // The folder was never created, so check() has to return a description of the problem and also
    // log it. SetUp relies on the same call returning nothing for the real fonts.
    engine::sdl::FontLibrary none(assets / "no-fonts-here");
    const auto problem = none.check();
    ASSERT_TRUE(problem.has_value());
    EXPECT_NE(problem->find("missing font file"), std::string::npos) << *problem;
    EXPECT_TRUE(console.contains("FONT: missing font file"));
    // A second renderer on the same surface, which differs from the fixture's only in its font
    // library.
    SdlRenderer fontless(video->renderer(), none, *resources);
    fontless.setBackground(kWhite);
    fontless.beginFrame(canvas);
    engine::TextRun run;
    run.text = "invisible";
    run.color = Color::black();
    fontless.drawText({}, Rect(0, 0, kW, kH), run);
    fontless.endFrame();
    const auto pic = fontless.readPixels();
    // Samples every third pixel in both directions, close enough together to hit text or
    // missing-glyph boxes of any readable size.
    for (int y = 0; y < kH; y += 3)
        for (int x = 0; x < kW; x += 3) ASSERT_TRUE(near(at(pic, {x + 0.5f, y + 0.5f}), rgb(kWhite)));
    // Measuring still answers (with the headless estimate), so layout code keeps working.
    EXPECT_GT(fontless.fontMetrics().measure("abc", "default", 40).x, 0);
}

TEST_F(RendererTest, ReadBackAndPngKeepTheFrameExactly) {
    // The soft edges and the translucent ellipse put many in-between values in the frame, so a
    // small loss in writing or reading would show up in the exact comparison.
    const auto pic = frame([&](SdlRenderer& r) {
        r.fillRoundedRect({}, Rect(10, 10, 100, 50), 12, kRed);
        r.fillEllipse({}, Rect(200, 100, 90, 90), kBlue.withAlpha(0.7f));
    });
    const auto file = assets / "frame.png";
    ASSERT_EQ(engine::sdl::savePng(pic, file), "");
    // Looks for leftovers of the temporary name: after a successful save only the finished file
    // may remain.
    for (const auto& entry : std::filesystem::directory_iterator(assets))
        EXPECT_FALSE(entry.path().filename().string().starts_with("frame.png.tmp")) << entry.path();
    std::string error;
    const auto back = engine::sdl::loadPicture(file, error);
    ASSERT_TRUE(error.empty()) << error;
    ASSERT_EQ(back.width, kW);
    ASSERT_EQ(back.height, kH);
    for (int y = 0; y < kH; ++y)
        for (int x = 0; x < kW; ++x)
            for (int c = 0; c < 3; ++c) ASSERT_EQ(back.at(x, y)[c], pic.at(x, y)[c]) << x << "," << y;
    // savePng returns an empty string on success and a reason otherwise, so "not empty" here means
    // that the save was refused. An empty picture is refused even though the path is writable.
    EXPECT_NE(engine::sdl::savePng(engine::imaging::Picture{}, file), "");
    EXPECT_NE(engine::sdl::savePng(pic, assets / "no-such-folder" / "x.png"), "");
    // Never through a link, never over a device: the target stays as it was.
    const auto victim = assets / "victim.txt";
    std::ofstream(victim) << "precious";
    std::filesystem::create_symlink(victim, assets / "link.png");
    // This link has the plain temporary name for shot.png and points at the victim. The save has
    // to succeed without writing through it.
    std::filesystem::create_symlink(victim, assets / "shot.png.tmp");
    EXPECT_NE(engine::sdl::savePng(pic, assets / "link.png"), "");
    EXPECT_EQ(engine::sdl::savePng(pic, assets / "shot.png"), "") << "a link at the old temporary name is no obstacle";
    EXPECT_NE(engine::sdl::savePng(pic, "/dev/null"), "");
    // Read after all the saves, so one check covers both links.
    std::ifstream victimIn(victim);
    EXPECT_EQ(std::string(std::istreambuf_iterator<char>(victimIn), {}), "precious");

    // The same bytes from memory, as a downloaded picture arrives; damaged bytes are refused.
    std::ifstream in(file, std::ios::binary);
    // The extra parentheses around the first iterator keep this from being parsed as a function
    // declaration.
    std::vector<std::uint8_t> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    const auto decoded = engine::sdl::decodePicture(bytes, error);
    ASSERT_TRUE(error.empty()) << error;
    ASSERT_EQ(decoded.width, kW);
    EXPECT_EQ(std::memcmp(decoded.at(5, 5), back.at(5, 5), 3), 0);
    // Half a file still starts like a PNG, so the decoder has to notice the missing end. It
    // reports failure as a picture of width 0 with the error filled in.
    bytes.resize(bytes.size() / 2);
    EXPECT_EQ(engine::sdl::decodePicture(bytes, error).width, 0);
    EXPECT_FALSE(error.empty());
    EXPECT_EQ(engine::sdl::decodePicture({}, error).width, 0);
}

}  // namespace

// What the caches keep: the textures of what the frames draw now, not one for every step of an
// animation, nor those of a window size that is gone.

TEST_F(RendererTest, AFadeShowsEachStepInItsColourAndLeavesNoTextureForEachStep) {
    // The panel's centre is (200, 150) and the small ellipse's is (50, 50); the loop samples both,
    // as well inside the shapes as possible.
    const Rect panel(100, 50, 200, 200);
    auto draw = [&](Color c) {
        return frame([&](SdlRenderer& r) {
            r.fillRoundedRect({}, panel, 24, c);
            r.fillEllipse({}, Rect(20, 20, 60, 60), c);
            engine::TextRun run;
            run.text = "Fading";
            run.size = 40;
            run.color = c;
            r.drawText({}, Rect(100, 250, 200, 50), run);
        });
    };
    draw(kWhite);  // first seen in white: white is then also the colour the fade is tinted from
    const auto textsBefore = renderer->stats().textRasterised;
    for (int step = 1; step <= 30; ++step) {
        const float a = static_cast<float>(step) / 30.0f;
        const auto pic = draw(kRed.withAlpha(a));
        // The expected colour is red laid over the white page at opacity a. At step 15, a is 0.5
        // and the result is (232, 152, 149).
        const Rgb want{static_cast<int>(std::lround(255 + (rgb(kRed).r - 255) * a)),
                       static_cast<int>(std::lround(255 + (rgb(kRed).g - 255) * a)),
                       static_cast<int>(std::lround(255 + (rgb(kRed).b - 255) * a))};
        ASSERT_TRUE(near(at(pic, panel.center()), want, 3)) << "step " << step;
        ASSERT_TRUE(near(at(pic, {50, 50}), want, 3)) << "step " << step;
    }
    EXPECT_EQ(renderer->stats().textRasterised, textsBefore) << "the white line is tinted";
    // Drawn twice without a change, so that the colour counts as settled before the memory is
    // measured.
    draw(kRed);
    draw(kRed);
    // One panel takes 160,000 bytes, so the limit is 480,000. A texture kept for each of the 30
    // steps would come to 4.8 million.
    const std::size_t panelBytes = 200 * 200 * 4;
    EXPECT_LT(renderer->stats().textureBytes, 3 * panelBytes)
        << "the white mask, the settled colour and the small pieces; not thirty panels";
}

TEST_F(RendererTest, WhatTheFramesNoLongerDrawIsFreed) {
    auto shapes = [&](bool withBig, bool withSmall) {
        frame([&](SdlRenderer& r) {
            // The ellipse reaches far beyond the canvas on purpose: its texture is sized by the
            // shape, 800 x 800 x 4 = 2,560,000 bytes, not by the part that shows.
            if (withBig) r.fillEllipse({}, Rect(-200, -250, 800, 800), kBlue);  // 2.5 MB
            if (withSmall) r.fillRoundedRect({}, Rect(100, 100, 120, 80), 10, kRed);
        });
        return renderer->stats().textureBytes;
    };
    const std::size_t both = shapes(true, true);
    EXPECT_GT(both, std::size_t{800 * 800 * 4});
    // Three frames without the big ellipse, the last one measured. The small shape is drawn in
    // each, so its texture has to survive, at roughly 120 x 80 x 4 = 38,400 bytes.
    shapes(false, true);
    shapes(false, true);
    const std::size_t small = shapes(false, true);
    EXPECT_LT(small, std::size_t{200 * 200 * 4})
        << "a big texture goes a couple of frames after its last use";
    const std::size_t none = shapes(false, false);
    EXPECT_EQ(none, small) << "a small one stays a while: showing it again soon is likely";
    // Together with the frame above this makes 61 empty frames in a row, after which even the
    // small texture has to be gone.
    for (int i = 0; i < 60; ++i) shapes(false, false);
    EXPECT_EQ(renderer->stats().textureBytes, 0u) << "a second of frames without it";
}

TEST_F(RendererTest, ANewWindowScaleFreesWhatTheOldScaleBuilt) {
    auto draw = [&] {
        frame([&](SdlRenderer& r) {
            r.fillRoundedRect({}, Rect(50, 50, 300, 200), 30, kBlue);
            engine::TextRun run;
            run.text = "Glyphwell";
            run.size = 40;
            run.color = kWhite;
            r.drawText({}, Rect(50, 100, 300, 100), run);
        });
        return renderer->stats().textureBytes;
    };
    // Two equal frames, so that whatever is built only for an unchanged drawing exists at the old
    // scale too and has to be freed.
    draw();
    draw();
    // Drawing coordinates stay in canvas units, so the same calls now need half the pixels: text
    // of size 40 is rasterised at 20.
    canvas = engine::Canvas({kW, kH}, {kW / 2, kH / 2});  // the window shrank: half the pixels a unit
    draw();
    const std::size_t afterResize = draw();
    EXPECT_EQ(fonts->openCount(), 2u) << "only this scale's text size, and its fallback font";
    // What a renderer that only ever drew at the new scale holds.
    renderer = std::make_unique<SdlRenderer>(video->renderer(), *fonts, *resources);
    draw();
    // The new renderer is measured after its second frame, as the old one was after the resize, so
    // both have settled by the same amount.
    EXPECT_EQ(afterResize, draw());
}

TEST_F(RendererTest, ASpinningShapeIsMappedFromItsUprightMaskUntilItHoldsStill) {
    const Rect bar(60, 130, 280, 40);
    // Turns the bar about its own centre, (200, 150), which therefore stays covered at any angle.
    auto turned = [&](float degrees) {
        const Affine2D xf = Affine2D::translation(bar.center()) * Affine2D::rotation(degrees) *
                            Affine2D::translation(-bar.center());
        return frame([&](SdlRenderer& r) { r.fillRoundedRect(xf, bar, 20, kBlue); });
    };
    // Draws the bar upright first, so its mask exists before the count is taken and does not add
    // to it.
    turned(0);
    const auto masksBefore = renderer->stats().shapesRasterised;
    for (int step = 1; step <= 20; ++step) {
        const auto pic = turned(step * 1.5f);
        ASSERT_TRUE(near(at(pic, bar.center()), rgb(kBlue))) << "step " << step;
        // True as long as the frame shows the stretched upright mask, which tells the caller that
        // drawing the same thing again would look better.
        EXPECT_TRUE(renderer->redrawImproves());
    }
    EXPECT_LE(renderer->stats().shapesRasterised, masksBefore + 1) << "not a turned mask a frame";
    // Step 20 already ended on 30 degrees (20 x 1.5), so these two frames repeat that angle. By
    // the second one the turned copy has to be in use, with exactly 2 shapes rasterised since the
    // start. Of the points compared, the second lies 120 along the bar, within its half length of
    // 140, and the third is 80 above the centre, clear of it. The tolerance of 40 allows for the
    // two ways of smoothing.
    const auto moving = turned(30);
    const auto still = turned(30);  // the loop draws a still frame once more when told
    EXPECT_FALSE(renderer->redrawImproves());
    EXPECT_EQ(renderer->stats().shapesRasterised, masksBefore + 2) << "the turned copy, once it holds";
    // The stand-in and the turned copy put the bar in the same place.
    for (Vector2 p : {bar.center(), Vector2(200 + 120 * 0.866f, 150 + 120 * 0.5f), Vector2(200, 230)})
        EXPECT_TRUE(near(at(moving, p), at(still, p), 40)) << p.x << "," << p.y;
}
