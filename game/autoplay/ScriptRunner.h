// Plays the game from a plain-text script, as a player would, without a person: one step a line.
//
//   press TEXT     the visible, uncovered button whose label or object name is TEXT, or else the found
//                  word TEXT of the grid (its line of cells; waits up to 15 s for one to become
//                  pressable), pressed and released through the pointer
//   key K          escape (the back key), enter, space, backspace, tab, shift+tab, up, down, left,
//                  right, f1 or ? (the hint), f2 (the last found word's meaning) or a letter A-Z: one
//                  key, as the desktop's keyboard gives it, pressed whatever is on screen
//   pad B          a gamepad button: a, b, x, y, start, up, down, left, right (the d-pad) or rt
//                  (the right trigger)
//   type WORD      the word's letters as key presses on the wheel
//   drag WORD      across the wheel's letters through the real pointer path
//                  (type and drag wait up to 5 s while the wheel takes no input, then fail)
//   scroll TEXT N  N clicks of the mouse wheel over the visible widget TEXT (its object name, or a
//                  text it shows): N > 0 turns it towards the player, down the list; N < 0 up
//   wait SECONDS   that much game time
//   settle         until no network request is open, no animation plays and nothing holds the
//                  wheel for a moment (a compliment, the level-clear banner, the curtain); at most
//                  30 s of real time
//   shot FILE      a picture of the frame (needs a window; the offscreen driver serves)
//   size WxH       resizes the window to W x H points (headless: the window shape the screens lay out
//                  for), seen from the next step on
//   expect TEXT    within 5 s, some visible, uncovered text contains TEXT, or a filled word line of the
//                  grid spells it
//   absent TEXT    fails when such a text is there
//   tree           prints the visible widgets with their texts and object names
// Texts match ignoring case. Blank lines and lines starting with '#' are skipped.
//
// A component: add it to the scene and step frames; it runs one step after another from its
// update and reports the result through Finished(), Passed() and Failure() ("LINE: step: reason").
// Main thread only.
#pragma once

#include <chrono>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/Component.h"
#include "engine/Math.h"

namespace engine {
class GameObject;
}

namespace Quenlit::Glyphwell::Autoplay {

class ScriptRunner : public engine::Component {
  public:
    struct Step {
        int line = 0;
        std::string verb;
        std::string argument;
        std::string text;  // the line as written
    };
    // Parses a script; a line with an unknown step or a missing argument gives no script and the
    // reason ("LINE: ...").
    static std::optional<std::vector<Step>> Parse(std::string_view script, std::string& error);

    // Writes a picture of the last drawn frame to the file; an error line, or empty on success.
    using ShotWriter = std::function<std::string(const std::string& file)>;
    // Where "tree" prints (the console by default).
    using Printer = std::function<void(const std::string&)>;
    // Resizes the window; an error line, or empty on success. Unset: the canvas takes the size.
    using WindowSizer = std::function<std::string(int width, int height)>;

    explicit ScriptRunner(std::vector<Step> steps) : _steps(std::move(steps)) {}
    ShotWriter shotWriter;
    Printer printer;
    WindowSizer windowSizer;
    // Called once when the last step has passed or a step failed.
    std::function<void(const ScriptRunner&)> onFinished;

    bool Finished() const { return _finished; }
    bool Passed() const { return _finished && _failure.empty(); }
    const std::string& Failure() const { return _failure; }
    // A step waits for something (a button, a text, the network) while a request is open: a
    // headless run then keeps game time at the pace of real time, so it never runs ahead of the reply.
    bool WaitingOnNetwork() const;

    // What the steps see, for tests too: the visible, uncovered button named or labelled `text`.
    static engine::GameObject* FindPressable(engine::Scene& scene, std::string_view text);
    static bool TextVisible(engine::Scene& scene, std::string_view text);
    // The first visible, uncovered object named TEXT or showing a text that contains it.
    static engine::GameObject* FindVisible(engine::Scene& scene, std::string_view text);
    static std::string Tree(engine::Scene& scene);

    std::string_view typeName() const override { return "ScriptRunner"; }

  protected:
    void update() override;
    // Pictures are taken here: the frame is drawn and not yet shown.
    void onEndOfFrame() override;

  private:
    // Runs the current step for this frame; true when it is done.
    bool runStep(const Step& step);
    void fail(const std::string& reason);
    void finish();
    double now() const;
    std::vector<Step> _steps;
    std::size_t _index = 0;
    bool _finished = false;
    std::string _failure;
    // The current step's progress.
    bool _started = false;
    double _startedAt = 0;
    std::chrono::steady_clock::time_point _startedReal;
    std::vector<std::pair<int, engine::Vector2>> _pointer;  // queued pointer events: 0 down, 1 move, 2 up
    std::size_t _pointerAt = 0;
    bool _waiting = false;
    engine::GameObject* _lastTarget = nullptr;  // the button a press found on the frame before
    engine::Vector2 _lastTargetAt;
    std::string _shotFile;
    bool _shotDone = false;
};

}  // namespace Quenlit::Glyphwell::Autoplay
