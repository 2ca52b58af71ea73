// The desktop backend in a real (offscreen) window: input wiring, the loop's notifications and
// screenshots, frame read-back, and sound through SDL_mixer's dummy device.
#include <SDL.h>
#include <SDL_mixer.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/Console.h"
#include "engine/Engine.h"
#include "engine/GameObject.h"
#include "engine/imaging/FrameReader.h"
#include "engine/sdl/DesktopBackend.h"
#include "engine/sdl/Png.h"
#include "engine/sdl/SdlAudio.h"
#include "engine/sdl/SdlGamepads.h"
#include "engine/sdl/SdlRenderer.h"
#include "engine/ui/Image.h"

namespace {

using engine::Vector2;
using engine::sdl::DesktopBackend;

// Each fixture test drives a fresh engine and backend: SDL events go in through handleEvent or
// SDL's own queue, a step or a short run turns them into a frame, and the outcome is read from the
// engine's input, the drawn picture or SDL_mixer. The order matters, since input is judged only
// once a frame has begun after the event. The backend borrows the engine, so it is created after
// it and destroyed before it. The window has the canvas's 9:16 shape, so one window pixel is four
// canvas units both ways.
constexpr int kWinW = 270, kWinH = 480;  // a quarter of the 1080 x 1920 canvas

class BackendTest : public testing::Test {
  protected:
    void SetUp() override {
        // SDL picks its drivers from the environment when its video and audio start, so both
        // variables are set before create. The final 1 overwrites a value already there, which
        // keeps the tests off a real screen and sound card.
        setenv("SDL_VIDEODRIVER", "offscreen", 1);
        setenv("SDL_AUDIODRIVER", "dummy", 1);
        eng = std::make_unique<engine::Engine>();
        DesktopBackend::Options options;
        options.window.width = kWinW;
        options.window.height = kWinH;
        std::string error;
        backend = DesktopBackend::create(*eng, options, error);
        // A fatal failure in SetUp makes gtest skip the test body, so the tests use backend
        // without checking it for null.
        ASSERT_TRUE(backend) << error;
    }
    void TearDown() override {
        // The backend goes first because it works on the engine it was given and hands it a
        // NullRenderer on the way out. Resetting is harmless in tests that have already dropped
        // the backend themselves.
        backend.reset();
        eng.reset();
    }
    // For ordinary events only: handleEvent answers false to SDL_QUIT. A failed ASSERT here
    // returns from send alone, and the calling test runs on.
    void send(SDL_Event e) { ASSERT_TRUE(backend->handleEvent(e)); }
    // SDL_Event is a union, so the coordinates must go into the member that belongs to the type:
    // motion for movement, button for presses and releases. A `which` of SDL_TOUCH_MOUSEID marks
    // the event as SDL's copy of a touch.
    static SDL_Event mouse(Uint32 type, int x, int y, Uint32 which = 0) {
        SDL_Event e{};
        e.type = type;
        if (type == SDL_MOUSEMOTION) {
            e.motion.x = x, e.motion.y = y, e.motion.which = which;
        } else {
            e.button.x = x, e.button.y = y, e.button.button = SDL_BUTTON_LEFT, e.button.which = which;
        }
        return e;
    }
    // x and y are fractions of the window with y pointing down, not pixels: (0.25, 0.75) is canvas
    // x 0.25 * 1080 = 270 and canvas y (1 - 0.75) * 1920 = 480.
    static SDL_Event finger(Uint32 type, SDL_FingerID id, float x, float y) {
        SDL_Event e{};
        e.type = type;
        e.tfinger.fingerId = id;
        e.tfinger.x = x, e.tfinger.y = y;
        return e;
    }
    static SDL_Event key(SDL_Keycode sym, bool repeat = false) {
        SDL_Event e{};
        e.type = SDL_KEYDOWN;
        e.key.keysym.sym = sym;
        e.key.repeat = repeat;
        return e;
    }
    // One window pixel is 4 canvas units, so 4.5 forgives a rounding of one pixel while an error
    // of two, 8 units, still fails.
    static void expectNear(Vector2 a, Vector2 b) {
        EXPECT_NEAR(a.x, b.x, 4.5f);
        EXPECT_NEAR(a.y, b.y, 4.5f);
    }

