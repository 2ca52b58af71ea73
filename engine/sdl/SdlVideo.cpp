#include "engine/sdl/SdlVideo.h"

#include <SDL.h>
#include <SDL_image.h>
#include <SDL_ttf.h>

#include <algorithm>
#include <cstring>
#include <vector>

#include "engine/SafeFile.h"

namespace engine::sdl {
namespace {

// The font library and the image loader are process-wide in SDL; they are started once with the
// first video object and left running (their shutdown would race with textures still cached).
bool startLibraries(std::string& error) {
    static bool started = false;
    if (started) return true;
    if (TTF_WasInit() == 0 && TTF_Init() != 0) {
        error = std::string("cannot start the font library: ") + TTF_GetError();
        return false;
    }
    IMG_Init(IMG_INIT_PNG | IMG_INIT_JPG);
    started = true;
    return true;
}

std::string nameOf(SDL_Renderer* r, bool* vsync = nullptr) {
    SDL_RendererInfo info;
    if (SDL_GetRendererInfo(r, &info) != 0) return "unknown";
    if (vsync) *vsync = (info.flags & SDL_RENDERER_PRESENTVSYNC) != 0;
    return info.name ? info.name : "unknown";
}

// The usable areas of the displays connected now (the whole display where SDL cannot tell).
std::vector<ScreenRect> usableAreas() {
    std::vector<ScreenRect> areas;
    const int screens = SDL_GetNumVideoDisplays();
    for (int i = 0; i < screens; ++i) {
        SDL_Rect bounds;
        if (SDL_GetDisplayUsableBounds(i, &bounds) != 0 && SDL_GetDisplayBounds(i, &bounds) != 0) continue;
        if (bounds.w > 0 && bounds.h > 0) areas.push_back({bounds.x, bounds.y, bounds.w, bounds.h});
    }
    return areas;
}

// SDL's window as the placement rules see it. SDL's position of a window is its inside's corner;
// setting it moves the inside there (SDL takes the frame off itself).
class SdlDesktopWindow : public DesktopWindow {
  public:
    explicit SdlDesktopWindow(SDL_Window* window) : m_window(window) {}
    std::vector<ScreenRect> displays() const override { return usableAreas(); }
    FrameBorders frame() const override {
        FrameBorders b;
        if (SDL_GetWindowBordersSize(m_window, &b.top, &b.left, &b.bottom, &b.right) != 0) return {};
        return b;
    }
    void insidePosition(int& x, int& y) const override { SDL_GetWindowPosition(m_window, &x, &y); }
    void insideSize(int& width, int& height) const override { SDL_GetWindowSize(m_window, &width, &height); }
    void moveInsideTo(int x, int y) override { SDL_SetWindowPosition(m_window, x, y); }
    void resizeInside(int width, int height) override { SDL_SetWindowSize(m_window, width, height); }

