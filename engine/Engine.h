// The engine: the scene, the clocks, input, the canvas, tweens, coroutines, audio, resources,
// preferences, the application, and the loop that runs one frame.
//
// One frame, Engine::step(realDt):
//   1. clocks       frameCount + 1; deltaTime = min(realDt, maximumDeltaTime) * timeScale
//   2. posted work  every function handed in with post() before this point, in order
//   3. input        queued pointer/back events applied; UI pointer events sent; the keys and pad
//                   buttons that move or press the focus (ui/FocusNavigator.h) taken
//   4. fixed steps  the fixed clock accumulates min(realDt, maximumDeltaTime); for each whole
//                   fixedDeltaTime (at most maxFixedStepsPerFrame): start() of new components,
//                   fixedUpdate(), then coroutines waiting for the fixed step
//   5. update       start() of new components, then update()
//   6. coroutines   nextFrame / waitSeconds / waitUntil / waitWhile waits that are due
//   7. tweens       advanced by deltaTime (or unscaledDeltaTime)
//   8. audio        playback positions advanced; finished sources stop
//   9. lateUpdate   (the logger flushes here)
//  10. draw         layout groups, then widgets in hierarchy order through the renderer (with
//                   drawOnlyChanges, only when the frame differs from the last one drawn)
//  11. end of frame onEndOfFrame(), then coroutines waiting for the end of frame
//  12. destruction  objects and components destroyed during the frame: onDisable, onDestroy, freed
//
// Threads: everything is main-thread only except post(), which any thread may call.
//
// An exception escaping a component hook, a posted function, a tween callback or a coroutine is
// written to the console as an error naming the component and its object; the frame goes on.
//
// Engine::current() is the engine most recently constructed and not yet destroyed (a test can
// destroy one and make another in the same process). SingletonBehaviour-style lookups and the
// tween makers use it.
#pragma once

#include <filesystem>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "engine/Application.h"
#include "engine/Audio.h"
#include "engine/Canvas.h"
#include "engine/Coroutine.h"
#include "engine/FontMetrics.h"
#include "engine/FrameDigest.h"
#include "engine/Input.h"
#include "engine/Preferences.h"
#include "engine/Renderer.h"
#include "engine/Resources.h"
#include "engine/Scene.h"
#include "engine/Time.h"
#include "engine/tween/TweenManager.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/FocusNavigator.h"

namespace engine {

struct EngineConfig {
    Vector2 referenceResolution{1080, 1920};
    Vector2 screenSize{1080, 1920};
    // Empty: the build's assets folder.
    std::filesystem::path assetsDir;
    // Empty: no preferences file (entries live in memory only) until setDataFolder.
    std::filesystem::path dataDir;
    std::string sceneName = "Main";
};

class Engine {
  public:
    explicit Engine(EngineConfig config = {});
    ~Engine();
    Engine(const Engine&) = delete;
    Engine& operator=(const Engine&) = delete;

    static Engine* current();
    // Engine::current(), which must exist.
    static Engine& instance();

    // Runs one frame of realDt seconds (negative counts as 0). With `draw` false the frame is not
    // drawn (layout still runs): the desktop loop, at rest, runs frames two at a time and draws the
    // second, as the first would only repeat the picture or be seen no earlier than the second.
    void step(double realDt, bool draw = true);
    // Hands work to the main thread; it runs at phase 2 of the next frame. Thread-safe. The engine
    // must outlive every thread that posts to it; work still queued when it is destroyed is dropped.
    void post(std::function<void()> work);
    // Called on the posting thread after post() queued work, so that a loop waiting for events
    // wakes for it (a finished download). It must be thread-safe; empty for none.
    void setWakeHook(std::function<void()> hook);

    // Destroys every root object not marked dontDestroyOnLoad and renames the scene.
    void loadScene(std::string name);

    // Application notifications: onApplicationPause(paused) to every live component; quit runs
    // onApplicationQuit() everywhere and then saves the preferences.
    void notifyApplicationPause(bool paused);
    void notifyApplicationQuit();

    // Runs every active layout group now (deepest first).
    void updateLayout();
    // Draws one frame with the current renderer (the loop does this in phase 10).
    void draw();

