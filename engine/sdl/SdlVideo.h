// The desktop backend's video side: SDL start-up, the window and its renderer, or a software
// renderer drawing into a plain surface (tests and benchmarks: no video driver needed at all).
#pragma once

#include <filesystem>
#include <memory>
#include <string>

#include "engine/WindowPlacement.h"

struct SDL_Window;
struct SDL_Renderer;
struct SDL_Surface;

namespace engine::sdl {

struct WindowOptions {
    int width = 540;  // window points (high-DPI screens give more pixels)
    int height = 960;
    std::string title = "Glyphwell";
    bool vsync = true;
    // Where the window opens (points, the top-left corner of its frame); not positioned = centred.
    // Size and place are fitted to the displays there are (WindowPlacement::fittedTo): a window
    // larger than its display shrinks to it, and one left off the screens (a display unplugged)
    // comes back far enough to be taken hold of (not under the offscreen driver, whose display is
    // made up).
    bool positioned = false;
    int x = 0;
    int y = 0;
    // The window icon (a PNG); none or unreadable = the desktop's default icon.
    std::filesystem::path icon;
};

class SdlVideo {
  public:
    // Starts SDL's video and the font library and opens a resizable, high-DPI-aware window. Under
    // SDL's "offscreen" driver (no display) the renderer is the software one; elsewhere an
    // accelerated renderer with vsync when there is one, else software. Returns null and sets
    // `error` to a one-line reason ("no display: ...") when that fails.
    static std::unique_ptr<SdlVideo> openWindow(const WindowOptions& options, std::string& error);
    // A software renderer drawing into a width x height surface; needs no video driver.
    static std::unique_ptr<SdlVideo> openSurface(int width, int height, std::string& error);
    ~SdlVideo();
    SdlVideo(const SdlVideo&) = delete;
    SdlVideo& operator=(const SdlVideo&) = delete;

    SDL_Renderer* renderer() const { return m_renderer; }
    SDL_Window* window() const { return m_window; }  // null for a surface
    // The window's size and place in points, as the desktop shows it now (not positioned for a
    // surface, or a window that is maximised or full screen: its own size is what to remember).
    WindowPlacement placement() const;
    // Drawable size in pixels.
    void outputSize(int& width, int& height) const;
    // Drawable pixels per window point (2 on a typical high-DPI screen, 1 elsewhere).
    float pixelRatio() const;
    void present();
    const std::string& rendererName() const { return m_rendererName; }
    bool isSoftware() const { return m_software; }
    // Whether presenting waits for the display's refresh (else the loop paces frames itself).
    bool hasVsync() const { return m_vsync; }

  private:
    SdlVideo() = default;
    // Fits the open window to the displays once its frame is known.
    void settlePlacement(const WindowPlacement& wanted);
    SDL_Window* m_window = nullptr;
    SDL_Surface* m_surface = nullptr;
    SDL_Renderer* m_renderer = nullptr;
    std::string m_rendererName;
    bool m_software = false;
    bool m_vsync = false;
    bool m_videoStarted = false;
};

}  // namespace engine::sdl
