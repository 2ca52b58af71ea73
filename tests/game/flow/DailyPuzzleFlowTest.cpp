// The daily puzzle in the whole game: its caption, its words kept per day across a restart without
// touching the player's level, and what its clears pay by the streak, a day done paying nothing again.
#include <gtest/gtest.h>

#include <cctype>

#include "game/daily/DailyPuzzles.h"
#include "game/services/NativeNotificationManager.h"
#include "game/ui/DailyCalendarUI.h"
#include "game/ui/MainMenuUI.h"
#include "tests/game/flow/LevelFlowFixture.h"

namespace flowtest {
namespace {

class DailyPuzzleFlowTest : public LevelFlowTest {
  protected:
    DailyDate day(const char* text) { return DailyDate::Parse(text).value(); }
    void setToday(const char* text) {
        const DailyDate today = day(text);
        game->dailyClock = [today] { return today; };
    }
    // Plays `date`'s puzzle with the clock at `today`: the bonus word first when asked, then every
    // grid word; returns the coins the day brought (bonus-word prizes are not collected here).
    std::int64_t clearDay(const char* today, const char* date, bool withBonusWord = false) {
        setToday(today);
        const std::int64_t before = game->GetPlayerCoinBalance();
        EXPECT_TRUE(game->PlayDailyPuzzle(day(date)));
        harness->step(2);
        if (withBonusWord) {
            std::string error;
            const auto puzzle = DailyPuzzles::ForDate(day(date), error);
            EXPECT_TRUE(puzzle && !puzzle->answersBonus.empty()) << error;
            if (puzzle && !puzzle->answersBonus.empty()) {
                screen.grid->CheckAnswer(puzzle->answersBonus.front(), {});
                harness->step(1);
            }
        }
        findAllWords();
        settle();
        return game->GetPlayerCoinBalance() - before;
    }
    std::vector<std::string> bonusOf(const char* date) {
        std::string error;
        const auto puzzle = DailyPuzzles::ForDate(day(date), error);
        EXPECT_TRUE(puzzle) << error;
        return puzzle ? puzzle->answersBonus : std::vector<std::string>{};
    }
    static std::string upper(std::string w) {
        for (char& c : w) c = char(std::toupper(static_cast<unsigned char>(c)));
        return w;
    }
    // Opens the found-words dialog and reads its rows from the top.
    std::vector<std::string> foundWordsListed() {
        game->ShowCollectedBonusWordsDialog();
        harness->advance(0.5);
        EXPECT_TRUE(words->IsShown());
        std::vector<std::string> rows;
        engine::GameObject* list = harness->find("Screens/CollectedWords/MainPanel/List/Content");
        for (engine::GameObject* row : list->children())
            if (row->activeSelf())
                if (auto* item = row->getComponent<UI::BonusWordItemUI>()) rows.push_back(item->WordText());
        words->Hide();
        harness->advance(0.5);
        return rows;
    }
};

TEST_F(DailyPuzzleFlowTest, KeepsItsWordsAcrossARestartAndLeavesTheLevelAlone) {
    game->ResumeGame(-1);
    harness->step(2);
    const std::string levelWord = session->Screen().grid->lines.front()->Answer();
    findWord(levelWord);
    const auto levelBefore = data("gmdatalvl"), foundBefore = data("gmdatawrdfound");

    setToday("2027-01-04");
    ASSERT_TRUE(game->PlayDailyPuzzle(day("2027-01-04")));
    harness->step(2);
    EXPECT_EQ(caption(), "Daily puzzle, 2027-01-04");
    const std::string dailyWord = screen.grid->lines.front()->Answer();
    findWord(dailyWord);
    EXPECT_EQ(game->DailyButtonState(), "IN PROGRESS");

    restart();
    setToday("2027-01-04");
    ASSERT_TRUE(game->PlayDailyPuzzle(day("2027-01-04")));
    harness->step(2);
    EXPECT_TRUE(screen.grid->lines.front()->IsShown()) << dailyWord << " is not kept";
    EXPECT_EQ(data("gmdatalvl"), levelBefore);
    EXPECT_EQ(data("gmdatawrdfound"), foundBefore);
    // The level comes back as it was left.
    game->ResumeGame(-1);
    harness->step(2);
    EXPECT_EQ(caption(), "Level 1");
    EXPECT_TRUE(screen.grid->lines.front()->IsShown()) << levelWord;
}

TEST_F(DailyPuzzleFlowTest, TheFoundWordsDialogListsTheDaysBonusWordsNotALevels) {
    const std::vector<std::string> bonus = bonusOf("2027-01-04");
    ASSERT_GE(bonus.size(), 3u);
    setToday("2027-01-04");
    ASSERT_TRUE(game->PlayDailyPuzzle(day("2027-01-04")));
    harness->step(2);
    EXPECT_EQ(foundWordsListed(), std::vector<std::string>{}) << "nothing found yet";
    screen.grid->CheckAnswer(bonus[0], {});
    harness->step(1);
    screen.grid->CheckAnswer(bonus[1], {});
    harness->step(1);
    const std::vector<std::string> dayWords{upper(bonus[1]), upper(bonus[0])};
    EXPECT_EQ(foundWordsListed(), dayWords);
    EXPECT_FALSE(words->AllWordsFound());

    // A level with a bonus word found in between, and a restart: the day still lists its own words.
    std::int32_t level = 1;
    while (GameLevelLoader::Instance()->GetBonusWords(level)->size() < 2) ++level;
    const std::string levelWord = (*GameLevelLoader::Instance()->GetBonusWords(level))[0];
    game->ResumeGame(level);
    harness->step(2);
    screen.grid->CheckAnswer(levelWord, {});
    harness->step(1);
    EXPECT_EQ(foundWordsListed(), std::vector<std::string>{upper(levelWord)});
    for (const bool restarted : {false, true}) {
        SCOPED_TRACE(restarted ? "after a restart" : "back from the level");
        if (restarted) restart();
        setToday("2027-01-04");
        ASSERT_TRUE(game->PlayDailyPuzzle(day("2027-01-04")));
        harness->step(2);
        EXPECT_EQ(foundWordsListed(), dayWords);
    }

    // Every bonus word of the day found: all listed, with the mark.
    for (std::size_t i = 2; i < bonus.size(); ++i) {
        screen.grid->CheckAnswer(bonus[i], {});
        harness->step(1);
    }
    EXPECT_EQ(foundWordsListed().size(), bonus.size());
    EXPECT_TRUE(words->AllWordsFound());
}

TEST_F(DailyPuzzleFlowTest, PaysByTheStreakAndADayDonePaysNothingBonusWordsIncluded) {
    const int bonusBefore = std::stoi(data("bw").value_or("0"));
    EXPECT_EQ(clearDay("2027-01-04", "2027-01-04", /*withBonusWord=*/true), 50);
    EXPECT_EQ(std::stoi(data("bw").value_or("0")), bonusBefore + 1) << "the day's bonus word counts once";
    EXPECT_EQ(game->DailyButtonState(), "DONE \u00B7 1-DAY STREAK");
    EXPECT_FALSE(session->Screen().root->activeSelf()) << "the clear leads back to the main menu";

    const std::string bonusCount = data("bw").value_or("0");
    EXPECT_EQ(clearDay("2027-01-04", "2027-01-04", /*withBonusWord=*/true), 0);
    EXPECT_EQ(data("bw").value_or("0"), bonusCount) << "a bonus word counted on a day done";

    EXPECT_EQ(clearDay("2027-01-05", "2027-01-05"), 60);
    EXPECT_EQ(clearDay("2027-01-05", "2027-01-02"), 25);  // a past day: less, and no streak
    setToday("2027-01-06");
    EXPECT_EQ(game->DailyButtonState(), "NEW \u00B7 2-DAY STREAK");
    setToday("2027-01-07");
    EXPECT_EQ(game->DailyButtonState(), "NEW");
    // The clock moved back: the day before the streak's last pays as a past day.
    EXPECT_EQ(clearDay("2027-01-03", "2027-01-03"), 25);
}

TEST_F(DailyPuzzleFlowTest, TodaysClearRewritesTheStandingReminderToNameTheStreak) {
    setToday("2027-01-04");
    NativeNotificationManager::Instance();
    game->CheckForDailyBonus();  // the day's spin leaves a reminder for the next day
    ASSERT_FALSE(plugin->scheduled.empty());
    const platform::native::LocalNotification before = plugin->scheduled.back();
    EXPECT_EQ(before.alertBody, "Your daily bonus is ready, and a new daily puzzle! Touch here to play.");

    EXPECT_EQ(clearDay("2027-01-04", "2027-01-04"), 50);
    ASSERT_FALSE(plugin->scheduled.empty());
    const platform::native::LocalNotification& after = plugin->scheduled.back();
    EXPECT_EQ(after.alertBody,
              "Your daily bonus is ready, and a new daily puzzle to keep your 1-day streak! Touch here to "
              "play.");
    EXPECT_NEAR(double(after.fireDate), double(before.fireDate), 15.0) << "the same time as before";
    ASSERT_FALSE(plugin->cancelled.empty());
    EXPECT_EQ(plugin->cancelled.back(), before.id) << "the old text does not fire beside the new one";

    // A past day played while today is not done: no streak to keep by tomorrow.
    EXPECT_EQ(clearDay("2027-01-05", "2027-01-02"), 25);
    EXPECT_EQ(plugin->scheduled.back().alertBody,
              "Your daily bonus is ready, and a new daily puzzle! Touch here to play.");
}

TEST_F(DailyPuzzleFlowTest, TheCalendarMarksTheDaysPlayedAndOpensThePlayableOnes) {
    EXPECT_EQ(clearDay("2027-01-04", "2027-01-04"), 50);
    setToday("2027-01-20");
    ui->m_MainMenu->OnCalendarButtonClicked();
    harness->step(2);
    UI::DailyCalendarUI& calendar = *ui->m_DailyCalendar;
    ASSERT_TRUE(calendar.IsShown());
    // January 2027 begins on a Friday: the first four squares are empty.
    struct Case {
        std::size_t cell;
        const char* day;  // "" for an empty square
        bool done, today, playable;
    };
    for (const Case& c : {Case{3, "", false, false, false}, Case{4, "2027-01-01", false, false, true},
                          Case{7, "2027-01-04", true, false, true}, Case{23, "2027-01-20", false, true, true},
                          Case{24, "2027-01-21", false, false, false},
                          Case{34, "2027-01-31", false, false, false}, Case{35, "", false, false, false}}) {
        SCOPED_TRACE("cell " + std::to_string(c.cell));
        const UI::DailyCalendarUI::Cell& cell = calendar.m_Cells[c.cell];
        if (*c.day == 0) {
            EXPECT_FALSE(calendar.DayOf(c.cell));
            EXPECT_FALSE(cell.root->activeSelf());
            continue;
        }
        ASSERT_TRUE(calendar.DayOf(c.cell));
        EXPECT_EQ(calendar.DayOf(c.cell)->format(), c.day);
        EXPECT_EQ(cell.mark->activeSelf(), c.done);
        EXPECT_EQ(cell.ring->gameObject().activeSelf(), c.today);
        EXPECT_EQ(cell.button->interactable(), c.playable);
    }
    // A future day does nothing; a past day opens on the board.
    calendar.OnCellClicked(24);
    harness->step(2);
    EXPECT_TRUE(calendar.IsShown());
    calendar.OnCellClicked(13);
    harness->advance(1);
    EXPECT_EQ(caption(), "Daily puzzle, 2027-01-10");
    EXPECT_FALSE(ui->m_MainMenu->IsShown());
}

}  // namespace
}  // namespace flowtest