    std::unique_ptr<engine::Engine> eng;
    std::unique_ptr<DesktopBackend> backend;
};

TEST_F(BackendTest, OffscreenWindowUsesTheSoftwareRendererAndSetsTheScreenSize) {
    EXPECT_EQ(backend->video().rendererName(), "software");
    EXPECT_FALSE(backend->video().hasVsync());  // SDL claims it for software; the loop paces itself
    EXPECT_EQ(eng->canvas().screenSize(), Vector2(kWinW, kWinH));
    EXPECT_EQ(&eng->renderer(), static_cast<engine::Renderer*>(&backend->renderer()));
    EXPECT_TRUE(backend->hasAudio());
}

TEST_F(BackendTest, AResizedWindowLetterboxesTheCanvasAndMapsThePointerThroughTheBars) {
    SDL_SetWindowSize(backend->video().window(), 540, 480);  // wider than the canvas's 9:16
    // The new size is checked after a one-frame run, which lets the loop take it up and draw with
    // it.
    engine::sdl::RunOptions one;
    one.maxFrames = 1;
    ASSERT_EQ(backend->run(one), 0);
    EXPECT_EQ(eng->canvas().screenSize(), Vector2(540, 480));
    const engine::Rect vp = eng->canvas().screenViewport();
    // At height 480 a 9:16 picture is 480 * 9 / 16 = 270 wide, which leaves (540 - 270) / 2 = 135
    // pixels of bar on either side.
    EXPECT_NEAR(vp.width, 270, 1);
    EXPECT_NEAR(vp.x, 135, 1);
    const auto frame = backend->readFrame();
    ASSERT_EQ(frame.width, 540);
    EXPECT_EQ(frame.at(10, 240)[0], 0);  // a black bar
    // The middle of the window is the middle of the canvas.
    send(mouse(SDL_MOUSEBUTTONDOWN, 270, 240));
    eng->step(1.0 / 60);
    // The left bar comes off before scaling: (270 - 135) * 4 = 540, and (480 - 240) * 4 = 960.
    expectNear(eng->input().pointerPosition(), {540, 960});
}

TEST_F(BackendTest, MouseAndTouchDriveThePointerInCanvasSpace) {
    // Window point -> canvas: x times 4, y flipped (canvas y is up).
    send(mouse(SDL_MOUSEBUTTONDOWN, 135, 240));
    eng->step(1.0 / 60);
    EXPECT_TRUE(eng->input().pointerDown());
    expectNear(eng->input().pointerPosition(), {540, 960});
    send(mouse(SDL_MOUSEMOTION, 200, 100));
    eng->step(1.0 / 60);
    EXPECT_TRUE(eng->input().pointerHeld());
    // 200 * 4 = 800, and with y flipped (480 - 100) * 4 = 1520.
    expectNear(eng->input().pointerPosition(), {800, 1520});
    send(mouse(SDL_MOUSEBUTTONUP, 200, 100));
    eng->step(1.0 / 60);
    EXPECT_TRUE(eng->input().pointerUp());
    EXPECT_FALSE(eng->input().pointerHeld());

    // Touches come as finger events (normalised to the window), and SDL's mouse copies of them
    // are ignored so one touch is one press.
    send(finger(SDL_FINGERDOWN, 7, 0.25f, 0.75f));
    send(mouse(SDL_MOUSEBUTTONDOWN, 67, 360, SDL_TOUCH_MOUSEID));
    eng->step(1.0 / 60);
    EXPECT_TRUE(eng->input().pointerDown());
    expectNear(eng->input().pointerPosition(), {270, 480});
    // A second finger does not move the pointer; the first one does.
    send(finger(SDL_FINGERMOTION, 8, 0.9f, 0.1f));
    // The pointer follows the finger that pressed, id 7, so it ends at that finger's (0.5, 0.5),
    // the middle of the canvas, and not where finger 8 went.
    send(finger(SDL_FINGERMOTION, 7, 0.5f, 0.5f));
    eng->step(1.0 / 60);
    expectNear(eng->input().pointerPosition(), {540, 960});
    send(finger(SDL_FINGERUP, 7, 0.5f, 0.5f));
    eng->step(1.0 / 60);
    EXPECT_TRUE(eng->input().pointerUp());
}

TEST_F(BackendTest, TheWheelAndATouchpadScrollWhereTheMouseIs) {
    struct Case {
        const char* what;
        int x, y;  // whole notches
        float preciseX, preciseY;
        Uint32 direction;
        // The expected scroll follows the precise value where there is one (0.25 with no whole
        // notch gives 0.25) and the whole notches where it is zero (-1 gives -1). A flipped
        // direction turns the sign, so 2 becomes -2.
        Vector2 clicks;
    } cases[] = {{"a notch up", 0, 1, 0, 1, SDL_MOUSEWHEEL_NORMAL, {0, 1}},
                 {"three down", 0, -3, 0, -3, SDL_MOUSEWHEEL_NORMAL, {0, -3}},
                 {"a touchpad's fraction", 0, 0, 0, 0.25f, SDL_MOUSEWHEEL_NORMAL, {0, 0.25f}},
                 {"natural scrolling", 0, 2, 0, 2, SDL_MOUSEWHEEL_FLIPPED, {0, -2}},
                 {"an old driver without precise values", 0, -1, 0, 0, SDL_MOUSEWHEEL_NORMAL, {0, -1}}};
    for (const Case& c : cases) {
        SDL_Event e{};
        e.type = SDL_MOUSEWHEEL;
        e.wheel.x = c.x, e.wheel.y = c.y;
        e.wheel.preciseX = c.preciseX, e.wheel.preciseY = c.preciseY;
        e.wheel.direction = c.direction;
        // The scroll is placed by the position carried in the wheel event itself; no mouse
        // movement is sent beforehand.
        e.wheel.mouseX = 135, e.wheel.mouseY = 240;  // the middle of the window
        send(e);
        // Beginning the frame directly, instead of stepping the engine, gives access to the event
        // list. Its size of one in every round also shows that the previous case's scroll is gone.
        const auto& events = eng->input().beginFrame();
        ASSERT_EQ(events.size(), 1u) << c.what;
        EXPECT_EQ(events[0].kind, engine::Input::EventKind::Scroll) << c.what;
        expectNear(events[0].position, {540, 960});
        EXPECT_FLOAT_EQ(events[0].scroll.y, c.clicks.y) << c.what;
        EXPECT_EQ(eng->input().scrollDelta(), c.clicks) << c.what;
    }
}

TEST_F(BackendTest, EscapeAndTheAndroidBackKeyAreTheBackKey) {
    // The repeat case follows two real presses, so its false also shows that backPressed lasts for
    // one frame and that holding Escape does not go back again and again.
    struct Case {
        SDL_Keycode sym;
        bool repeat;
        bool back;
    } cases[] = {{SDLK_ESCAPE, false, true},
                 {SDLK_AC_BACK, false, true},
                 {SDLK_ESCAPE, true, false},
                 {SDLK_SPACE, false, false}};
    for (const Case& c : cases) {
        send(key(c.sym, c.repeat));
        eng->step(1.0 / 60);
        EXPECT_EQ(eng->input().backPressed(), c.back)
            << SDL_GetKeyName(c.sym) << (c.repeat ? " (repeat)" : "");
    }
}

TEST_F(BackendTest, KeysBesideTheLettersReachTheEngineAsItsKeyCodes) {
    using engine::Input;
    // No key-up is sent between cases, so Enter on the keypad counts although Return was not let
    // go: what tells a press from a repeat is the event's own flag. Repeats pass for the arrow but
    // not for Tab or letters. The whole list is compared, so an extra key fails as well.
    struct Case {
        SDL_Keycode sym;
        Uint16 mod;
        bool repeat;
        std::vector<char> keys;
    } cases[] = {
        {SDLK_TAB, KMOD_NONE, false, {Input::KeyTab}},
        {SDLK_TAB, KMOD_LSHIFT, false, {Input::KeyShiftTab}},
        {SDLK_TAB, KMOD_RSHIFT, true, {}},  // a held Tab counts once
        {SDLK_UP, KMOD_NONE, false, {Input::KeyUp}},
        {SDLK_DOWN, KMOD_NONE, true, {Input::KeyDown}},  // a held arrow walks on through a list
        {SDLK_LEFT, KMOD_NONE, false, {Input::KeyLeft}},
        {SDLK_RIGHT, KMOD_NONE, false, {Input::KeyRight}},
        {SDLK_RETURN, KMOD_NONE, false, {Input::KeyEnter}},
        {SDLK_KP_ENTER, KMOD_NONE, false, {Input::KeyEnter}},
        {SDLK_SPACE, KMOD_NONE, false, {Input::KeySpace}},
        {SDLK_F1, KMOD_NONE, false, {Input::KeyHint}},
        {SDLK_q, KMOD_NONE, false, {'Q'}},
        {SDLK_q, KMOD_NONE, true, {}},
    };
    for (const Case& c : cases) {
        SDL_Event e = key(c.sym, c.repeat);
        e.key.keysym.mod = c.mod;
        send(e);
        eng->step(1.0 / 60);
        EXPECT_EQ(eng->input().keysDown(), c.keys)
            << SDL_GetKeyName(c.sym) << (c.mod ? " with shift" : "") << (c.repeat ? " (repeat)" : "");
    }
}

// A direction held on the d-pad or the stick repeats as a held arrow key does, and stops when let go.
TEST_F(BackendTest, AHeldDirectionRepeatsUntilLetGo) {
    using Pad = engine::Input::PadButton;
    // Events go straight to the gamepads with made-up times in milliseconds, so the delays are
    // tested without waiting for them.
    engine::sdl::SdlGamepads& pads = backend->gamepads();
    engine::Input& input = eng->input();
    auto button = [&](Uint32 type, Uint8 which, std::uint64_t at) {
        SDL_Event e{};
        e.type = type;
        e.cbutton.button = which;
        pads.handleEvent(e, input, at);
    };
    auto stick = [&](Sint16 value, std::uint64_t at) {
        SDL_Event e{};
        e.type = SDL_CONTROLLERAXISMOTION;
        e.caxis.axis = SDL_CONTROLLER_AXIS_LEFTY;
        e.caxis.value = value;
        pads.handleEvent(e, input, at);
    };
    // What the frame at `at` sees.
    auto frame = [&](std::uint64_t at) {
        // The tick comes before the step so that a repeat it produces lands in the very frame that
        // padDown then reports.
        pads.tick(at, input);
        eng->step(1.0 / 60);
        return input.padDown();
    };
    const std::vector<Pad> none, up{Pad::Up}, down{Pad::Down};
    button(SDL_CONTROLLERBUTTONDOWN, SDL_CONTROLLER_BUTTON_DPAD_UP, 1000);
    EXPECT_EQ(frame(1000), up) << "the press itself";
    EXPECT_EQ(frame(1300), none) << "not before the delay";
    // Pressed at 1000, the direction first repeats 400 ms later, and after that every 100 ms.
    EXPECT_EQ(frame(1400), up) << "the first repeat";
    EXPECT_EQ(frame(1450), none);
    EXPECT_EQ(frame(1500), up) << "then every tenth of a second";
    // Ten repeats would fit between 1500 and 2500, yet one comes. The next is timed from 2500 and
    // due at 2600, which is why 2550 sees nothing; a backlog would have fired there.
    EXPECT_EQ(frame(2500), up) << "a long stall repeats once";
    EXPECT_EQ(frame(2550), none);
    // Let go at 2560, before the repeat due at 2600, so even the late frame at 3000 stays empty.
    button(SDL_CONTROLLERBUTTONUP, SDL_CONTROLLER_BUTTON_DPAD_UP, 2560);
    EXPECT_EQ(frame(3000), none) << "let go";

    // On SDL's vertical stick axis positive values point down, so 30000 of at most 32767 reads as
    // Down.
    stick(30000, 4000);
    EXPECT_EQ(frame(4000), down);
    EXPECT_EQ(frame(4400), down) << "the stick held down repeats too";
    stick(0, 4420);
    EXPECT_EQ(frame(4600), none) << "back in the middle";
}

// A pad plugged in during play (SDL's virtual game controller), pressed, and pulled out again.
TEST_F(BackendTest, AGamepadPluggedInDuringPlayDrivesThePadAndMayBePulledOut) {
    using Pad = engine::Input::PadButton;
    ASSERT_TRUE(backend->gamepads().ready()) << backend->gamepads().problem();
    // SDL keeps a pad's presses from a window without the focus, as an offscreen one is.
    SDL_SetHint(SDL_HINT_JOYSTICK_ALLOW_BACKGROUND_EVENTS, "1");
    // Unlike send, this drains SDL's real queue, through which plugging in, presses and pulling
    // out of the virtual pad arrive. The single step afterwards makes padDown show just what came
    // since the last pump.
    auto pump = [this] {
        SDL_Event e;
        while (SDL_PollEvent(&e)) backend->handleEvent(e);
        eng->step(1.0 / 60);
    };
    SDL_VirtualJoystickDesc desc{};
    // SDL refuses a description whose version is not the one it expects.
    desc.version = SDL_VIRTUAL_JOYSTICK_DESC_VERSION;
    desc.type = SDL_JOYSTICK_TYPE_GAMECONTROLLER;
    desc.naxes = SDL_CONTROLLER_AXIS_MAX;
    desc.nbuttons = SDL_CONTROLLER_BUTTON_MAX;
    // Shifting by the count and taking one away sets a bit for each button, and the next line does
    // so for each axis. With none left out, the virtual pad's numbers match the controller's, so
    // the cases below can use SDL_CONTROLLER_ constants as raw joystick numbers.
    desc.button_mask = (1u << SDL_CONTROLLER_BUTTON_MAX) - 1;
    desc.axis_mask = (1u << SDL_CONTROLLER_AXIS_MAX) - 1;
    desc.name = "Test pad";
    const int index = SDL_JoystickAttachVirtualEx(&desc);
    ASSERT_GE(index, 0) << SDL_GetError();
    pump();
    ASSERT_EQ(backend->gamepads().count(), 1) << "opened as it was plugged in";
    // SDL finds a joystick by instance id only once it has been opened, so a result here also
    // proves that the backend opened the pad. The test only borrows the pointer and must not close
    // it or use it after the pad is detached.
    SDL_Joystick* joystick = SDL_JoystickFromInstanceID(SDL_JoystickGetDeviceInstanceID(index));
    ASSERT_NE(joystick, nullptr);

    // The cases share one pad and must stay in this order. B and the d-pad's left stay pressed to
    // the end, yet are not reported again, because padDown lists new presses. The stick at 20000
    // is still past half way (about 16384), so it counts as held; only after returning to 0 does
    // 32767 make a new press.
    struct Case {
        const char* what;
        std::function<void()> act;
        std::vector<Pad> pads;
        bool back;
    } cases[] = {
        {"A", [&] { SDL_JoystickSetVirtualButton(joystick, SDL_CONTROLLER_BUTTON_A, 1); }, {Pad::A}, false},
        {"A let go", [&] { SDL_JoystickSetVirtualButton(joystick, SDL_CONTROLLER_BUTTON_A, 0); }, {}, false},
        {"B is the back key",
         [&] { SDL_JoystickSetVirtualButton(joystick, SDL_CONTROLLER_BUTTON_B, 1); },
         {Pad::B},
         true},
        {"the d-pad",
         [&] { SDL_JoystickSetVirtualButton(joystick, SDL_CONTROLLER_BUTTON_DPAD_LEFT, 1); },
         {Pad::Left},
         false},
        {"the stick past half way down",
         [&] { SDL_JoystickSetVirtualAxis(joystick, SDL_CONTROLLER_AXIS_LEFTY, 30000); },
         {Pad::Down},
         false},
        {"held there: once",
         [&] { SDL_JoystickSetVirtualAxis(joystick, SDL_CONTROLLER_AXIS_LEFTY, 20000); },
         {},
         false},
        {"back to the middle",
         [&] { SDL_JoystickSetVirtualAxis(joystick, SDL_CONTROLLER_AXIS_LEFTY, 0); },
         {},
         false},
        {"and down again",
         [&] { SDL_JoystickSetVirtualAxis(joystick, SDL_CONTROLLER_AXIS_LEFTY, 32767); },
         {Pad::Down},
         false},
        {"the right trigger",
         [&] { SDL_JoystickSetVirtualAxis(joystick, SDL_CONTROLLER_AXIS_TRIGGERRIGHT, 32767); },
         {Pad::RightTrigger},
         false},
    };
    for (const Case& c : cases) {
        c.act();
        pump();
        EXPECT_EQ(eng->input().padDown(), c.pads) << c.what;
        EXPECT_EQ(eng->input().backPressed(), c.back) << c.what;
    }

    ASSERT_EQ(SDL_JoystickDetachVirtual(index), 0) << SDL_GetError();
    // Pulling out reaches the backend as a queued event too, so the count drops only after this
    // pump.
    pump();
    EXPECT_EQ(backend->gamepads().count(), 0) << "closed as it was pulled out";
    // Plugged in again: the game goes on with it.
    const int again = SDL_JoystickAttachVirtualEx(&desc);
    ASSERT_GE(again, 0) << SDL_GetError();
    pump();
    EXPECT_EQ(backend->gamepads().count(), 1);
    // The virtual pad belongs to SDL rather than to the backend, so the test takes it away itself,
    // and the pump lets the backend close it.
    SDL_JoystickDetachVirtual(again);
    pump();
}

// Records the application notifications a component receives.
class Recorder : public engine::Component {
  public:
    // Not owned, and used by the hooks without a null check, so it must be set before the first
    // notification or frame.
    std::vector<std::string>* log = nullptr;

