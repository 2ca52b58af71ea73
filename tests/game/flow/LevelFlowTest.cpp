// The level flow: setting up the frontier level and replays, what a found word records, the clear
// sequence and its order (the stored level moves in one write before the banner), the "level"
// event, the chapter reward and its ranges, the dialogs after a level, the recovery of a clear that
// was never reported, and the end of the game.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "game/board/Cell.h"
#include "game/level/LevelFile.h"
#include "game/ui/LevelClearUI.h"
#include "game/ui/LevelSelectUI.h"
#include "game/ui/MainMenuUI.h"
#include "game/ui/MessageDialogUI.h"
#include "tests/game/flow/LevelFlowFixture.h"

namespace flowtest {
namespace {

// Adds each line's IsShown() as 0 or 1. A line with some of its letters uncovered by hints still
// counts 0, as the hint test below relies on, so the sum is the number of completed words.
int shownLines(const Scene::InGameSceneObjects& screen) {
    int n = 0;
    for (const UI::LineWord* line : screen.grid->lines) n += line->IsShown();
    return n;
}

// Reads the balance in the profile rather than the amount in the top bar, which trails it while it
// counts up.
std::int64_t coins() {
    return AccountManager::LocalPlayer().Coins();
}

// The chapter reward the profile holds as owed: {chapter, coins}, or {0, 0} when none.
std::pair<std::int64_t, std::int64_t> owedChapterReward() {
    // The value is a JSON object. Damaged text or an absent field makes parse() or at() throw,
    // which fails the test instead of passing for "nothing owed". Chapters count from 1, so a
    // first value of 0 is free to mean none.
    const std::string* v = AccountManager::LocalPlayer().Data().find("gmdatachrwd");
    if (v == nullptr) return {0, 0};
    const auto doc = nlohmann::json::parse(*v);
    return {doc.at("chapter").get<std::int64_t>(), doc.at("coins").get<std::int64_t>()};
}

TEST_F(LevelFlowTest, AFreshProfilePlaysLevelOneOnAnEmptyGrid) {
    EXPECT_EQ(game->GetPlayerLevel(), 1);
    // With -1 the game sets up the stored frontier level; a positive number, as in the replay
    // tests, names the level to play. The two steps that follow give the scene time to build the
    // grid before it is read.
    game->ResumeGame(-1);
    harness->step(2);
    EXPECT_EQ(game->m_iCurrentLevel, 1);
    EXPECT_EQ(caption(), "Level 1");
    EXPECT_EQ(screen.grid->lines.size(), gridWords(1).size());
    EXPECT_EQ(shownLines(screen), 0);
    harness->advance(1.5);  // the balance counts up to the welcome deposit
    EXPECT_EQ(harness->text("InGame/TopBar/Coins/Amount"), "200");
}

TEST_F(LevelFlowTest, FoundWordsAreRecordedOnTheFrontierAndComeBackAfterARestart) {
    game->ResumeGame(-1);
    harness->step(2);
    const auto words = gridWords(1);
    // One found word out of two or more leaves the level uncleared. Clearing it would empty the
    // stored list that the checks below read.
    ASSERT_GE(words.size(), 2u);
    findWord(words[1]);
    EXPECT_EQ(game->GetDetectedWords(), std::vector<std::string>{words[1]});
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
    // The callback takes its snapshot in the middle of the clear, so it shows what a game stopped
    // at that moment would leave behind. An absent key reads as "", which matches neither expected
    // value, and if the callback does not run the list stays empty and the comparison fails too.
    game->onLevelCleared = [&](std::int32_t level) {
        EXPECT_EQ(level, 3);
        atClear = {data("gmdatalvl").value_or(""), data("gmdatawrdfound").value_or("")};
    };
    findAllWords();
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
    // The event carries the level reached, not the one cleared: clearing 3 reports 4.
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
    // The stored level is already 4 here. A repeat taken for a new clear would show up below as
    // level 5 or as a second event.
    game->OnLevelClear();  // the grid reports its full state once more
    settle();
    EXPECT_EQ(game->GetPlayerLevel(), 4);
    EXPECT_EQ(game->m_iCurrentLevel, 4);
    EXPECT_EQ(analytics->named("level").size(), 1u);
}

TEST_F(LevelFlowTest, AReplayRecordsNothingAndMovesNothing) {
    game->SetPlayerLevel(9);
    // The stored word list belongs to the frontier, level 9. It has one entry so that the test can
    // tell whether the replay of level 3 shows it, adds to it or empties it.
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
    // A finished replay does not move on to level 4; the current level stays 3 and the level
    // select opens instead.
    EXPECT_EQ(game->m_iCurrentLevel, 3);

    // The level select follows; the replayed board behind it has nothing left to do, so the back
    // key leaves for the main menu.
    ASSERT_TRUE(ui->LevelSelectScreen()->IsShown());
    harness->back();
    harness->advance(1.0);
    EXPECT_FALSE(ui->LevelSelectScreen()->IsShown());
    EXPECT_FALSE(ui->InGameScreen()->IsShown()) << "not the finished board of the replay";
    EXPECT_TRUE(ui->MainMenu()->IsShown());

    // Opened from a level in progress, the level select's back key returns to that level.
    game->ResumeGame(-1);
    harness->step(2);
    game->UpdateAndShowLevelSelectScreen();
    harness->advance(0.5);
    harness->back();
    harness->advance(1.0);
    EXPECT_TRUE(ui->InGameScreen()->IsShown());
    EXPECT_EQ(caption(), "Level 9");
}

TEST_F(LevelFlowTest, AClearThatWasNeverReportedIsRecoveredSilentlyAtSetUp) {
    // Every grid word of level 7 stored (in another order and case), the clear never reported.
    const auto grid = gridWords(7);
    std::vector<std::string> found(grid.rbegin(), grid.rend());
    // Together with the reversed order above, this makes the match depend on neither order nor
    // case: a grid of ONE, TWO, SIX would be stored as six, two, one and still count as full.
    for (auto& w : found) std::transform(w.begin(), w.end(), w.begin(), ::tolower);
    game->SetPlayerLevel(7);
    game->SaveDetectedWords(found);
    std::vector<std::int32_t> recovered;
    game->onLevelRecovered = [&](std::int32_t level) { recovered.push_back(level); };
    game->ResumeGame(-1);
    harness->step(2);
    // Recovery happens inside the set-up itself: two steps after ResumeGame the level is already
    // 8, with no wait for a clear sequence. The list also shows that level 7 is reported once and
    // level 8 not at all.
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
    // For a grid of five words this stores the first four and then the first again: five entries
    // but four different words. Comparing the number of entries alone would take the level for
    // cleared.
    found.push_back(found.front());  // as many entries, one word twice
    game->SaveDetectedWords(found);
    game->ResumeGame(-1);
    harness->step(2);
    EXPECT_EQ(game->m_iCurrentLevel, 7);
    EXPECT_EQ(game->GetPlayerLevel(), 7);
}

// One chapter and the pair ChapterRewardRange() must return for it, compared exactly as returned.
struct RangeCase {
    std::int32_t chapter;
    std::int32_t min, max;
};
// Needs no scene or start-up, because the range comes from a static function that works from its
// arguments alone.
class ChapterRewardRangeTest : public ::testing::TestWithParam<RangeCase> {};

TEST_P(ChapterRewardRangeTest, BuiltInRanges) {
    // The null configuration selects the ranges built into the code. They differ from those of the
    // built-in configuration: chapter 1 gives 100 to 150 here, while the started game below pays
    // 50 to 99 for it.
    const auto [min, max] = GameBehaviour::ChapterRewardRange(GetParam().chapter, nullptr);
    EXPECT_EQ(min, GetParam().min);
    EXPECT_EQ(max, GetParam().max);
}
// The cases sit mostly at the ends of a range: 10 and 11 fall on two sides of a boundary, and 20
// still belongs to 16 to 20. The higher chapters get the block of ten they lie in, so 23 gives 20
// to 29 and 145 gives 140 to 149.
INSTANTIATE_TEST_SUITE_P(Chapters, ChapterRewardRangeTest,
                         ::testing::Values(RangeCase{1, 100, 150}, RangeCase{5, 100, 150},
                                           RangeCase{7, 11, 15}, RangeCase{10, 11, 15}, RangeCase{11, 16, 20},
                                           RangeCase{20, 16, 20}, RangeCase{23, 20, 29},
                                           RangeCase{145, 140, 149}));

TEST(ChapterRewardRange, TheLastConfiguredEntryForTheChapterWins) {
    GameConfig config;
    // The chapter configuration has to hold a value before the next statement reaches through it
    // to set the list.
    config.ChapterConfigData = GameConfig::ChapterConfig{};
    config.ChapterConfigData->ChapterBonusList =
        std::vector<GameConfig::ChapterBonus>{{3, GameConfig::BonusRange{1, 2}},
                                              {7, GameConfig::BonusRange{30, 40}},
                                              {7, GameConfig::BonusRange{50, 60}}};
    // Chapter 7 is listed twice, with 30 to 40 and then 50 to 60, and the later entry counts.
    EXPECT_EQ(GameBehaviour::ChapterRewardRange(7, &config), (std::pair<std::int32_t, std::int32_t>{50, 60}));
    // Chapter 8 is not in the list, so it falls back to the built-in 11 to 15 and does not borrow
    // the entry of a neighbouring chapter.
    EXPECT_EQ(GameBehaviour::ChapterRewardRange(8, &config), (std::pair<std::int32_t, std::int32_t>{11, 15}));
}

TEST_F(LevelFlowTest, TheLastLevelOfAChapterPaysTheChapterReward) {
    // The built-in configuration: chapter 1 is levels 1 to 5 and pays 50 to 99.
    ASSERT_EQ(GameLevelLoader::Instance()->IsLastLevelOfChapter(5), 1);
    game->SetPlayerLevel(5);
    game->ResumeGame(-1);
    harness->step(2);
    // Coins of the grid's bonus line, which are paid while the words are found. They are read now
    // because the grid holds level 6 by the time the reward is worked out.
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
    // Taken after the bonus line has paid, so any change up to the collect button could come only
    // from the spin.
    const std::int64_t beforeSpin = AccountManager::LocalPlayer().Coins();
    harness->tap(slots->m_spinButton->gameObject().transform().worldRect().center());
    // The reels stop 3 seconds after the spin; collect is pressable once they rest.
    harness->advance(2.5);
    EXPECT_TRUE(slots->IsSpinning());
    // Both conditions are needed: a tap on the button before it is interactable would not collect,
    // and the payment check below would then fail for the wrong reason.
    ASSERT_TRUE(harness->stepUntil(
        [&] { return !slots->IsSpinning() && slots->m_CollectButton->interactable(); }, 10));
    EXPECT_EQ(AccountManager::LocalPlayer().Coins(), beforeSpin) << "paid on collect, not before";
    harness->tap(slots->CollectButton()->transform().worldRect().center());
    harness->advance(1.5);
    // Everything gained since before the first word, less the bonus line. With 200 coins before, a
    // bonus of 10 and 285 now, the chapter reward is 75.
    const std::int64_t reward = AccountManager::LocalPlayer().Coins() - before - star;
    EXPECT_GE(reward, 50);
    EXPECT_LT(reward, 100);
    EXPECT_FALSE(slots->IsShown());
    EXPECT_EQ(game->m_iCurrentLevel, 6);
}

// Calls the dialog step directly with 19 and 20 to show that the prize screen depends on the level
// number, then plays level 20 as a replay, where the same number must not open it.
TEST_F(LevelFlowTest, ThePrizeScreenOpensAfterPrizeBoxAfterLevelOnTheFrontierOnly) {
    game->ShowDialogAfterLevel(19);
    harness->step(2);
    EXPECT_FALSE(prize->IsShown());
    game->ShowDialogAfterLevel(20);  // PrizeBoxAfterLevel
    harness->step(2);
    EXPECT_TRUE(prize->IsShown());
    prize->OnCloseButtonClicked();
    // Lets the prize screen finish closing, so that the last check cannot see it left over from
    // the first half.
    harness->advance(1);
    // Replaying level 20 later never reaches the dialogs.
    game->SetPlayerLevel(30);
    game->ResumeGame(20);
    harness->step(2);
    findAllWords();
    settle();
    EXPECT_FALSE(prize->IsShown());
}

// Chapter rewards are never lost ------------------------------------------------------------------

// The back key as a player presses it on the slot machine: it spins, then (the reels at rest)
// collects.
void spinAndCollectWithTheBackKey(LevelFlowTest& t, glwtest::Harness& harness, UI::SlotMachineScreen* slots) {
    (void)t;
    // The machine must already be shown with its reels at rest, as the callers make sure; the same
    // key collects once a spin is over. A failed ASSERT in this function ends the function and not
    // the test, so the caller's own checks still run.
    harness.back();
    ASSERT_TRUE(slots->IsSpinning()) << "the back key spins the machine";
    ASSERT_TRUE(harness.stepUntil([&] { return !slots->IsSpinning(); }, 12));
    harness.back();
    harness.advance(1.5);
}

TEST_F(LevelFlowTest, AfterLevelTwentyThePrizeScreenOverTheChapterRewardClosesWithoutLosingIt) {
    ASSERT_EQ(GameLevelLoader::Instance()->IsLastLevelOfChapter(20), 3);
    game->SetPlayerLevel(20);
    game->ResumeGame(-1);
    harness->step(2);
    findAllWords();
    // The amount is settled and stored at the clear, before any spin. That is why the test can
    // demand exactly this sum later, where the test above can check only a range.
    const auto [chapter, reward] = owedChapterReward();
    EXPECT_EQ(chapter, 3) << "owed from the clear on";
    ASSERT_TRUE(harness->stepUntil([&] { return slots->IsShown() && prize->IsShown(); }, 10));
    harness->advance(1.0);
    // Read after the words are found, so that the coins of a bonus line are already in it and the
    // reward is the whole difference.
    const std::int64_t before = coins();
    harness->back();  // the prize screen on top
    harness->advance(1.0);
    EXPECT_FALSE(prize->IsShown());
    ASSERT_TRUE(slots->IsShown()) << "the chapter reward is still up";
    spinAndCollectWithTheBackKey(*this, *harness, slots);
    EXPECT_FALSE(slots->IsShown());
    EXPECT_EQ(coins(), before + reward);
    EXPECT_EQ(owedChapterReward().first, 0) << "collected: owed no more";
}

// One moment at which the game stops and the way it is started again. The harness and the slot
// machine are handed to the function because the fixture's members are protected and a free lambda
// cannot reach them.
struct StopCase {
    const char* name;
    // Runs until the moment the game is stopped, after the last word of level 5.
    std::function<void(LevelFlowTest&, glwtest::Harness&, UI::SlotMachineScreen*)> until;
    bool restartOnTheMainMenu;  // else on the level (as --level and the bot start)
};

class ChapterRewardStopTest : public LevelFlowTest, public ::testing::WithParamInterface<StopCase> {};

TEST_P(ChapterRewardStopTest, AStopBeforeTheRewardIsCollectedOffersItAtTheNextStart) {
    game->SetPlayerLevel(5);
    game->ResumeGame(-1);
    harness->step(2);
    std::vector<std::string> atClear;
    game->onLevelCleared = [&](std::int32_t) {
        // Only the presence of the debt is noted, since its amount can lie anywhere in the
        // chapter's range. Seen next to level "6", it shows that there is no moment in which the
        // level has moved on but the reward is not yet owed.
        atClear = {data("gmdatalvl").value_or(""), data("gmdatachrwd").has_value() ? "owed" : "none"};
    };
    findAllWords();
    EXPECT_EQ(atClear, (std::vector<std::string>{"6", "owed"})) << "owed in the write of the next level";
    const auto [chapter, reward] = owedChapterReward();
    EXPECT_EQ(chapter, 1);
    GetParam().until(*this, *harness, slots);
    const std::int64_t before = coins();

    restart();
    if (GetParam().restartOnTheMainMenu) {
        // The way to the main menu offers the owed reward by itself.
        game->TransitFromSplashToMainMenu();
    } else {
        game->ResumeGame(-1);
        // Resuming a level does not stand in for the offer, so this start asks for it explicitly,
        // after the level is set up, and the machine comes up over level 6.
        game->OfferOwedRewards();
    }
    harness->step(2);
    ASSERT_TRUE(slots->IsShown()) << "offered again at the next start";
    EXPECT_EQ(ui->MainMenu()->IsShown(), GetParam().restartOnTheMainMenu);
    // The caption is "Level 6" exactly when the start went to the level; on the main menu no level
    // has been set up yet.
    EXPECT_EQ(caption() == "Level 6", !GetParam().restartOnTheMainMenu);
    harness->advance(0.5);
    spinAndCollectWithTheBackKey(*this, *harness, slots);
    EXPECT_EQ(coins(), before + reward);
    EXPECT_EQ(owedChapterReward().first, 0) << "paid once";
    // On the main menu the daily check follows the chapter reward (the first start's spin is due);
    // a level opened at start makes none.
    if (GetParam().restartOnTheMainMenu) {
        EXPECT_TRUE(harness->stepUntil([&] { return slots->IsShown(); }, 2)) << "then the daily spin";
        // The daily check leaves this entry in the profile, so its absence in the other branch
        // shows that no check was made there, not merely that no screen opened.
        EXPECT_TRUE(data("acdatadaybns").has_value());
    } else {
        EXPECT_FALSE(slots->IsShown());
        EXPECT_FALSE(data("acdatadaybns").has_value());
    }
}

// The first case stops before the slot machine has opened. The second stops one second into a spin
// of about three, so the reward has been seen but not paid. Each also takes a different way back
// into the game.
INSTANTIATE_TEST_SUITE_P(
    Moments, ChapterRewardStopTest,
    ::testing::Values(
        StopCase{"DuringTheBanner",
                 [](LevelFlowTest&, glwtest::Harness& h, UI::SlotMachineScreen*) { h.advance(0.3); }, true},
        StopCase{"OnTheSlotMachine",
                 [](LevelFlowTest&, glwtest::Harness& h, UI::SlotMachineScreen* slots) {
                     ASSERT_TRUE(h.stepUntil([&] { return slots->IsShown(); }, 10));
                     h.back();  // spinning when the game stops
                     h.advance(1.0);
                 },
                 false}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(LevelFlowTest, AChapterEndRecoveredAtSetUpStillPaysItsReward) {
    game->SetPlayerLevel(5);
    game->SaveDetectedWords(gridWords(5));
    // No word is found by play in this test, so no bonus line pays and the balance can be read
    // before the level is set up.
    const std::int64_t before = coins();
    game->ResumeGame(-1);
    harness->step(2);
    EXPECT_EQ(game->GetPlayerLevel(), 6);
    const auto [chapter, reward] = owedChapterReward();
    EXPECT_EQ(chapter, 1);
    ASSERT_TRUE(slots->IsShown()) << "the reward comes up over level 6";
    harness->advance(0.5);
    spinAndCollectWithTheBackKey(*this, *harness, slots);
    EXPECT_FALSE(slots->IsShown());
    EXPECT_EQ(coins(), before + reward);
}

// Letters bought with hints -----------------------------------------------------------------------

TEST_F(LevelFlowTest, LettersBoughtWithHintsComeBackAfterARestartAndAWordTheyCompleteIsFound) {
    game->SetPlayerLevel(11);
    // Two hints cost 240 below. At that price a word of five letters takes 600 for all its hints,
    // which the welcome deposit of 200 would not cover.
    AccountManager::Instance()->addCoins(1000);
    game->ResumeGame(-1);
    harness->step(2);
    const std::string word = screen.grid->lines[0]->Answer();
    // Two hints must leave at least one letter hidden, or the word would be complete before the
    // restart.
    ASSERT_GE(word.size(), 3u);
    const std::int64_t before = coins();
    screen.grid->HintClick();
    screen.grid->HintClick();
    harness->advance(1.5);
    EXPECT_EQ(coins(), before - 240);
    // The profile keeps a count of letters for each word, taken from its start: for CAT the entry
    // would be {"CAT":2}, which brings back C and A.
    EXPECT_EQ(data("gmdatahntcells"), "{\"" + word + "\":2}");

    restart();
    game->ResumeGame(-1);
    harness->step(2);
    // The hints went to the first line, so the checks below hold only if the rebuilt grid puts the
    // same word there again.
    ASSERT_EQ(screen.grid->lines[0]->Answer(), word);
    const auto& cells = screen.grid->lines[0]->Cells();
    EXPECT_TRUE(cells[0]->IsShown && cells[1]->IsShown) << "the two letters paid for are back";
    EXPECT_EQ(cells[1]->Text(), std::string(1, word[1]));
    EXPECT_FALSE(cells[2]->IsShown);
    EXPECT_FALSE(screen.grid->lines[0]->IsShown());
    EXPECT_EQ(coins(), before - 240) << "and paid once";

    // The rest of the word by hints: it counts as found, and its letters are kept no more.
    for (std::size_t k = 2; k < word.size(); ++k) screen.grid->HintClick();
    harness->advance(1.5);
    EXPECT_EQ(game->GetDetectedWords(), std::vector<std::string>{word});
    EXPECT_FALSE(data("gmdatahntcells").has_value());

    // A replay keeps none.
    game->ResumeGame(3);
    harness->step(2);
    // The entry was gone before the replay began, so one appearing now could come only from this
    // hint.
    screen.grid->HintClick();
    EXPECT_FALSE(data("gmdatahntcells").has_value());
}

// A level that cannot be loaded -------------------------------------------------------------------

struct UnreadableCase {
    const char* name;
    std::optional<std::string> file;  // what the stored level's file reads as
};

// Runs the same path for a file that is absent and for one whose JSON breaks off, as the player
// must see the same message for both.
class UnreadableLevelTest : public LevelFlowTest, public ::testing::WithParamInterface<UnreadableCase> {};

TEST_P(UnreadableLevelTest, PlayingItSaysSoAndLeadsBackToTheMainMenu) {
    const std::string path = LevelResourcePath(12);
    // Answers for level 12 alone and passes other paths on to the engine's resources. It is
    // installed before level 12 is first asked for, because the loader caches levels. The path is
    // captured by copy, as the loader keeps the function, and GetParam() is static and needs no
    // capture.
    GameLevelLoader::Instance()->SetTextSource([path](std::string_view p) -> std::optional<std::string> {
        if (p == path) return GetParam().file;
        return engine::Engine::current()->resources().loadText(p);
    });
    std::vector<std::int32_t> unreadable;
    game->onLevelUnreadable = [&](std::int32_t level) { unreadable.push_back(level); };
    game->SetPlayerLevel(12);
    game->TransitFromSplashToMainMenu();
    harness->advance(1.0);
    ui->MainMenu()->OnPlayNowButtonClicked();
    harness->advance(1.0);
    EXPECT_EQ(unreadable, std::vector<std::int32_t>{12});
    UI::MessageDialogUI* dialog = ui->MessageDialog();
    ASSERT_TRUE(dialog->IsShown());
    EXPECT_EQ(dialog->Title(), "OOPS!");
    EXPECT_EQ(dialog->Message(), "Level 12 could not be loaded.");
    EXPECT_EQ(dialog->Button1Text(), "OK");
    // An empty second text means the dialog offers OK as its one choice.
    EXPECT_EQ(dialog->Button2Text(), "");
    dialog->OnButton1Clicked();
    harness->advance(1.0);
    EXPECT_TRUE(ui->MainMenu()->IsShown());
    EXPECT_FALSE(ui->InGameScreen()->IsShown());
    EXPECT_EQ(game->GetPlayerLevel(), 12) << "nothing stored changes";
}

INSTANTIATE_TEST_SUITE_P(Files, UnreadableLevelTest,
                         ::testing::Values(UnreadableCase{"Missing", std::nullopt},
                                           UnreadableCase{"Damaged", std::string("{\"letters\": 7")}),
                         [](const auto& info) { return std::string(info.param.name); });

// The end of the game -----------------------------------------------------------------------------

TEST_F(LevelFlowTest, FinishingTheLastLevelStartsTheGameOver) {
    const std::int32_t last = GameLevelLoader::Instance()->LastLevel();
    // Pins the level count that levelWithBonusWords() in the fixture also uses as its upper bound.
    ASSERT_EQ(last, 2000);
    game->SetPlayerLevel(last);
    bool finished = false;
    game->onGameFinished = [&] { finished = true; };
    game->ResumeGame(-1);
    harness->step(2);
    findAllWords();
    settle();
    EXPECT_TRUE(finished);
    // There is no level 2001 to store, so the frontier goes back to 1 with an empty word list.
    EXPECT_EQ(game->GetPlayerLevel(), 1);
    EXPECT_EQ(game->m_iCurrentLevel, 1);
    EXPECT_EQ(data("gmdatawrdfound"), "[]");
    EXPECT_TRUE(analytics->named("level").empty()) << "the last level pays nothing and reports nothing";
}

struct LastLevelCase {
    const char* name;
    // Whether the game stops during the banner after the clear report, or before the report (every
    // word stored, the clear never reported).
    bool duringTheBanner;
};

class LastLevelStopTest : public LevelFlowTest, public ::testing::WithParamInterface<LastLevelCase> {};

// Unlike an ordinary level, the last one is not moved on at the clear: until the game is finished,
// it stays stored with all its words. Both stops therefore leave the same state, and the next
// start treats it as a clear to recover.
TEST_P(LastLevelStopTest, TheNextStartFinishesTheGameOverTheFullBoard) {
    const std::int32_t last = GameLevelLoader::Instance()->LastLevel();
    game->SetPlayerLevel(last);
    if (GetParam().duringTheBanner) {
        game->ResumeGame(-1);
        harness->step(2);
        findAllWords();
        // Makes sure that the stop really falls in the banner; findAllWords() has already waited
        // two seconds after the last word.
        ASSERT_TRUE(ui->LevelClearPanel()->IsShown());
    } else {
        game->SaveDetectedWords(gridWords(last));
    }
    restart();
    bool finished = false;
    std::vector<std::int32_t> recovered;
    // Set after the restart because build() assigns a new game object; callbacks set earlier would
    // belong to the old one.
    game->onGameFinished = [&] { finished = true; };
    game->onLevelRecovered = [&](std::int32_t level) { recovered.push_back(level); };
    game->ResumeGame(-1);
    harness->step(2);
    EXPECT_EQ(caption(), "Level " + std::to_string(last));
    EXPECT_EQ(shownLines(screen), static_cast<int>(screen.grid->lines.size())) << "the full board";
    EXPECT_EQ(recovered, std::vector<std::int32_t>{last});
    // Here recovery is not silent as it is for level 7: the full board stays up and the banner is
    // shown over it before the game starts over.
    ASSERT_TRUE(harness->stepUntil([&] { return ui->LevelClearPanel()->IsShown(); }, 3));
    EXPECT_EQ(ui->LevelClearPanel()->m_LabelText->text(), "CONGRATULATIONS!");
    settle();
    EXPECT_TRUE(finished);
    // The player ends on the main menu and not on a freshly set up level 1.
    EXPECT_TRUE(ui->MainMenu()->IsShown());
    EXPECT_FALSE(ui->InGameScreen()->IsShown());
    EXPECT_EQ(game->GetPlayerLevel(), 1);
    EXPECT_EQ(data("gmdatawrdfound"), "[]");
}

INSTANTIATE_TEST_SUITE_P(Stops, LastLevelStopTest,
                         ::testing::Values(LastLevelCase{"BeforeTheClearReport", false},
                                           LastLevelCase{"DuringTheBanner", true}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace flowtest
