/*
 * Turns a plain-text script into checked steps, then plays them against the running scene one
 * after another from a component's update. Parse rejects malformed lines up front, so the step
 * code can read its arguments again without reporting errors. Each frame, update first feeds out
 * one pending pointer event; with none left it calls runStep on the current step until that
 * reports done or fails. The static finders decide what counts as visible or pressable from
 * opacity, masks and the engine's hit test. A picture needs a hand-over between update and
 * onEndOfFrame, because the frame must be drawn first.
 */
#include "game/autoplay/ScriptRunner.h"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <iostream>
#include <sstream>
#include <unordered_map>

#include "engine/Engine.h"
#include "engine/Scene.h"
#include "engine/ui/Button.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Text.h"
#include "engine/ui/Toggle.h"
#include "game/board/ComplimentUI.h"
#include "game/board/InputBoardUI.h"
#include "game/board/LineDrawer.h"
#include "game/board/LineWord.h"
#include "game/board/WordRegion.h"
#include "game/ui/InGameScreen.h"
#include "game/ui/LevelClearUI.h"
#include "game/ui/TransitionEffect.h"
#include "game/ui/UIController.h"
#include "platform/http/HttpClient.h"

namespace Quenlit::Glyphwell::Autoplay {

namespace {

// The two waits are measured on the engine's clock through now(), the settle limit on the steady
// clock. The failure messages in runStep spell these numbers out, so a change here needs the same
// change there.
constexpr double kPressWait = 15;
constexpr double kExpectWait = 5;
constexpr double kSettleRealSeconds = 30;

// The cast to unsigned char is required: std::toupper is undefined for negative values, which
// bytes above 127 become where char is signed.
std::string upper(std::string_view s) {
    std::string out(s);
    for (char& c : out) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return out;
}

// Also drops the carriage return that std::getline leaves at the end of a line in a script with
// CRLF line ends.
std::string trim(std::string_view s) {
    const auto b = s.find_first_not_of(" \t\r");
    // Text of nothing but blanks has to leave here, since substr throws when it is given npos as
    // its start.
    if (b == std::string_view::npos) return {};
    const auto e = s.find_last_not_of(" \t\r");
    return std::string(s.substr(b, e - b + 1));
}

// The product of the opacities of the canvas groups above (and on) the object.
float groupAlpha(const engine::GameObject& o) {
    // Opacities multiply, so two nested groups at 0.5 give 0.25. Disabled groups are skipped. The
    // callers treat a result below 0.05 as invisible.
    float a = 1;
    for (const engine::GameObject* p = &o; p != nullptr; p = p->parent())
        if (auto* g = p->getComponent<engine::ui::CanvasGroup>(); g != nullptr && g->enabled())
            a *= g->alpha();
    return a;
}

// Drawing order of every live object (later = on top).
std::unordered_map<const engine::GameObject*, int> drawOrder(engine::Scene& scene) {
    // The number is just the place in the scene's walk, so comparing two numbers as "on top"
    // relies on forEachObject visiting objects in drawing order.
    std::unordered_map<const engine::GameObject*, int> order;
    int n = 0;
    scene.forEachObject([&](engine::GameObject& o) { order[&o] = n++; });
    return order;
}

// The object's centre is inside every mask above it (not scrolled out of a list's view), and
// nothing that catches touches and is drawn after the object lies over it.
bool uncovered(engine::Scene& scene, const engine::GameObject& o,
               const std::unordered_map<const engine::GameObject*, int>& order) {
    const engine::Vector2 centre = o.transform().worldRect().center();
    for (const engine::GameObject* p = o.parent(); p != nullptr; p = p->parent())
        if (p->getComponent<engine::ui::RectMask>() != nullptr && !p->transform().containsWorldPoint(centre))
            return false;
    // Only the topmost graphic at the centre is examined; the edges of the object may be covered
    // without changing the answer.
    engine::ui::Graphic* top = scene.engine().eventSystem().raycast(centre);
    if (top == nullptr) return true;
    const engine::GameObject& hit = top->gameObject();
    if (&hit == &o || hit.isDescendantOf(&o)) return true;
    const auto a = order.find(&o), b = order.find(&hit);
    // A hit drawn earlier lies behind: a panel numbered 3 does not cover a text numbered 7. This
    // matters for texts that catch no touches, where the raycast finds what is behind them. An
    // object missing from the order counts as uncovered.
    return a == order.end() || b == order.end() || b->second < a->second;
}

// A press at the button's centre reaches it: the centre is inside every mask above it, and the
// graphic the engine's own hit test finds there hands its click to this button (it is the button,
// or a part of it without a click of its own). This is the press the window's mouse would make, so
// a script and a player agree on what can be pressed.
bool reachedByPress(engine::Scene& scene, const engine::GameObject& o) {
    const engine::Vector2 centre = o.transform().worldRect().center();
    for (const engine::GameObject* p = o.parent(); p != nullptr; p = p->parent())
        if (p->getComponent<engine::ui::RectMask>() != nullptr && !p->transform().containsWorldPoint(centre))
            return false;
    engine::ui::Graphic* top = scene.engine().eventSystem().raycast(centre);
    // Unlike in uncovered, no hit means failure here: a press that meets no graphic cannot reach
    // the button.
    if (top == nullptr) return false;
    // Climbs from the hit graphic to the first object with an active click handler, and that one
    // decides. A hit on a button's label climbs to the button and passes; a hit on a second
    // clickable object nested inside it stops there and fails.
    for (const engine::GameObject* h = &top->gameObject(); h != nullptr; h = h->parent())
        for (const auto& c : h->components())
            if (c->isActiveAndEnabled() &&
                dynamic_cast<const engine::ui::PointerClickHandler*>(c.get()) != nullptr)
                return h == &o;
    return false;
}

// Expects wanted in capitals already. The whole name or the whole trimmed label must match, so
// "PLAY" does not find a button labelled "Play again".
bool labelled(const engine::GameObject& o, const std::string& wanted) {
    if (upper(o.name()) == wanted) return true;
    for (engine::ui::Text* t : o.getComponentsInChildren<engine::ui::Text>())
        if (upper(trim(t->text())) == wanted) return true;
    return false;
}

// Null while there is no UIController instance or it has no such screen, so callers must test the
// result.
UI::InGameScreen* inGame() {
    UIController* ui = UIController::Instance();
    return ui != nullptr ? ui->InGameScreen() : nullptr;
}

// Parse accepts exactly these verbs, compared in lower case. A new one needs an entry here and a
// branch in runStep; with the entry alone, the step ends in "unknown step".
const char* const kVerbs[] = {"press",  "key",    "type", "drag", "wait",   "settle", "shot",
                              "expect", "absent", "tree", "pad",  "scroll", "size"};

// The keys a `key` step names beside the letters, as the desktop queues them.
struct NamedKey {
    const char* name;
    char code;
};
// Names are in capitals because namedKey compares them with text already passed through upper().
// Several names may share one code, as F1, HINT and ? do.
const NamedKey kKeys[] = {{"ENTER", engine::Input::KeyEnter},
                          {"SPACE", engine::Input::KeySpace},
                          {"BACKSPACE", engine::Input::KeyBackspace},
                          {"TAB", engine::Input::KeyTab},
                          {"SHIFT+TAB", engine::Input::KeyShiftTab},
                          {"F1", engine::Input::KeyHint},
                          {"HINT", engine::Input::KeyHint},
                          {"?", engine::Input::KeyHint},
                          {"UP", engine::Input::KeyUp},
                          {"DOWN", engine::Input::KeyDown},
                          {"LEFT", engine::Input::KeyLeft},
                          {"RIGHT", engine::Input::KeyRight},
                          {"F2", engine::Input::kF2}};

std::optional<char> namedKey(const std::string& upperName) {
    for (const NamedKey& k : kKeys)
        if (upperName == k.name) return k.code;
    // A single letter is its own key code. ESCAPE is deliberately not found by this lookup: it
    // goes through queueBackKey, so Parse and runStep each test for it first.
    if (upperName.size() == 1 && upperName[0] >= 'A' && upperName[0] <= 'Z') return upperName[0];
    return std::nullopt;
}

struct NamedPad {
    const char* name;
    engine::Input::PadButton button;
};
const NamedPad kPads[] = {
    {"A", engine::Input::PadButton::A},         {"B", engine::Input::PadButton::B},
    {"X", engine::Input::PadButton::X},         {"Y", engine::Input::PadButton::Y},
    {"START", engine::Input::PadButton::Start}, {"UP", engine::Input::PadButton::Up},
    {"DOWN", engine::Input::PadButton::Down},   {"LEFT", engine::Input::PadButton::Left},
    {"RIGHT", engine::Input::PadButton::Right}, {"RT", engine::Input::PadButton::RightTrigger}};

// Like namedKey, needs its argument in capitals; an unknown name gives nullopt, which Parse turns
// into an error.
std::optional<engine::Input::PadButton> namedPad(const std::string& upperName) {
    for (const NamedPad& p : kPads)
        if (upperName == p.name) return p.button;
    return std::nullopt;
}

constexpr int kMaxWindowSide = 16384;

// "WxH" with whole numbers from 1 to kMaxWindowSide.
bool parseWindowSize(std::string_view text, int& w, int& h) {
    // "800x600" splits at index 3 into "800" and "600".
    const std::size_t x = text.find_first_of("xX");
    if (x == std::string_view::npos) return false;
    // The number must use up its whole part, so "800 x600" fails on the blank, and a value too
    // large for int fails through ec. The outputs may be partly written when the result is false.
    auto number = [](std::string_view t, int& out) {
        const auto [ptr, ec] = std::from_chars(t.data(), t.data() + t.size(), out);
        return !t.empty() && ec == std::errc() && ptr == t.data() + t.size() && out >= 1 &&
               out <= kMaxWindowSide;
    };
    return number(text.substr(0, x), w) && number(text.substr(x + 1), h);
}

constexpr double kWheelWait = 5;

// The in-game screen's wheel, when a level is on screen.
UI::LineDrawer* wheelOnScreen() {
    // The wheel counts as on screen only while the in-game screen is shown and has an input board.
    // The board's own line drawer is preferred, with the shared instance as the fallback.
    UI::InGameScreen* screen = inGame();
    if (screen == nullptr || !screen->IsShown() || screen->m_InputBoard == nullptr) return nullptr;
    return screen->m_InputBoard->lineDrawer != nullptr ? screen->m_InputBoard->lineDrawer
                                                       : UI::LineDrawer::instance;
}

// The wheel is held up by something that goes by itself: the compliment banner (and those queued
// behind it), the level-clear banner, the curtain between levels. A dialog waits for the player.
bool wheelBusyForAMoment() {
    // With no wheel on screen, or one that already takes input, there is nothing to wait for. A
    // wheel blocked for a reason not listed below also gives false, so that settle does not sit
    // out its limit behind a dialog.
    UI::LineDrawer* wheel = wheelOnScreen();
    if (wheel == nullptr || wheel->AcceptsInput()) return false;
    const UIController* ui = UIController::Instance();
    if (ui == nullptr) return false;
    if (const UI::ComplimentUI* banner = ui->ComplimentPanel();
        banner != nullptr && (banner->IsShown() || banner->QueuedCount() > 0))
        return true;
    if (ui->LevelClearPanel() != nullptr && ui->LevelClearPanel()->IsShown()) return true;
    return ui->TransitionEffect() != nullptr && ui->TransitionEffect()->IsPlaying();
}

// "scroll TEXT N": the widget's text and the clicks (the last word).
bool splitScroll(const std::string& argument, std::string& text, int& clicks) {
    // Splitting at the last blank lets the widget's text contain blanks itself: "Word List 3"
    // gives "Word List" and 3.
    const auto space = argument.find_last_of(" \t");
    if (space == std::string::npos) return false;
    text = trim(argument.substr(0, space));
    const std::string n = argument.substr(space + 1);
    // std::from_chars takes a minus sign but no plus sign, so "-3" is valid and "+3" is not. Zero
    // is refused because it would scroll nothing.
    const auto [ptr, ec] = std::from_chars(n.data(), n.data() + n.size(), clicks);
    return !text.empty() && ec == std::errc() && ptr == n.data() + n.size() && clicks != 0 &&
           clicks >= -1000 && clicks <= 1000;
}

}  // namespace

std::optional<std::vector<ScriptRunner::Step>> ScriptRunner::Parse(std::string_view script,
                                                                   std::string& error) {
    // The first bad line ends parsing with no steps at all, so a script never plays halfway before
    // a typing mistake shows up. The error string is written only on failure.
    std::vector<Step> steps;
    std::istringstream in{std::string(script)};
    std::string raw;
    int line = 0;
    while (std::getline(in, raw)) {
        // Counted before blank lines and comments are skipped, so the numbers in messages match
        // the script as seen in an editor.
        ++line;
        const std::string text = trim(raw);
        if (text.empty() || text[0] == '#') continue;
        const auto space = text.find_first_of(" \t");
        Step step;
        step.line = line;
        step.text = text;
        // For a line of one word, space is npos and substr takes the whole line; the argument
        // below is then empty.
        step.verb = text.substr(0, space);
        for (char& c : step.verb) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
        step.argument = space == std::string::npos ? std::string() : trim(text.substr(space));
        if (std::find(std::begin(kVerbs), std::end(kVerbs), step.verb) == std::end(kVerbs)) {
            error = std::to_string(line) + ": unknown step \"" + step.verb + "\"";
            return std::nullopt;
        }
        // These two verbs work without an argument; one that is given is kept in the step but not
        // used.
        const bool bare = step.verb == "settle" || step.verb == "tree";
        if (!bare && step.argument.empty()) {
            error = std::to_string(line) + ": " + step.verb + " needs an argument";
            return std::nullopt;
        }
        if (step.verb == "wait") {
            double seconds = -1;
            const std::string& a = step.argument;
            const auto [ptr, ec] = std::from_chars(a.data(), a.data() + a.size(), seconds);
            // Written as !(seconds >= 0) so that "nan", which std::from_chars accepts, is refused
            // too; "inf" falls to the upper limit. Checking the end pointer refuses trailing text
            // such as "5s".
            if (ec != std::errc() || ptr != a.data() + a.size() || !(seconds >= 0) || seconds > 3600) {
                error = std::to_string(line) + ": wait needs seconds from 0 to 3600, not \"" + a + "\"";
                return std::nullopt;
            }
        }
        if (step.verb == "key") {
            const std::string k = upper(step.argument);
            if (k != "ESCAPE" && !namedKey(k)) {
                error = std::to_string(line) +
                        ": key must be escape, enter, space, backspace, tab, shift+tab, up, down, left, "
                        "right, f1, ?, f2 or A-Z";
                return std::nullopt;
            }
        }
        if (step.verb == "pad" && !namedPad(upper(step.argument))) {
            error = std::to_string(line) + ": pad must be a, b, x, y, start, up, down, left, right or rt";
            return std::nullopt;
        }
        if (step.verb == "scroll") {
            // The split values serve only as a check here. The step keeps the raw argument, and
            // runStep splits it again.
            std::string text;
            int clicks = 0;
            if (!splitScroll(step.argument, text, clicks)) {
                error =
                    std::to_string(line) +
                    ": scroll needs a widget's text and wheel clicks (1 to 1000, or -1000 to -1), not \"" +
                    step.argument + "\"";
                return std::nullopt;
            }
        }
        if (int w = 0, h = 0; step.verb == "size" && !parseWindowSize(step.argument, w, h)) {
            error = std::to_string(line) + ": size needs WxH with whole numbers from 1 to " +
                    std::to_string(kMaxWindowSide) + ", not \"" + step.argument + "\"";
            return std::nullopt;
        }
        // Each character becomes a key press or a letter looked up on the wheel, so blanks, digits
        // and punctuation have no meaning here.
        if (step.verb == "type" || step.verb == "drag") {
            for (char c : step.argument)
                if (!std::isalpha(static_cast<unsigned char>(c))) {
                    error = std::to_string(line) + ": " + step.verb + " takes letters only";
                    return std::nullopt;
                }
        }
        steps.push_back(std::move(step));
    }
    return steps;
}

engine::GameObject* ScriptRunner::FindPressable(engine::Scene& scene, std::string_view text) {
    const std::string wanted = upper(trim(text));
    engine::GameObject* found = nullptr;
    // The walk has no early exit, so once something is found the remaining objects are passed over
    // and the first match wins.
    scene.forEachObject([&](engine::GameObject& o) {
        if (found != nullptr || !o.activeInHierarchy()) return;
        // Buttons and switches.
        engine::ui::Selectable* button = o.getComponent<engine::ui::Button>();
        if (button == nullptr) button = o.getComponent<engine::ui::Toggle>();
        if (button == nullptr || !button->isInteractable() || groupAlpha(o) < 0.05f) return;
        // The hit test comes last, after the cheaper checks on state, opacity and label have ruled
        // out most objects.
        if (!labelled(o, wanted) || !reachedByPress(scene, o)) return;
        found = &o;
    });
    if (found != nullptr) return found;
    // A found word of the grid, by the word itself: its line, whose cells a press reaches.
    if (UI::InGameScreen* screen = inGame();
        screen != nullptr && screen->IsShown() && screen->m_WordRegion != nullptr)
        for (UI::LineWord* line : screen->m_WordRegion->lines) {
            engine::GameObject& o = line->gameObject();
            // A line's answer is neither its object name nor necessarily a text below it, so the
            // walk above can miss it. The same conditions of interactable, opaque enough and
            // reachable apply.
            const auto* button = o.getComponent<engine::ui::Button>();
            if (line->IsShown() && upper(line->Answer()) == wanted && button != nullptr &&
                button->isInteractable() && groupAlpha(o) >= 0.05f && reachedByPress(scene, o))
                return &o;
        }
    return nullptr;
}

engine::GameObject* ScriptRunner::FindVisible(engine::Scene& scene, std::string_view text) {
    const std::string wanted = upper(trim(text));
    const auto order = drawOrder(scene);
    engine::GameObject* found = nullptr;
    scene.forEachObject([&](engine::GameObject& o) {
        if (found != nullptr || !o.activeInHierarchy() || groupAlpha(o) < 0.05f) return;
        // The name must match in full, while a text only has to contain the wanted words. The
        // object's own Text component is looked at, not those of its children.
        bool match = upper(o.name()) == wanted;
        if (!match)
            if (auto* t = o.getComponent<engine::ui::Text>();
                t != nullptr && t->enabled() && t->color().a > 0.05f)
                match = upper(t->text()).find(wanted) != std::string::npos;
        if (match && uncovered(scene, o, order)) found = &o;
    });
    return found;
}

bool ScriptRunner::TextVisible(engine::Scene& scene, std::string_view text) {
    const std::string wanted = upper(trim(text));
    const auto order = drawOrder(scene);
    bool seen = false;
    // Object names do not count here, unlike in FindVisible: expect and absent are about what the
    // player can read.
    scene.forEachObject([&](engine::GameObject& o) {
        if (seen || !o.activeInHierarchy()) return;
        auto* t = o.getComponent<engine::ui::Text>();
        if (t == nullptr || !t->enabled() || t->color().a <= 0.05f || groupAlpha(o) < 0.05f) return;
        if (upper(t->text()).find(wanted) == std::string::npos) return;
        if (uncovered(scene, o, order)) seen = true;
    });
    // Here the whole answer must match: CAT is found within a text "Cattle", but not in a grid
    // line that spells CATTLE.
    if (seen) return true;
    // A word filled into the grid is drawn letter by letter: the line spells it.
    if (UI::InGameScreen* screen = inGame();
        screen != nullptr && screen->IsShown() && screen->m_WordRegion != nullptr)
        for (const UI::LineWord* line : screen->m_WordRegion->lines)
            if (line->IsShown() && upper(line->Answer()) == wanted) return true;
    return false;
}

std::string ScriptRunner::Tree(engine::Scene& scene) {
    std::ostringstream out;
    scene.forEachObject([&](engine::GameObject& o) {
        if (!o.activeInHierarchy() || groupAlpha(o) < 0.05f) return;
        auto* t = o.getComponent<engine::ui::Text>();
        engine::ui::Selectable* b = o.getComponent<engine::ui::Button>();
        if (b == nullptr) b = o.getComponent<engine::ui::Toggle>();
        if (t == nullptr && b == nullptr) return;
        // A button is listed even without a text, since press can also find it by its object name.
        if (t != nullptr && t->text().empty() && b == nullptr) return;
        int depth = 0;
        // Indentation counts all ancestors, including those not printed, so a line may sit several
        // levels deeper than the one above it.
        for (const engine::GameObject* p = o.parent(); p != nullptr; p = p->parent()) ++depth;
        out << std::string(static_cast<std::size_t>(depth) * 2, ' ') << o.name();
        if (b != nullptr) out << " [button" << (b->isInteractable() ? "" : ", disabled") << "]";
        // Texts in the "icons" font are left out, though their object still gets its line.
        if (t != nullptr && !t->text().empty() && t->font() != "icons") out << " \"" << t->text() << "\"";
        out << "\n";
    });
    return out.str();
}

// The unscaled clock does not follow the game's time scale, so slowing or pausing the game that
// way does not stretch the steps' time limits.
double ScriptRunner::now() const {
    return engine().time().unscaledTime();
}

bool ScriptRunner::WaitingOnNetwork() const {
    // _waiting is set only when update ends with a step not done, so open requests do not count
    // while pointer events are still being played out.
    return !_finished && _waiting && platform::http::openRequestCount() > 0;
}

void ScriptRunner::fail(const std::string& reason) {
    // Reads the step at _index, so it must be called before update moves on. The result looks like
    // "12: press Play: no visible...".
    const Step& s = _steps[_index];
    _failure = std::to_string(s.line) + ": " + s.text + ": " + reason;
    finish();
}

void ScriptRunner::finish() {
    // Set before the callback so that the callback already sees Finished() and the right Passed().
    // The callback runs inside update or onEndOfFrame, which still read members afterwards, so it
    // must not destroy the runner.
    _finished = true;
    if (onFinished) onFinished(*this);
}

void ScriptRunner::onEndOfFrame() {
    // A non-empty _shotFile is the request left by the shot step. After a successful write
    // _shotDone answers it, and the step passes on the next update.
    if (_finished || _shotFile.empty()) return;
    const std::string file = std::move(_shotFile);
    // A moved-from string has an unspecified value, so it is cleared explicitly; otherwise the
    // same picture could be requested again.
    _shotFile.clear();
    if (std::string problem = shotWriter(file); !problem.empty()) {
        fail(problem);
        return;
    }
    _shotDone = true;
}

void ScriptRunner::update() {
    if (_finished) return;
    // A press finished in frame N sends its down in N+1 and its up in N+2, clears the queue in N+3
    // and lets the next step start in N+4.
    engine::Input& input = engine().input();
    // Pointer events go one a frame, so every press, move and release is seen by the widgets.
    if (_pointerAt < _pointer.size()) {
        const auto& [kind, p] = _pointer[_pointerAt++];
        if (kind == 0) input.queuePointerDown(p);
        if (kind == 1) input.queuePointerMove(p);
        if (kind == 2) input.queuePointerUp(p);
        return;
    }
    if (!_pointer.empty()) {
        _pointer.clear();
        _pointerAt = 0;
        // The release is applied at the start of the next frame; give it that frame.
        return;
    }
    // Steps that queue no input, such as expect, absent and tree, can follow one another within a
    // single frame.
    while (_index < _steps.size()) {
        const Step& step = _steps[_index];
        // Both clocks are stamped on the first attempt only, so the later attempts of a waiting
        // step measure from its real start.
        if (!_started) {
            _started = true;
            _startedAt = now();
            _startedReal = std::chrono::steady_clock::now();
        }
        _waiting = false;
        const bool done = runStep(step);
        // Must come before the test of done: absent and size return true even after they have
        // called fail.
        if (_finished) return;
        if (!done) {
            _waiting = true;
            return;
        }
        ++_index;
        _started = false;
        // Input a step queued must reach the widgets before the next step looks at them.
        if (!_pointer.empty() || step.verb == "key" || step.verb == "type" || step.verb == "pad" ||
            step.verb == "scroll" || step.verb == "size")
            return;
    }
    // Reached when no steps are left; an empty script therefore passes on its first update.
    finish();
}

// Called again each frame until it returns true, so a waiting branch must not queue input before
// its condition holds. Arguments are taken as checked by Parse; steps handed straight to the
// constructor have had no such check.
bool ScriptRunner::runStep(const Step& step) {
    engine::Scene& s = scene();
    const double elapsed = now() - _startedAt;
    const std::string& a = step.argument;
    if (step.verb == "press") {
        engine::GameObject* target = FindPressable(s, a);
        if (target == nullptr) {
            if (elapsed >= kPressWait) fail("no visible, uncovered button \"" + a + "\" within 15 s");
            return false;
        }
        // A button still moving in (a dialog scaling up) is pressed once it holds still, as a
        // player's finger would land on it.
        const engine::Vector2 p = target->transform().worldRect().center();
        // Needs the same button on two attempts with its centre moved by less than 0.5, so a press
        // takes at least two frames. _lastTarget is only compared, never dereferenced.
        const bool still = _lastTarget == target && (p - _lastTargetAt).length() < 0.5f;
        _lastTarget = target;
        _lastTargetAt = p;
        if (!still) return false;
        // Forgotten here so that a later press of the same button has to see it hold still afresh.
        _lastTarget = nullptr;
        _pointer = {{0, p}, {2, p}};
        _pointerAt = 0;
        return true;
    }
    if (step.verb == "key") {
        const std::string k = upper(a);
        engine::Input& input = engine().input();
        if (k == "ESCAPE")
            input.queueBackKey();
        else if (const auto code = namedKey(k))
            input.queueKey(*code);
        return true;
    }
    if (step.verb == "pad") {
        if (const auto button = namedPad(upper(a))) engine().input().queuePad(*button);
        return true;
    }
    if (step.verb == "type" || step.verb == "drag") {
        // As a player would, wait while the wheel takes no input (a banner, the curtain, a dialog).
        UI::LineDrawer* wheel = wheelOnScreen();
        // Shared by type and drag, and it must stay ahead of both: the drag branch relies on it
        // for a screen and board that are not null.
        if (wheel == nullptr || !wheel->AcceptsInput()) {
            if (elapsed >= kWheelWait)
                fail(wheel == nullptr ? "the in-game screen is not shown within 5 s"
                                      : "the wheel takes no input within 5 s (something covers it)");
            return false;
        }
    }
    if (step.verb == "type") {
        // All letters are queued in one frame, unlike a drag, whose events are spread over many.
        for (char c : upper(a)) engine().input().queueKey(c);
        return true;
    }
    if (step.verb == "scroll") {
        std::string text;
        int clicks = 0;
        splitScroll(a, text, clicks);
        engine::GameObject* widget = FindVisible(s, text);
        if (widget == nullptr) {
            if (elapsed >= kExpectWait) fail("no visible, uncovered widget \"" + text + "\" within 5 s");
            return false;
        }
        // Positive clicks turn the wheel towards the player: down the list.
        engine().input().queueScroll(widget->transform().worldRect().center(),
                                     {0, -static_cast<float>(clicks)});
        return true;
    }
    if (step.verb == "drag") {
        // Used without null checks because wheelOnScreen found both the screen and its board
        // earlier in this same call.
        UI::InGameScreen* screen = inGame();
        const UI::InputBoardUI& wheel = *screen->m_InputBoard;
        // Slots already taken are passed to each lookup, so the second O of a word like BOOK asks
        // for another O on the wheel instead of going back to the first.
        std::vector<int> used;
        std::vector<engine::Vector2> points;
        for (char c : upper(a)) {
            const int slot = wheel.SlotOfLetter(c, used);
            if (slot < 0 || static_cast<std::size_t>(slot) >= wheel.m_letterPositions.size()) {
                fail(std::string("the wheel has no free letter ") + c);
                return false;
            }
            used.push_back(slot);
            points.push_back(wheel.m_letterPositions[static_cast<std::size_t>(slot)].xy());
        }
        _pointer.clear();
        _pointerAt = 0;
        _pointer.push_back({0, points.front()});
        // Four moves per stretch, at a quarter, half, three quarters and the end. From x = 0 to x
        // = 100 the pointer visits 25, 50, 75 and 100. A word of three letters makes 1 down, 8
        // moves and 1 up: ten events, one a frame.
        for (std::size_t i = 1; i < points.size(); ++i)
            for (int k = 1; k <= 4; ++k)
                _pointer.push_back({1, engine::Vector2::lerp(points[i - 1], points[i], float(k) / 4.0f)});
        _pointer.push_back({2, points.back()});
        return true;
    }
    if (step.verb == "wait") {
        // The small tolerance keeps rounding in the clock's sums from costing an extra frame when
        // the time is just reached.
        return elapsed >= std::stod(a) - 1e-9;
    }
    if (step.verb == "settle") {
        // A compliment holds the wheel a moment with no animation playing (it waits on a timer).
        const bool quiet = platform::http::openRequestCount() == 0 && engine().tweens().playingCount() == 0 &&
                           !wheelBusyForAMoment();
        if (quiet) return true;
        // Real time is used because replies from the network do not follow the game's clock.
        const double real =
            std::chrono::duration<double>(std::chrono::steady_clock::now() - _startedReal).count();
        if (real >= kSettleRealSeconds) fail("still busy after 30 s (network or animation)");
        return false;
    }
    if (step.verb == "shot") {
        if (!shotWriter) {
            fail("needs a window (run with SDL_VIDEODRIVER=offscreen instead of --headless)");
            return false;
        }
        // The second half of the hand-over: the flag is reset so that the next shot step waits for
        // its own picture.
        if (_shotDone) {
            _shotDone = false;
            return true;
        }
        _shotFile = a;
        return false;
    }
    if (step.verb == "size") {
        int w = 0, h = 0;
        parseWindowSize(a, w, h);
        // Without a window to resize, the canvas gets the size directly, so the layout still
        // changes.
        if (!windowSizer) {
            engine().canvas().setScreenSize({static_cast<float>(w), static_cast<float>(h)});
            return true;
        }
        if (std::string problem = windowSizer(w, h); !problem.empty()) fail(problem);
        return true;
    }
    if (step.verb == "expect") {
        // Looked for before the time limit is tested, so a text that appears on the very last
        // attempt still counts.
        if (TextVisible(s, a)) return true;
        if (elapsed >= kExpectWait) fail("no visible text \"" + a + "\" within 5 s");
        return false;
    }
    if (step.verb == "absent") {
        // A single look with no waiting: a text that is just fading out still fails the step, so a
        // script may need a settle or wait before it.
        if (TextVisible(s, a)) fail("\"" + a + "\" is there");
        return true;
    }
    if (step.verb == "tree") {
        // Built in full first, then handed over in one piece; the console is flushed so the tree
        // appears at once.
        const std::string tree = Tree(s);
        if (printer)
            printer(tree);
        else
            std::cout << tree << std::flush;
        return true;
    }
    // Not reached by a verb that has a branch above; it catches hand-built steps and verbs added
    // to kVerbs alone.
    fail("unknown step");
    return false;
}

}  // namespace Quenlit::Glyphwell::Autoplay
