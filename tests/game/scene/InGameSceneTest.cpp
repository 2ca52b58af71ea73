// The in-game screen as its scene builder makes it: the level on the board with caption, price and
// balance, the wheel's geometry and touch radius from the look, the star line, and the board driven
// through the real pointer and the screen's buttons.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <tuple>

#include "anvil/accounts/AccountManager.h"
#include "engine/Input.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/board/Cell.h"
#include "game/board/InputBoardUI.h"
#include "game/board/LetterUI.h"
#include "game/board/LineDrawer.h"
#include "game/board/LineWord.h"
#include "game/board/TextPreViewUI.h"
#include "game/board/WheelKeyboard.h"
#include "game/board/WordRegion.h"
#include "game/level/GameLevelLoader.h"
#include "game/scene/BonusWordsScene.h"
#include "game/ui/InGameScreen.h"
#include "tests/game/scene/InGameTestSupport.h"

using namespace Quenlit::Glyphwell;
using engine::Vector2;

namespace {

class InGameSceneTest : public glwtest::InGameFixture {
  protected:
    // World centres of the slots that spell `word` on the wheel.
    std::vector<Vector2> slotsFor(const std::string& word) {
        std::vector<int> used;
        std::vector<Vector2> out;
        for (char c : word) {
            const int s = screen.wheel->SlotOfLetter(c, used);
            EXPECT_GE(s, 0) << c;
            if (s < 0) return out;
            used.push_back(s);
            out.push_back(screen.wheel->m_letterPositions[std::size_t(s)].xy());
        }
        return out;
    }
    std::string hudText(const char* path) {
        return harness->text(std::string("InGame/") + path).value_or("<none>");
    }
};

TEST_F(InGameSceneTest, OpensTheLevelWithCaptionHintPriceAndBalance) {
    open(120);
    EXPECT_EQ(hudText("TopBar/Caption"), "Level 120");
    EXPECT_EQ(hudText("HintButton/Price"), "120");
    harness->advance(1.1);  // the balance counts up to the player's coins
    EXPECT_EQ(hudText("TopBar/Coins/Amount"), "200");
    ASSERT_EQ(screen.grid->lines.size(), 4u);
    EXPECT_EQ(screen.grid->lines[0]->Answer(), "SEW");
    EXPECT_EQ(screen.grid->lines[3]->Answer(), "SWELL");
    for (auto* line : screen.grid->lines) EXPECT_FALSE(line->IsShown());

    // A configuration that lands after the level opened (the download) shows its own hint price,
    // the one a hint is charged at.
    const auto builtIn = Quenlit::Glyphwell::GameConfig::Config();
    auto downloaded = std::make_shared<Quenlit::Glyphwell::GameConfig>(*builtIn);
    downloaded->GamePlayConfigData->HintCoins = 77;
    Quenlit::Glyphwell::GameConfig::SetConfig(downloaded);
    harness->step(1);
    EXPECT_EQ(hudText("HintButton/Price"), "77");
    Quenlit::Glyphwell::GameConfig::SetConfig(builtIn);  // the configuration outlives this test
}

TEST_F(InGameSceneTest, WheelGeometryAndTouchRadiusComeFromTheLook) {
    open(1998);  // seven letters
    ASSERT_EQ(screen.wheel->m_letterPositions.size(), 7u);
    const Vector2 centre = screen.wheel->m_CenterAnchor->transform().position();
    EXPECT_NEAR(centre.x, look.wheelCentre.x, 0.01);
    EXPECT_NEAR(centre.y, look.wheelCentre.y, 0.01);
    for (const auto& p : screen.wheel->m_letterPositions)
        EXPECT_NEAR((p.xy() - centre).length(), look.letterRadius, 0.01);
    // Slot 0 at the top.
    EXPECT_NEAR(screen.wheel->m_letterPositions[0].x, centre.x, 0.01);
    EXPECT_GT(screen.wheel->m_letterPositions[0].y, centre.y);
    EXPECT_EQ(screen.lineDrawer->RADIUS, look.touchRadius);
    // Touch circles of neighbouring slots do not overlap, so a finger never means two letters.
    const float between =
        (screen.wheel->m_letterPositions[0] - screen.wheel->m_letterPositions[1]).xy().length();
    EXPECT_GT(between, 2 * look.touchRadius);
    // Every slot lies inside the area where dragging counts.
    for (const auto& p : screen.wheel->m_letterPositions)
        EXPECT_TRUE(screen.lineDrawer->m_InputBoardRT->containsWorldPoint(p.xy()));
}

struct StarCase {
    int level;
    bool star;
};
class StarLineTest : public InGameSceneTest, public ::testing::WithParamInterface<StarCase> {};

TEST_P(StarLineTest, OddLevelsFrameTheLastLinesCells) {
    open(GetParam().level);
    const auto& lines = screen.grid->lines;
    for (std::size_t i = 0; i < lines.size(); ++i) {
        const bool starLine = GetParam().star && i + 1 == lines.size();
        EXPECT_EQ(lines[i]->IsBonusLine(), starLine) << "line " << i;
        for (auto* cell : lines[i]->Cells()) EXPECT_EQ(cell->IsBonusLetter(), starLine) << "line " << i;
    }
}
INSTANTIATE_TEST_SUITE_P(Levels, StarLineTest, ::testing::Values(StarCase{121, true}, StarCase{120, false}));

TEST_F(InGameSceneTest, DraggingAWordFillsItsLineWithThePreviewInTheAnswerColour) {
    open(120);
    harness->drag(slotsFor("SEW"), 4);
    EXPECT_TRUE(screen.grid->lines[0]->IsShown());
    EXPECT_EQ(screen.preview->CurrentColor(), look.previewAnswer);
    harness->advance(1.0);
    std::string shown;
    for (auto* cell : screen.grid->lines[0]->Cells()) shown += cell->Text();
    EXPECT_EQ(shown, "SEW");
    EXPECT_EQ(session->FoundWords(), std::vector<std::string>{"SEW"});

    harness->drag(slotsFor("LWS"), 4);  // not a word
    EXPECT_EQ(screen.preview->CurrentColor(), look.previewWrong);
    harness->advance(1.0);
    harness->drag(slotsFor("SEW"), 4);  // again
    EXPECT_EQ(screen.preview->CurrentColor(), look.previewExist);
    // The toast says so, fades in, stays, and fades out again.
    EXPECT_EQ(harness->text("InGame/Toast"), "You've found this word already!");
    auto* toast = harness->find("InGame/Toast")->getComponent<engine::ui::CanvasGroup>();
    harness->advance(0.45);  // faded in, holding
    EXPECT_NEAR(toast->alpha(), 1.0f, 1e-3);
    harness->advance(1.0);
    EXPECT_NEAR(toast->alpha(), 0.0f, 1e-3);
}

// A quick swipe: the press and the first movement reach the game in one frame. The letter under the
// press point is still the word's first, whether the pointer ends that frame between two letters or
// already on the second.
TEST_F(InGameSceneTest, APressThatMovesInItsFirstFrameTakesTheLetterUnderThePress) {
    struct Case {
        const char* word;
        float firstMove;  // how far toward the second letter the pointer is at the end of the frame
        const char* afterFirstFrame;
    };
    for (const Case& c : {Case{"SWELL", 0.5f, "S"}, Case{"SWELL", 1.0f, "SW"}, Case{"SEW", 0.6f, "S"}}) {
        TearDown();
        SetUp();
        open(120);
        const std::vector<Vector2> slots = slotsFor(c.word);
        ASSERT_GE(slots.size(), 2u);
        engine::Input& input = harness->engine().input();
        input.queuePointerDown(slots[0]);
        input.queuePointerMove(slots[0] + (slots[1] - slots[0]) * c.firstMove);
        harness->step(1);
        EXPECT_EQ(screen.preview->GetText(), c.afterFirstFrame) << c.word << " " << c.firstMove;
        for (std::size_t k = 1; k < slots.size(); ++k) harness->moveTo(slots[k]);
        harness->release();
        harness->step(1);
        harness->advance(1.5);
        EXPECT_EQ(session->FoundWords(), std::vector<std::string>{c.word}) << c.word << " " << c.firstMove;
    }
}

// The preview spells the word with tiles like the wheel's, one over each character of its text, on
// a plate 50 wider than the text; found letters arc into the grid with the look's bend.
TEST_F(InGameSceneTest, PreviewTilesSpellTheWordAndFoundLettersArc) {
    open(120);
    const std::string word = screen.grid->lines[0]->Answer();  // a three-letter word
    ASSERT_EQ(word.size(), 3u);
    const auto slots = slotsFor(word);
    ASSERT_EQ(slots.size(), 3u);
    harness->press(slots[0]);
    harness->moveTo(slots[1]);
    harness->moveTo(slots[2]);
    ASSERT_EQ(screen.preview->GetText(), word);
    const engine::Rect plate = screen.preview->backgroundRT->worldRect();
    EXPECT_NEAR(plate.width, screen.preview->m_Text->preferredWidth() + 50, 1e-3);
    std::string spelled;
    float lastX = -1e9f;
    for (const auto* tile : screen.preview->m_Letters) {
        if (!tile->gameObject().activeInHierarchy()) continue;
        spelled += tile->Value();
        const engine::Rect r = tile->transform().worldRect();
        EXPECT_GT(r.center().x, lastX) << "left to right";
        lastX = r.center().x;
        EXPECT_GE(r.xMin(), plate.xMin()) << tile->Value();
        EXPECT_LE(r.xMax(), plate.xMax()) << tile->Value();
    }
    EXPECT_EQ(spelled, word);
    EXPECT_EQ(screen.preview->m_Text->color().a, 0) << "the tiles show the word, not the text under them";
    harness->release();
    EXPECT_FLOAT_EQ(look.flightBend, 0.3f * 78.0f / 0.35f);
    for (auto* cell : screen.grid->lines[0]->Cells()) EXPECT_FLOAT_EQ(cell->m_fFlightBend, look.flightBend);
}

TEST_F(InGameSceneTest, ABonusWordGoesToTheBonusBoxOnceAndTheSecondTimeToTheToast) {
    Scene::BonusWordsScene::BuildBox(harness->engine(), screen);
    open(120);  // bonus word SLEW
    harness->drag(slotsFor("SLEW"), 4);
    EXPECT_EQ(session->FoundBonusWords(), std::vector<std::string>{"SLEW"});
    for (auto* line : screen.grid->lines) EXPECT_FALSE(line->IsShown());
    EXPECT_NE(harness->text("InGame/Toast"), "You've already discovered this bonus word!");
    harness->advance(1.0);
    harness->drag(slotsFor("SLEW"), 4);
    EXPECT_EQ(session->FoundBonusWords(), std::vector<std::string>{"SLEW"});
    EXPECT_EQ(harness->text("InGame/Toast"), "You've already discovered this bonus word!");
}

TEST_F(InGameSceneTest, HintButtonCostsTheHintPriceOnlyWhileTheBalanceCoversIt) {
    open(120);
    ASSERT_TRUE(harness->tap("InGame/HintButton"));
    EXPECT_EQ(glwtest::playerCoins(), 80);
    harness->advance(1.1);
    EXPECT_EQ(hudText("TopBar/Coins/Amount"), "80");
    EXPECT_TRUE(screen.grid->lines[0]->Cells()[0]->IsShown);
    EXPECT_FALSE(screen.grid->lines[0]->Cells()[1]->IsShown);

    ASSERT_TRUE(harness->tap("InGame/HintButton"));  // 80 < 120
    EXPECT_EQ(glwtest::playerCoins(), 80);
    EXPECT_FALSE(screen.grid->lines[0]->Cells()[1]->IsShown);
}

TEST_F(InGameSceneTest, ADoubleClickOnHintBuysOneHint) {
    open(120);
    Quenlit::Anvil::Services::Accounts::AccountManager::Instance()->addCoins(400);  // 600: five hints' worth
    ASSERT_TRUE(harness->tap("InGame/HintButton"));
    ASSERT_TRUE(harness->tap("InGame/HintButton"));  // two frames later
    EXPECT_EQ(glwtest::playerCoins(), 480);
    // The hint key presses the same button, and counts as a press of it.
    harness->engine().input().queueKey(UI::WheelKeyboard::HINT_KEY);
    harness->step(1);
    EXPECT_EQ(glwtest::playerCoins(), 480) << "within the guard of the clicks";
    harness->advance(look.coinButtonRepeatGuard + 0.05);
    ASSERT_TRUE(harness->tap("InGame/HintButton"));
    EXPECT_EQ(glwtest::playerCoins(), 360) << "a press after a pause buys again";
}

TEST_F(InGameSceneTest, ShuffleButtonMovesTheTilesToANewArrangement) {
    open(1998);
    const std::vector<int> before = screen.wheel->indexes;
    ASSERT_TRUE(harness->tap("InGame/Shuffle"));
    EXPECT_NE(screen.wheel->indexes, before);
    harness->advance(look.shuffleSeconds + 0.1);
    const Vector2 centre = screen.wheel->m_CenterAnchor->transform().position();
    for (std::size_t s = 0; s < screen.wheel->indexes.size(); ++s) {
        const Vector2 tile = screen.wheel->TileInSlot(int(s))->transform().position();
        EXPECT_NEAR((tile - screen.wheel->m_letterPositions[s].xy()).length(), 0, 0.5) << "slot " << s;
        EXPECT_NEAR((tile - centre).length(), look.letterRadius, 0.5);
    }
}

TEST_F(InGameSceneTest, TheScreensPartsLieOnTheCanvasWithoutOverlapping) {
    open(1998);  // seven letters, fourteen words
    const engine::Rect canvas = harness->engine().canvas().rect();
    struct Part {
        const char* path;
        engine::Rect rect;
    };
    std::vector<Part> parts;
    for (const char* path :
         {"InGame/TopBar", "InGame/Grid", "InGame/Preview", "InGame/Wheel", "InGame/Shuffle",
          "InGame/HintButton", "InGame/AskAFriendsButton", "InGame/TopCenterButton", "InGame/Toast"}) {
        auto* o = harness->find(path);
        ASSERT_NE(o, nullptr) << path;
        parts.push_back({path, o->transform().worldRect()});
    }
    for (const Part& p : parts) {
        EXPECT_GE(p.rect.xMin(), canvas.xMin()) << p.path;
        EXPECT_LE(p.rect.xMax(), canvas.xMax()) << p.path;
        EXPECT_GE(p.rect.yMin(), canvas.yMin()) << p.path;
        EXPECT_LE(p.rect.yMax(), canvas.yMax()) << p.path;
    }
    for (std::size_t i = 0; i < parts.size(); ++i)
        for (std::size_t j = i + 1; j < parts.size(); ++j) {
            const engine::Rect& a = parts[i].rect;
            const engine::Rect& b = parts[j].rect;
            const bool overlap =
                a.xMin() < b.xMax() && b.xMin() < a.xMax() && a.yMin() < b.yMax() && b.yMin() < a.yMax();
            EXPECT_FALSE(overlap) << parts[i].path << " and " << parts[j].path;
        }
    // Every line of a full three-column level sits inside the grid, and on the panel behind it.
    const engine::Rect panel = harness->find("InGame/GridPanel")->transform().worldRect();
    for (auto* line : screen.grid->lines) {
        const engine::Rect r = line->transform().worldRect();
        EXPECT_TRUE(panel.xMin() < r.xMin() && r.xMax() < panel.xMax() && panel.yMin() < r.yMin() &&
                    r.yMax() < panel.yMax())
            << line->Answer();
    }
    const engine::Rect grid = harness->find("InGame/Grid")->transform().worldRect();
    for (auto* line : screen.grid->lines) {
        const engine::Rect r = line->transform().worldRect();
        EXPECT_GE(r.xMin(), grid.xMin() - 0.5f);
        EXPECT_LE(r.xMax(), grid.xMax() + 0.5f) << line->Answer();
        EXPECT_GE(r.yMin(), grid.yMin() - 0.5f);
        EXPECT_LE(r.yMax(), grid.yMax() + 0.5f) << line->Answer();
    }
}

// The hint button's bulb and price stand inside its ring, clear of it and of each other: the
// pill's farthest point (a rounded corner's edge) lies within the ring's inner edge.
TEST_F(InGameSceneTest, TheHintPriceSitsInsideTheHintButtonsRing) {
    open(120);
    auto* ring = harness->find("InGame/HintButton/Ring")->getComponent<engine::ui::Image>();
    const engine::Rect ringRect = ring->gameObject().transform().worldRect();
    const float inner = ringRect.width * 0.5f - ring->outlineWidth();
    auto* pill = harness->find("InGame/HintButton/Price")->getComponent<engine::ui::Image>();
    const engine::Rect price = pill->gameObject().transform().worldRect();
    const float r = std::min(pill->cornerRadius(), std::min(price.width, price.height) * 0.5f);
    for (float sx : {-1.0f, 1.0f})
        for (float sy : {-1.0f, 1.0f}) {
            const Vector2 cornerCentre{price.center().x + sx * (price.width * 0.5f - r),
                                       price.center().y + sy * (price.height * 0.5f - r)};
            EXPECT_LT((cornerCentre - ringRect.center()).length() + r, inner)
                << "the price pill reaches the ring at its " << (sy > 0 ? "top " : "bottom ")
                << (sx > 0 ? "right" : "left");
        }
    const engine::Rect bulb = harness->find("InGame/HintButton/Bulb")->transform().worldRect();
    EXPECT_LT((bulb.center() - ringRect.center()).length() + bulb.width * 0.5f, inner) << "the bulb";
    EXPECT_GT(bulb.yMin(), price.yMax()) << "the bulb stands above the price";
    auto* amount = harness->find("InGame/HintButton/Price")->getComponent<engine::ui::Text>();
    ASSERT_EQ(amount->text(), "120");
    EXPECT_LE(amount->preferredWidth(), price.width - 16) << "the price fits its pill";
}

// The panel behind the grid is the card the level's words are written on: every line on it, no
// more than a cell of card round them, whichever level came before and however the level arrived
// (the level flow hands the next level to the screen, not to the session).
struct PanelCase {
    const char* name;
    int first, next;
};
void PrintTo(const PanelCase& c, std::ostream* os) {
    *os << c.name;
}
class GridPanelTest : public InGameSceneTest, public ::testing::WithParamInterface<PanelCase> {};

TEST_P(GridPanelTest, ThePanelHoldsTheLinesOfTheLevelOnTheBoard) {
    open(GetParam().first);
    const auto* puzzle = GameLevelLoader::Instance()->GetPuzzle(GetParam().next);
    ASSERT_NE(puzzle, nullptr);
    screen.hud->LoadLevel(puzzle->answersMain, puzzle->answersBonus, {}, {}, puzzle->lettersUsed, -1, 0, 0);
    harness->step(1);
    ASSERT_EQ(screen.grid->lines.size(), puzzle->answersMain.size());
    engine::Rect box = screen.grid->lines.front()->transform().worldRect();
    for (auto* line : screen.grid->lines) {
        const engine::Rect r = line->transform().worldRect();
        const float x0 = std::min(box.xMin(), r.xMin()), y0 = std::min(box.yMin(), r.yMin());
        const float x1 = std::max(box.xMax(), r.xMax()), y1 = std::max(box.yMax(), r.yMax());
        box = {x0, y0, x1 - x0, y1 - y0};
    }
    const engine::Rect panel = harness->find("InGame/GridPanel")->transform().worldRect();
    const float cell = screen.grid->cellSize;
    for (const auto& [inside, outside, side] :
         {std::tuple{box.xMin(), panel.xMin(), "left"}, std::tuple{panel.xMax(), box.xMax(), "right"},
          std::tuple{box.yMin(), panel.yMin(), "bottom"}, std::tuple{panel.yMax(), box.yMax(), "top"}}) {
        EXPECT_GT(inside, outside) << side << ": a line sticks out of the panel";
        EXPECT_LT(inside - outside, cell) << side << ": more than a cell of empty panel";
    }
}

INSTANTIATE_TEST_SUITE_P(Levels, GridPanelTest,
                         ::testing::Values(PanelCase{"TwoWordsThenFour", 10, 11},
                                           PanelCase{"FourWordsThenTwo", 11, 10},
                                           PanelCase{"ThreeColumnsThenOne", 1998, 10},
                                           PanelCase{"OneColumnThenThree", 10, 1998}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
