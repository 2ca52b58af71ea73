// Keyboard play on the letter wheel. Each frame it reads the keys that went down and plays them on
// the wheel's own selection (LineDrawer), so the line and the preview follow as they do for a drag
// and the wheel's blocking rules (overlays, the compliment banner) hold for keys as for the finger:
//
//   a letter   selects the next slot holding it; a letter the wheel cannot give next shakes the
//              preview (or the wheel, while no word is formed) and changes nothing
//   Backspace  takes the last letter off          Enter   submits, as a released drag does
//   Escape     clears the word while one is formed (the back key of this frame is then used up);
//              with no word it is left to the screens as the back key
//   Space      the shuffle button                 Tab, ?, F1   the hint button
//   (Tab moves the focus ring in the menus; the arrows, Shift+Tab and Enter on a focused button are
//   the focus ring's here too: engine/ui/FocusNavigator.h)
//
// Keys typed while only the compliment banner holds the wheel up are kept, in order, every word of
// them (whole words, at most kMaxHeldKeys keys), and played in as soon as the banner has gone, so a
// fast typist loses nothing to the banner that follows every good word of a streak: a kept word
// that raises the next banner leaves the rest waiting for that one. Escape drops them. Under
// anything else (a dialog, the in-game menus, the level-clear banner, the curtain) keys are
// dropped, as the finger's touches are.
//
// It must update before the screen controller so that Escape can be taken from it; the in-game
// scene builds it with the wheel, ahead of the screens. Main thread only.
#pragma once

#include <cstddef>
#include <deque>

#include "engine/Component.h"
#include "engine/tween/Tween.h"
#include "engine/ui/Button.h"

namespace Quenlit::Glyphwell::UI {

class LineDrawer;
class TextPreViewUI;

class WheelKeyboard : public engine::Component {
  public:
    // The key the desktop backend and the script runner queue for the hint ('?', F1); Tab
    // (engine::Input::KeyTab) is the hint too.
    static constexpr char HINT_KEY = '?';
    // The most keys kept while the compliment banner shows: room for several of the longest
    // wheel's words (7 letters), with a few corrections and their Enters.
    static constexpr std::size_t kMaxHeldKeys = 64;

    // Set with the scene.
    LineDrawer* lineDrawer = nullptr;
    TextPreViewUI* textPreview = nullptr;
    engine::GameObject* wheelCentre = nullptr;  // shaken when a refused letter has no preview to shake
    engine::ui::Button* shuffleButton = nullptr;
    engine::ui::Button* hintButton = nullptr;
    float refuseShake = 18;  // canvas units sideways
    float refuseSeconds = 0.3f;

    // Letters refused since the scene began (the wheel could not give them next).
    int refusedLetters = 0;

    // The keys kept for the wheel while the compliment banner shows, oldest first.
    const std::deque<char>& HeldKeys() const { return _held; }

    std::string_view typeName() const override { return "WheelKeyboard"; }

  protected:
    void update() override;

  private:
    void play(char key);
    void hold(char key);
    void refuse();

    std::deque<char> _held;
    bool _dropping = false;  // a word too long for the room is being dropped, up to its Enter

    engine::TweenPtr _shake;
    engine::RectTransform* _shaken = nullptr;
    engine::Vector2 _shakenHome{};
};

}  // namespace Quenlit::Glyphwell::UI
