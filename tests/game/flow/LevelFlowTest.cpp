// The level flow: setting up the frontier level and replays, what a found word records, the clear
// sequence and its order (the stored level moves in one write before the banner), the "level"
// event, the chapter reward and its ranges, the dialogs after a level, the recovery of a clear that
// was never reported, and the end of the game.
#include <gtest/gtest.h>

#include "tests/game/flow/LevelFlowFixture.h"

namespace flowtest {
namespace {

// Plays levels on the headless harness and compares what the screen shows with what the profile
// stores. A test sets the stored level first, then calls ResumeGame, with -1 for the stored level
// or a number for a replay, and steps the harness so the grid exists before words are found.
// Finding the last word starts the clear sequence; settle() gives it time to set up the next
// level. The callbacks on the game object catch moments inside that sequence which the end state
// no longer shows. The chapter reward ranges are checked apart, without a harness.
int shownLines(const Scene::InGameSceneObjects& screen) {
    int n = 0;
    for (const UI::LineWord* line : screen.grid->lines) n += line->IsShown();
    return n;
}

TEST_F(LevelFlowTest, AFreshProfilePlaysLevelOneOnAnEmptyGrid) {
    EXPECT_EQ(game->GetPlayerLevel(), 1);
    game->ResumeGame(-1);
    harness->step(2);
    EXPECT_EQ(game->m_iCurrentLevel, 1);
    EXPECT_EQ(caption(), "Level 1");
    // The grid has one line per word of the level, so its size can be known before anything is
    // found.
    EXPECT_EQ(screen.grid->lines.size(), gridWords(1).size());
    EXPECT_EQ(shownLines(screen), 0);
    harness->advance(1.5);  // the balance counts up to the welcome deposit
    EXPECT_EQ(harness->text("InGame/TopBar/Coins/Amount"), "200");
}

TEST_F(LevelFlowTest, FoundWordsAreRecordedOnTheFrontierAndComeBackAfterARestart) {
    game->ResumeGame(-1);
    harness->step(2);
    const auto words = gridWords(1);
    // Two words are the least this test needs: index 1 must exist, and one word must stay open.
    // Finding the whole grid would clear the level and empty the stored list.
    ASSERT_GE(words.size(), 2u);
    findWord(words[1]);
    EXPECT_EQ(game->GetDetectedWords(), std::vector<std::string>{words[1]});
    // The words were copied out of the level cache, so they can still be compared after the
    // restart has replaced the scene and its loader.
    restart();
    game->ResumeGame(-1);
    harness->step(2);
    EXPECT_EQ(shownLines(screen), 1) << "the found word is back in the grid";
    EXPECT_EQ(game->GetDetectedWords(), std::vector<std::string>{words[1]});
}

TEST_F(LevelFlowTest, ClearingTheFrontierStoresTheNextLevelBeforeTheBannerAndReportsIt) {
    game->SetPlayerLevel(3);
    game->ResumeGame(-1);
    harness->step(2);
    std::vector<std::string> atClear;
    // Reads the profile from inside the clear, when the next level and the emptied word list must
    // already be stored. Checking after settle() could not tell whether they were written before
    // or after the banner.
    game->onLevelCleared = [&](std::int32_t level) {
        EXPECT_EQ(level, 3);
        atClear = {data("gmdatalvl").value_or(""), data("gmdatawrdfound").value_or("")};
    };
    findAllWords();
    // If the callback never ran, atClear would still be empty and this comparison would fail too.
    EXPECT_EQ(atClear, (std::vector<std::string>{"4", "[]"}));
    const auto events = analytics->named("level");
    ASSERT_EQ(events.size(), 1u);
    const auto& event = events[0];
    ASSERT_EQ(event.parameters.size(), 3u);
    EXPECT_EQ(event.parameters[0], (std::pair<std::string, std::string>{
                                       "type", Quenlit::Anvil::Services::Accounts::toString(
                                                   AccountManager::LocalPlayer().AccountType())}));
    EXPECT_EQ(event.parameters[1].first, "uid");
    EXPECT_EQ(event.parameters[1].second, AccountManager::LocalPlayer().Id());
    // The event carries the level just reached, not the one cleared: clearing 3 reports 4.
    EXPECT_EQ(event.parameters[2], (std::pair<std::string, std::string>{"level", "4"}));
    settle();
    EXPECT_EQ(game->m_iCurrentLevel, 4);
    EXPECT_EQ(caption(), "Level 4");
    EXPECT_EQ(shownLines(screen), 0);
}

TEST_F(LevelFlowTest, ASecondClearReportOfTheSameGridMovesNoFurther) {
    game->SetPlayerLevel(3);
    game->ResumeGame(-1);
    harness->step(2);
    findAllWords();
    game->OnLevelClear();  // the grid reports its full state once more
    settle();
    // Clearing level 3 gives 4. A second report that counted again would store 5 and send a second
    // event.
    EXPECT_EQ(game->GetPlayerLevel(), 4);
    EXPECT_EQ(game->m_iCurrentLevel, 4);
    EXPECT_EQ(analytics->named("level").size(), 1u);
}

TEST_F(LevelFlowTest, AReplayRecordsNothingAndMovesNothing) {
    game->SetPlayerLevel(9);
    // Leaves one found word on the stored level 9, so a replay that wrote or cleared the list
    // would be noticed.
    game->SaveDetectedWords({gridWords(9)[0]});
    game->ResumeGame(3);
    harness->step(2);
    EXPECT_EQ(caption(), "Level 3");
    EXPECT_EQ(shownLines(screen), 0) << "a replay starts with an empty grid";
    findAllWords();
    settle();
    EXPECT_EQ(game->GetPlayerLevel(), 9);
    EXPECT_EQ(game->GetDetectedWords(), std::vector<std::string>{gridWords(9)[0]});
    EXPECT_TRUE(analytics->named("level").empty());
    // After its clear a replay stays on level 3; it neither goes on to 4 nor jumps to the stored
    // level 9.
    EXPECT_EQ(game->m_iCurrentLevel, 3);
}

TEST_F(LevelFlowTest, AClearThatWasNeverReportedIsRecoveredSilentlyAtSetUp) {
    // Every grid word of level 7 stored (in another order and case), the clear never reported.
    const auto grid = gridWords(7);
    // Reversed and in lower case, the stored list equals the grid only if the comparison ignores
    // both order and case.
    std::vector<std::string> found(grid.rbegin(), grid.rend());
    for (auto& w : found) std::transform(w.begin(), w.end(), w.begin(), ::tolower);
    game->SetPlayerLevel(7);
    game->SaveDetectedWords(found);
    std::vector<std::int32_t> recovered;
    game->onLevelRecovered = [&](std::int32_t level) { recovered.push_back(level); };
    game->ResumeGame(-1);
    harness->step(2);
    // One entry means the recovery ran once and stopped at level 8, whose word list is empty.
    EXPECT_EQ(recovered, std::vector<std::int32_t>{7});
    EXPECT_EQ(game->m_iCurrentLevel, 8);
    EXPECT_EQ(game->GetPlayerLevel(), 8);
    EXPECT_EQ(data("gmdatawrdfound"), "[]");
    EXPECT_EQ(caption(), "Level 8");
    EXPECT_EQ(shownLines(screen), 0);
    EXPECT_TRUE(analytics->named("level").empty()) << "no event, banner or reward for a recovered level";
}

TEST_F(LevelFlowTest, APartlyFoundLevelIsNotRecovered) {
    game->SetPlayerLevel(7);
    const auto grid = gridWords(7);
    std::vector<std::string> found(grid.begin(), grid.end() - 1);
    // For a grid of A, B, C this stores A, B, A: three entries for three words, with C still open.
    // Comparing sizes alone would take the level for finished. The grid must have at least two
    // words, or there would be no first entry to repeat.
    found.push_back(found.front());  // as many entries, one word twice
    game->SaveDetectedWords(found);
    game->ResumeGame(-1);
    harness->step(2);
    EXPECT_EQ(game->m_iCurrentLevel, 7);
    EXPECT_EQ(game->GetPlayerLevel(), 7);
}

struct RangeCase {
    std::int32_t chapter;
    std::int32_t min, max;
};
class ChapterRewardRangeTest : public ::testing::TestWithParam<RangeCase> {};

TEST_P(ChapterRewardRangeTest, BuiltInRanges) {
    // With no configuration the ranges come from the code itself, and both bounds are compared as
    // returned.
    const auto [min, max] = GameBehaviour::ChapterRewardRange(GetParam().chapter, nullptr);
    EXPECT_EQ(min, GetParam().min);
    EXPECT_EQ(max, GetParam().max);
}
// Chapters on both sides of a boundary are listed, such as 10 and 11. In the two cases above 20
// the range is the ten that holds the chapter: 23 gives 20 to 29 and 145 gives 140 to 149.
INSTANTIATE_TEST_SUITE_P(Chapters, ChapterRewardRangeTest,
                         ::testing::Values(RangeCase{1, 100, 150}, RangeCase{5, 100, 150},
                                           RangeCase{7, 11, 15}, RangeCase{10, 11, 15}, RangeCase{11, 16, 20},
                                           RangeCase{20, 16, 20}, RangeCase{23, 20, 29},
                                           RangeCase{145, 140, 149}));

TEST(ChapterRewardRange, TheLastConfiguredEntryForTheChapterWins) {
    GameConfig config;
    config.ChapterConfigData = GameConfig::ChapterConfig{};
    config.ChapterConfigData->ChapterBonusList =
        std::vector<GameConfig::ChapterBonus>{{3, GameConfig::BonusRange{1, 2}},
                                              {7, GameConfig::BonusRange{30, 40}},
                                              {7, GameConfig::BonusRange{50, 60}}};
    // Chapter 7 is listed twice and the later entry, 50 to 60, is used.
    EXPECT_EQ(GameBehaviour::ChapterRewardRange(7, &config), (std::pair<std::int32_t, std::int32_t>{50, 60}));
    // A chapter without an entry falls back to the built-in range, even though a list is
    // configured.
    EXPECT_EQ(GameBehaviour::ChapterRewardRange(8, &config), (std::pair<std::int32_t, std::int32_t>{11, 15}));
}

TEST_F(LevelFlowTest, TheLastLevelOfAChapterPaysTheChapterReward) {
    // The built-in configuration: chapter 1 is levels 1 to 5 and pays 50 to 99.
    ASSERT_EQ(GameLevelLoader::Instance()->IsLastLevelOfChapter(5), 1);
    game->SetPlayerLevel(5);
    game->ResumeGame(-1);
    harness->step(2);
    // The star word pays coins of its own while the level is played. Its amount is noted here so
    // it can be taken out of the total later; it stays 0 if no line carries a bonus.
    std::int64_t star = 0;
    for (const UI::LineWord* line : screen.grid->lines)
        if (line->IsBonusLine()) star = line->Bonus();
    const std::int64_t before = AccountManager::LocalPlayer().Coins();
    findAllWords();
    EXPECT_EQ(game->GetPlayerLevel(), 6) << "stored before the banner";
    // The slot machine comes up over the next level, set up beneath it.
    ASSERT_TRUE(harness->stepUntil([&] { return slots->IsShown(); }, 10));
    harness->advance(0.5);
    EXPECT_EQ(caption(), "Level 6");
    // Taken after the star word has been paid, so any change before collect could come only from
    // the machine.
    const std::int64_t beforeSpin = AccountManager::LocalPlayer().Coins();
    harness->tap(slots->m_spinButton->gameObject().transform().worldRect().center());
    // The reels stop 3 seconds after the spin; collect is pressable once they rest.
    harness->advance(2.5);
    EXPECT_TRUE(slots->IsSpinning());
    ASSERT_TRUE(harness->stepUntil(
        [&] { return !slots->IsSpinning() && slots->m_CollectButton->interactable(); }, 10));
    EXPECT_EQ(AccountManager::LocalPlayer().Coins(), beforeSpin) << "paid on collect, not before";
    harness->tap(slots->CollectButton()->transform().worldRect().center());
    harness->advance(1.5);
    // Removes the star word's coins from the whole gain. With 200 coins before, a star of 25 and
    // 300 coins after, the reward is 75, inside 50 to 99.
    const std::int64_t reward = AccountManager::LocalPlayer().Coins() - before - star;
    EXPECT_GE(reward, 50);
    EXPECT_LT(reward, 100);
    EXPECT_FALSE(slots->IsShown());
    EXPECT_EQ(game->m_iCurrentLevel, 6);
}

TEST_F(LevelFlowTest, ThePrizeScreenOpensAfterPrizeBoxAfterLevelOnTheFrontierOnly) {
    game->ShowDialogAfterLevel(19);
    harness->step(2);
    EXPECT_FALSE(prize->IsShown());
    game->ShowDialogAfterLevel(20);  // PrizeBoxAfterLevel
    harness->step(2);
    EXPECT_TRUE(prize->IsShown());
    prize->OnCloseButtonClicked();
    harness->advance(1);
    // Replaying level 20 later never reaches the dialogs.
    game->SetPlayerLevel(30);
    game->ResumeGame(20);
    harness->step(2);
    findAllWords();
    settle();
    EXPECT_FALSE(prize->IsShown());
}

TEST_F(LevelFlowTest, FinishingTheLastLevelStartsTheGameOver) {
    const std::int32_t last = GameLevelLoader::Instance()->LastLevel();
    ASSERT_EQ(last, 2000);
    game->SetPlayerLevel(last);
    bool finished = false;
    game->onGameFinished = [&] { finished = true; };
    game->ResumeGame(-1);
    harness->step(2);
    findAllWords();
    settle();
    EXPECT_TRUE(finished);
    // There is no level after the last one, so the stored level returns to 1 instead of becoming
    // 2001.
    EXPECT_EQ(game->GetPlayerLevel(), 1);
    EXPECT_EQ(game->m_iCurrentLevel, 1);
    EXPECT_EQ(data("gmdatawrdfound"), "[]");
    EXPECT_TRUE(analytics->named("level").empty()) << "the last level pays nothing and reports nothing";
}

}  // namespace
}  // namespace flowtest
