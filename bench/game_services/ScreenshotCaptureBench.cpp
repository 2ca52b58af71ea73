// One screenshot capture of the in-game board on a 1080 x 1920 screen, with the desktop backend's
// real read-back of a board drawn by SDL's software renderer in an offscreen window. Every frame of
// the capture is timed and the costliest one is the measurement (manual time). Goal: the costliest
// frame of a capture carries under 16 ms of capture work.
//
// The board is drawn once and then left on the window, and the frames of the capture run without
// drawing, so a frame's time is the capture's own work (and the board's logic) and not the software
// renderer's rasterising of a 1080 x 1920 frame, which every frame pays with or without a capture
// (BM_BoardFrameDrawn shows that cost). The file's write (with its fsync) runs on a worker thread
// while frames go on. Peers: the same frame without a capture, and the whole capture done in one
// frame on the main thread (what the spreading saves the worst frame).
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <stdexcept>
#include <string>

#include "anvil/common/core/ProcessState.h"
#include "engine/Console.h"
#include "engine/Engine.h"
#include "engine/Preferences.h"
#include "engine/imaging/FrameReader.h"
#include "engine/imaging/Jpeg.h"
#include "engine/imaging/Rescale.h"
#include "engine/sdl/DesktopBackend.h"
#include "game/controller/LevelSession.h"
#include "game/scene/InGameScene.h"
#include "game/services/ScreenshotUtil.h"

namespace {

using namespace Quenlit::Glyphwell;
using Clock = std::chrono::steady_clock;
constexpr double kFrame = 1.0 / 60.0;

double seconds(Clock::time_point since) {
    return std::chrono::duration<double>(Clock::now() - since).count();
}

struct Board {
    std::filesystem::path dataDir;
    std::unique_ptr<engine::Engine> engine;
    std::unique_ptr<engine::sdl::DesktopBackend> backend;
    Utilities::ScreenshotUtil* util = nullptr;

    Board() {
        setenv("SDL_VIDEODRIVER", "offscreen", 1);
        dataDir = std::filesystem::temp_directory_path() / ("glw-shot-bench-" + std::to_string(::getpid()));
        engine = std::make_unique<engine::Engine>();
        if (!engine->setDataFolder(dataDir)) throw std::runtime_error("no data folder");
        engine::sdl::DesktopBackend::Options options;
        options.window.width = 1080;
        options.window.height = 1920;
        options.audio = false;
        std::string error;
        backend = engine::sdl::DesktopBackend::create(*engine, options, error);
        if (!backend) throw std::runtime_error(error);
        if (!LevelSession::EnsureConfiguration()) throw std::runtime_error("no built-in configuration");
        auto objects = Scene::InGameScene::Build(*engine);
        auto* session = objects.root->addComponent<LevelSession>(objects);
        if (!session->Open(1999, error)) throw std::runtime_error(error);
        util = engine->scene().createObject("Screenshots")->addComponent<Utilities::ScreenshotUtil>();
        for (int i = 0; i < 90; ++i) drawnFrame();
    }
    ~Board() {
        backend.reset();
        engine.reset();
        std::error_code ignored;
        std::filesystem::remove_all(dataDir, ignored);
    }
    // A frame as the desktop loop runs it: the step with its draw, and the present.
    double drawnFrame() {
        const auto t0 = Clock::now();
        engine->step(kFrame);
        backend->video().present();
        return seconds(t0);
    }
    // From here on frames do not draw; the window keeps the last board drawn.
    void stopDrawing() { engine->setRenderer(nullptr); }
    double frame() {
        const auto t0 = Clock::now();
        engine->step(kFrame);
        return seconds(t0);
    }
};

void BM_ScreenshotCaptureCostliestFrame(benchmark::State& state) {
    engine::ConsoleCapture quiet;
    Quenlit::Anvil::Common::Core::resetProcessState();
    {
        Board board;
        board.stopDrawing();
        int frames = 0;
        double worstOverall = 0;
        for (auto _ : state) {
            bool done = false;
            board.util->captureScreenshot([&done](const std::string&) { done = true; });
            double worst = 0;
            frames = 0;
            // The write runs on a worker thread: frames go on (cheaply) until the capture is done.
            const auto deadline = Clock::now() + std::chrono::seconds(10);
            while (!done && Clock::now() < deadline) {
                worst = std::max(worst, board.frame());
                ++frames;
            }
            if (!done) state.SkipWithError("the capture did not finish");
            state.SetIterationTime(worst);
            worstOverall = std::max(worstOverall, worst);
        }
        state.counters["frames"] = frames;
        state.counters["worst_ms"] = worstOverall * 1000.0;
    }
    Quenlit::Anvil::Common::Core::resetProcessState();
}
BENCHMARK(BM_ScreenshotCaptureCostliestFrame)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(30);

// Peer: the same frame without a capture.
void BM_BoardFrameWithoutCapture(benchmark::State& state) {
    engine::ConsoleCapture quiet;
    Quenlit::Anvil::Common::Core::resetProcessState();
    {
        Board board;
        board.stopDrawing();
        for (auto _ : state) state.SetIterationTime(board.frame());
    }
    Quenlit::Anvil::Common::Core::resetProcessState();
}
BENCHMARK(BM_BoardFrameWithoutCapture)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(200);

// Peer: every stage of a capture in one go (read, rescale, encode, write, read back, decode).
void BM_WholeCaptureInOneFrame(benchmark::State& state) {
    namespace imaging = engine::imaging;
    engine::ConsoleCapture quiet;
    Quenlit::Anvil::Common::Core::resetProcessState();
    {
        Board board;
        const auto path = board.dataDir / "whole.jpg";
        for (auto _ : state) {
            const auto t0 = Clock::now();
            imaging::Picture frame = imaging::frameReader().readFrame();
            auto small = imaging::rescaleBilinear(frame, frame.width * 960 / frame.height, 960);
            auto jpeg = imaging::encodeJpeg(small.value(), Utilities::ScreenshotUtil::kImgQuality);
            engine::writeFileAtomically(
                path,
                std::string_view(reinterpret_cast<const char*>(jpeg.value().data()), jpeg.value().size()));
            std::ifstream in(path, std::ios::binary);
            std::vector<std::uint8_t> bytes{std::istreambuf_iterator<char>(in),
                                            std::istreambuf_iterator<char>()};
            benchmark::DoNotOptimize(imaging::decodeJpeg(bytes));
            state.SetIterationTime(seconds(t0));
        }
    }
    Quenlit::Anvil::Common::Core::resetProcessState();
}
BENCHMARK(BM_WholeCaptureInOneFrame)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(30);

// What every frame of a 1080 x 1920 board costs the software renderer, capture or not.
void BM_BoardFrameDrawn(benchmark::State& state) {
    engine::ConsoleCapture quiet;
    Quenlit::Anvil::Common::Core::resetProcessState();
    {
        Board board;
        for (auto _ : state) state.SetIterationTime(board.drawnFrame());
    }
    Quenlit::Anvil::Common::Core::resetProcessState();
}
BENCHMARK(BM_BoardFrameDrawn)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(100);

}  // namespace
