// The desktop backend put together: a window with its renderer, fonts, sound, input, frame
// read-back, and the game loop that drives an Engine in real time. The loop here is the only
// place in the game that reads the wall clock.
//
// At rest the game rests: the engine draws only frames that differ from the last one drawn, and
// the loop presents only those. After a frame that drew nothing the loop sleeps through the next
// two frames and then runs them together, the first undrawn (the engine's clocks and --frames go
// on counting 1/60 s frames), so what changes in either shows one frame after it was due at the
// latest; an input event or work posted from another thread (a finished download) ends the sleep
// at once, after half a frame at least.
#pragma once

#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <mutex>
#include <string>

#include "engine/Engine.h"
#include "engine/imaging/FrameReader.h"
#include "engine/sdl/SdlVideo.h"

union SDL_Event;

namespace engine::sdl {

class FontLibrary;
class SdlRenderer;
class SdlAudio;
class SdlGamepads;

struct RunOptions {
    std::int64_t maxFrames = 0;        // 0 = until the player quits
    std::filesystem::path screenshot;  // written (PNG) from the last frame, before quitting
    int targetFps = 60;                // frame pacing when the renderer has no vsync
    // When set, the window's size and place (WindowPlacement text) are written to the engine's
    // preferences under this key as the window closes, before the quit notification saves them.
    std::string placementKey;
};

class DesktopBackend final : public imaging::FrameReader {
  public:
    struct Options {
        WindowOptions window;
        bool audio = true;  // false: no audio device is opened (silence)
    };

    // Opens the window, loads the fonts and opens the audio device. Returns null with `error`
    // set when the game cannot run: no display, no renderer, or a missing default font. A missing
    // audio device is not an error (a console warning, then silence).
    static std::unique_ptr<DesktopBackend> create(Engine& engine, const Options& options, std::string& error);
    ~DesktopBackend() override;
    DesktopBackend(const DesktopBackend&) = delete;
    DesktopBackend& operator=(const DesktopBackend&) = delete;

    // Runs frames until the window closes, the application asks to quit, or maxFrames have run.
    // Window close sends the pause notification and then the quit notification to the scene;
    // minimising pauses (no frames run) until the window comes back. Returns 0, or 1 when the
    // screenshot could not be written (its reason on the console).
    int run(const RunOptions& options);

    // Applies one SDL event: pointer (mouse, touch screen), mouse wheel and touchpad scrolling,
    // keys, gamepads and the back key to the engine's input, window changes. Returns false for a
    // request to quit. Public so tests can feed synthetic events.
    bool handleEvent(const SDL_Event& event);

    // Resizes the window to width x height points (the screens lay out for it from the next frame).
    // An error line, or empty on success.
    std::string resizeWindow(int width, int height);

    // Brings the window to the front (restored first when minimised), as when the player starts the
    // game again while it runs. Main thread; requestRaise() from any thread (it is done with the
    // events, so also while the minimised game runs no frames).
    void raiseWindow();
    void requestRaise();

    // The frame on screen now: RGB at the window's pixel size (drawn again into the renderer when
    // the one drawn last has been shown already).
    imaging::Picture readFrame() override;
    // Frames shown in the window so far (a frame that only repeats the last one is not shown).
    std::int64_t framesPresented() const { return m_framesPresented; }

    SdlRenderer& renderer() { return *m_renderer; }
    SdlVideo& video() { return *m_video; }
    // The gamepads (plugged in and pulled out during play).
    SdlGamepads& gamepads() { return *m_pads; }
    bool hasAudio() const;

  private:
    explicit DesktopBackend(Engine& engine);
    void syncScreenSize();
    Vector2 toCanvas(float pixelX, float pixelY) const;
    void setPaused(bool paused);
    void present();
    // Sleeps until `deadline` (a performance counter value); with `wakeable`, an event or posted
    // work ends the sleep once `earliest` has passed. Events met on the way are handled. False
    // when one of them asks to quit.
    bool waitForFrame(std::uint64_t earliest, std::uint64_t deadline, bool wakeable);
    // Any thread: ends a wakeable wait.
    void wake();

    Engine& m_engine;
    std::unique_ptr<SdlVideo> m_video;
    std::unique_ptr<FontLibrary> m_fonts;
    std::unique_ptr<SdlRenderer> m_renderer;
    std::unique_ptr<SdlAudio> m_audio;
    std::unique_ptr<SdlGamepads> m_pads;  // after the video: closed first
    std::int64_t m_finger = -1;           // the touch that drives the pointer, or -1
    bool m_mouseDown = false;
    bool m_paused = false;
    std::int64_t m_framesPresented = 0;
    std::int64_t m_presentedDraw = 0;  // the engine's framesDrawn() at the last present
    // Waiting: SDL's own wait where the video driver has one (it returns on window events); a
    // condition variable where SDL would only poll (the offscreen driver, which has no input).
    bool m_sdlWaits = false;
    std::uint32_t m_wakeEvent = 0;
    std::uint32_t m_raiseEvent = 0;  // 0: none registered
    std::atomic<bool> m_waiting{false};
    std::mutex m_wakeMutex;
    std::condition_variable m_wakeSignal;
    bool m_woken = false;
};

}  // namespace engine::sdl