  protected:
    void onApplicationPause(bool paused) override { log->push_back(paused ? "pause" : "resume"); }
    void onApplicationQuit() override { log->push_back("quit"); }
    void update() override { log->push_back("frame"); }
};

TEST_F(BackendTest, ClosingTheWindowPausesThenQuits) {
    std::vector<std::string> log;
    eng->scene().createObject("Recorder")->addComponent<Recorder>()->log = &log;
    SDL_Event quit{};
    quit.type = SDL_QUIT;
    // Handling the event only reports that the loop should end. The notifications come from run,
    // as the log below holds one pause and one quit, not two.
    EXPECT_FALSE(backend->handleEvent(quit));
    // Queued before the run, the quit is met before a frame is played, so the log has no "frame"
    // in it.
    SDL_PushEvent(&quit);
    EXPECT_EQ(backend->run({}), 0);
    EXPECT_EQ(log, (std::vector<std::string>{"pause", "quit"}));
}

TEST_F(BackendTest, RunsTheAskedFramesAndWritesTheLastOneAsPng) {
    std::vector<std::string> log;
    eng->scene().createObject("Recorder")->addComponent<Recorder>()->log = &log;
    // The process id in the name keeps test processes running side by side from writing each
    // other's file.
    const auto file =
        std::filesystem::temp_directory_path() / ("glw-backend-" + std::to_string(::getpid()) + ".png");
    engine::sdl::RunOptions run;
    run.maxFrames = 4;
    run.screenshot = file;
    EXPECT_EQ(backend->run(run), 0);
    EXPECT_EQ(std::count(log.begin(), log.end(), "frame"), 4);
    // Reaching the frame limit ends the run with the quit notification too, just as closing the
    // window does.
    EXPECT_EQ(log.back(), "quit");
    std::string error;
    const auto png = engine::sdl::loadPicture(file, error);
    ASSERT_TRUE(error.empty()) << error;
    EXPECT_EQ(png.width, kWinW);
    EXPECT_EQ(png.height, kWinH);
    std::filesystem::remove(file);

    // A screenshot that cannot be written fails the run with a message.
    engine::ConsoleCapture console;
    run.screenshot = std::filesystem::path("/nonexistent-folder/x.png");
    // The same backend can run again after a finished run. The failure shows both in the return
    // value of 1 and on the console, which must be captured before the run starts.
    EXPECT_EQ(backend->run(run), 1);
    EXPECT_TRUE(console.contains("SCREENSHOT: png: cannot write"));
}

// Paints the whole canvas one colour, and another from frame `changeAt` on.
class Backdrop : public engine::Component {
  public:
    // Not owned; it must be set before the frame numbered changeAt, the only one that uses it.
    engine::ui::Image* image = nullptr;
    std::int64_t changeAt = 0;
    int updates = 0;

