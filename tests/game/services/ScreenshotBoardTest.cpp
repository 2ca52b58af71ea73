// Screenshots of the drawn in-game board through the desktop backend's real frame read-back, in an
// offscreen window of each phone size: the JPEG has the expected size and shows the board's colours.
#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

#include "anvil/common/core/ProcessState.h"
#include "engine/Console.h"
#include "engine/Engine.h"
#include "engine/imaging/Jpeg.h"
#include "engine/sdl/DesktopBackend.h"
#include "game/controller/LevelSession.h"
#include "game/scene/InGameScene.h"
#include "game/services/ScreenshotUtil.h"
#include "tests/harness/Harness.h"

namespace {

using Quenlit::Glyphwell::Utilities::ScreenshotUtil;
namespace imaging = engine::imaging;

struct BoardSize {
    int width, height, jpegWidth;
};

class ScreenshotBoardTest : public ::testing::TestWithParam<BoardSize> {
  protected:
    void SetUp() override {
        setenv("SDL_VIDEODRIVER", "offscreen", 1);
        setenv("SDL_AUDIODRIVER", "dummy", 1);
        Quenlit::Anvil::Common::Core::resetProcessState();
        temp = std::make_unique<glwtest::TempDir>("glw-shot");
        eng = std::make_unique<engine::Engine>();
        ASSERT_TRUE(eng->setDataFolder(temp->path()));
        engine::sdl::DesktopBackend::Options options;
        options.window.width = GetParam().width;
        options.window.height = GetParam().height;
        options.audio = false;
        std::string error;
        backend = engine::sdl::DesktopBackend::create(*eng, options, error);
        ASSERT_TRUE(backend) << error;

        ASSERT_TRUE(Quenlit::Glyphwell::LevelSession::EnsureConfiguration());
        screen = Quenlit::Glyphwell::Scene::InGameScene::Build(*eng, look);
        auto* session = screen.root->addComponent<Quenlit::Glyphwell::LevelSession>(screen);
        std::string problem;
        ASSERT_TRUE(session->Open(1, problem)) << problem;
        util = eng->scene().createObject("Screenshots")->addComponent<ScreenshotUtil>();
        // Let the board's opening animations settle.
        for (int i = 0; i < 30; ++i) eng->step(1.0 / 60);
    }
    void TearDown() override {
        backend.reset();
        eng.reset();
        Quenlit::Anvil::Common::Core::resetProcessState();
    }

    // The colour at a canvas point, in the JPEG of the screen.
    const std::uint8_t* at(const imaging::Picture& jpeg, engine::Vector2 canvasPoint) const {
        const engine::Vector2 s = eng->canvas().canvasToScreen(canvasPoint);
        const float scale = 960.0f / static_cast<float>(GetParam().height);
        return jpeg.at(static_cast<int>(s.x * scale), static_cast<int>(s.y * scale));
    }
    static void expectColour(const std::uint8_t* pixel, engine::Color c, const char* what) {
        EXPECT_NEAR(pixel[0], c.r * 255, 12) << what;
        EXPECT_NEAR(pixel[1], c.g * 255, 12) << what;
        EXPECT_NEAR(pixel[2], c.b * 255, 12) << what;
    }

    engine::ConsoleCapture quiet;
    Quenlit::Glyphwell::Scene::InGameLook look;
    std::unique_ptr<glwtest::TempDir> temp;
    std::unique_ptr<engine::Engine> eng;
    std::unique_ptr<engine::sdl::DesktopBackend> backend;
    Quenlit::Glyphwell::Scene::InGameSceneObjects screen;
    ScreenshotUtil* util = nullptr;
};

TEST_P(ScreenshotBoardTest, TheJpegIs960HighAndShowsTheBoard) {
    std::string path;
    util->captureScreenshot([&path](const std::string& p) { path = p; });
    // The file is written on a worker thread: frames go on until the capture reports it.
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (path.empty() && std::chrono::steady_clock::now() < deadline) eng->step(1.0 / 60);
    ASSERT_FALSE(path.empty()) << "the capture did not finish";

    std::ifstream in(path, std::ios::binary);
    const std::vector<std::uint8_t> bytes{std::istreambuf_iterator<char>(in),
                                          std::istreambuf_iterator<char>()};
    const auto decoded = imaging::decodeJpeg(bytes);
    ASSERT_TRUE(decoded) << decoded.error();
    const imaging::Picture& jpeg = decoded.value();
    EXPECT_EQ(jpeg.width, GetParam().jpegWidth);
    EXPECT_EQ(jpeg.height, 960);

    // The sky at the top edge, above the caption and clear of the glows; the wheel's disc (paper, nearly
    // opaque) between its letters; the dark ink of nothing else: the disc is not the sky.
    expectColour(at(jpeg, {700, 1912}), look.skyTop, "sky at the top");
    const std::uint8_t* disc = at(jpeg, look.wheelCentre);
    expectColour(disc, look.disc, "the wheel's disc");
    EXPECT_GT(disc[0] - at(jpeg, {330, 1910})[0], 150) << "the disc stands out from the sky";
}

INSTANTIATE_TEST_SUITE_P(Phones, ScreenshotBoardTest,
                         ::testing::Values(BoardSize{1080, 1920, 540}, BoardSize{1440, 2560, 540},
                                           BoardSize{768, 1024, 720}),
                         [](const auto& info) {
                             return std::to_string(info.param.width) + "x" +
                                    std::to_string(info.param.height);
                         });

}  // namespace
