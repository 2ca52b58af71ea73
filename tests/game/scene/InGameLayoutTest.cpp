// The in-game screen in a wide window: grid and wheel side by side inside the window, the wheel's
// touch points following its tiles, and the portrait layout back when the window turns again.
#include <gtest/gtest.h>

#include <algorithm>

#include "game/board/InputBoardUI.h"
#include "game/board/LetterUI.h"
#include "game/board/LineDrawer.h"
#include "game/board/LineWord.h"
#include "game/board/WordRegion.h"
#include "game/scene/InGameLayout.h"
#include "tests/game/scene/InGameTestSupport.h"

using namespace Quenlit::Glyphwell;
using engine::Rect;
using engine::Vector2;

namespace {

class InGameLayoutTest : public glwtest::InGameFixture {
  protected:
    void windowOf(float w, float h) {
        harness->engine().canvas().setScreenSize({w, h});
        harness->step(2);
    }
    Rect worldRectOf(engine::GameObject* o) const { return o->transform().worldRect(); }
    static bool inside(const Rect& inner, const Rect& outer) {
        return inner.x >= outer.x - 0.5f && inner.y >= outer.y - 0.5f &&
               inner.xMax() <= outer.xMax() + 0.5f && inner.yMax() <= outer.yMax() + 0.5f;
    }
    // Every slot's touch point is where its tile stands.
    void expectSlotsUnderTiles() {
        for (std::size_t s = 0; s < screen.wheel->m_letterPositions.size(); ++s) {
            UI::LetterUI* tile = screen.wheel->TileInSlot(static_cast<int>(s));
            ASSERT_NE(tile, nullptr);
            const Vector2 at = tile->transform().worldRect().center();
            EXPECT_NEAR((screen.wheel->m_letterPositions[s].xy() - at).length(), 0, 1.0f) << "slot " << s;
        }
    }
    std::vector<Vector2> slotsFor(const std::string& word) {
        std::vector<int> used;
        std::vector<Vector2> out;
        for (char c : word) {
            const int s = screen.wheel->SlotOfLetter(c, used);
            used.push_back(s);
            out.push_back(screen.wheel->m_letterPositions[std::size_t(s)].xy());
        }
        return out;
    }
};

TEST_F(InGameLayoutTest, AWideWindowPutsGridAndWheelSideBySideAndATallOneTakesThemBack) {
    open(120);
    const Vector2 portraitWheel = worldRectOf(&screen.wheel->gameObject()).center();
    const Rect portraitGrid = worldRectOf(&screen.grid->gameObject());

    for (Vector2 size : {Vector2{1920, 1080}, Vector2{1280, 720}, Vector2{1000, 900}}) {
        windowOf(size.x, size.y);
        ASSERT_TRUE(screen.layout->IsLandscape());
        const Rect window = harness->engine().canvas().visibleRect();
        const Rect grid = screen.gridPanel->transform().worldRect();
        const Rect wheel = worldRectOf(&screen.wheel->gameObject());
        EXPECT_LT(grid.xMax(), wheel.x) << size.x << "x" << size.y << ": the grid left of the wheel";
        EXPECT_TRUE(inside(grid, window)) << size.x << "x" << size.y;
        EXPECT_TRUE(inside(wheel, window)) << size.x << "x" << size.y;
        for (engine::ui::Button* b : {screen.shuffleButton, screen.hintButton, screen.settingsButton})
            EXPECT_TRUE(inside(worldRectOf(&b->gameObject()), window)) << b->gameObject().name();
        EXPECT_NEAR(screen.lineDrawer->RADIUS,
                    look.touchRadius * screen.layout->ZoneScale(Scene::InGameLayout::Zone::Wheel), 1e-3);
        expectSlotsUnderTiles();
    }

    // A word dragged in the wide layout is found.
    harness->drag(slotsFor("SEW"), 4);
    EXPECT_TRUE(screen.grid->lines[0]->IsShown());

    windowOf(540, 960);
    EXPECT_FALSE(screen.layout->IsLandscape());
    EXPECT_NEAR((worldRectOf(&screen.wheel->gameObject()).center() - portraitWheel).length(), 0, 1e-3);
    EXPECT_NEAR(worldRectOf(&screen.grid->gameObject()).x, portraitGrid.x, 1e-3);
    EXPECT_FLOAT_EQ(screen.lineDrawer->RADIUS, look.touchRadius);
    expectSlotsUnderTiles();
}

// A word in progress while the window changes shape: its line is drawn through its letters where
// they now stand, whether the word was typed or is being dragged with the finger still down.
struct ResizeCase {
    const char* name;
    bool dragged;
};
void PrintTo(const ResizeCase& c, std::ostream* os) {
    *os << c.name;
}
class WordDuringResizeTest : public InGameLayoutTest, public ::testing::WithParamInterface<ResizeCase> {};

TEST_P(WordDuringResizeTest, TheLineFollowsTheLettersToTheirNewPlaces) {
    open(12);
    const std::string word = "DEBT";
    if (GetParam().dragged) {
        const std::vector<Vector2> at = slotsFor(word);
        harness->press(at[0]);
        for (std::size_t i = 1; i < at.size(); ++i) harness->moveTo(at[i]);
    } else {
        for (char c : word) harness->engine().input().queueKey(c);
        harness->step(1);
    }
    ASSERT_EQ(screen.lineDrawer->currentIndexes.size(), word.size());

    windowOf(1920, 1080);
    ASSERT_TRUE(screen.layout->IsLandscape());
    const std::vector<Vector2>& drawn = screen.lineDrawer->lineRenderer->points();
    ASSERT_GE(drawn.size(), 2u) << "the word keeps its line";
    // Every letter of the word is on the line, and the line goes nowhere else than the wheel.
    for (int slot : screen.lineDrawer->currentIndexes) {
        const Vector2 letter = screen.wheel->m_letterPositions[std::size_t(slot)].xy();
        float nearest = 1e9f;
        for (const Vector2& p : drawn) nearest = std::min(nearest, (p - letter).length());
        EXPECT_LT(nearest, 1.0f) << "slot " << slot;
    }
    const Rect wheel = worldRectOf(&screen.wheel->gameObject());
    for (const Vector2& p : drawn) EXPECT_TRUE(wheel.contains(p)) << p.x << "," << p.y;
    harness->step(3);
    EXPECT_EQ(screen.lineDrawer->currentIndexes.size(), word.size()) << "a held finger picks up nothing new";

    // The word goes on as it would have: Enter or the release finds it.
    if (GetParam().dragged)
        harness->release();
    else {
        harness->engine().input().queueKey('\n');
        harness->step(1);
    }
    EXPECT_TRUE(screen.grid->lines[2]->IsShown());
}

INSTANTIATE_TEST_SUITE_P(Ways, WordDuringResizeTest,
                         ::testing::Values(ResizeCase{"Typed", false}, ResizeCase{"Dragged", true}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
