// The level select: which chapters are unlocked, which one opens, the three states of a level,
// highest first, the scroll rules of opening and closing a chapter and the spacer of the last four.
#include <cmath>

#include "engine/ui/ScrollView.h"
#include "game/level/GameLevelLoader.h"
#include "game/ui/ChapterItemUI.h"
#include "game/ui/LevelItemUI.h"
#include "game/ui/LevelSelectUI.h"
#include "tests/game/ui/GameFixture.h"

namespace {

using namespace Quenlit::Glyphwell;

class LevelSelectTest : public glwtest::GameFixture {
  protected:
    void open(std::int32_t playerLevel) {
        toMainMenu();
        controller().SetPlayerLevel(playerLevel);
        controller().UpdateAndShowLevelSelectScreen();
        settle();
    }
    UI::LevelSelectUI& select() { return *ui().LevelSelectScreen(); }
    UI::ChapterItemUI* chapter(int c) { return select().Chapters()[std::size_t(c - 1)]; }
    UI::ChapterItemUI* openChapter() {
        for (auto* c : select().Chapters())
            if (c->IsExpanded()) return c;
        return nullptr;
    }
    // The level's entry as shown: "locked", "current" or "passed", with the one visible button.
    static std::string state(const UI::LevelItemUI* item) {
        const bool locked = item->m_LockedButton->activeSelf(), play = item->m_PlayButton->activeSelf(),
                   replay = item->m_ReplayButton->activeSelf(), passed = item->m_LevelPassed->activeSelf();
        if (locked + play + replay != 1) return "several buttons";
        if (locked && !passed) return "locked";
        if (play && !passed) return "current";
        if (replay && passed) return "passed";
        return "inconsistent";
    }
    // Where the entry's top is against the top of the chapter list's view.
    float belowTop(const UI::ChapterItemUI* item) {
        const float viewTop = select().m_ChapterScrollRect->gameObject().transform().worldRect().yMax();
        return viewTop - item->transform().worldRect().yMax();
    }
};

TEST_F(LevelSelectTest, TheFirstLevelUnlocksOnlyChapterOneAndOpensItWithLevelOneToPlay) {
    open(1);
    ASSERT_EQ(select().Chapters().size(), 106u);
    EXPECT_TRUE(chapter(1)->IsUnlocked());
    for (int c = 2; c <= 106; ++c) EXPECT_FALSE(chapter(c)->IsUnlocked()) << c;
    ASSERT_EQ(openChapter(), chapter(1));
    const auto& levels = chapter(1)->Levels();
    ASSERT_EQ(levels.size(), 5u);
    EXPECT_EQ(levels.front()->LevelNumber(), 1);
    EXPECT_EQ(state(levels.front()), "current");
    for (std::size_t i = 1; i < levels.size(); ++i) EXPECT_EQ(state(levels[i]), "locked") << i;
    EXPECT_TRUE(visible("CHAPTER 1"));
    EXPECT_TRUE(visible("LEVEL 1"));
}

TEST_F(LevelSelectTest, LevelsAreListedHighestFirstWithTheFirstLevelsBackgroundAtTheBottom) {
    open(13);  // chapter 3 (levels 11-20), level 13 current
    UI::ChapterItemUI* c3 = openChapter();
    ASSERT_EQ(c3, chapter(3));
    std::vector<std::int64_t> top_down;
    for (engine::GameObject* o : c3->m_ContentPanel->children())
        if (o->activeSelf())
            if (auto* item = o->getComponent<UI::LevelItemUI>()) top_down.push_back(item->LevelNumber());
    const std::vector<std::int64_t> expected = {20, 19, 18, 17, 16, 15, 14, 13, 12, 11};
    EXPECT_EQ(top_down, expected);
    for (auto* item : c3->Levels()) {
        const std::int64_t n = item->LevelNumber();
        EXPECT_EQ(state(item), n < 13 ? "passed" : n == 13 ? "current" : "locked") << n;
        EXPECT_EQ(item->IsFirstLevelInChapter(), n == 11) << n;
        const engine::Color bg = item->m_BGImage->color();
        const engine::Color want = n == 11  ? item->firstItemColor
                                   : n > 13 ? item->lockedColor
                                            : item->unlockedColor;
        EXPECT_EQ(bg.r, want.r) << n;
        EXPECT_EQ(bg.b, want.b) << n;
    }
    // The list is scrolled towards the current level, as far as the list goes: it is in view.
    const UI::LevelItemUI* current = c3->GetLastUnlockedLevel();
    ASSERT_EQ(current->LevelNumber(), 13);
    const engine::Rect view = c3->m_LevelList->gameObject().transform().worldRect();
    const engine::Rect row = current->transform().worldRect();
    EXPECT_GE(row.yMin(), view.yMin() - 0.5f);
    EXPECT_LE(row.yMax(), view.yMax() + 0.5f);
    EXPECT_TRUE(visible("LEVEL 13"));
    EXPECT_FALSE(visible("LEVEL 20")) << "scrolled past the highest levels";
}

TEST_F(LevelSelectTest, TheFirstLevelOfAChapterUnlocksItWithEveryEarlierLevelPassed) {
    open(11);
    ASSERT_EQ(openChapter(), chapter(3));
    EXPECT_TRUE(chapter(3)->IsUnlocked());
    EXPECT_FALSE(chapter(4)->IsUnlocked());
    EXPECT_EQ(state(chapter(3)->Levels().front()), "current");
    ASSERT_TRUE(chapter(2)->m_ChapterBaseButton->click());  // above the view: pressed from code
    settle();
    ASSERT_EQ(openChapter(), chapter(2));
    for (auto* item : chapter(2)->Levels()) EXPECT_EQ(state(item), "passed") << item->LevelNumber();
    // A chapter with every level passed opens at its highest level.
    EXPECT_EQ(chapter(2)->GetLastUnlockedLevel()->LevelNumber(), 10);
}

TEST_F(LevelSelectTest, PressingTheOpenChapterClosesItAndTheListGoesBackWhereItWas) {
    open(47);  // chapter 6
    UI::ChapterItemUI* c6 = openChapter();
    ASSERT_EQ(c6, chapter(6));
    EXPECT_NEAR(belowTop(c6), 0, 1.5f) << "the open chapter is scrolled to the top";
    EXPECT_TRUE(select().m_ChapterScrollRect->vertical())
        << "the chapter list still scrolls while one is open (by the chapters below it)";
    // Another chapter: the first closes, the second scrolls to the top; the position kept for the
    // return is where the list was for the first.
    const float withSix = select().m_ContentPanel->transform().localPosition().y;
    ASSERT_TRUE(chapter(5)->m_ChapterBaseButton->click());
    settle();
    UI::ChapterItemUI* c5 = openChapter();
    ASSERT_EQ(c5, chapter(5));
    EXPECT_FALSE(c6->IsExpanded());
    EXPECT_TRUE(c6->Levels().empty()) << "closing returns the level entries to the pool";
    EXPECT_NEAR(belowTop(c5), 0, 1.5f);
    EXPECT_NEAR(select().InitialContentPosition(), withSix, 0.5f);
    // Pressing the open chapter closes it and the list goes back, over a quarter of a second.
    c5->m_ChapterTicketButtonLevelList->click();
    harness->advance(0.1);
    const float halfway = select().m_ContentPanel->transform().localPosition().y;
    settle();
    EXPECT_FALSE(c5->IsExpanded());
    EXPECT_EQ(openChapter(), nullptr);
    EXPECT_TRUE(select().m_ChapterScrollRect->vertical());
    EXPECT_NEAR(select().m_ContentPanel->transform().localPosition().y, withSix, 0.5f);
    EXPECT_NE(halfway, withSix) << "not at once";
}

TEST_F(LevelSelectTest, TheWheelAndDragsAnywhereInTheListScrollIt) {
    open(13);  // chapter 3 open at the top, its ten levels in a view of their own
    UI::ChapterItemUI* c3 = openChapter();
    ASSERT_EQ(c3, chapter(3));
    engine::RectTransform& list = select().m_ContentPanel->transform();
    auto listAt = [&] { return list.localPosition().y; };
    const float start = listAt();
    // The wheel over a chapter row below the open one moves the chapter list.
    const engine::Vector2 onChapter5 = chapter(5)->transform().worldRect().center();
    for (int i = 0; i < 30; ++i) harness->engine().input().queueScroll(onChapter5, {0, -1});
    settle(1.0);
    EXPECT_GT(listAt(), start + 1000) << "30 clicks down the list";
    // So does a drag begun on a chapter row (back up).
    const float wheeled = listAt();
    // A chapter row now in the middle of the view.
    const engine::Rect view = select().m_ChapterScrollRect->gameObject().transform().worldRect();
    engine::Vector2 onRow{-1, -1};
    for (auto* c : select().Chapters())
        if (const engine::Vector2 p = c->transform().worldRect().center();
            std::abs(p.y - view.center().y) < 200)
            onRow = p;
    ASSERT_GE(onRow.y, 0);
    harness->drag({onRow, onRow + engine::Vector2{0, -400}}, 6);
    settle(1.0);
    EXPECT_LT(listAt(), wheeled - 300) << "a drag on the chapters below the open one";

    // Over the open chapter's levels, the wheel and a drag move its levels, not the list.
    select().OnChapterButtonClicked(chapter(3));  // closed
    settle();
    select().OnChapterButtonClicked(chapter(3));  // open again, at the top
    settle();
    engine::RectTransform& levels = c3->m_ContentPanel->transform();
    const float listBefore = listAt(), levelsBefore = levels.anchoredPosition().y;
    const engine::Vector2 onLevels = c3->m_LevelList->gameObject().transform().worldRect().center();
    harness->engine().input().queueScroll(onLevels, {0, 2});  // up: towards the higher levels
    settle(1.0);
    EXPECT_LT(levels.anchoredPosition().y, levelsBefore - 100);
    EXPECT_NEAR(listAt(), listBefore, 0.5f);
    const float levelsWheeled = levels.anchoredPosition().y;
    harness->drag({onLevels, onLevels + engine::Vector2{0, 200}}, 6);
    settle(1.0);
    EXPECT_GT(levels.anchoredPosition().y, levelsWheeled + 100);
    EXPECT_NEAR(listAt(), listBefore, 0.5f);
}

TEST_F(LevelSelectTest, OnlyTheLastFourChaptersShowTheSpacerWhileOpen) {
    open(1);
    engine::GameObject* spacer = select().m_PaddingImage;
    EXPECT_FALSE(spacer->activeSelf()) << "chapter 1 is far from the end";
    // Unlock every chapter (the last level of the game) and open each of the last ones.
    harness->back();
    settle();
    controller().SetPlayerLevel(2000);
    controller().UpdateAndShowLevelSelectScreen();
    settle();
    ASSERT_EQ(openChapter(), chapter(106));
    EXPECT_TRUE(spacer->activeSelf());
    EXPECT_NEAR(belowTop(chapter(106)), 0, 1.5f) << "the spacer lets the last chapter reach the top";
    ASSERT_TRUE(chapter(103)->m_ChapterBaseButton->click());  // one of the last four
    settle();
    EXPECT_TRUE(spacer->activeSelf());
    ASSERT_TRUE(chapter(103)->m_ChapterBaseButton->click());  // closes it
    settle();
    EXPECT_FALSE(spacer->activeSelf());
    ASSERT_TRUE(chapter(102)->m_ChapterBaseButton->click());  // not one of the last four
    settle();
    EXPECT_FALSE(spacer->activeSelf()) << "an earlier chapter leaves the spacer as it was";
    EXPECT_EQ(select().m_PaddingImage->siblingIndex(),
              static_cast<int>(select().m_ContentPanel->childCount()) - 1)
        << "the spacer follows the last chapter";
}

TEST_F(LevelSelectTest, PlayingFromTheListHidesItAndOpensTheLevel) {
    open(13);
    ASSERT_TRUE(press("PLAY"));
    settle();
    EXPECT_FALSE(select().IsShown());
    EXPECT_EQ(controller().m_iCurrentLevel, 13);
    EXPECT_TRUE(ui().InGameScreen()->IsShown());
    for (auto* c : select().Chapters()) EXPECT_FALSE(c->IsExpanded());
}

}  // namespace
