// The gamepad on the letter wheel. While the in-game screen is the screen on top (its FocusScope
// plays the keys, so the focus ring leaves the pad to it), each frame it reads the pad buttons that
// went down and plays them on the wheel's own selection (LineDrawer), as a drag or the keys do:
//
//   d-pad, left stick   moves a cursor (a ring round a letter) to the nearest letter that way; the
//                       first press only shows it, on the top letter
//   A                   takes the letter under the cursor (the one taken last: takes it back; one
//                       already in the word: refused, the cursor shakes)
//   X                   the shuffle button (the word half formed goes, as with the mouse)
//   Y                   the hint button           right trigger   tries the word
//   Start               the options button (the in-game options)
// B is the back key (engine Input): it clears a word in progress (WheelKeyboard), else goes to
// the screens. The cursor hides when the pointer moves or a key is typed, until the pad is used
// again. Main thread only.
#pragma once

#include "engine/Component.h"
#include "engine/Math.h"
#include "engine/tween/Tween.h"
#include "engine/ui/Button.h"

namespace engine::ui {
class FocusScope;
class Image;
}  // namespace engine::ui

namespace Quenlit::Glyphwell::UI {

class InputBoardUI;
class LineDrawer;

class WheelGamepad : public engine::Component {
  public:
    // Set with the scene.
    LineDrawer* lineDrawer = nullptr;
    InputBoardUI* wheel = nullptr;
    engine::ui::FocusScope* screenScope = nullptr;  // the in-game screen's: the pad plays only on top
    engine::ui::Button* shuffleButton = nullptr;
    engine::ui::Button* hintButton = nullptr;
    engine::ui::Button* optionsButton = nullptr;
    engine::GameObject* cursor = nullptr;  // under the wheel's centre, with an Image ring
    float cursorSeconds = 0.1f;            // gliding to the next letter
    float refuseShake = 14;
    float refuseSeconds = 0.3f;

    // The slot under the cursor, and whether the cursor shows.
    int CursorSlot() const { return _slot; }
    bool CursorShown() const { return _shown; }

    std::string_view typeName() const override { return "WheelGamepad"; }

  protected:
    void update() override;

  private:
    bool onTop() const;
    void show(bool shown);
    void moveCursor(engine::Vector2 direction);
    void placeCursor(bool animated);
    void take();
    void refuse();

    int _slot = 0;
    bool _shown = false;
    engine::TweenPtr _glide;
    engine::TweenPtr _shake;
};

}  // namespace Quenlit::Glyphwell::UI
