// Bonus words and their prize: the box takes a new bonus word once (the second time is the toast),
// records it with the level's list and the prize count in one write, switches to its prize look
// when the word lands; the ladder's targets and prizes; collecting with the carry-over; the prize
// screen's texts; the found-words dialog; and the prize screen's buttons to the word list and to
// the tutorial.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>

#include "game/ui/BackButtonHandler.h"
#include "game/ui/TutorialScreenUI.h"
#include "tests/game/flow/LevelFlowFixture.h"

namespace flowtest {
namespace {

class BonusWordsTest : public LevelFlowTest {
  protected:
    // Makes the level the player's own and resumes it; -1 names no particular level, so the
    // player's is the one opened. The frames that follow let it come up before a test uses the
    // grid or the box.
    void playLevel(std::int32_t level) {
        game->SetPlayerLevel(level);
        game->ResumeGame(-1);
        harness->step(2);
    }
    // The bonus word as the grid hands it over for a drag of its letters.
    void dragBonus(const std::string& word) {
        // The word goes in as text, without pointer input. Only one frame passes afterwards, so
        // the word is recorded but has not yet landed in the box; a test that needs the landing
        // must advance the clock itself.
        screen.grid->CheckAnswer(word, {});
        harness->step(1);
    }
};

TEST_F(BonusWordsTest, ABonusWordCountsOnceAndTheSecondFindGetsTheToast) {
    // Two bonus words, so that one is still missing after the first find: the last one would move
    // the level to \"abw\" and remove the entry checked below.
    const std::int32_t level = levelWithBonusWords(2);
    const std::string first = bonusWords(level)[0];
    playLevel(level);
    dragBonus(first);
    EXPECT_EQ(box->extraWords, std::vector<std::string>{first});
    // The words of a level are stored as a JSON list under \"bw\" and its number, such as bw12,
    // while plain \"bw\" holds the count toward the prize.
    EXPECT_EQ(data("bw" + std::to_string(level)), "[\"" + first + "\"]");
    EXPECT_EQ(data("bw"), "1");
    EXPECT_EQ(sounds.count("hidden-word-found"), 1);
    // Gives the first word time to land, so the second drag meets a box at rest.
    harness->advance(1);
    dragBonus(first);
    EXPECT_EQ(data("bw"), "1");
    EXPECT_EQ(sounds.count("word-already-found"), 1);
    EXPECT_EQ(harness->text("InGame/Toast"), "You've already discovered this bonus word!");
    // The level's words come back with it.
    restart();
    playLevel(level);
    EXPECT_EQ(box->extraWords, std::vector<std::string>{first});
}

TEST_F(BonusWordsTest, TheLastBonusWordOfALevelMovesItIntoAbw) {
    const std::int32_t level = levelWithBonusWords(2);
    const auto words = bonusWords(level);
    playLevel(level);
    dragBonus(words[0]);
    dragBonus(words[1]);
    EXPECT_EQ(data("abw"), "[" + std::to_string(level) + "]");
    // The level's own list goes once its number is in \"abw\", but the count toward the prize
    // below keeps both words.
    EXPECT_FALSE(data("bw" + std::to_string(level)));
    EXPECT_EQ(data("bw"), "2");
    // Replayed later, the level's words all count as found.
    game->SetPlayerLevel(level + 10);
    // Here the level is named, because the player is ten levels further on. The stored list is
    // gone, so the box has to be filled with all the bonus words of the level.
    game->ResumeGame(level);
    harness->step(2);
    EXPECT_EQ(box->extraWords, words);
}

TEST_F(BonusWordsTest, ThePrizeLookSwitchesWhenTheWordLandsNotWhenItIsTyped) {
    game->SetDetectedBonusWordCount(4);  // target 5 on a fresh ladder
    const std::int32_t level = levelWithBonusWords(2);
    playLevel(level);
    EXPECT_FALSE(box->PrizeAvailable());
    EXPECT_TRUE(harness->isActive("InGame/TopCenterButton/PrizeUnavailable"));
    dragBonus(bonusWords(level)[0]);
    // The fifth word is already typed, yet the look and the sound must wait for it to land, which
    // the half second below allows for.
    EXPECT_FALSE(box->PrizeAvailable()) << "still flying";
    EXPECT_EQ(sounds.count("hidden-words-prize-available"), 0);
    harness->advance(0.5);
    EXPECT_TRUE(box->PrizeAvailable());
    EXPECT_TRUE(harness->isActive("InGame/TopCenterButton/PrizeAvailable"));
    EXPECT_FALSE(harness->isActive("InGame/TopCenterButton/PrizeUnavailable"));
    EXPECT_EQ(sounds.count("hidden-words-prize-available"), 1);
}

TEST_F(BonusWordsTest, TheDefaultLadderClimbsEveryTwoPrizesUpToFiftyWords) {
    // target, prize of each collection on a fresh profile.
    std::vector<std::pair<std::int32_t, std::int64_t>> seen;
    for (int i = 0; i < 22; ++i) {
        // Setting the count to exactly the target leaves no surplus, so a collection carries
        // nothing into the next one. Target and prize are read before collecting, because
        // collecting moves the ladder on.
        game->SetDetectedBonusWordCount(game->GetBonusWordsTargetWords());
        seen.emplace_back(game->GetBonusWordsTargetWords(), game->GetBonusWordsAmount());
        game->CollectedBonusWord();
    }
    // The first rung, 5 words for 14 coins, is collected once and the nine after it twice: step 1
    // gives 10 and 28, step 9 gives 50 and 140. That makes 1 + 18 = 19 entries, and the last 3 of
    // the 22 collections show that the ladder stays at 50 and 140.
    std::vector<std::pair<std::int32_t, std::int64_t>> expected = {{5, 14}};
    for (int step = 1; step <= 9; ++step)
        for (int k = 0; k < 2; ++k) expected.emplace_back(5 + 5 * step, 14 + 14 * step);
    while (expected.size() < seen.size()) expected.emplace_back(50, 140);
    EXPECT_EQ(seen, expected);
}

TEST_F(BonusWordsTest, CollectingPaysThePrizeAndCarriesTheSurplusOver) {
    playLevel(levelWithBonusWords(2));
    const std::int64_t before = AccountManager::LocalPlayer().Coins();
    game->SetDetectedBonusWordCount(4);
    // With 4 of 5 words the call must change neither the coins nor the count.
    game->CollectedBonusWord();  // short of the target: nothing
    EXPECT_EQ(AccountManager::LocalPlayer().Coins(), before);
    EXPECT_EQ(data("bw"), "4");

    // Seven words against a target of 5 leave 2 to carry over.
    game->SetDetectedBonusWordCount(7);
    game->UpdateAndShowBonusWordsScreen(true);
    harness->advance(0.5);
    ASSERT_TRUE(prize->IsShown());
    EXPECT_TRUE(prize->IsCollectEnabled());
    ASSERT_TRUE(harness->tap("Screens/BonusWords/MainPanel/CollectButton"));
    // Lets the collection run to its end and the screen close before the results are read.
    harness->advance(1.5);
    EXPECT_EQ(AccountManager::LocalPlayer().Coins(), before + 14);
    EXPECT_EQ(data("bw"), "2");
    EXPECT_EQ(data("gmdatabwprg"), "1");
    EXPECT_EQ(data("gmdatabwprstrep"), "1");
    EXPECT_FALSE(prize->IsShown());
    // The 2 words carried over now count toward the second rung, whose target is 10, so the button
    // is off again.
    EXPECT_EQ(prize->CollectedWords(), "2/10");
    EXPECT_FALSE(prize->IsCollectEnabled());
}

TEST_F(BonusWordsTest, ThePrizeScreenShowsThePrizeAndTheCountTowardIt) {
    game->SetDetectedBonusWordCount(3);
    // With false the texts are brought up to date but the screen stays closed.
    game->UpdateAndShowBonusWordsScreen(false);
    EXPECT_FALSE(prize->IsShown());
    EXPECT_EQ(prize->BonusAmount(), "14");
    EXPECT_EQ(prize->CollectedWords(), "3/5");
    EXPECT_NEAR(prize->Progress(), 0.6f, 1e-6);
    EXPECT_FALSE(prize->IsCollectEnabled());
    game->SetDetectedBonusWordCount(9);
    game->UpdateAndShowBonusWordsScreen(true);
    // The text shows the real count even above the target, while the bar stops at 1 instead of
    // going to 9 / 5 = 1.8.
    EXPECT_EQ(prize->CollectedWords(), "9/5");
    EXPECT_NEAR(prize->Progress(), 1.0f, 1e-6);
    EXPECT_TRUE(prize->IsCollectEnabled());
    EXPECT_TRUE(prize->IsShown());
}

TEST_F(BonusWordsTest, TheFoundWordsDialogListsTheLastWordAtTheTop) {
    const std::int32_t level = levelWithBonusWords(4);
    playLevel(level);
    // Written straight to the saved data after the level has started, so the dialog must read it
    // from there when it opens. The words are stored in lower case in the order found, and the
    // rows show them in capitals, newest first.
    setData("bw" + std::to_string(level), R"(["cat","act","tac"])");
    game->ShowCollectedBonusWordsDialog();
    harness->advance(0.5);
    ASSERT_TRUE(words->IsShown());
    EXPECT_FALSE(words->AllWordsFound());
    std::vector<std::string> order;
    // Rows that are switched off may remain under the list for reuse, so only active ones that
    // carry a word are read.
    for (engine::GameObject* row : harness->find("Screens/CollectedWords/MainPanel/List/Content")->children())
        if (row->activeSelf())
            if (auto* item = row->getComponent<UI::BonusWordItemUI>()) order.push_back(item->WordText());
    EXPECT_EQ(order, (std::vector<std::string>{"TAC", "ACT", "CAT"}));
    // Again, on a level whose words are all found: the rows are reused and the mark shows.
    words->Hide();
    harness->advance(0.5);
    // The stored list of three words is still there, but the level's number in \"abw\" takes
    // precedence: the dialog must show all the bonus words of the level.
    setData("abw", "[" + std::to_string(level) + "]");
    game->ShowCollectedBonusWordsDialog();
    EXPECT_EQ(words->m_BonusWordsFoundList.size(), bonusWords(level).size());
    EXPECT_TRUE(words->AllWordsFound());
}

TEST_F(BonusWordsTest, ALongListOfFoundWordsScrollsByTheWheelAndByADragOnAWord) {
    const std::int32_t level = levelWithBonusWords(4);
    playLevel(level);
    std::string list = "[";
    // Twenty-four made-up words, w0 to w23, make the list longer than its view; the dialog shows
    // stored words without looking them up in the level.
    for (int i = 0; i < 24; ++i) list += std::string(i ? "," : "") + "\"w" + std::to_string(i) + "\"";
    setData("bw" + std::to_string(level), list + "]");
    game->ShowCollectedBonusWordsDialog();
    harness->advance(0.5);
    ASSERT_TRUE(words->IsShown());
    engine::GameObject* content = harness->find("Screens/CollectedWords/MainPanel/List/Content");
    ASSERT_NE(content, nullptr);
    // Reads the position afresh at each call; it grows as the content moves up to show later rows.
    auto y = [content] { return content->transform().anchoredPosition().y; };
    const float top = y();
    // Taken once, before any scrolling: it stays a fixed point on the screen while the rows move
    // under it.
    const engine::Vector2 onWord = words->m_BonusWordsFoundList.back()->transform().worldRect().center();
    harness->engine().input().queueScroll(onWord, {0, -3});
    harness->advance(0.5);
    EXPECT_GT(y(), top + 200) << "the wheel";
    const float wheeled = y();
    // Starts on a row, which must pass the drag on to the list. The bound below is under the 250
    // dragged, so the list need not follow the pointer exactly.
    harness->drag({onWord, onWord + engine::Vector2{0, 250}}, 6);
    harness->advance(0.5);
    EXPECT_GT(y(), wheeled + 150) << "a drag begun on a word";
}

TEST_F(BonusWordsTest, TheWordListOpensOverThePrizeScreenAndClosingItGoesBackThere) {
    playLevel(levelWithBonusWords(2));
    game->UpdateAndShowBonusWordsScreen(true);
    harness->advance(0.5);
    ASSERT_TRUE(prize->IsShown());
    struct Close {
        const char* name;
        std::function<void()> close;
    };
    const char* closeButton = "Screens/CollectedWords/MainPanel/CloseButton";
    // Both ways of closing run on the same open prize screen, so the second round works only if
    // the first one left it open.
    for (const Close& c : {Close{"back key", [&] { harness->back(); }},
                           Close{"close button", [&] { EXPECT_TRUE(harness->tap(closeButton)); }}}) {
        SCOPED_TRACE(c.name);
        ASSERT_TRUE(harness->tap("Screens/BonusWords/MainPanel/BonusWordsButton"));
        harness->advance(0.5);
        ASSERT_TRUE(words->IsShown());
        // The back key goes to the handler on top, so the list must be there while open and hand
        // the place back to the prize screen when it closes.
        EXPECT_EQ(UI::BackButtonHandler::Top(), words);
        c.close();
        harness->advance(0.5);
        EXPECT_FALSE(words->IsShown());
        EXPECT_TRUE(prize->IsShown()) << "the prize screen closed with the list";
        EXPECT_EQ(UI::BackButtonHandler::Top(), prize);
    }
    // The next back key closes the prize screen itself.
    harness->back();
    harness->advance(0.5);
    EXPECT_FALSE(prize->IsShown());
}

TEST_F(BonusWordsTest, TheQuestionMarkOpensTheTutorialOnThePageAboutBonusWords) {
    playLevel(levelWithBonusWords(2));
    UI::TutorialScreenUI* tutorial = ui->TutorialScreen();
    // Gives the heading of the current page, or \"(hidden)\" if that page is not active, so a
    // correct page number with the wrong page on show still fails.
    auto heading = [tutorial] {
        const auto page = static_cast<std::size_t>(tutorial->CurrentPanel());
        const auto* text = tutorial->m_Pages[page]->find("Heading")->getComponent<engine::ui::Text>();
        return tutorial->m_Pages[page]->activeSelf() ? text->text() : std::string("(hidden)");
    };
    // An ASSERT that fails in here leaves only the lambda; the test itself goes on.
    auto openFromThePrizeScreen = [&] {
        game->UpdateAndShowBonusWordsScreen(true);
        harness->advance(0.5);
        ASSERT_TRUE(harness->tap("Screens/BonusWords/MainPanel/TutorialButton"));
        harness->advance(0.5);
        ASSERT_TRUE(tutorial->IsShown());
    };
    openFromThePrizeScreen();
    EXPECT_NE(tutorial->CurrentPanel(), 0);
    EXPECT_EQ(heading(), "Bonus words");
    // Opened over the bonus words, it goes back to them.
    harness->back();
    harness->advance(0.5);
    EXPECT_FALSE(tutorial->IsShown());
    EXPECT_TRUE(ui->BonusWordsScreen()->IsShown()) << "closing the tutorial went back to the level";
    // The tutorial has closed and the prize screen is on top again, so this second back closes it
    // and the next opening starts from the level.
    harness->back();
    harness->advance(0.5);
    // The page is found by what it says: moved to the end, it is still the one opened.
    auto& pages = tutorial->m_Pages;
    const auto bonusPage = static_cast<std::size_t>(tutorial->PageAbout("bonus word").value_or(0));
    // Moves one page to the end and keeps the order of the others: with the page at 2 of five, 0 1
    // 2 3 4 becomes 0 1 3 4 2. The list is the tutorial's own, taken by reference, so a fixed page
    // number in the button's code would now open the wrong page.
    std::rotate(pages.begin() + std::ptrdiff_t(bonusPage), pages.begin() + std::ptrdiff_t(bonusPage) + 1,
                pages.end());
    openFromThePrizeScreen();
    EXPECT_EQ(tutorial->CurrentPanel(), static_cast<std::int32_t>(pages.size()) - 1);
    EXPECT_EQ(heading(), "Bonus words");
    // Opened otherwise, it starts at its first page as before.
    tutorial->Hide();
    harness->advance(0.5);
    // The page last shown was the final one, so Show has to go back to the first by itself.
    tutorial->Show();
    EXPECT_EQ(tutorial->CurrentPanel(), 0);
}

}  // namespace
}  // namespace flowtest