    // A still screen need not be drawn again: with this on, draw() first walks the scene into a
    // digest and leaves the renderer alone when the frame would repeat the last one it drew (the
    // desktop loop then presents nothing and waits). Off by default: every frame is drawn.
    void setDrawOnlyChanges(bool on);
    bool drawOnlyChanges() const { return drawOnlyChanges_; }
    // Frames drawn through the renderer so far (a renderer that keeps no frames draws none).
    std::int64_t framesDrawn() const { return framesDrawn_; }
    // Whether the last draw() drew through the renderer.
    bool frameDrawn() const { return frameDrawn_; }
    // The next draw() draws even an unchanged frame (the window lost its pixels; a read-back needs
    // the frame in the renderer).
    void invalidateFrame() { frameStale_ = true; }

    Scene& scene() { return *scene_; }
    Time& time() { return time_; }
    const Time& time() const { return time_; }
    Input& input() { return input_; }
    Canvas& canvas() { return canvas_; }
    ui::EventSystem& eventSystem() { return *events_; }
    // Keyboard and gamepad focus (the focus ring).
    ui::FocusNavigator& focus() { return *focus_; }
    TweenManager& tweens() { return tweens_; }
    CoroutineScheduler& coroutines() { return coroutines_; }
    Application& application() { return application_; }
    Resources& resources() { return resources_; }
    Preferences& preferences() { return preferences_; }
    // Points the application's data path and the preferences store at `folder` (created if
    // needed, mode 0700; the preferences file is loaded, a damaged one kept aside). Returns false
    // when the folder cannot be used, or when the preferences file is there but cannot be read
    // (it is left as it is and the store refuses to replace it; the game must not go on as if the
    // player had no progress). The reason goes to `problem`, or to the console without one.
    bool setDataFolder(const std::filesystem::path& folder, std::string* problem = nullptr);

    // Backends (not owned; null restores the headless one).
    void setRenderer(Renderer* r) {
        renderer_ = r ? r : &nullRenderer_;
        frameStale_ = true;
    }
    Renderer& renderer() { return *renderer_; }
    void setFontMetrics(const FontMetrics* m) { fontMetrics_ = m ? m : &headlessFonts_; }
    const FontMetrics& fontMetrics() const { return *fontMetrics_; }
    void setAudioBackend(AudioBackend* a) { audio_ = a ? a : &nullAudio_; }
    AudioBackend& audioBackend() { return *audio_; }

    // Audio sources register here while enabled (the loop advances them).
    void registerAudioSource(AudioSource* s);
    void unregisterAudioSource(AudioSource* s);

    // Phase of the frame the loop is in (for diagnostics and tests).
    enum class Phase {
        Idle,
        Posted,
        Input,
        FixedUpdate,
        Update,
        Coroutines,
        Tweens,
        Audio,
        LateUpdate,
        Draw,
        EndOfFrame,
        Destroy
    };
    Phase phase() const { return phase_; }

  private:
    friend class Scene;
    friend class Component;
    void runPendingStarts();
    void callEach(int list, void (Component::*hook)(), const char* name);
    void walk(Renderer& r);
    void drawObject(Renderer& r, GameObject& o, const Affine2D& parent, float opacity,
                    const Rect& parentRect);
    void runPosted();

    Time time_;
    Canvas canvas_;
    Input input_;
    Resources resources_;
    Preferences preferences_;
    Application application_;
    TweenManager tweens_;
    CoroutineScheduler coroutines_;
    std::unique_ptr<Scene> scene_;
    std::unique_ptr<ui::EventSystem> events_;
    std::unique_ptr<ui::FocusNavigator> focus_;

    NullRenderer nullRenderer_;
    HeadlessFontMetrics headlessFonts_;
    NullAudioBackend nullAudio_;
    Renderer* renderer_ = &nullRenderer_;
    const FontMetrics* fontMetrics_ = &headlessFonts_;
    AudioBackend* audio_ = &nullAudio_;
    std::vector<AudioSource*> audioSources_;

    FrameDigest digest_;
    std::uint64_t drawnDigest_ = 0;
    std::int64_t framesDrawn_ = 0;
    bool drawOnlyChanges_ = false;
    bool frameDrawn_ = false;
    bool frameStale_ = true;

    std::mutex postedMutex_;
    std::vector<std::function<void()>> posted_, running_;
    std::function<void()> wakeHook_;
    std::vector<Component*> startQueue_;
    Phase phase_ = Phase::Idle;
    Engine* previous_ = nullptr;
};

}  // namespace engine
