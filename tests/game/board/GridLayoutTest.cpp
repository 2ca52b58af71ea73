// Where the grid puts its lines and how big it makes the cells.
#include <optional>

#include "tests/game/board/BoardFixture.h"

namespace boardtest {
namespace {

// Word i repeats one letter, so {3, 4} gives "AAA" and "BBBB". The letters start again after 26
// words, so longer lists can contain duplicates.
std::vector<std::string> wordsOfLengths(const std::vector<int>& lengths) {
    std::vector<std::string> words;
    for (std::size_t i = 0; i < lengths.size(); ++i)
        words.push_back(std::string(static_cast<std::size_t>(lengths[i]), static_cast<char>('A' + i % 26)));
    return words;
}

// The entries of linesPerColumn must add up to the number of lengths, because the test uses them
// to index the lines without a bounds check. The first entry is also the expected row count.
struct LayoutCase {
    const char* name;
    std::vector<int> lengths;
    engine::Vector2 size;
    std::vector<int> linesPerColumn;
    bool widthLimited;  // the width, not the height, decides the cell size
};

class GridLayoutTest : public BoardTest {
  protected:
    void loadWords(const std::vector<int>& lengths, engine::Vector2 size) {
        grid->transform().setSizeDelta(size);
        // The grid is loaded directly, without the wheel, so only the words and the size affect
        // the layout.
        grid->Load(wordsOfLengths(lengths), {}, {}, -1, 0, 0);
    }
    // The checks treat this as the lower left corner of the line, with y growing upwards: x +
    // width is the right edge and y + cell size the top.
    engine::Vector2 pos(std::size_t i) const { return grid->lines[i]->transform().anchoredPosition(); }
    float width(std::size_t i) const { return grid->lines[i]->LineWidth(); }
};

class GridLayout : public GridLayoutTest, public ::testing::WithParamInterface<LayoutCase> {};

TEST_P(GridLayout, ColumnsRowsAndMargins) {
    const LayoutCase& c = GetParam();
    loadWords(c.lengths, c.size);
    const float W = c.size.x, H = c.size.y, s = grid->cellSize;
    ASSERT_EQ(grid->lines.size(), c.lengths.size());
    EXPECT_EQ(grid->numCol, static_cast<int>(c.linesPerColumn.size()));
    EXPECT_EQ(grid->numRow, c.linesPerColumn.front());
    EXPECT_LE(s, WordRegion::Const::CELL_MAX_SIZE);

    // Walk the columns: lines fill them top to bottom in list order.
    std::size_t i = 0;
    // The starting value is never compared, since the gap is checked only from the second column
    // on.
    float previousRight = -1;
    for (std::size_t col = 0; col < c.linesPerColumn.size(); ++col) {
        // Read before the inner loop moves i, so this is the x of the column's top line, which the
        // others in the column must share when there are several columns.
        const float x = pos(i).x;
        for (int r = 0; r < c.linesPerColumn[col]; ++r, ++i) {
            if (grid->numCol == 1) {
                EXPECT_NEAR(pos(i).x, W * 0.5f - width(i) * 0.5f, 0.01f) << "line " << i << " is centred";
            } else {
                EXPECT_NEAR(pos(i).x, x, 0.01f) << "line " << i << " is left-aligned in column " << col;
            }
            if (r > 0) {
                EXPECT_LT(pos(i).y, pos(i - 1).y) << "line " << i << " is below the one before";
            }
            EXPECT_NEAR(grid->lines[i]->CellSize(), s, 1e-4f);
        }
        if (grid->numCol > 1 && col > 0) {
            // The gap is measured from the right end of the previous column's last line, so that
            // line has to be the widest of its column. The cases ensure this by listing lengths in
            // ascending order.
            EXPECT_NEAR(x, previousRight + WordRegion::Const::COL_GAP_COEF * s, 0.01f)
                << "gap before column " << col;
        }
        // Finds the last line of this column, limited to the last line of the grid for a short
        // final column. With 5 lines in rows of 3, column 0 gives 3 * 1 - 1 = 2, and column 1
        // gives 5, which becomes 4.
        previousRight = x + width(static_cast<std::size_t>(grid->numRow) * (col + 1) - 1 < grid->lines.size()
                                      ? static_cast<std::size_t>(grid->numRow) * (col + 1) - 1
                                      : grid->lines.size() - 1);
    }
    EXPECT_EQ(i, grid->lines.size());

    const float top = pos(0).y + s;
    // The first column is always full, so its last line marks the lowest row even when later
    // columns are shorter.
    const float bottom = pos(static_cast<std::size_t>(grid->numRow) - 1).y;
    if (s >= WordRegion::Const::CELL_MAX_SIZE) return;  // capped: the margins grow, nothing more to say
    if (grid->numCol == 1) {
        EXPECT_EQ(grid->hasLongLine, c.widthLimited);
        if (c.widthLimited) {
            EXPECT_NEAR(width(grid->lines.size() - 1), W, 0.05f) << "the long last line fills the width";
            // The height left over goes into the gaps, so the space under the last row equals the
            // space above the first.
            EXPECT_NEAR(bottom, H - top, 0.05f) << "rows spread with equal gaps";
        } else {
            // When the height decides, the top and bottom margins scale with the cell instead of
            // taking up leftover space.
            EXPECT_NEAR(bottom, WordRegion::Const::COL_GAP_COEF * s, 0.01f);
            EXPECT_NEAR(H - top, WordRegion::Const::COL_GAP_COEF * s, 0.05f);
        }
    } else {
        // After the loop this is the right edge of the last column, and so of the whole grid.
        const float right = previousRight;
        if (c.widthLimited) {
            EXPECT_NEAR(pos(0).x, 0, 1e-4f);
            EXPECT_NEAR(right, W, 0.05f);
        } else {
            EXPECT_NEAR(pos(0).x, W - right, 0.05f) << "a height-limited grid is centred";
        }
        EXPECT_NEAR(bottom, H - top, 0.05f);
    }
}

// The same five words appear at heights 600 and 250, which moves the limit from width to height
// while the columns stay 3 and 2. Keep the lengths ascending in new cases, as the column edges are
// taken from the last lines.
INSTANTIATE_TEST_SUITE_P(
    Levels, GridLayout,
    ::testing::Values(
        LayoutCase{"three_words", {3, 4, 5}, {600, 400}, {3}, false},
        LayoutCase{"four_words_one_column", {3, 3, 4, 4}, {600, 500}, {4}, false},
        LayoutCase{"one_long_last_word", {3, 4, 9}, {600, 400}, {3}, true},
        LayoutCase{"five_words_two_columns", {3, 3, 4, 4, 5}, {900, 600}, {3, 2}, true},
        LayoutCase{"five_words_height_limited", {3, 3, 4, 4, 5}, {900, 250}, {3, 2}, false},
        LayoutCase{"ten_words_two_columns", {3, 3, 3, 4, 4, 4, 4, 5, 5, 6}, {1000, 700}, {5, 5}, true},
        LayoutCase{"two_columns_height_limited", {3, 3, 4, 4, 5, 5}, {1000, 300}, {3, 3}, false},
        LayoutCase{
            "eleven_words_three_columns", {3, 3, 3, 3, 4, 4, 4, 4, 5, 5, 6}, {1000, 700}, {4, 4, 3}, true}),
    [](const ::testing::TestParamInfo<LayoutCase>& info) { return std::string(info.param.name); });

// The figures worked out by hand for three words of 3, 4 and 5 letters in a 600 × 400 grid.
TEST_F(GridLayoutTest, ThreeWordsInSixHundredByFourHundred) {
    // The height decides: three cells, two row gaps of 0.08 cell and two margins of 0.4 cell make
    // 3.96 cells, and 400 / 3.96 = 101.01. The bottom line then sits at 0.4 * 101.01 = 40.40, and
    // each line above it is 1.08 * 101.01 = 109.09 higher.
    loadWords({3, 4, 5}, {600, 400});
    EXPECT_NEAR(grid->cellSize, 101.01f, 0.01f);
    EXPECT_FALSE(grid->hasLongLine);
    const float ys[] = {258.59f, 149.49f, 40.40f};
    for (std::size_t i = 0; i < 3; ++i) {
        EXPECT_NEAR(pos(i).y, ys[i], 0.01f) << "line " << i;
        EXPECT_NEAR(pos(i).x + width(i) * 0.5f, 300, 0.01f) << "line " << i;
    }
}

TEST_F(GridLayoutTest, CellsAreCappedAt120) {
    // By the same sum the height alone would allow 2000 / 3.96, about 505, so the cap is what
    // decides here.
    loadWords({3, 3, 3}, {2000, 2000});
    EXPECT_FLOAT_EQ(grid->cellSize, 120);
    for (const LineWord* l : grid->lines) EXPECT_FLOAT_EQ(l->CellSize(), 120);
}

TEST_F(GridLayoutTest, PreviousLevelLeavesNoTrace) {
    // A one-column level laid out as if first, after a width-limited one.
    loadWords({3, 4, 5}, {600, 400});
    std::vector<engine::Vector2> first;
    // Positions are copied out because the line objects are reused, and the next load moves them.
    for (std::size_t i = 0; i < grid->lines.size(); ++i) first.push_back(pos(i));
    const float firstCell = grid->cellSize;
    loadWords({3, 4, 9}, {600, 400});
    ASSERT_TRUE(grid->hasLongLine);
    loadWords({3, 4, 5}, {600, 400});
    EXPECT_FALSE(grid->hasLongLine);
    EXPECT_FLOAT_EQ(grid->cellSize, firstCell);
    for (std::size_t i = 0; i < first.size(); ++i) {
        EXPECT_NEAR(pos(i).x, first[i].x, 1e-3f);
        EXPECT_NEAR(pos(i).y, first[i].y, 1e-3f);
    }

    // A width-limited two-column level starts at x = 0 after a centred one.
    loadWords({3, 3, 4, 4, 5, 5}, {1000, 300});
    // The level before must leave an offset above zero; otherwise the check for 0 below would pass
    // even if the value were never reset.
    ASSERT_GT(grid->startFirstColX, 0);
    loadWords({3, 3, 4, 4, 5, 6}, {600, 800});
    EXPECT_FLOAT_EQ(grid->startFirstColX, 0);
    EXPECT_FLOAT_EQ(pos(0).x, 0);
}

TEST_F(GridLayoutTest, LinesComeBackFromThePool) {
    loadWords({3, 4, 5, 6}, {600, 400});
    std::vector<LineWord*> before = grid->lines;
    std::vector<Cell*> cellsBefore;
    for (LineWord* l : before) cellsBefore.insert(cellsBefore.end(), l->Cells().begin(), l->Cells().end());
    // The lengths are reversed, so the level again needs four lines and 3 + 4 + 5 + 6 = 18 cells,
    // exactly what the first one gave back.
    loadWords({6, 5, 4, 3}, {600, 400});
    // The same objects serve the new level; nothing new was made.
    std::vector<LineWord*> after = grid->lines;
    // Sorted by address, because only the set of objects has to match. The pool may hand them out
    // in another order, and a cell may end up in a different line.
    std::sort(before.begin(), before.end());
    std::sort(after.begin(), after.end());
    EXPECT_EQ(before, after);
    std::vector<Cell*> cellsAfter;
    for (LineWord* l : grid->lines) cellsAfter.insert(cellsAfter.end(), l->Cells().begin(), l->Cells().end());
    std::sort(cellsBefore.begin(), cellsBefore.end());
    std::sort(cellsAfter.begin(), cellsAfter.end());
    EXPECT_EQ(cellsBefore, cellsAfter);
}

TEST_F(GridLayoutTest, EmptyWordListKeepsThePreviousLevel) {
    loadWords({3, 4, 5}, {600, 400});
    const std::vector<LineWord*> before = grid->lines;
    // With no words the call leaves lines and numWords as the three-word level set them, and the
    // "XYZ" passed second does not end up in validWords.
    grid->Load({}, {"XYZ"}, {}, -1, 0, 0);
    EXPECT_EQ(grid->lines, before);
    EXPECT_TRUE(grid->validWords.empty());
    EXPECT_EQ(grid->numWords, 3);
}

}  // namespace
}  // namespace boardtest
