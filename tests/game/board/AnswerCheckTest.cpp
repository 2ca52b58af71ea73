// The grid's answer check, hints and coins, duplicates and completion.
#include "tests/game/board/BoardFixture.h"

namespace boardtest {
namespace {

enum class Plate { Default, Answer, Wrong, Exist };

struct CheckCase {
    const char* name;
    std::vector<std::string> typedBefore;
    std::string word;
    int recorded;  // how many times the word reaches the level flow in total
    bool bonus;    // handed to the bonus-word box
    bool toast;    // "You've found this word already!"
    Plate plate;
    const char* sound;  // the last sound, or "" for none
    int streakAfter;
};

class AnswerCheck : public BoardTest, public ::testing::WithParamInterface<CheckCase> {
  protected:
    void SetUp() override {
        grid->transform().setSizeDelta({600, 400});
        load({{"CAT", "ACT", "TACT"}, {'C', 'A', 'T', 'T'}, {"TA", "act"}});
    }
    engine::Color plateColor(Plate p) const {
        switch (p) {
            case Plate::Answer:
                return preview->answerColor;
            case Plate::Wrong:
                return preview->wrongColor;
            case Plate::Exist:
                return preview->existColor;
            case Plate::Default:
                break;
        }
        return preview->defaultColor;
    }
};

TEST_P(AnswerCheck, Outcome) {
    const CheckCase& c = GetParam();
    for (const std::string& w : c.typedBefore) grid->CheckAnswer(w, {});
    h.advance(2);  // any compliment over
    preview->FadeIn();
    services.sounds.clear();
    grid->CheckAnswer(c.word, {0, 1});

    EXPECT_EQ(services.count(services.words, c.word), c.recorded);
    EXPECT_EQ(services.count(services.bonusWords, c.word), c.bonus ? 1 : 0);
    EXPECT_EQ(services.toasts.size(), c.toast ? 1u : 0u);
    if (c.toast) {
        EXPECT_EQ(services.toasts.front(), "You've found this word already!");
    }
    const engine::Color want = plateColor(c.plate), got = preview->CurrentColor();
    EXPECT_TRUE(want.r == got.r && want.g == got.g && want.b == got.b) << "preview plate colour";
    if (*c.sound) {
        ASSERT_FALSE(services.sounds.empty());
        EXPECT_EQ(services.sounds.back(), c.sound);
    } else {
        EXPECT_TRUE(services.sounds.empty());
    }
    EXPECT_EQ(compliment->m_iCorrectInputStrike, c.streakAfter);

    // Whatever the outcome, the preview fades 0.2 s later over 0.4 s.
    h.advance(0.15);
    EXPECT_FLOAT_EQ(preview->Opacity(), 1);
    h.advance(0.15);
    EXPECT_LT(preview->Opacity(), 1);
    h.advance(0.4);
    EXPECT_FLOAT_EQ(preview->Opacity(), 0);
}

INSTANTIATE_TEST_SUITE_P(
    Words, AnswerCheck,
    ::testing::Values(
        CheckCase{"new_grid_word", {}, "CAT", 1, false, false, Plate::Answer, "correct-word", 1},
        CheckCase{
            "grid_word_already_shown", {"CAT"}, "CAT", 1, false, true, Plate::Exist, "word-already-found", 1},
        CheckCase{"bonus_word", {"CAT"}, "TA", 0, true, false, Plate::Default, "", 1},
        CheckCase{"grid_word_that_is_also_a_bonus_word",
                  {},
                  "ACT",
                  1,
                  false,
                  false,
                  Plate::Answer,
                  "correct-word",
                  1},
        CheckCase{
            "wrong_word_ends_the_streak", {"CAT"}, "TCA", 0, false, false, Plate::Wrong, "wrong-word", 0},
        CheckCase{"single_letter_changes_nothing", {"CAT"}, "C", 0, false, false, Plate::Default, "", 1},
        CheckCase{"empty_word_changes_nothing", {"CAT"}, "", 0, false, false, Plate::Default, "", 1}),
    [](const ::testing::TestParamInfo<CheckCase>& info) { return std::string(info.param.name); });

class GridTest : public BoardTest {
  protected:
    void SetUp() override { grid->transform().setSizeDelta({600, 400}); }
};

TEST_F(GridTest, DuplicateWordFillsItsFirstLineOnly) {
    load({{"CAT", "TACT", "CAT"}, {'C', 'A', 'T', 'T'}});
    grid->CheckAnswer("CAT", {});
    EXPECT_EQ(shownLines(), std::vector<std::string>{"CAT"});
    EXPECT_TRUE(grid->lines[0]->IsShown());
    EXPECT_FALSE(grid->lines[2]->IsShown());
    grid->CheckAnswer("CAT", {});
    EXPECT_FALSE(grid->lines[2]->IsShown()) << "typing it again finds the first line shown";
    EXPECT_EQ(services.toasts.size(), 1u);

    // Hints fill the second copy after the other unfilled line.
    services.balance = 10'000;
    for (int i = 0; i < 4; ++i) grid->HintClick();
    EXPECT_TRUE(grid->lines[1]->IsShown());
    for (int i = 0; i < 3; ++i) grid->HintClick();
    EXPECT_TRUE(grid->lines[2]->IsShown());
    EXPECT_EQ(services.hintWords, (std::vector<std::string>{"TACT", "CAT"}));
    EXPECT_EQ(services.levelClears, 1);
}

TEST_F(GridTest, HintPriceAndBalance) {
    load({{"CAT", "ACT"}, {'C', 'A', 'T'}});
    struct Row {
        std::int64_t balance;
        bool given;
    };
    // The configuration's default price is 120.
    for (Row row : {Row{119, false}, Row{120, true}, Row{500, true}}) {
        SCOPED_TRACE(row.balance);
        load({{"CAT", "ACT"}, {'C', 'A', 'T'}});
        services.balance = row.balance;
        services.events.clear();
        services.balanceShown.clear();
        grid->HintClick();
        EXPECT_EQ(services.events, std::vector<std::string>{"hint"});
        EXPECT_EQ(grid->lines[0]->Cells()[0]->IsShown, row.given);
        EXPECT_EQ(services.balance, row.given ? row.balance - 120 : row.balance);
        if (row.given) {
            ASSERT_EQ(services.balanceShown.size(), 1u);
            EXPECT_EQ(services.balanceShown.front(), row.balance - 120);
        } else {
            EXPECT_TRUE(services.balanceShown.empty());
        }
    }
}

// A word typed while a hinted letter still pulses (or a letter still flies) leaves every letter at
// its resting scale once the animations are over.
TEST_F(GridTest, LettersCaughtMidAnimationEndAtTheirRestingScale) {
    load({{"CAT", "ACT"}, {'C', 'A', 'T'}});
    services.balance = 1000;
    const auto& cells = grid->lines[0]->Cells();
    std::vector<engine::Vector3> rest;
    for (const Cell* cell : cells) rest.push_back(cell->m_LetterText->gameObject().transform().localScale());
    grid->HintClick();  // cell 0 pulses
    h.advance(0.1);
    ASSERT_NE(cells[0]->m_LetterText->gameObject().transform().localScale().x, rest[0].x) << "mid-pulse";
    grid->CheckAnswer("CAT", {});
    h.advance(0.05);  // letters in flight
    grid->lines[0]->ShowAnswer();  // shown again while they fly: the flights are cut short
    h.advance(2);
    for (std::size_t i = 0; i < cells.size(); ++i) {
        const engine::Vector3 scale = cells[i]->m_LetterText->gameObject().transform().localScale();
        EXPECT_FLOAT_EQ(scale.x, rest[i].x) << "cell " << i;
        EXPECT_FLOAT_EQ(scale.y, rest[i].y) << "cell " << i;
    }
}

TEST_F(GridTest, HintOnAFullGridTakesNothing) {
    load({{"CAT"}, {'C', 'A', 'T'}, {}, {"CAT"}});
    services.balance = 1000;
    grid->HintClick();
    EXPECT_EQ(services.events, std::vector<std::string>{"hint"});
    EXPECT_EQ(services.balance, 1000);
    EXPECT_TRUE(services.balanceShown.empty());
}

TEST_F(GridTest, WordCompletedByHintsEarnsNothingExtra) {
    load({{"CAT", "TACT"}, {'C', 'A', 'T', 'T'}, {}, {}, 1, 3, 25});
    services.balance = 360;
    compliment->m_iCorrectInputStrike = 2;
    for (int i = 0; i < 3; ++i) grid->HintClick();
    EXPECT_TRUE(grid->lines[0]->IsShown());
    EXPECT_EQ(services.balance, 0) << "three hints paid, no star bonus";
    EXPECT_EQ(services.coinFlights, 0);
    EXPECT_EQ(services.hintWords, std::vector<std::string>{"CAT"});
    EXPECT_TRUE(services.words.empty());
    EXPECT_EQ(compliment->m_iCorrectInputStrike, 2);
    EXPECT_FALSE(banner->IsShown());
    EXPECT_EQ(services.levelClears, 0);
}

TEST_F(GridTest, CompletionIsReportedEveryTimeTheFullGridIsChecked) {
    load({{"CAT", "ACT"}, {'C', 'A', 'T'}});
    EXPECT_FALSE(grid->CheckGameComplete());
    grid->CheckAnswer("CAT", {});
    EXPECT_EQ(services.levelClears, 0);
    grid->CheckAnswer("ACT", {});
    // The second word of a streak shows "GOOD"; the clear waits for the banner to hide.
    EXPECT_EQ(services.levelClears, 0);
    ASSERT_TRUE(h.stepUntil([&] { return services.levelClears > 0; }, 3));
    EXPECT_TRUE(grid->CheckGameComplete());
    EXPECT_EQ(services.levelClears, 2);
}

// A clear moves the player on to the next level, so the word that filled the grid must reach the
// level flow before the clear does.
TEST_F(GridTest, LastWordIsRecordedBeforeTheLevelIsReportedClear) {
    // Typed as the first word of a streak: the completion is checked at once.
    load({{"CAT"}, {'C', 'A', 'T'}});
    grid->CheckAnswer("CAT", {});
    EXPECT_EQ(services.flow, (std::vector<std::string>{"word CAT", "clear"}));

    services.flow.clear();
    services.balance = 1000;
    load({{"ACT"}, {'C', 'A', 'T'}});
    for (int i = 0; i < 3; ++i) grid->HintClick();
    EXPECT_EQ(services.flow, (std::vector<std::string>{"hint ACT", "clear"}));
}

TEST_F(GridTest, WordsFoundEarlierAreFilledAtLoad) {
    load({{"CAT", "ACT", "TACT"}, {'C', 'A', 'T', 'T'}, {}, {"tact", "CAT"}});
    EXPECT_EQ(shownLines(), (std::vector<std::string>{"CAT", "TACT"}));
    for (const Cell* c : grid->lines[2]->Cells()) EXPECT_EQ(c->Text(), c->Letter());
    EXPECT_EQ(services.bonusLoads.size(), 1u);
}

}  // namespace
}  // namespace boardtest