  protected:
    void update() override {
        ++updates;
        // Testing for equality sets the colour in one frame only, so the scene is still both
        // before and after it.
        if (engine().time().frameCount() == changeAt) image->setColor(engine::Color(0, 0, 1));
    }
};

TEST_F(BackendTest, AStillSceneIsShownOnceAndItsPicturesAreStillTheFrameOnScreen) {
    engine::GameObject* o = eng->scene().createObject("Backdrop");
    o->transform().setRect({0, 0}, {0.5f, 0.5f}, {540, 960}, {1080, 1920});
    auto* backdrop = o->addComponent<Backdrop>();
    backdrop->image = o->addComponent<engine::ui::Image>(engine::Color(1, 0, 0));
    backdrop->changeAt = 10;
    const auto file =
        std::filesystem::temp_directory_path() / ("glw-still-" + std::to_string(::getpid()) + ".png");
    engine::sdl::RunOptions run;
    run.maxFrames = 30;
    run.screenshot = file;
    ASSERT_EQ(backend->run(run), 0);
    EXPECT_EQ(backdrop->updates, 30) << "every frame runs";
    // Of the 30 frames, 28 look like the one before them; those are updated but not shown.
    EXPECT_EQ(backend->framesPresented(), 2) << "the first frame and the one that turned blue";
    std::string error;
    const auto png = engine::sdl::loadPicture(file, error);
    std::filesystem::remove(file);
    ASSERT_TRUE(error.empty()) << error;
    // Channel 2 is blue, which the backdrop has only from frame 10 on, so a picture left over from
    // the first, red frame would fail here.
    EXPECT_EQ(png.at(kWinW / 2, kWinH / 2)[2], 255) << "the last frame, drawn again to be written";
    EXPECT_EQ(backend->readFrame().at(kWinW / 2, kWinH / 2)[2], 255);
    EXPECT_EQ(backend->framesPresented(), 2) << "reading the frame shows nothing new";
}

TEST_F(BackendTest, InstallsItsFrameReaderWhileItLives) {
    eng->step(1.0 / 60);
    // The reader is reached through a global, not through the backend, and the step before gives
    // it a drawn frame to read.
    const auto frame = engine::imaging::frameReader().readFrame();
    EXPECT_EQ(frame.width, kWinW);
    EXPECT_EQ(frame.height, kWinH);
    EXPECT_EQ(frame.channels, 3);
    // Destroying the backend must put back both the headless reader and a NullRenderer; otherwise
    // the global and the engine would go on pointing at objects that are gone. The last step shows
    // the engine still runs.
    backend.reset();
    EXPECT_EQ(&engine::imaging::frameReader(),
              static_cast<engine::imaging::FrameReader*>(&engine::imaging::headlessFrameReader()));
    EXPECT_NE(dynamic_cast<engine::NullRenderer*>(&eng->renderer()), nullptr);  // the engine goes on headless
    eng->step(1.0 / 60);
}

TEST_F(BackendTest, TheApplicationsClipboardIsSdlsWhileTheBackendLives) {
    ASSERT_TRUE(eng->application().setClipboardText("https://glyphwell.quenlit.example/get"));
    // Reading through SDL itself shows that the text really left the engine. SDL hands over a copy
    // that the caller must release with SDL_free.
    char* text = SDL_GetClipboardText();
    EXPECT_STREQ(text, "https://glyphwell.quenlit.example/get");
    SDL_free(text);
    SDL_SetClipboardText("set elsewhere");
    EXPECT_EQ(eng->application().clipboardText(), "set elsewhere");
    backend.reset();
    // Headless again: the text is kept in memory.
    ASSERT_TRUE(eng->application().setClipboardText("kept"));
    EXPECT_EQ(eng->application().clipboardText(), "kept");
}

TEST_F(BackendTest, SourcesPlayOnMixerChannelsAndStopWithTheirClip) {
    auto clip = std::make_shared<engine::AudioClip>();
    clip->name = "beep";
    clip->sampleRate = 22050;
    // 22050 / 4 is 5512 samples, a quarter of a second as stated in length. The sound is held in
    // memory, so no file is needed.
    clip->samples.assign(22050 / 4, 0.25f);
    clip->length = 0.25;
    auto* source = eng->scene().createObject("Speaker")->addComponent<engine::AudioSource>();
    source->setClip(clip);
    source->play();
    // Channel -1 asks for the number of playing channels. SDL_mixer counts a paused channel as
    // playing, so the pause is checked with Mix_Paused instead.
    EXPECT_EQ(Mix_Playing(-1), 1);
    source->pause();
    EXPECT_EQ(Mix_Paused(-1), 1);
    source->unPause();
    source->stop();
    EXPECT_EQ(Mix_Playing(-1), 0);
    // A clip that has run out in the engine's clock is stopped in the mixer too.
    source->play();
    // Twenty steps of 1/60 s are a third of a second on the engine's clock, longer than the 0.25 s
    // clip, without waiting in real time.
    for (int i = 0; i < 20; ++i) eng->step(1.0 / 60);
    EXPECT_FALSE(source->isPlaying());
    EXPECT_EQ(Mix_Playing(-1), 0);
    // One-shots take their own channel.
    source->playOneShot(clip);
    EXPECT_EQ(Mix_Playing(-1), 1);

    engine::ConsoleCapture console;
    source->setClip(engine::AudioClip::make("nothing", 1, "sounds/no-such-file.wav"));
    source->play();
    EXPECT_TRUE(console.contains("AUDIO: missing sound file sounds/no-such-file.wav"));
}

// A mono 16-bit WAV file of `seconds` of a quiet square wave.
void writeWav(const std::filesystem::path& path, double seconds) {
    const int rate = 22050;
    // Half a second is 11025 samples, or 22050 bytes of sound at two bytes each.
    const auto samples = static_cast<std::uint32_t>(rate * seconds);
    std::ofstream out(path, std::ios::binary);
    // Both helpers copy a number's bytes as they lie in memory. WAV wants the lowest byte first,
    // which is how little-endian machines store them.
    auto u32 = [&](std::uint32_t v) { out.write(reinterpret_cast<const char*>(&v), 4); };
    auto u16 = [&](std::uint16_t v) { out.write(reinterpret_cast<const char*>(&v), 2); };
    out.write("RIFF", 4);
    // The RIFF size counts what follows it: 36 further header bytes plus the sound. A wrong size
    // here or in the data chunk would misstate the file's length.
    u32(36 + samples * 2);
    out.write("WAVEfmt ", 8);
    // In order: the chunk's length, PCM, one channel, samples per second, bytes per second, bytes
    // per sample frame and bits per sample. The byte rate and frame size must agree with mono
    // 16-bit sound, hence the factor 2.
    u32(16), u16(1), u16(1), u32(rate), u32(rate * 2), u16(2), u16(16);
    out.write("data", 4);
    u32(samples * 2);
    // The sign changes every 50 samples, so a wave takes 100 samples, about 220 a second. The cast
    // keeps the bit pattern of -2000 for the unsigned writer.
    for (std::uint32_t i = 0; i < samples; ++i) u16(static_cast<std::uint16_t>((i / 50) % 2 ? 2000 : -2000));
}

TEST_F(BackendTest, ClipsLoadFromFilesAndMusicStreamsApart) {
    const auto assets = std::filesystem::temp_directory_path() / ("glw-audio-" + std::to_string(::getpid()));
    std::filesystem::create_directories(assets / "sounds");
    std::filesystem::create_directories(assets / "music");
    writeWav(assets / "sounds" / "tick.wav", 0.5);
    writeWav(assets / "music" / "theme.wav", 2.0);
    writeWav(assets / "music" / "level.wav", 2.0);
    // The file exists and starts like a WAV, so it gets past the missing-file check and fails in
    // decoding. The temporary stream closes at the end of the statement, which puts the text on
    // disk before it is played.
    std::ofstream(assets / "sounds" / "broken.wav") << "RIFF but not really";
    // Clip paths such as sounds/tick.wav are relative to this root, so it must be set before the
    // first clip is played.
    eng->resources().setRoot(assets);

    auto* effects = eng->scene().createObject("Effects")->addComponent<engine::AudioSource>();
    effects->setClip(engine::AudioClip::make("tick", 0.5, "sounds/tick.wav"));
    effects->play();
    EXPECT_EQ(Mix_Playing(-1), 1);
    auto* music = eng->scene().createObject("Music")->addComponent<engine::AudioSource>();
    music->setLoop(true);
    music->setClip(engine::AudioClip::make("theme", 2.0, "music/theme.wav"));
    music->play();
    EXPECT_EQ(Mix_PlayingMusic(), 1);
    EXPECT_EQ(Mix_Playing(-1), 1);  // music is not on an effect channel
    music->setVolume(0.5f);
    // Passing -1 asks for the music volume without changing it; half of the maximum matches the
    // source's 0.5.
    EXPECT_EQ(Mix_VolumeMusic(-1), MIX_MAX_VOLUME / 2);
    // Another tune replaces the first, in memory too; the first comes back when asked for.
    auto& audio = static_cast<engine::sdl::SdlAudio&>(eng->audioBackend());
    EXPECT_EQ(audio.loadedMusic(), 1u);
    for (const char* tune : {"level", "theme"}) {
        music->setClip(engine::AudioClip::make(tune, 2.0, std::string("music/") + tune + ".wav"));
        music->play();
        EXPECT_EQ(Mix_PlayingMusic(), 1) << tune;
        // A count of 2 would mean that the replaced tune was still held in memory.
        EXPECT_EQ(audio.loadedMusic(), 1u) << tune;
    }
    music->stop();
    EXPECT_EQ(Mix_PlayingMusic(), 0);
    // The half-second tick may still be sounding. Stopping it makes the later count of zero
    // channels speak for the broken clip alone.
    effects->stop();

    engine::ConsoleCapture console;
    effects->setClip(engine::AudioClip::make("broken", 1, "sounds/broken.wav"));
    effects->play();
    EXPECT_TRUE(console.contains("AUDIO: cannot decode sounds/broken.wav"));
    EXPECT_EQ(Mix_Playing(-1), 0);
    std::error_code ec;
    // With an error code, a folder that cannot be removed does not throw and fail the test.
    std::filesystem::remove_all(assets, ec);
}

TEST(SdlAudioWithoutDevice, WarnsOnceAndStaysSilent) {
    setenv("SDL_AUDIODRIVER", "no-such-driver", 1);
    // The warning comes from the SdlAudio constructor, so the capture has to be in place before
    // the object is made.
    engine::ConsoleCapture console;
    engine::Resources resources;
    engine::sdl::SdlAudio audio(resources);
    EXPECT_FALSE(audio.hasDevice());
    EXPECT_TRUE(console.contains("AUDIO: no audio device"));
    EXPECT_TRUE(console.contains("the game goes on without sound"));
    audio.playOneShot(*engine::AudioClip::make("x", 1, "sounds/x.wav"), 1);  // a no-op, not a crash
    // The environment belongs to the whole process, so the dummy driver is put back for whatever
    // runs next.
    setenv("SDL_AUDIODRIVER", "dummy", 1);
}

}  // namespace
