// The slot machine as its scene builder makes it, driven through real fixed steps of 0.02 s: the
// reels spin, come to rest on the digits asked for (read off the labels in each window), the
// collect button cannot be pressed until they rest, and the dialog shows and hides.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include "anvil/common/core/ProcessState.h"
#include "engine/Audio.h"
#include "game/controller/GameResources.h"
#include "game/scene/AudioScene.h"
#include "game/scene/SlotMachineScene.h"
#include "game/ui/SlotItem.h"
#include "game/ui/SlotMachineScreen.h"
#include "game/ui/SlotMachineScroller.h"
#include "tests/harness/Harness.h"

using namespace Quenlit::Glyphwell;

namespace {

// One harness step lasts this long, and the tests that count elapsed time add the same constant,
// so an advance of 0.4 is 20 steps and a bound of 8 seconds is 400.
constexpr double kStep = 0.02;

class SlotMachineTest : public ::testing::Test {
  protected:
    // Process-wide state is reset before the harness exists, so nothing left by an earlier test is
    // there when the engine starts. The single step after the build gives the new objects one
    // frame before a test touches them.
    void SetUp() override {
        Quenlit::Anvil::Common::Core::resetProcessState();
        glwtest::Harness::Options options;
        options.frameLength = kStep;
        harness = std::make_unique<glwtest::Harness>(options);
        slots = Scene::SlotMachineScene::Build(harness->engine(), nullptr, look);
        harness->step(1);
    }
    // The harness goes first, while the state it ran with is still in place; only then is that
    // state reset for the next test.
    void TearDown() override {
        harness.reset();
        Quenlit::Anvil::Common::Core::resetProcessState();
    }

    // Leaves the dialog shown with its reels prepared but not turning. Each call prepares the
    // reels again, which also reverses the order of their digits, so a test that opens repeatedly
    // meets both orders.
    void open() {
        slots.screen->Show();
        slots.screen->PrepareSlots();
        harness->advance(0.4);  // the scale-in
    }

    // The label nearest the centre of a reel's window, and how far its centre is from the window's
    // centre (window units): found from the labels' places alone.
    struct InWindow {
        std::string text;
        // The largest float lets the first label examined win. If no label qualifies, the text
        // stays empty and the offset stays huge, so comparisons against a digit or a tolerance
        // fail instead of passing by accident.
        float offset = std::numeric_limits<float>::max();
    };
    // Scans the children of both strips, because the label in the window may belong to either one.
    // Children without a SlotItem and inactive ones are passed over. On an exact tie the label
    // found first is kept, as the comparison is strict.
    static InWindow inWindow(const UI::SlotMachineScroller& reel) {
        const engine::RectTransform& window = reel.parentPanel->transform();
        InWindow best;
        for (engine::GameObject* strip : {reel.contentPanel, reel.contentPanelUpper})
            for (engine::GameObject* child : strip->children()) {
                auto* item = child->getComponent<UI::SlotItem>();
                if (item == nullptr || !child->activeSelf()) continue;
                const engine::Vector2 centre = child->transform().worldRect().center();
                // The label's world centre is converted into the window's own space, where the
                // window's origin is zero, so the result does not depend on where the panel stands
                // on screen. Only the vertical part matters for a reel.
                const float offset = window.inverseTransformPoint(centre).y;
                // Distances are compared by size, but the signed offset is stored, so callers that
                // want a distance take the absolute value themselves.
                if (std::fabs(offset) < std::fabs(best.offset)) best = {item->Label()->text(), offset};
            }
        return best;
    }

