// The streak, the banner's timeline and queue, and the wheel and the level clear waiting for it.
#include "anvil/common/timer/TimerManager.h"
#include "tests/game/board/BoardFixture.h"

namespace boardtest {
namespace {

class ComplimentTest : public BoardTest {
  protected:
    // Runs frames until the banner is hidden again; returns the labels it showed meanwhile.
    std::string waitForBanner() {
        std::string label;
        // The label is copied on every check while the banner is up, so the last one seen is what
        // comes back. If the banner is already hidden, the result is an empty string. Running out
        // of the 5 s is not reported here; the caller would just get the label seen so far.
        h.stepUntil(
            [&] {
                if (banner->IsShown()) label = banner->Label();
                return !banner->IsShown();
            },
            5);
        return label;
    }
};

TEST_F(ComplimentTest, StreakLabels) {
    // One entry per correct word in a row, starting from a streak of zero. The last label appears
    // twice because the seventh word must stay on it instead of running past the end of the
    // labels.
    const std::vector<std::string> expected = {"",        "GOOD",      "GREAT",    "AMAZING",
                                               "AWESOME", "EXCELLENT", "EXCELLENT"};
    for (std::size_t i = 0; i < expected.size(); ++i) {
        bool called = false;
        compliment->CorrectInput([&] { called = true; });
        if (expected[i].empty()) {
            EXPECT_TRUE(called) << "the first word of a streak runs its follow-up at once";
            EXPECT_FALSE(banner->IsShown());
        } else {
            EXPECT_FALSE(called);
            // Waiting here also keeps the callback valid: it writes to this iteration's local
            // flag, so it has to run before the loop body ends.
            EXPECT_EQ(waitForBanner(), expected[i]) << "word " << i + 1;
            EXPECT_TRUE(called);
        }
    }
    // The sound comes with every correct word, including the first one, which shows no banner, and
    // the seventh, which repeats a label.
    EXPECT_EQ(services.count(services.sounds, "correct-word"), static_cast<int>(expected.size()));

    // A wrong word starts over with nothing.
    compliment->WorngInput();
    EXPECT_EQ(services.sounds.back(), "wrong-word");
    bool called = false;
    compliment->CorrectInput([&] { called = true; });
    EXPECT_TRUE(called);
    EXPECT_FALSE(banner->IsShown());
    compliment->CorrectInput({});
    EXPECT_EQ(waitForBanner(), "GOOD");
}

TEST_F(ComplimentTest, BannerTimeline) {
    // Starting from a streak of 1 makes the next correct word the second, the first one that
    // brings up a banner.
    compliment->m_iCorrectInputStrike = 1;
    bool done = false;
    compliment->CorrectInput([&] { done = true; });
    ASSERT_TRUE(banner->IsShown());
    EXPECT_TRUE(banner->m_BlockerImage->gameObject().activeSelf());
    EXPECT_TRUE(banner->m_MainPanel->activeSelf());
    // The three plates fade in together, each in 0.05 s.
    h.advance(0.07);
    for (const engine::ui::Image* plate : {banner->m_TextExtreme, banner->m_TextMid, banner->m_TextMain})
        EXPECT_FLOAT_EQ(plate->alpha(), 1);
    // Appearing takes 0.8 s (the shine ends it), then it holds 0.25 s, then hides in 0.2 s.
    h.advance(0.68);
    EXPECT_LT(banner->m_ShineImage->gameObject().transform().anchoredPosition().x, 223);
    h.advance(0.1);
    EXPECT_NEAR(banner->m_ShineImage->gameObject().transform().anchoredPosition().x, 223, 1e-3);
    EXPECT_FLOAT_EQ(banner->m_LabelText->alpha(), 1);
    // About 1.05 s in, where the hold gives way to the 0.2 s hide. The follow-up is due only after
    // that hide, near 1.25 s.
    h.advance(0.2);
    EXPECT_TRUE(banner->IsShown()) << "still holding";
    EXPECT_FALSE(done);
    ASSERT_TRUE(h.stepUntil([&] { return done; }, 0.5));
    // This is engine time, not time since the word, so the bounds below rely on next to no time
    // having passed before the banner was asked for.
    const double hiddenAt = h.engine().time().time();
    EXPECT_FALSE(banner->IsShown());
    EXPECT_FALSE(banner->m_MainPanel->activeSelf());
    EXPECT_GT(hiddenAt, 1.2);
    EXPECT_LT(hiddenAt, 1.45);
    h.advance(0.3);
    EXPECT_FALSE(banner->m_BlockerImage->gameObject().activeSelf()) << "blocker gone once faded back";
}

TEST_F(ComplimentTest, BannerAskedForBeforeItsFirstFrameStillClearsItsBlocker) {
    engine::GameObject* o = h.scene().createObject("LateBanner");
    auto* late = o->addComponent<ComplimentUI>();
    engine::GameObject* blocker = h.scene().createObject("Blocker", o);
    // The blocker is assigned only after addComponent returns, and no frame runs before the
    // request, so the banner cannot count on having prepared the blocker on an earlier frame.
    late->m_BlockerImage = blocker->addComponent<engine::ui::Image>();
    bool shown = false;
    late->ShowCompliment("GOOD", [&] { shown = true; });
    ASSERT_TRUE(h.stepUntil([&] { return shown; }, 2));
    late->HideCompliment({});
    h.advance(0.5);
    EXPECT_FALSE(late->IsShown());
    EXPECT_FALSE(blocker->activeSelf()) << "a blocker left up would swallow every touch";
}

TEST_F(ComplimentTest, QueueHoldsTenRequestsAndDropsTheRest) {
    std::vector<std::string> order;
    // Each callback hides its own banner, since a banner shown directly stays up until told to
    // hide, and the next request in the queue needs it gone.
    banner->ShowCompliment("FIRST", [&] {
        order.push_back("FIRST");
        banner->HideCompliment({});
    });
    for (int i = 0; i < 12; ++i) {
        const std::string label = "Q" + std::to_string(i);
        // The label is captured by value because the callback runs long after this loop iteration
        // has ended.
        banner->ShowCompliment(label, [&, label] {
            order.push_back(label);
            banner->HideCompliment({});
        });
    }
    EXPECT_EQ(banner->QueuedCount(), ComplimentUI::kMaxEventQueueEntries);
    // With no hold, each banner takes about 0.8 s to appear and 0.2 s to hide, so eleven need
    // roughly 11 s. Q0 to Q9 fit in the queue; Q10 and Q11 do not.
    h.advance(15);
    ASSERT_EQ(order.size(), 11u) << "the first and ten queued ones; two dropped with their callbacks";
    EXPECT_EQ(order.front(), "FIRST");
    for (int i = 0; i < 10; ++i) EXPECT_EQ(order[static_cast<std::size_t>(i) + 1], "Q" + std::to_string(i));
    EXPECT_FALSE(banner->IsShown());
    EXPECT_EQ(banner->QueuedCount(), 0u);
}

TEST_F(ComplimentTest, WheelTakesNoInputWhileTheBannerShowsAndTheClearWaits) {
    grid->transform().setSizeDelta({600, 400});
    load({{"CAT", "ACT"}, {'C', 'A', 'T'}});
    dragWord("CAT");
    EXPECT_FALSE(banner->IsShown());
    dragWord("ACT");
    ASSERT_TRUE(banner->IsShown()) << "GOOD";
    EXPECT_EQ(banner->Label(), "GOOD");
    EXPECT_EQ(services.levelClears, 0) << "the last word's clear waits for the banner";
    // A drag while it shows selects nothing.
    h.press(slot(slotOf('C')));
    h.moveTo(slot(slotOf('A')));
    EXPECT_TRUE(drawer->currentIndexes.empty());
    EXPECT_FALSE(drawer->isDragging);
    h.release();
    ASSERT_TRUE(h.stepUntil([&] { return services.levelClears > 0; }, 3));
    EXPECT_FALSE(banner->IsShown());
    EXPECT_EQ(services.levelClears, 1);
}

// A quick player's next swipe comes while the banner of the word before still shows: it counts.
TEST_F(ComplimentTest, ASwipeWhileTheBannerShowsCountsWhileWordsAreLeft) {
    grid->transform().setSizeDelta({600, 400});
    load({{"CAT", "ACT", "TACT"}, {'C', 'A', 'T', 'T'}});
    dragWord("CAT");
    dragWord("ACT");
    ASSERT_TRUE(banner->IsShown()) << "GOOD";
    dragWord("TACT");
    EXPECT_TRUE(banner->IsShown()) << "swiped while it showed";
    // Long enough for two banners in a row, at about 1.25 s each: GOOD, then the one earned by the
    // third word.
    h.advance(3);
    const std::vector<std::string> shown = shownLines();
    EXPECT_NE(std::find(shown.begin(), shown.end(), "TACT"), shown.end()) << "the swipe was lost";
    // Each banner's end checks the full grid (the controller takes the clear once).
    EXPECT_GE(services.levelClears, 1);
}

TEST_F(ComplimentTest, BonusAndRepeatedWordsLeaveTheStreakAlone) {
    grid->transform().setSizeDelta({600, 400});
    load({{"CAT", "ACT", "TACT"}, {'C', 'A', 'T', 'T'}, {"TA"}});
    grid->CheckAnswer("CAT", {});
    grid->CheckAnswer("TA", {});
    grid->CheckAnswer("CAT", {});
    // The bonus word, the repeat and the single letter must neither raise the streak nor reset it,
    // so the next grid word counts as the second.
    grid->CheckAnswer("C", {});
    EXPECT_EQ(compliment->m_iCorrectInputStrike, 1);
    grid->CheckAnswer("ACT", {});
    EXPECT_EQ(banner->Label(), "GOOD");
    EXPECT_EQ(compliment->m_iCorrectInputStrike, 2);
}

// A scene change inside one of the board's delays: the delayed call must find its component gone and
// do nothing (under the sanitizer build a call would read freed memory).
enum class Delay { PreviewFade, ComplimentHold };
class SceneChangeDuringDelay : public ComplimentTest, public ::testing::WithParamInterface<Delay> {};

TEST_P(SceneChangeDuringDelay, CallsNothingBackIntoTheOldScene) {
    using Quenlit::Anvil::Common::Utilities::Timer::TimerManager;
    bool followUp = false;
    if (GetParam() == Delay::PreviewFade) {
        grid->transform().setSizeDelta({600, 400});
        load({{"CAT", "ACT"}, {'C', 'A', 'T'}});
        grid->CheckAnswer("CAT", {});  // the preview fades 0.2 s later
        h.advance(0.1);
    } else {
        compliment->m_iCorrectInputStrike = 1;
        compliment->CorrectInput([&] { followUp = true; });
        // 0.8 s to appear plus 0.05 s of the hold, which leaves about 0.2 s on the timer when the
        // scene changes.
        h.advance(0.85);  // shown; the 0.25 s hold runs
        ASSERT_TRUE(banner->IsShown());
    }
    // Without a running timer the checks after the scene change would pass without proving
    // anything.
    ASSERT_GT(TimerManager::Instance()->activeTimerCount(), 0u);
    h.engine().loadScene("Next");
    // Longer than what is left of either delay, so a timer that survived would fire within this
    // step. From here on only the timer manager and the local flag are read, because the fixture's
    // board pointers belong to the old scene.
    h.advance(0.6);
    EXPECT_EQ(TimerManager::Instance()->activeTimerCount(), 0u) << "the timer left with its component";
    EXPECT_FALSE(followUp);
}

INSTANTIATE_TEST_SUITE_P(BoardDelays, SceneChangeDuringDelay,
                         ::testing::Values(Delay::PreviewFade, Delay::ComplimentHold), [](const auto& info) {
                             // A further Delay value needs its own name here, as GoogleTest
                             // requires the names in a suite to be unique, and its own branch in
                             // the test body.
                             return info.param == Delay::PreviewFade ? "PreviewFade" : "ComplimentHold";
                         });

}  // namespace
}  // namespace boardtest
