// One frame of the widget gallery at 1080 x 1920 with SDL's software renderer, the slowest
// renderer the game runs on. Goal: at least 120 frames a second (twice what a player needs).
// The peer measured alongside is the frame with the headless renderer: the engine's own share.
#include <benchmark/benchmark.h>

#include <memory>
#include <string>

#include "engine/Engine.h"
#include "engine/sdl/FontLibrary.h"
#include "engine/sdl/SdlRenderer.h"
#include "engine/sdl/SdlVideo.h"
#include "engine/sdl/WidgetGallery.h"

namespace {

struct Gallery {
    std::unique_ptr<engine::sdl::SdlVideo> video;
    std::unique_ptr<engine::Engine> eng;
    std::unique_ptr<engine::sdl::FontLibrary> fonts;
    std::unique_ptr<engine::sdl::SdlRenderer> renderer;

    bool open(benchmark::State& state, bool draw) {
        engine::EngineConfig config;
        config.screenSize = {1080, 1920};
        eng = std::make_unique<engine::Engine>(config);
        if (draw) {
            std::string error;
            video = engine::sdl::SdlVideo::openSurface(1080, 1920, error);
            if (!video) {
                state.SkipWithError(error.c_str());
                return false;
            }
            fonts = std::make_unique<engine::sdl::FontLibrary>(eng->resources().root() / "fonts");
            renderer =
                std::make_unique<engine::sdl::SdlRenderer>(video->renderer(), *fonts, eng->resources());
            eng->setRenderer(renderer.get());
            eng->setFontMetrics(&renderer->fontMetrics());
        }
        engine::sdl::WidgetGallery::build(*eng);
        // Warm up: textures made, layout settled, particles flowing.
        for (int i = 0; i < 30; ++i) eng->step(1.0 / 60);
        return true;
    }
    ~Gallery() {
        if (eng) {
            eng->setRenderer(nullptr);
            eng->setFontMetrics(nullptr);
        }
    }
};

void run(benchmark::State& state, bool draw) {
    Gallery g;
    if (!g.open(state, draw)) return;
    for (auto _ : state) {
        g.eng->step(1.0 / 60);
        // Include what presenting costs on the software renderer: the frame is complete here.
        if (g.video) g.video->present();
    }
    state.counters["frames_per_second"] =
        benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
    if (g.renderer) {
        const auto s = g.renderer->stats();
        state.counters["texts_rasterised"] = static_cast<double>(s.textRasterised);
        state.counters["texture_MB"] = static_cast<double>(s.textureBytes) / (1 << 20);
    }
}

void BM_GalleryFrameSoftware1080x1920(benchmark::State& state) {
    run(state, true);
}
void BM_GalleryFrameHeadless(benchmark::State& state) {
    run(state, false);
}

BENCHMARK(BM_GalleryFrameSoftware1080x1920)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_GalleryFrameHeadless)->Unit(benchmark::kMicrosecond)->UseRealTime();

}  // namespace
