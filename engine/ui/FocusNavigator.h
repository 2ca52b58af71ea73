// Keyboard and gamepad focus for the widgets a player presses (buttons and switches). The engine
// owns one and runs it in the input phase, right after the pointer events, so a key it uses is gone
// from Input::keysDown() before any component reads the keys.
//
// What can take the focus: an interactable Button or Toggle, shown (its canvas groups not faded
// out), that a press at its centre would reach; the same "topmost catches" rule as hit testing, so
// a dialog's blocker keeps the screens below out of reach. An entry scrolled out of a list's view
// counts too when the list is reachable and can scroll that way: focusing it scrolls it in. The
// reachable widgets of the topmost one's screen (its FocusScope) are the ones the keys walk, in
// reading order: rows from the top down, left to right within a row (by their screen rectangles).
//
// Keys (Input::Key... codes) and pad buttons:
//   Tab / Shift+Tab          the next / previous in reading order, wrapping round
//   arrows, pad d-pad        the nearest one that way (none that way: the focus stays)
//   Enter, Space, pad A      press the focused one (the focus is the screen's primary until moved)
// Escape and pad B stay the back key (not handled here). A screen whose scope plays keys (a game
// board) keeps Tab, Space, the gamepad and, while the ring is hidden, Enter for itself.
//
// When the focus is lost (its screen closed or covered by another), it goes back to the widget it was
// on when the topmost screen was covered (the button that opened the dialog just closed), else to the
// primary of the topmost screen (FocusScope), else to that screen's first widget in reading order; a
// screen whose primary is made after it comes up (a list filled as it opens) gets it as soon as it is
// there (within two seconds, or at the next key), unless a key has moved the focus meanwhile. A screen
// that plays keys, coming up so, starts with the ring hidden.
//
// The ring: an accent outline with a soft halo around the focused widget, drawn by a scene object "FocusRing"
// kept as the last root (so by the normal draw walk, over everything). It shows from the first key on,
// follows its widget (a dialog scaling in, a list scrolling) with the widget's opacity, glides to a
// new widget over moveSeconds, and hides when the pointer moves or presses, until the next key.
// The first key after the pointer hid it, or on a board that plays keys, only shows it (Enter, Space
// and A still press); on a screen that has just come up, keys move on from its primary at once.
// Main thread only.
#pragma once

#include <cstdint>
#include <map>
#include <vector>

#include "engine/Input.h"
#include "engine/Math.h"
#include "engine/tween/Tween.h"

namespace engine {
class Component;
class Engine;
class GameObject;
}  // namespace engine

namespace engine::ui {

class FocusScope;
class Image;
class Selectable;

class FocusNavigator {
  public:
    // The ring's look (canvas units).
    struct Look {
        Color color = Color::hex(0xF28C38FF);  // the accent
        float width = 8;                       // of the outline
        float padding = 10;                    // between the widget's edge and the ring
        float halo = 12;                       // a soft band outside the ring, so it never reads as
        float haloAlpha = 0.35f;               // a button's own outline
        double moveSeconds = 0.12;             // gliding to the next widget
    };

    explicit FocusNavigator(Engine& engine) : engine_(engine) {}
    FocusNavigator(const FocusNavigator&) = delete;
    FocusNavigator& operator=(const FocusNavigator&) = delete;

    // The input phase: the pointer hides the ring; keys and pad buttons move and press.
    void process(const std::vector<Input::Event>& events, Input& input);
    // Late in the frame, while the ring shows: checks the focus is still reachable (else moves it
    // to the topmost screen's primary) and puts the ring around it. The ring's own component calls it.
    void follow();

    Selectable* focused() const { return focused_; }
    // Moves the focus (and the ring, when shown) to `s`; null clears it.
    void setFocus(Selectable* s);
    bool ringShown() const { return shown_; }
    // The ring's object while one exists (null before the first key).
    GameObject* ring() const { return ringObject_; }

    // The widgets the keys walk now, in reading order, and the scope they belong to (null: none).
    std::vector<Selectable*> reachable(FocusScope** scope = nullptr) const;
    // Whether the focus could go to `s` now (reachable on the topmost screen or scrolled out of a list).
    bool canFocus(const Selectable& s) const;

    const Look& look() const { return look_; }
    void setLook(const Look& look) { look_ = look; }

    // Objects being destroyed (the scene tells it, as it tells the event system).
    void forget(const GameObject* object);

  private:
    enum class Move { None, Next, Previous, Up, Down, Left, Right, Press };
    // Acts on one key or pad move for the screen on top; false when the key is not this one's.
    bool act(Move move, bool fromPad, bool enterKey, bool tabOrSpace);
    // The focus, checked: still reachable, else the topmost screen's primary (or first).
    Selectable* ensureFocus(const std::vector<Selectable*>& list, FocusScope* scope);
    Selectable* primaryOf(const std::vector<Selectable*>& list, FocusScope* scope) const;
    Selectable* nearest(const std::vector<Selectable*>& list, Move move) const;
    void focusOn(Selectable* s, bool byKey);
    void press(Selectable& s);
    void scrollIntoView(Selectable& s);
    void showRing();
    void placeRing();
    void setRingVisible(bool visible);
    void hideRing();

    Engine& engine_;
    Look look_;
    Selectable* focused_ = nullptr;
    // Per screen under another (its scope; null for widgets under none): the widget the focus was on
    // when the other came over it.
    std::map<const FocusScope*, Selectable*> covered_;
    // The focus went to a screen's first widget because its primary was not there yet.
    bool fallback_ = false;
    FocusScope* fallbackScope_ = nullptr;
    double fallbackUntil_ = 0;
    bool shown_ = false;
    bool revealOnly_ = false;  // the pointer hid the ring: the next key only shows it
    GameObject* ringObject_ = nullptr;
    Image* ringImage_ = nullptr;
    Image* haloImage_ = nullptr;
    Component* follower_ = nullptr;  // keeps the ring round the focus while it shows
    // The glide: from this rectangle to the widget's, t from 0 to 1.
    Rect glideFrom_;
    float glide_ = 1;
    TweenPtr glideTween_;
    Rect lastRect_;
};

}  // namespace engine::ui