    // Kept as a member because tests read digit height and scroll speeds from the same look the
    // scene was built with, so their expectations follow its values.
    Scene::SlotMachineLook look;
    std::unique_ptr<glwtest::Harness> harness;
    Scene::SlotMachineSceneObjects slots;
};

TEST_F(SlotMachineTest, EveryReelRestsOnItsDigitCentredWithinEightSecondsAfterRepeatedPreparations) {
    // All twenty rounds run on one scene, so anything a round leaves behind in the reels is
    // carried into the next. The cruise before the stop grows from 1.3 s in the first round to
    // 3.48 s in the last.
    for (int preparation = 0; preparation < 2; ++preparation) {
        for (int digit = 0; digit < 10; ++digit) {
            SCOPED_TRACE("preparation " + std::to_string(preparation) + ", digit " + std::to_string(digit));
            open();
            slots.screen->StartSlotMachine();
            // Vary how long the reels cruise, so they are stopped from many different places.
            harness->advance(1.3 + 0.23 * digit + 0.11 * preparation);
            ASSERT_TRUE(slots.reels[0]->IsRunning());
            EXPECT_GT(slots.reels[0]->CurrentSpeed(), 20.0f) << "the reel cruises before the stop";
            // The remainder keeps each digit within 0 to 9: for digit 8 the reels are asked for 8,
            // 1 and 5. The three always differ, so a reel resting on its neighbour's digit would
            // be noticed.
            const std::vector<std::int32_t> wanted{digit, (digit + 3) % 10, (digit + 7) % 10};
            bool stopped = false;
            slots.screen->StopSlotMachine([&stopped] { stopped = true; }, wanted);

            // Minus one marks a reel not yet seen at rest. Only the first step that finds it
            // stopped is recorded, and a value still negative after the loop fails the check
            // below.
            std::vector<double> restedAfter(3, -1);
            double elapsed = 0;
            // The cap lies well past the 8 seconds allowed, so a slow reel is reported with its
            // measured time rather than cut off at the limit.
            while (elapsed < 12 && !stopped) {
                harness->step(1);
                elapsed += kStep;
                for (std::size_t r = 0; r < 3; ++r)
                    if (restedAfter[r] < 0 && !slots.reels[r]->IsRunning()) restedAfter[r] = elapsed;
            }
            ASSERT_TRUE(stopped) << "the stop callback runs when every reel rests";
            for (std::size_t r = 0; r < 3; ++r) {
                EXPECT_GE(restedAfter[r], 0) << "reel " << r;
                EXPECT_LE(restedAfter[r], 8.0) << "reel " << r;
                const InWindow shown = inWindow(*slots.reels[r]);
                EXPECT_EQ(shown.text, std::to_string(wanted[r])) << "reel " << r;
                EXPECT_LE(std::fabs(shown.offset), 0.5f) << "reel " << r;
            }
            EXPECT_FALSE(slots.screen->IsSpinning());
            // At rest the reels stay put.
            const InWindow before = inWindow(*slots.reels[1]);
            harness->advance(0.5);
            EXPECT_FLOAT_EQ(inWindow(*slots.reels[1]).offset, before.offset);
            // Hiding and waiting brings the dialog back to its closed state, so the next round
            // opens it from the start.
            slots.screen->Hide();
            harness->advance(0.4);
            ASSERT_FALSE(slots.screen->IsShown());
        }
    }
}

TEST_F(SlotMachineTest, EachPreparationReversesTheDigitsOfBothStrips) {
    // Joins the label texts in child order, which makes a strip's whole arrangement comparable as
    // one string.
    auto order = [](engine::GameObject* strip) {
        std::string digits;
        for (engine::GameObject* child : strip->children())
            if (auto* item = child->getComponent<UI::SlotItem>()) digits += item->Label()->text();
        return digits;
    };
    UI::SlotMachineScroller& reel = *slots.reels[0];
    reel.PrepareSlots();
    EXPECT_EQ(order(reel.contentPanel), "9876543210");
    EXPECT_EQ(order(reel.contentPanelUpper), "9876543210");
    // Ten labels on each of the two strips; the count must be the same after a second preparation.
    EXPECT_EQ(reel.Items().size(), 20u);
    reel.PrepareSlots();
    EXPECT_EQ(order(reel.contentPanel), "0123456789");
    EXPECT_EQ(order(reel.contentPanelUpper), "0123456789");
    EXPECT_EQ(reel.Items().size(), 20u) << "the labels are taken from the pool only once";
    // After a preparation the first label of the lower strip sits in the middle of the window.
    EXPECT_EQ(inWindow(reel).text, "0");
    EXPECT_NEAR(inWindow(reel).offset, 0.0f, 0.01f);
}

TEST_F(SlotMachineTest, ReelsScrollDownAndWrapIntoAnEndlessReel) {
    open();
    slots.screen->StartSlotMachine();
    UI::SlotMachineScroller& reel = *slots.reels[2];
    // Every label that passes the window's centre moves down, and the strips keep covering the
    // window: some label is always within half a digit of the centre.
    for (int k = 0; k < 400; ++k) {
        harness->step(1);
        // Neighbouring labels are one digit height apart, so the nearest can be at most half a
        // height from the centre. A gap where the strips wrap would exceed that; the extra 0.01
        // allows for rounding.
        EXPECT_LE(std::fabs(inWindow(reel).offset), look.digitHeight * 0.5f + 0.01f) << "step " << k;
    }
    EXPECT_TRUE(reel.IsRunning());
    EXPECT_NEAR(reel.CurrentSpeed(), look.scrollSpeeds[2], 0.01f) << "cruising after the first second";
}

TEST_F(SlotMachineTest, CollectIsShownButNotPressableUntilEveryReelRests) {
    open();
    int collected = 0, spun = 0;
    slots.screen->OnCollectButtonClickedCallback = [&collected] { ++collected; };
    slots.screen->OnSpinButtonClickedCallback = [&spun] { ++spun; };
    ASSERT_TRUE(harness->isActive("SlotMachine/Panel/Face/SpinButton"));
    EXPECT_FALSE(harness->isActive("SlotMachine/Panel/Face/CollectButton"));

    // The test never calls StartSlotMachine itself: the tap has to run the callback and also set
    // the reels going.
    ASSERT_TRUE(harness->tap("SlotMachine/Panel/Face/SpinButton"));
    EXPECT_EQ(spun, 1);
    EXPECT_TRUE(slots.screen->IsSpinning());
    EXPECT_FALSE(harness->isActive("SlotMachine/Panel/Face/SpinButton"));
    ASSERT_TRUE(harness->isActive("SlotMachine/Panel/Face/CollectButton"));
    harness->advance(1.0);
    // The tap reports true even though nothing is collected, so it is the counter, not the return
    // value, that shows the press had no effect.
    EXPECT_TRUE(harness->tap("SlotMachine/Panel/Face/CollectButton"));
    EXPECT_EQ(collected, 0) << "collect is not pressable while the reels spin";

    slots.screen->StopSlotMachine({}, UI::SlotMachineScreen::PrizeDigits(75));
    ASSERT_TRUE(harness->stepUntil([&] { return !slots.screen->IsSpinning(); }, 9));
    EXPECT_EQ(collected, 0);
    EXPECT_TRUE(slots.screen->_Particles->isAlive()) << "the particles burst when the reels rest";
    EXPECT_EQ(inWindow(*slots.reels[0]).text, "0");
    EXPECT_EQ(inWindow(*slots.reels[1]).text, "7");
    EXPECT_EQ(inWindow(*slots.reels[2]).text, "5");

    harness->advance(0.3);
    EXPECT_TRUE(harness->tap("SlotMachine/Panel/Face/CollectButton"));
    EXPECT_EQ(collected, 1);
    // Nothing here calls Hide, so the dialog closing in this time is the result of the collect
    // press.
    harness->advance(0.4);
    EXPECT_FALSE(slots.screen->IsShown());
    EXPECT_FALSE(harness->isActive("SlotMachine/Blocker"));
}

TEST_F(SlotMachineTest, BackSpinsThenWaitsForTheReelsThenCollectsButNeverHidesUnpaid) {
    open();
    int spun = 0, collected = 0;
    slots.screen->OnSpinButtonClickedCallback = [&spun] { ++spun; };
    slots.screen->OnCollectButtonClickedCallback = [&collected] { ++collected; };
    slots.screen->OnBackButtonPressed();
    EXPECT_EQ(spun, 1) << "the first back key spins";
    EXPECT_TRUE(slots.screen->IsSpinning());
    harness->advance(0.5);
    slots.screen->OnBackButtonPressed();
    EXPECT_EQ(spun, 1);
    EXPECT_EQ(collected, 0) << "nothing while the reels run";
    slots.screen->StopSlotMachine({}, UI::SlotMachineScreen::PrizeDigits(75));
    ASSERT_TRUE(harness->stepUntil([&] { return !slots.screen->IsSpinning(); }, 9));
    slots.screen->OnBackButtonPressed();
    EXPECT_EQ(collected, 1) << "once the reels rest, the back key collects";
    // Two further requests, one by the back key and one straight to the click handler, arrive
    // while the dialog is still closing; neither may raise the count.
    slots.screen->OnBackButtonPressed();
    slots.screen->OnCollectButtonClicked();
    EXPECT_EQ(collected, 1) << "one collection per showing, however often it is asked for";
    bool hidden = false;
    // Set before time advances, since hiding finishes during the later steps. The lambda samples
    // IsShown at the moment it is called, which is what proves the order.
    slots.screen->OnHiddenCallback = [&] { hidden = !slots.screen->IsShown(); };
    harness->advance(0.4);
    EXPECT_FALSE(slots.screen->IsShown());
    EXPECT_TRUE(hidden) << "the hidden callback runs once the panel is inactive";
}

// With the game's own audio list, the reels sound all the time they turn: the spin loop at speed,
// the running down from the stop until they rest.
TEST_F(SlotMachineTest, TheReelsSoundWithTheGamesAudioList) {
    std::string error;
    const auto table = Scene::AudioScene::LoadTable(harness->engine().resources(), error);
    ASSERT_TRUE(table) << error;
    engine::RecordingAudioBackend audio;
    harness->engine().setAudioBackend(&audio);
    // The backend is a local, while the engine lives on until TearDown. Declared after the
    // backend, this guard is destroyed first, so the engine lets go of it while it still exists,
    // also when a failed assertion returns early.
    struct Detach {
        engine::Engine& e;
        ~Detach() { e.setAudioBackend(nullptr); }
    } detach{harness->engine()};
    // The audio list is put into the scene before a second slot machine is built, since the
    // fixture's own machine was built without it. The rest of the test uses only the second one.
    harness->scene()
        .createObject("GameResources")
        ->addComponent<GameResources>(std::vector<engine::SpritePtr>{}, Scene::AudioScene::AudioList(*table));
    const Scene::SlotMachineSceneObjects sounding =
        Scene::SlotMachineScene::Build(harness->engine(), nullptr, look);
    harness->step(1);
    sounding.screen->Show();
    sounding.screen->PrepareSlots();
    harness->advance(0.4);
    sounding.screen->StartSlotMachine();
    harness->advance(1.0);
    ASSERT_NE(sounding.screen->a_SpinLoopAudio->clip(), nullptr) << "the spin loop has its clip";
    EXPECT_TRUE(sounding.screen->a_SpinLoopAudio->isPlaying());
    EXPECT_TRUE(sounding.screen->a_SpinLoopAudio->loop());
    sounding.screen->StopSlotMachine(nullptr, {1, 2, 3});
    // Checked with no step in between, so the loop must fall silent within the stop call itself.
    EXPECT_FALSE(sounding.screen->a_SpinLoopAudio->isPlaying());
    ASSERT_NE(sounding.screen->a_SpinStopLoopAudio->clip(), nullptr) << "the stop has its clip";
    // The running down sounds until the reels rest, however long they take.
    for (int frame = 0; frame < 2000 && sounding.screen->IsSpinning(); ++frame) {
        // Sound is checked before each step, while the reels are known to be turning. The cap of
        // 2000 frames, 40 seconds, keeps the loop finite if they never rest.
        ASSERT_TRUE(sounding.screen->a_SpinStopLoopAudio->isPlaying()) << "silent while the reels turn";
        harness->step(1);
    }
    EXPECT_FALSE(sounding.screen->IsSpinning());
    EXPECT_FALSE(sounding.screen->a_SpinStopLoopAudio->isPlaying()) << "and stops with them";
    const std::vector<std::string> played = audio.clipsPlayed();
    // Exactly one play of each clip means the loops are started once and then left running, not
    // restarted from frame to frame.
    EXPECT_EQ(std::count(played.begin(), played.end(), "Slots-Spin-Loop"), 1);
    EXPECT_EQ(std::count(played.begin(), played.end(), "Slots-Reels-Stop"), 1);
}

TEST(SlotMachinePrize, DigitsAreHundredsTensAndUnits) {
    struct Case {
        std::int64_t prize;
        std::vector<std::int32_t> digits;
    };
    // Short prizes are padded with leading zeros, so 5 gives 0, 0, 5. Above 999 only the last
    // three digits remain, so 1234 gives 2, 3, 4.
    for (const Case& c : {Case{75, {0, 7, 5}}, Case{147, {1, 4, 7}}, Case{100, {1, 0, 0}}, Case{5, {0, 0, 5}},
                          Case{1234, {2, 3, 4}}, Case{999, {9, 9, 9}}})
        EXPECT_EQ(UI::SlotMachineScreen::PrizeDigits(c.prize), c.digits) << c.prize;
}

}  // namespace
