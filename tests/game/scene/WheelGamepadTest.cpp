// The gamepad on the in-game screen: the d-pad walks a cursor round the wheel, A takes letters into
// the same selection a drag builds, the right trigger tries the word, X, Y and Start are the
// screen's buttons, and a dialog on top takes the pad away from the wheel.
#include <gtest/gtest.h>

#include <cmath>

#include "engine/Input.h"
#include "engine/ui/FocusNavigator.h"
#include "engine/ui/FocusScope.h"
#include "engine/ui/Image.h"
#include "game/board/Cell.h"
#include "game/board/InputBoardUI.h"
#include "game/board/LineDrawer.h"
#include "game/board/LineWord.h"
#include "game/board/TextPreViewUI.h"
#include "game/board/WheelGamepad.h"
#include "game/board/WordRegion.h"
#include "tests/game/scene/InGameTestSupport.h"

using namespace Quenlit::Glyphwell;
using engine::Vector2;
using Pad = engine::Input::PadButton;

namespace {

class WheelGamepadTest : public glwtest::InGameFixture {
  protected:
    void pad(Pad b) {
        harness->engine().input().queuePad(b);
        harness->step(1);
    }
    Vector2 slot(int s) const { return screen.wheel->m_letterPositions[std::size_t(s)].xy(); }
    int cursor() const { return screen.gamepad->CursorSlot(); }
    // Walks the cursor to `target` with the d-pad, as a player would: up or down while the letter is
    // higher or lower, then across.
    void walkTo(int target) {
        for (int i = 0; i < 12 && cursor() != target; ++i) {
            const Vector2 d = slot(target) - slot(cursor());
            if (std::abs(d.y) > 0.3f * d.length())
                pad(d.y > 0 ? Pad::Up : Pad::Down);
            else
                pad(d.x > 0 ? Pad::Right : Pad::Left);
        }
        ASSERT_EQ(cursor(), target) << "the d-pad reaches every letter";
    }
    void spell(const std::string& word) {
        std::vector<int> used;
        for (char c : word) {
            const int s = screen.wheel->SlotOfLetter(c, used);
            ASSERT_GE(s, 0) << c;
            walkTo(s);
            pad(Pad::A);
            used.push_back(s);
        }
    }
    UI::LineWord* lineOf(const std::string& word) const {
        for (auto* line : screen.grid->lines)
            if (line->Answer() == word) return line;
        return nullptr;
    }
};

TEST_F(WheelGamepadTest, TheCursorShowsOnTheTopLetterAndTheDPadWalksTheWheel) {
    open(120);  // five letters round the wheel
    EXPECT_FALSE(screen.gamepad->CursorShown());
    pad(Pad::Left);
    EXPECT_TRUE(screen.gamepad->CursorShown()) << "the first press only shows the cursor";
    EXPECT_EQ(cursor(), 0);
    EXPECT_TRUE(screen.gamepad->cursor->getComponent<engine::ui::Image>()->enabled());
    pad(Pad::Left);
    EXPECT_LT(slot(cursor()).x, slot(0).x) << "left of the top letter";
    pad(Pad::Down);
    pad(Pad::Down);
    float lowest = slot(0).y;
    for (std::size_t s = 0; s < screen.wheel->m_letterPositions.size(); ++s)
        lowest = std::min(lowest, slot(int(s)).y);
    EXPECT_NEAR(slot(cursor()).y, lowest, 1e-3) << "down to the bottom of the wheel";
    harness->advance(0.3);
    const Vector2 at = screen.gamepad->cursor->transform().position();
    EXPECT_NEAR(at.x, slot(cursor()).x, 1) << "the ring glides round the letter";
    EXPECT_NEAR(at.y, slot(cursor()).y, 1);

    harness->moveTo({10, 10});
    harness->step(1);
    EXPECT_FALSE(screen.gamepad->CursorShown()) << "the mouse hides it";
}

TEST_F(WheelGamepadTest, ATakesLettersAndTheRightTriggerTriesTheWord) {
    open(120);
    pad(Pad::Up);
    spell("SWE");
    EXPECT_EQ(screen.preview->GetText(), "SWE");
    // A on the letter taken last takes it back; A on one taken before is refused.
    pad(Pad::A);
    EXPECT_EQ(screen.preview->GetText(), "SW");
    walkTo(screen.lineDrawer->currentIndexes.front());
    pad(Pad::A);
    EXPECT_EQ(screen.preview->GetText(), "SW");
    spell("ELL");
    EXPECT_EQ(screen.preview->GetText(), "SWELL");
    EXPECT_FALSE(lineOf("SWELL")->IsShown());
    pad(Pad::RightTrigger);
    EXPECT_TRUE(lineOf("SWELL")->IsShown());
    harness->advance(1.5);
    EXPECT_EQ(session->FoundWords(), std::vector<std::string>{"SWELL"});
}

TEST_F(WheelGamepadTest, XShufflesYHintsAndStartOpensTheOptions) {
    open(120);
    int options = 0;
    screen.settingsButton->onClick.addListener([&options] { ++options; });
    pad(Pad::Up);
    spell("SE");
    const std::string before = screen.wheel->panWord;
    pad(Pad::X);
    EXPECT_NE(screen.wheel->panWord, before);
    EXPECT_TRUE(screen.lineDrawer->currentIndexes.empty()) << "the word half formed goes with the shuffle";
    harness->advance(1.0);
    pad(Pad::Y);
    harness->advance(1.0);
    int shownCells = 0;
    for (auto* line : screen.grid->lines)
        for (auto* cell : line->Cells()) shownCells += cell->Text().empty() ? 0 : 1;
    EXPECT_EQ(shownCells, 1) << "one letter revealed";
    pad(Pad::Start);
    EXPECT_EQ(options, 1);
}

TEST_F(WheelGamepadTest, ADialogOnTopTakesThePadFromTheWheel) {
    open(120);
    // A dialog: a blocker over the screen, a panel with one button.
    engine::GameObject* dialog = harness->scene().createObject("Dialog");
    dialog->transform().stretch();
    dialog->addComponent<engine::ui::Image>(engine::Color(0, 0, 0, 0.6f));
    engine::GameObject* ok = harness->scene().createObject("Ok", dialog);
    ok->transform().setRect({0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {300, 120});
    ok->addComponent<engine::ui::Image>();
    int presses = 0;
    ok->addComponent<engine::ui::Button>()->onClick.addListener([&presses] { ++presses; });
    dialog->addComponent<engine::ui::FocusScope>()->primary = ok->getComponent<engine::ui::Button>();
    harness->step(1);

    const std::string before = screen.wheel->panWord;
    pad(Pad::X);
    pad(Pad::Up);
    EXPECT_EQ(screen.wheel->panWord, before) << "no shuffle behind the dialog";
    EXPECT_FALSE(screen.gamepad->CursorShown());
    pad(Pad::A);
    EXPECT_EQ(presses, 1) << "A presses the dialog's button";
    EXPECT_TRUE(screen.lineDrawer->currentIndexes.empty());

    dialog->setActive(false);
    harness->step(1);
    pad(Pad::Up);
    EXPECT_TRUE(screen.gamepad->CursorShown()) << "the wheel has the pad again";
}

}  // namespace
