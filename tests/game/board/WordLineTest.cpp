// Word lines and cells: geometry, star cells, hints, the letter flight and the star bonus.
#include "tests/game/board/BoardFixture.h"

namespace boardtest {
namespace {

// Checks how a line of the grid lays out its cells and reveals them, through hints, a found word
// or an earlier find. Most tests load one word through singleLine, which fixes the cell side at
// 100 so that positions can be written as plain numbers; the star tests load three words, because
// they compare the star line with its neighbours. A cell counts as shown before its letter is
// visible, so the two are counted separately. Animations are followed by advancing the harness
// clock in steps chosen around their start and end times.
class WordLineTest : public BoardTest {
  protected:
    // A grid of one line with cell side 100 (the grid rectangle is sized so the height decides).
    LineWord* singleLine(const std::string& word, int starLine = -1, int starCells = 0,
                         std::int64_t bonus = 0) {
        const float rows = 1 + 0.8f;  // one row plus the top and bottom margins
        // A height of 180 over 1.8 rows gives cells of 100. The width of 2000 is far more than a
        // short word needs (CRANE takes 532), so it does not limit them.
        grid->transform().setSizeDelta({2000, 100 * rows});
        grid->Load({word}, {}, {}, starLine, starCells, bonus);
        return grid->lines.front();
    }
    static int shownCells(const LineWord* line) {
        int n = 0;
        for (const Cell* c : line->Cells()) n += c->IsShown ? 1 : 0;
        return n;
    }
    static int lettersVisible(const LineWord* line) {
        int n = 0;
        // Looks at the text, not at IsShown: during a flight a cell is already shown while its
        // text is still empty.
        for (const Cell* c : line->Cells()) n += c->Text().empty() ? 0 : 1;
        return n;
    }
};

TEST_F(WordLineTest, FiveLetterLineGeometry) {
    LineWord* line = singleLine("CRANE");
    ASSERT_FLOAT_EQ(line->CellSize(), 100);
    // Five cells of 100 and four gaps of 8: 500 + 32 = 532.
    EXPECT_NEAR(line->LineWidth(), 532, 1e-3);
    EXPECT_NEAR(line->transform().sizeDelta().x, 532, 1e-3);
    EXPECT_NEAR(line->transform().sizeDelta().y, 100, 1e-3);
    // The first centre is half a cell in; each next one is a cell and a gap further, 50 + 108 =
    // 158.
    const float xs[] = {50, 158, 266, 374, 482};
    ASSERT_EQ(line->Cells().size(), 5u);
    for (std::size_t k = 0; k < 5; ++k) {
        const Cell* cell = line->Cells()[k];
        // Centre of the cell in the line's frame (origin bottom-left).
        const engine::Vector2 centre = cell->transform().localPosition() - line->transform().rect().min();
        EXPECT_NEAR(centre.x, xs[k], 1e-3) << "cell " << k;
        EXPECT_NEAR(centre.y, 50, 1e-3) << "cell " << k;
        // The template cell is 80 wide, so its letter is scaled by 100 / 80 = 1.25 to fill a cell
        // of 100.
        EXPECT_NEAR(cell->m_LetterText->gameObject().transform().localScale().x, 1.25f, 1e-5);
        EXPECT_EQ(cell->Letter(), std::string(1, "CRANE"[k]));
        EXPECT_TRUE(cell->Text().empty()) << "letters stay hidden until found";
    }
}

TEST_F(WordLineTest, StarCellsOnlyOnTheStarLine) {
    grid->transform().setSizeDelta({600, 400});
    // The star line counts from 1, so 2 means lines[1], ACT; the 3 star cells cover its whole
    // length and 25 is the bonus.
    grid->Load({"CAT", "ACT", "TACT"}, {}, {}, 2, 3, 25);
    for (std::size_t i = 0; i < grid->lines.size(); ++i) {
        const LineWord* line = grid->lines[i];
        EXPECT_EQ(line->IsBonusLine(), i == 1);
        EXPECT_EQ(line->Bonus(), 25) << "every line carries the amount";
        for (const Cell* c : line->Cells()) EXPECT_EQ(c->IsBonusLetter(), i == 1) << line->Answer();
    }
    // A star line found earlier has no stars left to collect.
    grid->Load({"CAT", "ACT", "TACT"}, {}, {"act"}, 2, 3, 25);
    EXPECT_TRUE(grid->lines[1]->IsShown());
    for (const Cell* c : grid->lines[1]->Cells()) {
        EXPECT_FALSE(c->IsBonusLetter());
        EXPECT_EQ(c->Text(), c->Letter()) << "found earlier: shown at once";
    }
}

TEST_F(WordLineTest, HintsRevealFromTheLeftAndTheLastOneShowsTheLine) {
    LineWord* line = singleLine("CAT");
    line->ShowHint();
    EXPECT_EQ(shownCells(line), 1);
    EXPECT_EQ(line->Cells()[0]->Text(), "C");
    EXPECT_FALSE(line->IsShown());
    line->ShowHint();
    EXPECT_FALSE(line->IsShown());
    // The third hint reveals the last cell of CAT, which makes the whole line count as shown.
    line->ShowHint();
    EXPECT_TRUE(line->IsShown());
    EXPECT_EQ(services.count(services.sounds, "hint-applied"), 3);
    line->ShowHint();  // nothing left to reveal
    EXPECT_EQ(services.count(services.sounds, "hint-applied"), 3);

    // The tint fades in over m_HintFadeTime and the shake settles back in place.
    const engine::Vector2 restingPlace = line->Cells()[2]->transform().anchoredPosition();
    h.advance(0.3);
    for (const Cell* c : line->Cells()) EXPECT_FLOAT_EQ(c->m_HintOverlay->alpha(), 1);
    h.advance(1.2);
    EXPECT_NEAR(line->Cells()[2]->transform().anchoredPosition().x, restingPlace.x, 1e-3);
}

TEST_F(WordLineTest, FoundWordFliesInLetterByLetter) {
    LineWord* line = singleLine("CRANE");
    line->ShowAnswer();
    EXPECT_TRUE(line->IsShown());
    EXPECT_EQ(shownCells(line), 5);
    EXPECT_EQ(lettersVisible(line), 1) << "the first letter leaves at once";
    // The letter starts at the preview and lands in its cell.
    const Cell* first = line->Cells()[0];
    EXPECT_NE(first->m_LetterText->gameObject().parent(), &first->gameObject()) << "flies on the fly layer";
    // Letters leave 0.1 s apart, at 0, 0.1, 0.2, 0.3 and 0.4 s. At 0.35 s four have left; at 0.45
    // s the fifth has too.
    h.advance(0.35);
    EXPECT_EQ(lettersVisible(line), 4);
    h.advance(0.1);
    EXPECT_EQ(lettersVisible(line), 5) << "the last letter leaves 0.4 s after the first";
    h.advance(0.6);
    for (const Cell* c : line->Cells()) {
        EXPECT_EQ(c->m_LetterText->gameObject().parent(), &c->gameObject()) << "back in its cell";
        EXPECT_NEAR(c->m_LetterText->gameObject().transform().anchoredPosition().x, 0, 1e-3);
        EXPECT_NEAR(c->m_LetterText->gameObject().transform().localScale().x, 1.25f, 1e-4) << "pulse over";
        EXPECT_FALSE(c->IsAnimating());
    }
    EXPECT_FALSE(line->IsFilling());
}

TEST_F(WordLineTest, HintedLettersFlyAgainWhenTheWordIsTyped) {
    LineWord* line = singleLine("CRANE");
    line->ShowHint();
    line->ShowHint();
    // Lets the hint animations end, so that IsAnimating below can only come from the flight.
    h.advance(1.5);
    line->ShowAnswer();
    EXPECT_TRUE(line->Cells()[0]->IsAnimating());
    // Past 0.1 s, when the second letter takes off.
    h.advance(0.15);
    EXPECT_TRUE(line->Cells()[1]->IsAnimating()) << "the second hinted letter flies too";
}

TEST_F(WordLineTest, OnlyTheStarLinePaysItsBonus) {
    grid->transform().setSizeDelta({600, 400});
    services.balance = 10;
    grid->Load({"CAT", "ACT", "TACT"}, {}, {}, 2, 3, 25);
    // This line also carries the amount of 25, yet pays nothing because it is not the star line.
    grid->lines[0]->ShowAnswer();
    EXPECT_EQ(services.balance, 10);
    EXPECT_EQ(services.coinFlights, 0);
    grid->lines[1]->ShowAnswer();
    // 10 + 25, credited at once and not when the coins arrive: no time has been advanced.
    EXPECT_EQ(services.balance, 35);
    EXPECT_EQ(services.coinFlights, 1);
    ASSERT_FALSE(services.balanceShown.empty());
    EXPECT_EQ(services.balanceShown.back(), 35) << "the balance shown when the badge lands";
    h.advance(0.6);
    for (const Cell* c : grid->lines[1]->Cells())
        EXPECT_FALSE(c->m_StarImage->enabled()) << "stars collected";
}

}  // namespace
}  // namespace boardtest
