#include "engine/sdl/DesktopBackend.h"

#include <SDL.h>

#include <algorithm>
#include <chrono>
#include <cstring>

#include "engine/Console.h"
#include "engine/sdl/FontLibrary.h"
#include "engine/sdl/Png.h"
#include "engine/sdl/SdlAudio.h"
#include "engine/sdl/SdlGamepads.h"
#include "engine/sdl/SdlRenderer.h"
#include "engine/sdl/SystemLinks.h"

namespace engine::sdl {

DesktopBackend::DesktopBackend(Engine& engine) : m_engine(engine) {}

std::unique_ptr<DesktopBackend> DesktopBackend::create(Engine& engine, const Options& options,
                                                       std::string& error) {
    std::unique_ptr<DesktopBackend> b(new DesktopBackend(engine));
    b->m_video = SdlVideo::openWindow(options.window, error);
    if (!b->m_video) return nullptr;
    b->m_fonts = std::make_unique<FontLibrary>(engine.resources().root() / "fonts");
    if (auto problem = b->m_fonts->check()) {
        error = *problem;
        return nullptr;
    }
    b->m_renderer = std::make_unique<SdlRenderer>(b->m_video->renderer(), *b->m_fonts, engine.resources());
    if (options.audio) b->m_audio = std::make_unique<SdlAudio>(engine.resources());
    b->m_pads = std::make_unique<SdlGamepads>();
    if (!b->m_pads->ready() && engine.application().isDevelopmentBuild())
        Console::warning("GAMEPAD: no gamepads: " + b->m_pads->problem());
    engine.setRenderer(b->m_renderer.get());
    engine.setDrawOnlyChanges(true);
    engine.setFontMetrics(&b->m_renderer->fontMetrics());
    if (b->m_audio && b->m_audio->hasDevice()) engine.setAudioBackend(b->m_audio.get());
    imaging::setFrameReader(b.get());
    engine.application().setClipboardHooks(
        [](const std::string& text) {
            if (SDL_SetClipboardText(text.c_str()) == 0) return true;
            Console::warning(std::string("CLIPBOARD: cannot set the text: ") + SDL_GetError());
            return false;
        },
        [] {
            char* text = SDL_GetClipboardText();
            std::string copy = text ? text : "";
            SDL_free(text);
            return copy;
        });
    // Links open in the system's browser (SDL hands them to the desktop's opener).
    engine.application().setOpenURLHook([](const std::string& url) { return openWithSystem(url); });
    // SDL waits for events properly only where the video driver can (elsewhere its wait polls
    // every millisecond, which is what resting is meant to avoid).
    const char* driver = SDL_GetCurrentVideoDriver();
    for (const char* waits : {"x11", "wayland", "windows", "cocoa"})
        if (driver && std::strcmp(driver, waits) == 0) b->m_sdlWaits = true;
    b->m_wakeEvent = SDL_RegisterEvents(2);
    if (b->m_wakeEvent == static_cast<Uint32>(-1))
        b->m_sdlWaits = false;
    else
        b->m_raiseEvent = b->m_wakeEvent + 1;
    engine.setWakeHook([backend = b.get()] { backend->wake(); });
    b->syncScreenSize();
    return b;
}

DesktopBackend::~DesktopBackend() {
    m_engine.setWakeHook({});
    m_engine.setDrawOnlyChanges(false);
    if (&imaging::frameReader() == this) imaging::setFrameReader(nullptr);
    m_engine.application().setClipboardHooks({}, {});
    // The engine may outlive the backend: hand it back its headless parts first.
    m_engine.setRenderer(nullptr);
    m_engine.setFontMetrics(nullptr);
    m_engine.setAudioBackend(nullptr);
    m_engine.application().setOpenURLHook(nullptr);
}

bool DesktopBackend::hasAudio() const {
    return m_audio && m_audio->hasDevice();
}

void DesktopBackend::syncScreenSize() {
    int w = 0, h = 0;
    m_video->outputSize(w, h);
    if (w > 0 && h > 0) m_engine.canvas().setScreenSize({static_cast<float>(w), static_cast<float>(h)});
}

Vector2 DesktopBackend::toCanvas(float pixelX, float pixelY) const {
    return m_engine.canvas().screenToCanvas({pixelX, pixelY});
}

void DesktopBackend::setPaused(bool paused) {
    // Minimising and going to the background can both report one change; the scene hears of it
    // once.
    if (paused == m_paused) return;
    m_paused = paused;
    if (m_audio) m_audio->pauseAll(paused);
    m_engine.notifyApplicationPause(paused);
}

bool DesktopBackend::handleEvent(const SDL_Event& e) {
    Input& input = m_engine.input();
    if (m_pads && m_pads->handleEvent(e, input)) return true;
    if (m_raiseEvent != 0 && e.type == m_raiseEvent) {
        raiseWindow();
        return true;
    }
    const float ratio = m_video->pixelRatio();
    switch (e.type) {
        case SDL_QUIT:
            return false;
        case SDL_MOUSEBUTTONDOWN:
            // Touches also arrive as synthetic mouse events; the finger events below handle them.
            if (e.button.which == SDL_TOUCH_MOUSEID || e.button.button != SDL_BUTTON_LEFT || m_finger >= 0)
                break;
            m_mouseDown = true;
            input.queuePointerDown(toCanvas(e.button.x * ratio, e.button.y * ratio));
            break;
        case SDL_MOUSEMOTION:
            if (e.motion.which == SDL_TOUCH_MOUSEID || m_finger >= 0) break;
            input.queuePointerMove(toCanvas(e.motion.x * ratio, e.motion.y * ratio));
            break;
        case SDL_MOUSEBUTTONUP:
            if (e.button.which == SDL_TOUCH_MOUSEID || e.button.button != SDL_BUTTON_LEFT || !m_mouseDown)
                break;
            m_mouseDown = false;
            input.queuePointerUp(toCanvas(e.button.x * ratio, e.button.y * ratio));
            break;
        case SDL_MOUSEWHEEL: {
            // A wheel's notches, or a touchpad's two-finger scroll in fractions of one. The wheel
            // acts where the mouse is (SDL gives its place with the event).
            if (e.wheel.which == SDL_TOUCH_MOUSEID) break;
            Vector2 clicks{e.wheel.preciseX, e.wheel.preciseY};
            if (clicks == Vector2{}) clicks = {static_cast<float>(e.wheel.x), static_cast<float>(e.wheel.y)};
            // "Natural" scrolling reports the fingers' way; the page moves the same way either way.
            if (e.wheel.direction == SDL_MOUSEWHEEL_FLIPPED) clicks = clicks * -1.0f;
            input.queueScroll(toCanvas(static_cast<float>(e.wheel.mouseX) * ratio,
                                       static_cast<float>(e.wheel.mouseY) * ratio),
                              clicks);
            break;
        }
        case SDL_FINGERDOWN:
        case SDL_FINGERMOTION:
        case SDL_FINGERUP: {
            // A touchpad's fingers lie on the pad, not on the window: the pad moves the mouse and
            // scrolls through the wheel events above, so its finger events are not touches.
            const SDL_TouchDeviceType device = SDL_GetTouchDeviceType(e.tfinger.touchId);
            if (device == SDL_TOUCH_DEVICE_INDIRECT_ABSOLUTE || device == SDL_TOUCH_DEVICE_INDIRECT_RELATIVE)
                break;
            // One primary pointer: the first finger down drives it until it lifts.
            if (e.type == SDL_FINGERDOWN && m_finger < 0 && !m_mouseDown) m_finger = e.tfinger.fingerId;
            if (e.tfinger.fingerId != m_finger) break;
            int w = 0, h = 0;
            m_video->outputSize(w, h);
            const Vector2 p = toCanvas(e.tfinger.x * w, e.tfinger.y * h);
            if (e.type == SDL_FINGERDOWN) input.queuePointerDown(p);
            if (e.type == SDL_FINGERMOTION) input.queuePointerMove(p);
            if (e.type == SDL_FINGERUP) {
                input.queuePointerUp(p);
                m_finger = -1;
            }
            break;
        }
        case SDL_KEYDOWN: {
            const SDL_Keycode k = e.key.keysym.sym;
            // Held arrows walk on through a list, as the desktop's own lists do; other keys count once.
            if (k == SDLK_UP) input.queueKey(Input::KeyUp);
            if (k == SDLK_DOWN) input.queueKey(Input::KeyDown);
            if (k == SDLK_LEFT) input.queueKey(Input::KeyLeft);
            if (k == SDLK_RIGHT) input.queueKey(Input::KeyRight);
            if (e.key.repeat) break;
            if (k == SDLK_ESCAPE || k == SDLK_AC_BACK) {
                input.queueBackKey();
                break;
            }
            if (k >= SDLK_a && k <= SDLK_z) input.queueKey(static_cast<char>('A' + (k - SDLK_a)));
            if (k == SDLK_SPACE) input.queueKey(Input::KeySpace);
            if (k == SDLK_RETURN || k == SDLK_KP_ENTER) input.queueKey(Input::KeyEnter);
            if (k == SDLK_BACKSPACE) input.queueKey(Input::KeyBackspace);
            // Tab moves the focus in the menus and is the hint in a level.
            if (k == SDLK_TAB)
                input.queueKey((e.key.keysym.mod & KMOD_SHIFT) ? Input::KeyShiftTab : Input::KeyTab);
            // The hint: letters are the word's, so it takes keys beside them.
            if (k == SDLK_F1 || k == SDLK_SLASH || k == SDLK_QUESTION) input.queueKey(Input::KeyHint);
            if (k == SDLK_F2) input.queueKey(Input::kF2);
            break;
        }
        case SDL_WINDOWEVENT:
            // The window may have lost its pixels: the next frame is drawn and shown even if unchanged.
            switch (e.window.event) {
                case SDL_WINDOWEVENT_EXPOSED:
                case SDL_WINDOWEVENT_SHOWN:
                case SDL_WINDOWEVENT_RESTORED:
                case SDL_WINDOWEVENT_MAXIMIZED:
                case SDL_WINDOWEVENT_SIZE_CHANGED:
                case SDL_WINDOWEVENT_RESIZED:
                    m_engine.invalidateFrame();
                    break;
                default:
                    break;
            }
            if (e.window.event == SDL_WINDOWEVENT_SIZE_CHANGED || e.window.event == SDL_WINDOWEVENT_RESIZED) {
                syncScreenSize();
            } else if (e.window.event == SDL_WINDOWEVENT_MINIMIZED) {
                setPaused(true);
            } else if (e.window.event == SDL_WINDOWEVENT_RESTORED ||
                       e.window.event == SDL_WINDOWEVENT_MAXIMIZED) {
                setPaused(false);
            }
            break;
        case SDL_APP_WILLENTERBACKGROUND:
            setPaused(true);
            break;
        case SDL_APP_DIDENTERFOREGROUND:
            setPaused(false);
            break;
        default:
            break;
    }
    return true;
}

std::string DesktopBackend::resizeWindow(int width, int height) {
    if (m_video->window() == nullptr) return "no window to resize";
    if (width < 1 || height < 1) return "a window needs a positive size";
    SDL_SetWindowSize(m_video->window(), width, height);
    syncScreenSize();
    m_engine.invalidateFrame();
    return {};
}

void DesktopBackend::requestRaise() {
    if (m_raiseEvent != 0) {
        SDL_Event e{};
        e.type = m_raiseEvent;
        SDL_PushEvent(&e);
    } else {
        m_engine.post([this] { raiseWindow(); });
    }
}

void DesktopBackend::raiseWindow() {
    SDL_Window* window = m_video->window();
    if (window == nullptr) return;
    if ((SDL_GetWindowFlags(window) & SDL_WINDOW_MINIMIZED) != 0) SDL_RestoreWindow(window);
    SDL_RaiseWindow(window);
    m_engine.invalidateFrame();
}

imaging::Picture DesktopBackend::readFrame() {
    // A frame shown already may be gone from the renderer (GPU renderers swap buffers): draw the
    // same frame again to read it.
    if (m_engine.framesDrawn() == m_presentedDraw) {
        m_engine.invalidateFrame();
        m_engine.draw();
    }
    return m_renderer->readPixels();
}

void DesktopBackend::present() {
    m_video->present();
    m_presentedDraw = m_engine.framesDrawn();
    ++m_framesPresented;
}

void DesktopBackend::wake() {
    if (!m_waiting.exchange(false)) return;
    {
        std::lock_guard lock(m_wakeMutex);
        m_woken = true;
    }
    m_wakeSignal.notify_one();
    if (m_sdlWaits) {
        SDL_Event e{};
        e.type = m_wakeEvent;
        SDL_PushEvent(&e);
    }
}

bool DesktopBackend::waitForFrame(std::uint64_t earliest, std::uint64_t deadline, bool wakeable) {
    const double frequency = static_cast<double>(SDL_GetPerformanceFrequency());
    std::uint64_t until = deadline;
    bool woken = false;
    // Once woken, the frame comes at `earliest`: a stream of events never runs frames faster than that.
    auto wakeUp = [&] {
        if (!wakeable || woken) return;
        woken = true;
        until = std::min(until, earliest);
    };
    {
        std::lock_guard lock(m_wakeMutex);
        m_woken = false;
    }
    m_waiting = wakeable;
    bool running = true;
    for (;;) {
        const std::uint64_t now = SDL_GetPerformanceCounter();
        if (now >= until) break;
        const double left = static_cast<double>(until - now) / frequency;
        if (m_sdlWaits) {
            const int ms = static_cast<int>(left * 1000.0);
            if (ms <= 0) break;  // under a millisecond early: the frame measures its own length
            SDL_Event e;
            if (SDL_WaitEventTimeout(&e, ms) == 0) continue;
            if (e.type == m_wakeEvent) {
                wakeUp();
                continue;
            }
            if (!handleEvent(e)) {
                running = false;
                break;
            }
            // Pointer motion alone waits for the frame; a press, a key or a window change does not.
            if (e.type != SDL_MOUSEMOTION && e.type != SDL_FINGERMOTION) wakeUp();
        } else {
            std::unique_lock lock(m_wakeMutex);
            if (m_wakeSignal.wait_for(lock, std::chrono::duration<double>(left),
                                      [this] { return m_woken; })) {
                m_woken = false;
                lock.unlock();
                wakeUp();
            }
        }
    }
    m_waiting = false;
    return running;
}

int DesktopBackend::run(const RunOptions& options) {
    const Uint64 frequency = SDL_GetPerformanceFrequency();
    const double frameBudget = options.targetFps > 0 ? 1.0 / options.targetFps : 0;
    const Uint64 budgetTicks = static_cast<Uint64>(frameBudget * static_cast<double>(frequency));
    const bool paceByHand = !m_video->hasVsync();
    Uint64 last = SDL_GetPerformanceCounter();
    std::int64_t frames = 0;
    bool running = true;
    bool resting = false;  // the last frame drew nothing
    int result = 0;
    while (running) {
        SDL_Event e;
        while (SDL_PollEvent(&e)) {
            if (!handleEvent(e)) running = false;
        }
        if (!running) break;
        if (m_paused) {
            // In the background nothing advances, as on a phone; wait for the window to return.
            SDL_WaitEventTimeout(nullptr, 100);
            last = SDL_GetPerformanceCounter();
            continue;
        }
        syncScreenSize();
        if (m_pads) m_pads->tick(SDL_GetTicks64(), m_engine.input());
        const Uint64 now = SDL_GetPerformanceCounter();
        double dt = static_cast<double>(now - last) / static_cast<double>(frequency);
        last = now;
        // At rest the loop slept through two frames: the first runs undrawn, the second draws
        // whatever the two changed (one frame after the first was due, never later).
        if (resting && frameBudget > 0 && dt > 1.5 * frameBudget &&
            (options.maxFrames == 0 || frames + 2 <= options.maxFrames)) {
            m_engine.step(dt - frameBudget, false);
            ++frames;
            dt = frameBudget;
        }
        if (!m_engine.application().quitRequested()) {
            m_engine.step(dt);
            ++frames;
        }
        const bool drew = m_engine.frameDrawn();
        resting = !drew;
        const bool lastFrame =
            (options.maxFrames > 0 && frames >= options.maxFrames) || m_engine.application().quitRequested();
        if (lastFrame && !options.screenshot.empty()) {
            const std::string problem = savePng(readFrame(), options.screenshot);
            if (!problem.empty()) {
                Console::error("SCREENSHOT: " + problem);
                result = 1;
            }
        }
        // A frame that repeats the one on screen is not shown (nor one drawn again only to be read).
        if (drew) present();
        if (lastFrame) break;
        // Presenting waited for the display; any other frame waits for its time here, a frame
        // that drew nothing in a way that something new can cut short.
        if (drew && !paceByHand) continue;
        if (frameBudget > 0 &&
            !waitForFrame(now + budgetTicks / 2, now + (drew ? 1 : 2) * budgetTicks, !drew))
            running = false;
    }
    if (!options.placementKey.empty() && m_video->window() != nullptr)
        m_engine.preferences().set(options.placementKey, m_video->placement().format());
    // Closing the window: the usual notifications, pause first, as a phone sends them.
    if (!m_paused) m_engine.notifyApplicationPause(true);
    m_engine.notifyApplicationQuit();
    return result;
}

}  // namespace engine::sdl
