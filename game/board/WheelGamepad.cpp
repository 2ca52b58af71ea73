#include "game/board/WheelGamepad.h"

#include <algorithm>
#include <limits>

#include "engine/Engine.h"
#include "engine/Input.h"
#include "engine/tween/TweenShortcuts.h"
#include "engine/ui/FocusNavigator.h"
#include "engine/ui/Image.h"
#include "game/board/InputBoardUI.h"
#include "game/board/LineDrawer.h"

namespace Quenlit::Glyphwell::UI {

using Pad = engine::Input::PadButton;

bool WheelGamepad::onTop() const {
    if (screenScope == nullptr) return true;
    engine::ui::FocusScope* top = nullptr;
    engine().focus().reachable(&top);
    return top == screenScope;
}

void WheelGamepad::update() {
    if (lineDrawer == nullptr || wheel == nullptr) return;
    engine::Input& input = engine().input();
    // The pointer or the keys are back: the cursor goes until the pad is used again.
    if (_shown && (input.pointerDown() || input.pointerDelta().sqrLength() > 0 || !input.keysDown().empty()))
        show(false);
    if (input.padDown().empty()) return;
    if (!lineDrawer->AcceptsInput() || !onTop()) return;
    const int slots = static_cast<int>(wheel->m_letterLocalPositions.size());
    if (_slot >= slots) _slot = 0;
    for (Pad b : input.padDown()) {
        switch (b) {
            case Pad::Up:
            case Pad::Down:
            case Pad::Left:
            case Pad::Right: {
                if (!_shown) {
                    show(true);
                    break;
                }
                const engine::Vector2 d = b == Pad::Up     ? engine::Vector2{0, 1}
                                          : b == Pad::Down ? engine::Vector2{0, -1}
                                          : b == Pad::Left ? engine::Vector2{-1, 0}
                                                           : engine::Vector2{1, 0};
                moveCursor(d);
                break;
            }
            case Pad::A:
                if (!_shown)
                    show(true);
                else
                    take();
                break;
            case Pad::X:
                // The shuffle moves letters between slots: a word half formed would change under the
                // player, so it goes, as it does when the button is pressed with the mouse.
                lineDrawer->ClearWord();
                if (shuffleButton != nullptr) shuffleButton->click();
                break;
            case Pad::Y:
                if (hintButton != nullptr) hintButton->click();
                break;
            case Pad::RightTrigger:
                lineDrawer->SubmitWord();
                break;
            case Pad::Start:
                if (optionsButton != nullptr) optionsButton->click();
                return;  // the options are on top now
            case Pad::B:
                break;  // the back key
        }
        if (!lineDrawer->AcceptsInput()) return;  // the word filled the grid, or a banner came up
    }
}

void WheelGamepad::show(bool shown) {
    _shown = shown;
    if (cursor == nullptr) return;
    if (auto* ring = cursor->getComponent<engine::ui::Image>()) ring->setEnabled(shown);
    if (shown) placeCursor(false);
}

void WheelGamepad::moveCursor(engine::Vector2 direction) {
    const auto& slots = wheel->m_letterLocalPositions;
    if (slots.empty()) return;
    const engine::Vector2 from = slots[static_cast<std::size_t>(_slot)].xy();
    int best = -1;
    float bestScore = std::numeric_limits<float>::max();
    for (std::size_t s = 0; s < slots.size(); ++s) {
        if (static_cast<int>(s) == _slot) continue;
        const engine::Vector2 d = slots[s].xy() - from;
        const float along = d.x * direction.x + d.y * direction.y;
        if (along <= 1e-3f) continue;  // not that way
        const float across = std::abs(d.x * direction.y - d.y * direction.x);
        // Straight ahead beats off to the side; equal ones go to the lower slot.
        const float score = along + 2 * across;
        if (score < bestScore - 1e-3f) {
            bestScore = score;
            best = static_cast<int>(s);
        }
    }
    if (best < 0) return;
    _slot = best;
    placeCursor(true);
}

void WheelGamepad::placeCursor(bool animated) {
    if (cursor == nullptr || wheel->m_letterLocalPositions.empty()) return;
    const engine::Vector2 at = wheel->m_letterLocalPositions[static_cast<std::size_t>(_slot)].xy();
    engine::RectTransform& t = cursor->transform();
    cursor->setAsLastSibling();  // over the tiles, which a new level puts back under the centre
    if (_glide) _glide->kill();
    _glide.reset();
    if (animated && cursorSeconds > 0)
        _glide = engine::anchorMoveTo(t, at, cursorSeconds);
    else
        t.setAnchoredPosition(at);
}

void WheelGamepad::take() {
    const auto& used = lineDrawer->currentIndexes;
    if (!used.empty() && used.back() == _slot) {
        lineDrawer->EraseLetter();  // the letter taken last: taken back, as a drag going back does
        return;
    }
    if (!lineDrawer->TakeSlot(_slot)) refuse();
}

void WheelGamepad::refuse() {
    if (cursor == nullptr) return;
    if (_shake) _shake->kill();
    cursor->transform().setLocalScale({1, 1, 1});
    _shake = engine::punchScale(cursor->transform(), {0.18f, 0.18f, 0}, refuseSeconds, 6, 1);
}

}  // namespace Quenlit::Glyphwell::UI
