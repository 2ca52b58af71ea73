// The presentation pieces other parts borrow: the counting number, the in-game balance, coin
// flights, the level-clear banner, the toast and the curtain between levels.
#include "anvil/common/utilities/ObjectPooler.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Graphic.h"
#include "game/ui/CoinFlyAnimator.h"
#include "game/ui/CoinFlyObject.h"
#include "game/ui/InGameScreen.h"
#include "game/ui/LevelClearUI.h"
#include "game/ui/MessageText.h"
#include "game/ui/SmoothIncrementer.h"
#include "game/ui/TransitionEffect.h"
#include "tests/game/ui/GameFixture.h"

namespace {

using namespace Quenlit::Glyphwell;
using UI::SmoothIncrementer;

// These tests run inside level 3, because the balance, the coin flights and the banner belong to a
// running level. Time moves only when a test calls advance() with seconds or step() with frames,
// so a check can be placed just before or just after the moment something ends.
class PresentationTest : public glwtest::GameFixture {
  protected:
    void SetUp() override {
        // Chosen before the base SetUp, which starts the game from it; assigned afterwards, it
        // would come too late for this run.
        startAtLevel = 3;
        GameFixture::SetUp();
        harness->advance(1.5);  // the level is up and its balance counted
    }
    UI::InGameScreen& screen() { return *ui().InGameScreen(); }
};

// The counting routine -------------------------------------------------------------------------

struct CountCase {
    const char* name;
    std::int64_t from, to;
    float seconds;
};

// Runs on the full fixture although it tests a plain routine, because the count is driven by the
// frames the harness steps.
class SmoothCountTest : public PresentationTest, public ::testing::WithParamInterface<CountCase> {};

TEST_P(SmoothCountTest, EndsOnExactlyTheEndValueRisingAllTheWay) {
    const CountCase& c = GetParam();
    std::vector<std::int64_t> seen;
    // The callback takes std::int64_t where the later test takes a float: whole-number counts must
    // stay whole all the way, which the large cases below rely on.
    SmoothIncrementer::Do([&seen](std::int64_t v) { seen.push_back(v); }, c.from, c.to, c.seconds, nullptr);
    ASSERT_FALSE(seen.empty());
    // No frame has been stepped yet, so this value can only come from within Do. For Small it is
    // 100, the start; for NoDuration it is 900, the end, and the 3 is skipped.
    EXPECT_EQ(seen.front(), c.seconds > 0 ? c.from : c.to) << "the first value comes within the call";
    harness->advance(c.seconds + 0.1);
    EXPECT_EQ(seen.back(), c.to);
    // Equal neighbours are allowed, since a frame may move a slow count by less than one. A step
    // back is not, as the player would see the number drop.
    for (std::size_t i = 1; i < seen.size(); ++i) EXPECT_GE(seen[i], seen[i - 1]);
    if (c.seconds <= 0) {
        EXPECT_EQ(seen.size(), 1u) << "a count of no duration delivers only the end";
    }
}

// The large cases catch arithmetic done in a narrower type. 5 + 16777216 is 16777221, an odd
// number above 2^24, which a float can't hold, so a float count would end one off. 4000000000
// exceeds the int32 maximum of 2147483647, and floats of that size lie 256 apart, wider than the
// whole count of 100.
INSTANTIATE_TEST_SUITE_P(Counts, SmoothCountTest,
                         ::testing::Values(CountCase{"Small", 100, 150, 1.0f},
                                           CountCase{"TwoToTheTwentyFour", 5, 5 + 16777216, 1.0f},
                                           CountCase{"NoDuration", 3, 900, 0.0f},
                                           CountCase{"BeyondInt32", 4000000000LL, 4000000100LL, 0.5f}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(PresentationTest, ACountWhoseContinueTestSaysNoDeliversNothing) {
    int values = 0;
    // The continue test is asked before the first value too: without it this count would deliver 0
    // within the call, and the expected total is none at all.
    SmoothIncrementer::Do([&values](float) { ++values; }, 0.0f, 1.0f, 1.0f, [] { return false; });
    harness->advance(0.2);
    EXPECT_EQ(values, 0);
}

TEST_F(PresentationTest, TheSharedCounterIsMadeOnDemandAndASecondOneGoesAway) {
    SmoothIncrementer* shared = SmoothIncrementer::Instance();
    ASSERT_NE(shared, nullptr);
    EXPECT_EQ(shared->gameObject().name(), "SmoothIncrementer");
    harness->scene().createObject("Extra")->addComponent<SmoothIncrementer>();
    harness->step(1);  // a second one destroyed itself at creation; gone at the end of the frame
    EXPECT_EQ(harness->scene().findObjectsOfType<SmoothIncrementer>(true).size(), 1u);
    // The earlier counter is the one that survives, so a pointer taken before the newcomer
    // appeared stays good.
    EXPECT_EQ(SmoothIncrementer::Instance(), shared);
}

// The in-game balance --------------------------------------------------------------------------

TEST_F(PresentationTest, TheBalanceCountsToANewValueWithItsSoundAndShrinksBackAtTheEnd) {
    ASSERT_EQ(screen().CoinBalance(), 200);
    // The balance the level opened with is the player's, not a payment: written at once.
    EXPECT_EQ(screen().m_CoinsText->text(), "200");
    EXPECT_EQ(sounds.count("balance-coin-update"), 0) << "no count up from 0 as the first level opens";
    // Brings the balance to a known 100 and lets that count run out, so that what follows measures
    // a single payment of 50. The sounds are cleared for the same reason.
    screen().CoinBalance(100);
    harness->advance(1.1);
    sounds.played.clear();
    screen().CoinBalance(150);
    EXPECT_EQ(screen().m_CoinsText->text(), "100") << "it starts from the last target at once";
    EXPECT_EQ(sounds.count("balance-coin-update"), 1);
    harness->advance(0.5);
    // Strictly between the ends: the text is neither stuck at 100 nor already at 150 half a second
    // in, and the number is still enlarged at that moment.
    const std::int64_t midway = std::stoll(screen().m_CoinsText->text());
    EXPECT_GT(midway, 100);
    EXPECT_LT(midway, 150);
    EXPECT_GT(screen().m_CoinsText->gameObject().transform().localScale().x, 1.2f);
    // Now 1.4 s after the payment, by when both the count and the shrink back to normal size must
    // be over.
    harness->advance(0.9);
    EXPECT_EQ(screen().m_CoinsText->text(), "150");
    EXPECT_NEAR(screen().m_CoinsText->gameObject().transform().localScale().x, 1.0f, 1e-3f);

    sounds.played.clear();
    screen().CoinBalance(150);
    EXPECT_EQ(sounds.count("balance-coin-update"), 0) << "the same value: no sound, no count";
}

TEST_F(PresentationTest, ANewerBalanceStopsTheRunningCountAndStartsFromItsTarget) {
    screen().CoinBalance(100);
    harness->advance(1.1);
    screen().CoinBalance(150);
    harness->advance(0.3);
    // At 0.3 s the text shows something between 100 and 150. The new count doesn't go on from
    // there but jumps to 150, the target it interrupted, and rises to 200.
    screen().CoinBalance(200);
    EXPECT_EQ(screen().m_CoinsText->text(), "150") << "the new count starts from the previous target";
    std::vector<std::int64_t> shown;
    // Read frame by frame, because an old count still running would write its lower numbers only
    // on some frames, and a single look at the end could miss it.
    for (int i = 0; i < 80; ++i) {
        harness->step(1);
        shown.push_back(std::stoll(screen().m_CoinsText->text()));
    }
    for (std::int64_t v : shown) EXPECT_GE(v, 150) << "the old count does not come back";
    EXPECT_EQ(shown.back(), 200);
}

// Coin flights ---------------------------------------------------------------------------------

TEST_F(PresentationTest, FlightsEndWithTheirOwnAmountsAndTheirBadgesGoBackToThePool) {
    UI::CoinFlyAnimator* flights = UI::CoinFlyAnimator::Instance();
    ASSERT_NE(flights, nullptr);
    using Pool = Utilities::ObjectPooler<UI::CoinFlyObject, std::int32_t>;
    std::vector<std::int64_t> landed;
    // Two flights overlap on purpose: each must report its own amount, 25 and 70, rather than
    // share the latest one.
    flights->ShowCoinFlyToBalance(25, {540, 400}, [&landed](std::int64_t c) { landed.push_back(c); });
    flights->ShowCoinFlyToBalance(70, {300, 600}, [&landed](std::int64_t c) { landed.push_back(c); });
    EXPECT_EQ(flights->FlightsRunning(), 2);
    harness->advance(0.6);
    EXPECT_TRUE(landed.empty()) << "a flight lasts 1.3 s";
    harness->advance(0.9);
    EXPECT_EQ(landed, (std::vector<std::int64_t>{25, 70}));
    // The pool is kept per animator, under its instance id. Two overlapping flights need two
    // badges, and both are back once the flights have landed.
    EXPECT_EQ(Pool::GetTotalObjectsCreated(flights->instanceId()), 2);
    EXPECT_EQ(Pool::GetPoolObjectCount(flights->instanceId()), 2);
    // The next flight reuses a returned badge, and it lands where the balance is.
    UI::CoinFlyObject* reused = nullptr;
    flights->ShowCoinFlyToBalance(5, {540, 400}, nullptr);
    // Badges waiting in the pool are inactive, so the active one is the badge now in flight.
    for (auto* b : harness->scene().findObjectsOfType<UI::CoinFlyObject>())
        if (b->gameObject().activeSelf()) reused = b;
    ASSERT_NE(reused, nullptr);
    harness->advance(1.2);  // faded in and flown
    const engine::Vector2 balance = flights->m_BalanceTransform->position();
    EXPECT_NEAR(reused->transform().position().x, balance.x, 1);
    EXPECT_NEAR(reused->transform().position().y, balance.y, 1);
    // At 1.4 s this flight is over as well. The total is still 2, which shows that the third
    // flight made no badge of its own.
    harness->advance(0.2);
    EXPECT_EQ(Pool::GetTotalObjectsCreated(flights->instanceId()), 2);
}

// The level-clear banner -----------------------------------------------------------------------

TEST_F(PresentationTest, TheBannerShowsThenHidesAndTheNextShowStartsWhereTheHideLeftIt) {
    UI::LevelClearUI* banner = ui().LevelClearPanel();
    bool shown = false, hidden = false;
    banner->Show("LEVEL CLEAR", [&shown] { shown = true; });
    EXPECT_TRUE(banner->IsShown());
    EXPECT_EQ(sounds.count("level-clear"), 1);
    // While it shows, the banner counts as a sub-menu of the level and blocks its input, so the
    // board can't be played underneath.
    EXPECT_TRUE(ui().IsInGameSubMenuActive());
    EXPECT_TRUE(screen().IsInputBlocked());
    harness->advance(1.0);
    EXPECT_FALSE(shown) << "the show lasts 1.05 s";
    harness->advance(0.1);
    EXPECT_TRUE(shown);
    EXPECT_TRUE(visible("LEVEL CLEAR"));
    // The shine sweeps from -223 to 223 during the show, and the hide brings it back to -223,
    // ready for the next sweep.
    EXPECT_NEAR(banner->m_ShineImage->transform().localPosition().x, 223, 0.5f);

    banner->Hide([&hidden] { hidden = true; });
    harness->advance(0.7);
    EXPECT_FALSE(hidden) << "the hide lasts 0.75 s";
    harness->advance(0.1);
    EXPECT_TRUE(hidden);
    EXPECT_FALSE(banner->IsShown());
    EXPECT_FALSE(banner->m_MainPanel->activeSelf());
    EXPECT_FALSE(banner->m_BlockerImage->activeSelf());
    // The hide stops at half size instead of zero, and the next show grows from there. The check
    // after one frame of that show relies on this value.
    EXPECT_NEAR(banner->m_TextHolderPanel->transform().localScale().x, 0.5f, 1e-3f);
    EXPECT_NEAR(banner->m_ShineImage->transform().localPosition().x, -223, 0.5f);

    banner->Show("CHAPTER CLEAR", nullptr);
    harness->step(1);
    EXPECT_GE(banner->m_TextHolderPanel->transform().localScale().x, 0.5f)
        << "from half size, not from nothing";
    EXPECT_EQ(banner->m_LabelText->text(), "CHAPTER CLEAR");
}

// Every layer of the banner fades with the hide: on the last frame it is drawn, nothing of it is
// left standing out over the board (its trophy, its rays, the shine on its plate).
TEST_F(PresentationTest, NothingOfTheBannerOutlastsItsHide) {
    UI::LevelClearUI* banner = ui().LevelClearPanel();
    banner->Show("LEVEL CLEAR", nullptr);
    harness->advance(1.2);
    std::vector<std::pair<engine::ui::Graphic*, float>> shown;
    // Notes what is really visible while the banner is up. Graphics that are nearly transparent
    // even then would pass the final check without proving anything.
    for (auto* g : banner->m_MainPanel->getComponentsInChildren<engine::ui::Graphic>())
        if (g->alpha() > 0.05f) shown.push_back({g, g->alpha()});
    // Guards the loop at the end, which would pass on an empty list.
    ASSERT_GT(shown.size(), 10u) << "the banner is up";
    bool hidden = false;
    banner->Hide([&hidden] { hidden = true; });
    std::vector<std::pair<engine::ui::Graphic*, float>> last;
    // The opacities are taken before each step, so when the hide completes during a step, the list
    // still holds the frame before it, the last one drawn with the banner up. The limit of 120
    // frames ends the loop if the hide never completes, and the assertion after it then fails.
    for (int frame = 0; frame < 120 && !hidden; ++frame) {
        last.clear();
        for (auto& [g, full] : shown) last.push_back({g, g->alpha()});
        harness->step(1);
    }
    ASSERT_TRUE(hidden);
    for (auto& [g, alpha] : last)
        EXPECT_LT(alpha, 0.05f) << g->gameObject().name() << " is still drawn at " << alpha
                                << " as the banner goes";
}

// The toast ------------------------------------------------------------------------------------

TEST_F(PresentationTest, ASecondToastWithinTheHoldCancelsThePendingFadeOut) {
    UI::MessageText* toast = UI::MessageText::Instance();
    ASSERT_NE(toast, nullptr);
    toast->ShowMessage("You've already discovered this bonus word!");
    harness->advance(0.35);
    // -1 means that no fade-out is pending. Any other value is the timer that the second message
    // has to cancel.
    ASSERT_NE(toast->m_HideTimerID, -1) << "faded in, holding";
    toast->ShowMessage("Again");
    EXPECT_EQ(toast->m_HideTimerID, -1);
    EXPECT_NEAR(toast->existMessageCG->alpha(), 0, 1e-3f) << "a new fade-in";
    // This is 0.75 s after the second message but 1.1 s after the first. A second message is gone
    // by 1.25 s after its own show, so the fade-out belongs to its own hold and not to the one it
    // replaced.
    harness->advance(0.35 + 0.4);
    EXPECT_NEAR(toast->existMessageCG->alpha(), 1, 1e-3f) << "still held: the first hold was cancelled";
    harness->advance(0.5);
    EXPECT_NEAR(toast->existMessageCG->alpha(), 0, 1e-3f);
    EXPECT_TRUE(toast->gameObject().activeSelf()) << "the toast stays active at opacity 0";
}

// The curtain ----------------------------------------------------------------------------------

TEST_F(PresentationTest, TheCurtainCoversTheSetUpAndThenGoes) {
    UI::TransitionEffect* curtain = ui().TransitionEffect();
    int covered = 0, gone = 0;
    // The first callback runs while the curtain hides everything, which is the moment to swap what
    // lies behind it; the second runs once the curtain has left.
    curtain->Show([&covered] { ++covered; }, [&gone] { ++gone; });
    EXPECT_TRUE(curtain->IsPlaying());
    EXPECT_TRUE(curtain->m_InputBlocker->activeSelf());
    harness->advance(0.2);
    EXPECT_EQ(covered, 0) << "not before the panel has moved in";
    harness->advance(0.3);
    EXPECT_EQ(covered, 1);
    EXPECT_EQ(gone, 0);
    harness->advance(1.0);
    EXPECT_EQ(gone, 1);
    EXPECT_FALSE(curtain->IsPlaying());
    EXPECT_FALSE(curtain->m_InputBlocker->activeSelf());
    // And again.
    curtain->Show([&covered] { ++covered; }, [&gone] { ++gone; });
    harness->advance(1.5);
    EXPECT_EQ(covered, 2);
    EXPECT_EQ(gone, 2);
}

// Whatever the curtain does as it comes and goes, it moves, fades or scales evenly: nothing of it
// (the title's wheel, the sky's round glows) is ever drawn squeezed into an ellipse.
TEST_F(PresentationTest, TheCurtainNeverStretchesWhatItShows) {
    UI::TransitionEffect* curtain = ui().TransitionEffect();
    curtain->Show(nullptr, nullptr);
    int frames = 0;
    // Every frame is inspected, since a squeeze in the middle of the animation would be gone by
    // its end. The frame limit keeps a curtain that never ends from hanging the test.
    while (curtain->IsPlaying() && frames < 300) {
        harness->step(1);
        ++frames;
        // Walks the curtain's tree with an explicit stack. An inactive object is skipped together
        // with everything below it, because its children are never pushed.
        std::vector<engine::GameObject*> open{&curtain->gameObject()};
        while (!open.empty()) {
            engine::GameObject* o = open.back();
            open.pop_back();
            if (!o->activeInHierarchy()) continue;
            // The lossy scale includes that of the parents, so an uneven scale on a panel also
            // shows up in each object it holds.
            const engine::Vector2 scale = o->transform().lossyScale();
            ASSERT_NEAR(scale.x, scale.y, 1e-4f) << o->name() << " at frame " << frames;
            for (engine::GameObject* child : o->children()) open.push_back(child);
        }
    }
    EXPECT_FALSE(curtain->IsPlaying()) << "the curtain ends";
}

}  // namespace
