// The daily puzzle in the whole game: its caption, its words kept per day across a restart without
// touching the player's level, and what its clears pay by the streak, a day done paying nothing again.
#include <gtest/gtest.h>

#include <cctype>

#include "engine/ui/FocusNavigator.h"
#include "game/daily/DailyPuzzles.h"
#include "game/services/NativeNotificationManager.h"
#include "game/ui/CoinFlyAnimator.h"
#include "game/ui/CoinFlyObject.h"
#include "game/ui/DailyCalendarUI.h"
#include "game/ui/InGameScreen.h"
#include "game/ui/LevelClearUI.h"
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
    // The calendar opened from the main menu, with the clock at `today`.
    UI::DailyCalendarUI& openCalendar(const char* today) {
        setToday(today);
        toMainMenu();
        ui->m_MainMenu->OnCalendarButtonClicked();
        harness->advance(0.5);
        return *ui->m_DailyCalendar;
    }
    static engine::GameObject* findNamed(engine::GameObject* o, const std::string& name) {
        if (o->name() == name) return o;
        for (engine::GameObject* c : o->children())
            if (engine::GameObject* f = findNamed(c, name)) return f;
        return nullptr;
    }
    static engine::Vector2 centre(const engine::ui::Selectable* s) {
        return s->gameObject().transform().worldRect().center();
    }
    static std::string month(const UI::DailyCalendarUI& calendar) {
        return calendar.ShownMonth().format().substr(0, 7);
    }
    // The coin badges in flight.
    static void badges(engine::GameObject* o, std::vector<engine::Rect>& out) {
        if (!o->activeInHierarchy()) return;
        if (o->getComponent<UI::CoinFlyObject>() != nullptr) out.push_back(o->transform().worldRect());
        for (engine::GameObject* c : o->children()) badges(c, out);
    }
    void toMainMenu() {
        if (ui->m_MainMenu->IsShown()) return;
        ui->m_MainMenu->Show();
        harness->advance(1);
    }
    void key(char k) {
        harness->engine().input().queueKey(k);
        harness->step(1);
        harness->advance(0.3);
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

// The clear's banner: the coins' badge sets off from under its label, never over its words, and the
// game goes back to the menu only once the coins have landed and the balance has counted them up.
TEST_F(DailyPuzzleFlowTest, TheClearsCoinsSetOffClearOfTheBannersLabelAndLandBeforeTheMenu) {
    setToday("2027-01-04");
    ASSERT_TRUE(game->PlayDailyPuzzle(day("2027-01-04")));
    harness->step(2);
    const std::int64_t before = game->GetPlayerCoinBalance();
    findAllWords();
    const UI::LevelClearUI& banner = *ui->LevelClearPanel();
    const UI::CoinFlyAnimator& flights = *UI::CoinFlyAnimator::Instance();
    std::optional<engine::Rect> start;
    std::string lastBalance;
    for (int frame = 0; frame < 60 * 10 && !ui->m_MainMenu->IsShown(); ++frame) {
        harness->step(1);
        std::vector<engine::Rect> flying;
        for (engine::GameObject* root : harness->engine().scene().roots()) badges(root, flying);
        if (!start && !flying.empty()) {
            start = flying.front();
            const engine::Rect label = banner.m_LabelText->gameObject().transform().worldRect();
            EXPECT_FALSE(start->x < label.xMax() && label.x < start->xMax() && start->y < label.yMax() &&
                         label.y < start->yMax())
                << "the badge covers the banner's words";
        }
        if (ui->m_MainMenu->IsShown())
            EXPECT_EQ(flights.FlightsRunning(), 0) << "back on the menu with the coins still flying";
        else
            lastBalance = screen.hud->m_CoinsText->text();
    }
    ASSERT_TRUE(start) << "no coins flew";
    EXPECT_TRUE(ui->m_MainMenu->IsShown());
    EXPECT_EQ(game->GetPlayerCoinBalance(), before + 50);
    EXPECT_EQ(lastBalance, std::to_string(before + 50)) << "the balance had not counted up to the coins";
}

// Early in a month most of the 30 playable days are in the month before (two months back on 1 March):
// the arrows page back as far as a month with a playable day, and forward to the current one, no more.
TEST_F(DailyPuzzleFlowTest, TheCalendarsArrowsPageToTheMonthsHoldingPlayableDaysAndNoFurther) {
    struct Case {
        const char* today;
        std::vector<const char*> months;  // from the current one back to the oldest reachable
    };
    for (const Case& c : {Case{"2027-01-31", {"2027-01"}}, Case{"2027-01-01", {"2027-01", "2026-12"}},
                          Case{"2027-02-03", {"2027-02", "2027-01"}},
                          Case{"2027-03-01", {"2027-03", "2027-02", "2027-01"}}}) {
        SCOPED_TRACE(c.today);
        UI::DailyCalendarUI& calendar = openCalendar(c.today);
        ASSERT_TRUE(calendar.IsShown());
        engine::ui::Button* previous = calendar.m_PreviousMonthButton;
        engine::ui::Button* next = calendar.m_NextMonthButton;
        EXPECT_EQ(month(calendar), c.months.front());
        const bool paging = c.months.size() > 1;
        EXPECT_EQ(previous->gameObject().activeInHierarchy(), paging);
        EXPECT_EQ(next->gameObject().activeInHierarchy(), paging);
        if (paging) {
            // Back with the mouse to the oldest month, one more click doing nothing; then forward.
            EXPECT_FALSE(next->interactable()) << "never past the current month";
            // The new month eases in rather than jumping.
            harness->tap(centre(previous));
            harness->step(2);
            for (const engine::ui::CanvasGroup* g : calendar.m_PageGroups) EXPECT_LT(g->alpha(), 1.0f);
            harness->advance(0.3);
            for (const engine::ui::CanvasGroup* g : calendar.m_PageGroups) EXPECT_EQ(g->alpha(), 1.0f);
            harness->tap(centre(next));
            harness->advance(0.3);
            for (std::size_t i = 1; i <= c.months.size(); ++i) {
                harness->tap(centre(previous));
                harness->advance(0.3);
                EXPECT_EQ(month(calendar), c.months[std::min(i, c.months.size() - 1)]);
            }
            EXPECT_FALSE(previous->interactable()) << "a month with no playable day";
            for (std::size_t i = c.months.size() - 1; i-- > 0;) {
                harness->tap(centre(next));
                harness->advance(0.3);
                EXPECT_EQ(month(calendar), c.months[i]);
            }
            EXPECT_FALSE(next->interactable());
            harness->tap(centre(next));
            harness->advance(0.3);
            EXPECT_EQ(month(calendar), c.months.front());
        }
        // Opened again, it starts on the current month.
        if (paging) {
            harness->tap(centre(previous));
            harness->advance(0.3);
            EXPECT_NE(month(calendar), c.months.front());
        }
        harness->back();
        harness->advance(0.5);
        EXPECT_FALSE(calendar.IsShown());
        EXPECT_EQ(month(openCalendar(c.today)), c.months.front());
        harness->back();
        harness->advance(0.5);
    }
}

TEST_F(DailyPuzzleFlowTest, TheMonthBeforeMarksItsDaysPlayedAndOpensThePlayableOnes) {
    EXPECT_EQ(clearDay("2027-01-03", "2026-12-20"), 25);
    UI::DailyCalendarUI& calendar = openCalendar("2027-01-03");
    calendar.ShowPreviousMonth();
    harness->step(2);
    ASSERT_EQ(month(calendar), "2026-12");
    // December 2026 begins on a Tuesday: day d is in square d. The 30 days before 3 January go back
    // to 4 December.
    struct Case {
        std::size_t cell;
        const char* day;
        bool done, playable;
    };
    for (const Case& c : {Case{3, "2026-12-03", false, false}, Case{4, "2026-12-04", false, true},
                          Case{20, "2026-12-20", true, true}, Case{31, "2026-12-31", false, true}}) {
        SCOPED_TRACE("cell " + std::to_string(c.cell));
        const UI::DailyCalendarUI::Cell& cell = calendar.m_Cells[c.cell];
        ASSERT_TRUE(calendar.DayOf(c.cell));
        EXPECT_EQ(calendar.DayOf(c.cell)->format(), c.day);
        EXPECT_EQ(cell.mark->activeSelf(), c.done);
        EXPECT_FALSE(cell.ring->gameObject().activeSelf()) << "today is not in this month";
        EXPECT_EQ(cell.button->interactable(), c.playable);
    }
    EXPECT_FALSE(calendar.DayOf(0));
    harness->tap(centre(calendar.m_Cells[3].button));
    harness->advance(0.5);
    EXPECT_TRUE(calendar.IsShown()) << "a day out of reach opens nothing";
    harness->tap(centre(calendar.m_Cells[10].button));
    harness->advance(1);
    EXPECT_EQ(caption(), "Daily puzzle, 2026-12-10");
    EXPECT_FALSE(ui->m_MainMenu->IsShown());
}

// From the keyboard: the ring reaches the arrows and Enter pages; the ring round a day or an arrow
// leaves the weekday initials clear; Escape gives the focus back to the menu's CALENDAR button (the
// calendar opened with the mouse, where the focus was elsewhere).
TEST_F(DailyPuzzleFlowTest, TheCalendarWorksFromTheKeyboardAndGivesTheFocusBackWhenItCloses) {
    setToday("2027-01-01");
    engine::ui::FocusNavigator& focus = harness->engine().focus();
    engine::GameObject* opener = findNamed(&ui->m_MainMenu->gameObject(), "CalendarButton");
    ASSERT_NE(opener, nullptr);
    auto* openerButton = opener->getComponent<engine::ui::Button>();
    toMainMenu();
    ASSERT_TRUE(focus.canFocus(*openerButton));
    // Opened with the mouse; then the keys.
    harness->tap(centre(openerButton));
    harness->advance(0.5);
    UI::DailyCalendarUI& calendar = *ui->m_DailyCalendar;
    ASSERT_TRUE(calendar.IsShown());
    key(engine::Input::KeyTab);  // shows the ring

    // The ring stays clear of the weekday initials, round each day of the first row and each arrow.
    std::vector<engine::Rect> initials;
    engine::GameObject* face = calendar.m_Cells.front().root->parent()->parent();
    for (engine::GameObject* c : face->children())
        if (c->name() == "Weekday") initials.push_back(c->transform().worldRect());
    ASSERT_EQ(initials.size(), 7u);
    const float halo = focus.look().halo;
    std::vector<engine::ui::Selectable*> ringed{calendar.m_PreviousMonthButton};
    for (std::size_t i = 4; i < 7; ++i) ringed.push_back(calendar.m_Cells[i].button);  // 1 to 3 January
    for (engine::ui::Selectable* s : ringed) {
        SCOPED_TRACE(s->gameObject().name());
        focus.setFocus(s);
        harness->advance(0.3);
        ASSERT_TRUE(focus.ringShown());
        engine::Rect ring = focus.ring()->transform().worldRect();
        ring = {ring.x - halo, ring.y - halo, ring.width + 2 * halo, ring.height + 2 * halo};
        for (const engine::Rect& label : initials)
            EXPECT_FALSE(ring.x < label.xMax() && label.x < ring.xMax() && ring.y < label.yMax() &&
                         label.y < ring.yMax())
                << "the ring covers an initial";
    }

    // The arrows are in the keys' reach: from the first day up to the arrow before, Enter pages back;
    // the focus moves to the other arrow, and Enter pages forward again.
    focus.setFocus(calendar.m_Cells[4].button);
    harness->step(1);
    for (int i = 0; i < 6 && focus.focused() != calendar.m_PreviousMonthButton; ++i)
        key(engine::Input::KeyShiftTab);
    ASSERT_EQ(focus.focused(), calendar.m_PreviousMonthButton);
    key(engine::Input::KeyEnter);
    EXPECT_EQ(month(calendar), "2026-12");
    EXPECT_EQ(focus.focused(), calendar.m_NextMonthButton);
    key(engine::Input::KeyEnter);
    EXPECT_EQ(month(calendar), "2027-01");
    key(engine::Input::KeyLeft);
    EXPECT_EQ(focus.focused(), calendar.m_PreviousMonthButton) << "Left from the arrow after";

    harness->back();
    harness->advance(1);
    EXPECT_FALSE(calendar.IsShown());
    EXPECT_EQ(focus.focused(), openerButton) << "the focus went elsewhere than the button that opened it";
}

}  // namespace
}  // namespace flowtest
