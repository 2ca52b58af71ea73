// The desktop backend put together: a window with its renderer, fonts, sound, input, frame
// read-back, and the game loop that drives an Engine in real time. The loop here is the only
// place in the game that reads the wall clock.
#pragma once

#include <cstdint>
#include <filesystem>
#include <memory>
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

    // Applies one SDL event: pointer, keys, gamepads and back key to the engine's input, window
    // changes. Returns false for a request to quit. Public so tests can feed synthetic events.
    bool handleEvent(const SDL_Event& event);

    // The last frame as drawn (before it is shown): RGB at the window's pixel size.
    imaging::Picture readFrame() override;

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

    Engine& m_engine;
    std::unique_ptr<SdlVideo> m_video;
    std::unique_ptr<FontLibrary> m_fonts;
    std::unique_ptr<SdlRenderer> m_renderer;
    std::unique_ptr<SdlAudio> m_audio;
    std::unique_ptr<SdlGamepads> m_pads;  // after the video: closed first
    std::int64_t m_finger = -1;           // the touch that drives the pointer, or -1
    bool m_mouseDown = false;
    bool m_paused = false;
};

}  // namespace engine::sdl
