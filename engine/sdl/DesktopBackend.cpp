#include "engine/sdl/DesktopBackend.h"

#include <SDL.h>

#include "engine/Console.h"
#include "engine/sdl/FontLibrary.h"
#include "engine/sdl/Png.h"
#include "engine/sdl/SdlAudio.h"
#include "engine/sdl/SdlGamepads.h"
#include "engine/sdl/SdlRenderer.h"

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
    engine.application().setOpenURLHook([](const std::string& url) { return SDL_OpenURL(url.c_str()) == 0; });
    b->syncScreenSize();
    return b;
}

DesktopBackend::~DesktopBackend() {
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
    if (paused == m_paused) return;
    m_paused = paused;
    if (m_audio) m_audio->pauseAll(paused);
    m_engine.notifyApplicationPause(paused);
}

bool DesktopBackend::handleEvent(const SDL_Event& e) {
    Input& input = m_engine.input();
    if (m_pads && m_pads->handleEvent(e, input)) return true;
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
        case SDL_FINGERDOWN:
        case SDL_FINGERMOTION:
        case SDL_FINGERUP: {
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
            break;
        }
        case SDL_WINDOWEVENT:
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

imaging::Picture DesktopBackend::readFrame() {
    return m_renderer->readPixels();
}

int DesktopBackend::run(const RunOptions& options) {
    const Uint64 frequency = SDL_GetPerformanceFrequency();
    const double frameBudget = options.targetFps > 0 ? 1.0 / options.targetFps : 0;
    const bool paceByHand = !m_video->hasVsync();
    Uint64 last = SDL_GetPerformanceCounter();
    std::int64_t frames = 0;
    bool running = true;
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
        const Uint64 now = SDL_GetPerformanceCounter();
        const double dt = static_cast<double>(now - last) / static_cast<double>(frequency);
        last = now;
        m_engine.step(dt);
        ++frames;
        const bool lastFrame =
            (options.maxFrames > 0 && frames >= options.maxFrames) || m_engine.application().quitRequested();
        if (lastFrame && !options.screenshot.empty()) {
            const std::string problem = savePng(readFrame(), options.screenshot);
            if (!problem.empty()) {
                Console::error("SCREENSHOT: " + problem);
                result = 1;
            }
        }
        m_video->present();
        if (lastFrame) break;
        if (paceByHand && frameBudget > 0) {
            const double spent =
                static_cast<double>(SDL_GetPerformanceCounter() - now) / static_cast<double>(frequency);
            if (spent < frameBudget) SDL_Delay(static_cast<Uint32>((frameBudget - spent) * 1000.0));
        }
    }
    if (!options.placementKey.empty() && m_video->window() != nullptr)
        m_engine.preferences().set(options.placementKey, m_video->placement().format());
    // Closing the window: the usual notifications, pause first, as a phone sends them.
    if (!m_paused) m_engine.notifyApplicationPause(true);
    m_engine.notifyApplicationQuit();
    return result;
}

}  // namespace engine::sdl
