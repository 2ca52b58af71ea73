// The test harness: a real engine with the headless backends and a temporary data folder, driven
// frame by frame. Tests build a scene (directly, or with a scene builder that runs again after a
// restart), step frames of chosen length, press, drag and release the pointer at canvas points,
// press the back key, and read the widget tree.
//
//   glwtest::Harness h;
//   auto* button = ...;               // build on h.scene()
//   h.tap("Canvas/Menu/Play");        // press + release at the widget's centre
//   h.advance(0.5);                   // half a second of 60 Hz frames
//   EXPECT_EQ(h.text("Canvas/Menu/Title"), "GLYPHWELL");
//   h.restart();                      // quit and start again on the same data folder
#pragma once

#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/Engine.h"
#include "engine/Renderer.h"

namespace glwtest {

// A fresh folder under the system temp folder, removed with the object.
class TempDir {
  public:
    explicit TempDir(std::string_view prefix = "glw-test");
    ~TempDir();
    TempDir(const TempDir&) = delete;
    TempDir& operator=(const TempDir&) = delete;
    const std::filesystem::path& path() const { return path_; }

  private:
    std::filesystem::path path_;
};

class Harness {
  public:
    struct Options {
        engine::Vector2 screenSize{1080, 1920};
        // Empty: a temporary folder owned by the harness (kept across restart()).
        std::filesystem::path dataDir;
        // Empty: the build's assets folder.
        std::filesystem::path assetsDir;
        // Runs on every (re)start, after the engine exists: build the scene here.
        std::function<void(engine::Engine&)> sceneBuilder;
        // Runs in restart() between the quit and the new start, with no engine alive: the floors
        // above the engine pass their process-wide reset here (logger, singletons, pools, timers),
        // so a restart is what a new process would see.
        std::function<void()> processReset;
        double frameLength = 1.0 / 60.0;
    };

    Harness();
    explicit Harness(Options options);
    ~Harness();
    Harness(const Harness&) = delete;
    Harness& operator=(const Harness&) = delete;

    engine::Engine& engine() { return *engine_; }
    engine::Scene& scene() { return engine_->scene(); }
    const std::filesystem::path& dataDir() const { return dataDir_; }
    // The calls of the last drawn frame.
    engine::RecordingRenderer& drawing() { return renderer_; }

    // Frames -----------------------------------------------------------------------------------
    // Like the real loop, a frame longer than Time::maximumDeltaTime (1/3 s) is cut to it, as a
    // stall would be: to let several seconds pass, use advance(), which steps ordinary frames.
    void step(int frames = 1);
    void step(int frames, double frameLength);
    // Steps frames of the default length until at least `seconds` of real time have passed.
    void advance(double seconds);
    // Steps until pred() holds (checked after each frame) or `maxSeconds` pass; returns pred().
    bool stepUntil(const std::function<bool()>& pred, double maxSeconds = 10);

    // Pointer (canvas points); each call steps one frame so the press is seen. -----------------
    void press(engine::Vector2 p);
    void moveTo(engine::Vector2 p);
    void release();
    void release(engine::Vector2 p);
    void tap(engine::Vector2 p);
    // Press at the first point, move through the others (framesPerPoint frames each), release
    // at the last.
    void drag(const std::vector<engine::Vector2>& points, int framesPerPoint = 2);
    // Tap the centre of the object at a scene path; false when it is missing or inactive.
    bool tap(std::string_view path);
    void back();

    // Widget tree --------------------------------------------------------------------------------
    engine::GameObject* find(std::string_view path) const;
    // Text of the first Text component on the object or below it; no value when none.
    std::optional<std::string> text(std::string_view path) const;
    bool isActive(std::string_view path) const;
    // World (canvas) position of the centre of the object's rectangle.
    std::optional<engine::Vector2> centerOf(std::string_view path) const;
    // Tree of names (active ones), one per line, indented: for failure messages.
    std::string dump() const;

    // Restart ------------------------------------------------------------------------------------
    // The application's quit notification, then the engine is destroyed.
    void quit();
    // quit(), then a new engine on the same data folder, and the scene builder again.
    void restart();
    bool running() const { return engine_ != nullptr; }

  private:
    void start();
    Options options_;
    std::unique_ptr<TempDir> temp_;
    std::filesystem::path dataDir_;
    engine::RecordingRenderer renderer_;
    std::unique_ptr<engine::Engine> engine_;
    engine::Vector2 pointer_;
};

}  // namespace glwtest
