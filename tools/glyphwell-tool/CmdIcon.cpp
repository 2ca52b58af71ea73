// glyphwell-tool icon DIR: draws the game's icon with the desktop renderer and writes it as
// glyphwell-N.png (N = 512, 256, 128, 64, 48, 32) into DIR, with transparent corners.
//
// The renderer paints an opaque page, so the icon is drawn twice, once over black and once over
// white; the two frames differ exactly by how much each pixel lets the page through, which gives
// its alpha (and dividing by it recovers the colour).
#include <algorithm>
#include <cmath>
#include <filesystem>
#include <iostream>
#include <memory>
#include <string>

#include "engine/Engine.h"
#include "engine/sdl/FontLibrary.h"
#include "engine/sdl/Png.h"
#include "engine/sdl/SdlRenderer.h"
#include "engine/sdl/SdlVideo.h"
#include "game/scene/IconScene.h"
#include "tools/glyphwell-tool/ToolCommand.h"

namespace {

using Quenlit::Glyphwell::Scene::IconLook;
using Quenlit::Glyphwell::Scene::IconScene;

// Each call sets up its own surface, engine and renderer, so the two pages share no state. A
// failed surface or font check gives back an empty picture with the reason in error, and that text
// is what the caller tests first.
engine::imaging::Picture drawOver(int size, engine::Color page, std::string& error) {
    auto video = engine::sdl::SdlVideo::openSurface(size, size, error);
    if (!video) return {};
    const IconLook look;
    engine::EngineConfig config;
    config.referenceResolution = {look.canvas, look.canvas};
    config.screenSize = {static_cast<float>(size), static_cast<float>(size)};
    engine::Engine eng(config);
    engine::sdl::FontLibrary fonts(eng.resources().root() / "fonts");
    if (auto problem = fonts.check()) {
        error = *problem;
        return {};
    }
    engine::sdl::SdlRenderer renderer(video->renderer(), fonts, eng.resources());
    renderer.setBackground(page);
    eng.setRenderer(&renderer);
    eng.setFontMetrics(&renderer.fontMetrics());
    IconScene::Build(eng, look);
    for (int i = 0; i < 2; ++i) eng.step(1.0 / 60);
    engine::imaging::Picture picture = renderer.readPixels();
    // The renderer is declared after the engine and so is destroyed before it. The engine has to
    // let go of both pointers here, or it would hold dangling ones while it is torn down.
    eng.setRenderer(nullptr);
    eng.setFontMetrics(nullptr);
    return picture;
}

int runIcon(const std::vector<std::string>& args) {
    if (args.size() != 1) return glwtool::fail("icon", "usage: icon DIR");
    const std::filesystem::path dir = args[0];
    std::error_code ec;
    std::filesystem::create_directories(dir, ec);
    if (ec) return glwtool::fail("icon", "cannot create " + dir.string() + ": " + ec.message());
    for (int size : {512, 256, 128, 64, 48, 32}) {
        std::string error;
        // The white page is drawn only if the black one left no error, so the first failure's text
        // is the one reported.
        const auto black = drawOver(size, engine::Color::black(), error);
        const auto white =
            error.empty() ? drawOver(size, engine::Color::white(), error) : engine::imaging::Picture{};
        if (!error.empty() || black.empty() || white.empty())
            return glwtool::fail("icon", error.empty() ? "the icon could not be drawn" : error);
        auto out = engine::imaging::Picture::blank(size, size, 4);
        for (int y = 0; y < size; ++y)
            for (int x = 0; x < size; ++x) {
                const std::uint8_t* b = black.at(x, y);
                const std::uint8_t* w = white.at(x, y);
                std::uint8_t* o = out.at(x, y);
                // A channel of colour c at alpha a shows c*a/255 over black and that plus 255 - a
                // over white, so white minus black is 255 - a. With b = 100 and w = 155, 55 comes
                // through, alpha is 200, and the colour is 100 * 255 / 200 = 127.5, stored as 128.
                // The largest difference of the three channels is taken.
                int through = 0;
                for (int c = 0; c < 3; ++c) through = std::max(through, int(w[c]) - int(b[c]));
                const int alpha = std::clamp(255 - through, 0, 255);
                // Alpha 0 has no colour to recover and would divide by zero. The cap at 255 is for
                // rounding in the frames: b = 201 with alpha 200 gives 256, which would wrap to 0
                // in a byte.
                for (int c = 0; c < 3; ++c)
                    o[c] = alpha == 0
                               ? 0
                               : static_cast<std::uint8_t>(std::min(255L, std::lround(b[c] * 255.0 / alpha)));
                o[3] = static_cast<std::uint8_t>(alpha);
            }
        const std::filesystem::path file = dir / ("glyphwell-" + std::to_string(size) + ".png");
        if (std::string problem = engine::sdl::savePng(out, file); !problem.empty())
            return glwtool::fail("icon", problem);
        std::cout << file.string() << "\n";
    }
    return 0;
}

const glwtool::ToolCommand kIcon(
    "icon", "DIR", "draw the game's icon and write it as PNG files of 512 to 32 pixels into DIR", runIcon);

}  // namespace