  private:
    SDL_Window* m_window;
};

}  // namespace

std::unique_ptr<SdlVideo> SdlVideo::openWindow(const WindowOptions& options, std::string& error) {
    std::unique_ptr<SdlVideo> v(new SdlVideo());
    SDL_SetHint(SDL_HINT_VIDEO_ALLOW_SCREENSAVER, "1");
    if (SDL_InitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) {
        error = std::string("no display: ") + SDL_GetError();
        return nullptr;
    }
    v->m_videoStarted = true;
    if (!startLibraries(error)) return nullptr;
    const char* driver = SDL_GetCurrentVideoDriver();
    const bool offscreen = driver && std::strcmp(driver, "offscreen") == 0;
    // Without a display the window's pixels live in memory: keep SDL from trying (and loading) a
    // GPU driver for them first, which only slows start-up and leaves the driver's allocations.
    if (offscreen) SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
    WindowPlacement wanted;
    wanted.width = options.width;
    wanted.height = options.height;
    wanted.positioned = options.positioned;
    wanted.x = options.x;
    wanted.y = options.y;
    // The offscreen driver's made-up display is no screen anyone looks at: its windows (pictures,
    // tests) keep the size they ask for.
    const WindowPlacement first = offscreen ? wanted : openingPlacement(wanted, usableAreas());
    const int x = first.positioned ? first.x : int(SDL_WINDOWPOS_CENTERED);
    const int y = first.positioned ? first.y : int(SDL_WINDOWPOS_CENTERED);
    v->m_window = SDL_CreateWindow(options.title.c_str(), x, y, first.width, first.height,
                                   SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI);
    if (!v->m_window) {
        error = std::string("no display: cannot open a window: ") + SDL_GetError();
        return nullptr;
    }
    if (!options.icon.empty()) {
        // A missing icon is no reason not to play: the desktop shows its default one.
        const FileRead read = SafeFile::read(options.icon, kPictureFile);
        SDL_Surface* icon =
            read.ok()
                ? IMG_Load_RW(SDL_RWFromConstMem(read.bytes.data(), static_cast<int>(read.bytes.size())), 1)
                : nullptr;
        if (icon) {
            SDL_SetWindowIcon(v->m_window, icon);
            SDL_FreeSurface(icon);
        }
    }
    if (!offscreen) {
        Uint32 flags = SDL_RENDERER_ACCELERATED | (options.vsync ? SDL_RENDERER_PRESENTVSYNC : 0);
        v->m_renderer = SDL_CreateRenderer(v->m_window, -1, flags);
    }
    if (!v->m_renderer) {
        v->m_renderer = SDL_CreateRenderer(v->m_window, -1, SDL_RENDERER_SOFTWARE);
    }
    if (!v->m_renderer) {
        error = std::string("cannot create a renderer: ") + SDL_GetError();
        return nullptr;
    }
    // After the renderer: making one may open the window afresh (SDL does so to give it an OpenGL
    // surface), at its inside's corner taken as the frame's.
    if (!offscreen) v->settlePlacement(wanted);
    v->m_rendererName = nameOf(v->m_renderer, &v->m_vsync);
    v->m_software = v->m_rendererName == "software";
    // SDL's software renderer reports vsync but does not wait for the display: pace it by hand.
    if (v->m_software) v->m_vsync = false;
    return v;
}

std::unique_ptr<SdlVideo> SdlVideo::openSurface(int width, int height, std::string& error) {
    std::unique_ptr<SdlVideo> v(new SdlVideo());
    if (!startLibraries(error)) return nullptr;
    v->m_surface = SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, SDL_PIXELFORMAT_ARGB8888);
    if (!v->m_surface) {
        error = std::string("cannot create a drawing surface: ") + SDL_GetError();
        return nullptr;
    }
    v->m_renderer = SDL_CreateSoftwareRenderer(v->m_surface);
    if (!v->m_renderer) {
        error = std::string("cannot create a software renderer: ") + SDL_GetError();
        return nullptr;
    }
    v->m_rendererName = nameOf(v->m_renderer);
    v->m_software = true;
    return v;
}

SdlVideo::~SdlVideo() {
    if (m_renderer) SDL_DestroyRenderer(m_renderer);
    if (m_window) SDL_DestroyWindow(m_window);
    if (m_surface) SDL_FreeSurface(m_surface);
    if (m_videoStarted) SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
    // The last subsystem gone: let SDL release what it holds besides (its D-Bus connection).
    if (m_videoStarted && SDL_WasInit(SDL_INIT_EVERYTHING) == 0) SDL_Quit();
}

void SdlVideo::settlePlacement(const WindowPlacement& wanted) {
    // A window manager tells the frame a moment after the window is mapped (the events that bring
    // it stay queued for the loop); without one there is no frame to wait for.
    SdlDesktopWindow window(m_window);
    const Uint64 giveUp = SDL_GetTicks64() + 150;
    auto unframed = [&window] {
        const FrameBorders b = window.frame();
        return b.top == 0 && b.left == 0 && b.bottom == 0 && b.right == 0;
    };
    while (unframed() && SDL_GetTicks64() < giveUp) {
        SDL_PumpEvents();
        SDL_Delay(5);
    }
    settleWindow(window, wanted);
}

WindowPlacement SdlVideo::placement() const {
    WindowPlacement p;
    if (!m_window) {
        outputSize(p.width, p.height);
        return p;
    }
    SDL_GetWindowSize(m_window, &p.width, &p.height);
    const Uint32 flags = SDL_GetWindowFlags(m_window);
    if ((flags & (SDL_WINDOW_MAXIMIZED | SDL_WINDOW_FULLSCREEN | SDL_WINDOW_FULLSCREEN_DESKTOP)) == 0) {
        p = placementOf(SdlDesktopWindow(m_window));
    }
    return p;
}

void SdlVideo::outputSize(int& width, int& height) const {
    width = height = 0;
    if (m_renderer && SDL_GetRendererOutputSize(m_renderer, &width, &height) == 0) return;
    if (m_surface) {
        width = m_surface->w;
        height = m_surface->h;
    }
}

float SdlVideo::pixelRatio() const {
    if (!m_window) return 1;
    int pw = 0, ph = 0, ww = 0, wh = 0;
    SDL_GetWindowSize(m_window, &ww, &wh);
    outputSize(pw, ph);
    return ww > 0 && pw > 0 ? static_cast<float>(pw) / static_cast<float>(ww) : 1.0f;
}

void SdlVideo::present() {
    if (m_renderer) SDL_RenderPresent(m_renderer);
}

}  // namespace engine::sdl
