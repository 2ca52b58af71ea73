/*
 * Drives the timer manager by hand through Update and checks which callbacks run, in what order,
 * and what is logged. A new timer is first pending: the update that follows its addition only
 * activates it, at its end, and time counts from the update after that. This is why most tests
 * make one extra Update before expecting anything to fire. Removals are likewise applied at the
 * end of an update, ahead of additions. The fixture collects fired ids and log lines, and one test
 * lets the engine call Update on both clocks instead.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <any>
#include <cmath>
#include <memory>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

#include "anvil/common/core/ProcessState.h"
#include "anvil/common/timer/TimerManager.h"
#include "engine/Engine.h"
#include "engine/GameObject.h"
#include "engine/Scene.h"
#include "tests/anvil/common/TestLogSink.h"

namespace {

using namespace Quenlit::Anvil::Common::Utilities::Timer;
using glwtest::LogLevel;

// Gives each test a fresh engine, logger and timer manager, which is why the tests can expect ids
// to start at 1.
class TimerManagerTest : public ::testing::Test {
  protected:
    void SetUp() override {
        // The reset comes first so that nothing from an earlier test is left when the engine and
        // the manager are set up; the final take drops the lines logged during set-up.
        Quenlit::Anvil::Common::Core::resetProcessState();
        engine = std::make_unique<engine::Engine>();
        sink = glwtest::freshLogger();
        timers = TimerManager::Instance();
        sink->take();
    }
    void TearDown() override {
        // The engine is taken down before the process state is reset, the reverse of the order in
        // SetUp.
        engine.reset();
        Quenlit::Anvil::Common::Core::resetProcessState();
    }

    // A callback that records the ids it was called with.
    TimerCallback recorder() {
        // The callback holds a pointer to the fixture, so it may only run while the test object
        // lives.
        return [this](std::int32_t id, const std::any&) { fired.push_back(id); };
    }

    bool containsMessage(const std::vector<std::string>& messages, const std::string& text) {
        for (const auto& m : messages)
            if (m == text) return true;
        return false;
    }

    std::unique_ptr<engine::Engine> engine;
    std::shared_ptr<glwtest::CollectingSink> sink;
    TimerManager* timers = nullptr;
    // Ids in the order their callbacks ran; tests compare the whole vector, so order matters as
    // well as content.
    std::vector<std::int32_t> fired;
};

TEST_F(TimerManagerTest, RefusesBadArgumentsWithMinusOneAndAnError) {
    // One refused call and the exact line it must log. The message shows a callback by its type
    // name and a missing one as nothing after the equals sign.
    struct Bad {
        float interval;
        bool withCallback;
        const char* message;
    };
    const Bad cases[] = {
        {0.0f, true, "TIMER: AddTimer: Invalid argument => interval=0 callback=TimerCallback"},
        {-1.5f, true, "TIMER: AddTimer: Invalid argument => interval=-1.5 callback=TimerCallback"},
        {NAN, true, "TIMER: AddTimer: Invalid argument => interval=NaN callback=TimerCallback"},
        {1.0f, false, "TIMER: AddTimer: Invalid argument => interval=1 callback="}};
    for (const auto& c : cases) {
        const auto id = timers->addTimer(TimerType::ONESHOT, TimerClock::GAMETIME, c.interval, {},
                                         c.withCallback ? recorder() : TimerCallback{});
        EXPECT_EQ(id, -1);
        const auto logged = sink->take();
        // Exactly one line per refusal, so no "Timer added" line may accompany the error.
        ASSERT_EQ(logged.size(), 1u);
        EXPECT_EQ(logged[0].first, LogLevel::ERROR);
        EXPECT_EQ(logged[0].second, c.message);
    }
    // Refused timers use no id.
    EXPECT_EQ(timers->addTimer(TimerType::ONESHOT, TimerClock::GAMETIME, 1, {}, recorder()), 1);
}

TEST_F(TimerManagerTest, IdsStartAtOneAndAdditionsAreLogged) {
    EXPECT_EQ(timers->addTimer(TimerType::ONESHOT, TimerClock::GAMETIME, 1.0f, {}, recorder()), 1);
    // Both clocks share one id sequence, so the second timer gets 2 although its clock differs.
    EXPECT_EQ(timers->addTimer(TimerType::PERIODIC, TimerClock::REALTIME, 0.25f, {}, recorder()), 2);
    const auto logged = sink->take();
    ASSERT_EQ(logged.size(), 2u);
    EXPECT_EQ(logged[0].first, LogLevel::INFO);
    EXPECT_EQ(logged[0].second,
              "TIMER: AddTimer: Timer added => id=1 type=ONESHOT clock=GAMETIME interval=1");
    EXPECT_EQ(logged[1].second,
              "TIMER: AddTimer: Timer added => id=2 type=PERIODIC clock=REALTIME interval=0.25");
}

TEST_F(TimerManagerTest, OneShotFiresOnceWhenTheFramesReachItsIntervalThenIsGone) {
    const auto id = timers->addTimer(TimerType::ONESHOT, TimerClock::GAMETIME, 1.0f, std::string("ctx"),
                                     [this](std::int32_t timerId, const std::any& context) {
                                         fired.push_back(timerId);
                                         EXPECT_EQ(std::any_cast<std::string>(context), "ctx");
                                     });
    // The 0.25 s of this update are not counted. The three that follow bring the timer to 0.75 s,
    // and the next one to exactly 1 s, since 0.25 has an exact binary form and the sum has no
    // rounding error.
    timers->Update(TimerClock::GAMETIME, 0.25f);  // becomes active at the end of this update
    EXPECT_TRUE(timers->isActive(id));
    for (int i = 0; i < 3; ++i) timers->Update(TimerClock::GAMETIME, 0.25f);
    EXPECT_TRUE(fired.empty());
    // Drops the lines logged so far, leaving just those of the firing update for the comparison.
    sink->take();
    timers->Update(TimerClock::GAMETIME, 0.25f);
    EXPECT_EQ(fired, std::vector<std::int32_t>{id});
    EXPECT_FALSE(timers->isActive(id));
    const auto messages = sink->messages();
    EXPECT_EQ(messages,
              (std::vector<std::string>{"TIMER: 1: type=ONESHOT clock=GAMETIME interval=1 curTime=1",
                                        "TIMER: 1: Removed!"}));
    // Eight more updates add 2 s, twice the interval, so a one-shot that had survived would have
    // fired again.
    for (int i = 0; i < 8; ++i) timers->Update(TimerClock::GAMETIME, 0.25f);
    EXPECT_EQ(fired.size(), 1u);
    // The id was valid once but its timer is gone, so removal is answered with a warning and
    // changes nothing.
    timers->removeTimer(id);
    const auto logged = sink->take();
    ASSERT_EQ(logged.size(), 1u);
    EXPECT_EQ(logged[0].first, LogLevel::WARNING);
    EXPECT_EQ(logged[0].second, "TIMER: RemoveTimer: Timer does not exist => id=1");
}

TEST_F(TimerManagerTest, TimerOfADestroyedComponentIsDroppedWithoutCallingBack) {
    engine::GameObject* object = engine->scene().createObject("Owner");
    engine::Component* owner = object->addComponent<engine::Component>();
    const auto owned =
        timers->addTimer(TimerType::PERIODIC, TimerClock::GAMETIME, 0.5f, {}, recorder(), owner->lifeline());
    const auto free = timers->addTimer(TimerType::PERIODIC, TimerClock::GAMETIME, 0.5f, {}, recorder());
    // The first update activates both timers and the second fires them, in the order they were
    // added.
    timers->Update(TimerClock::GAMETIME, 0.5f);
    timers->Update(TimerClock::GAMETIME, 0.5f);
    EXPECT_EQ(fired, (std::vector<std::int32_t>{owned, free}));
    engine->scene().destroy(object);
    engine->scene().flushDestroyed();  // the owner is freed here
    fired.clear();
    // Both timers would be due now. The owned one is found to have lost its owner and is dropped
    // without its callback running, while the free one fires as usual.
    timers->Update(TimerClock::GAMETIME, 0.5f);
    EXPECT_EQ(fired, std::vector<std::int32_t>{free});
    EXPECT_FALSE(timers->isActive(owned));
    EXPECT_TRUE(timers->isActive(free));
}

TEST_F(TimerManagerTest, PeriodicTimerDropsTheOvershoot) {
    const auto id = timers->addTimer(TimerType::PERIODIC, TimerClock::REALTIME, 0.5f, {}, recorder());
    // These 0.3 s are not counted, so the loop below starts from a clock at zero.
    timers->Update(TimerClock::REALTIME, 0.3f);  // activation
    std::vector<int> firedAt;
    for (int update = 1; update <= 8; ++update) {
        const auto before = fired.size();
        timers->Update(TimerClock::REALTIME, 0.3f);
        // A growth of the vector marks the update as one that fired; the test records update
        // numbers rather than ids because the spacing is what it checks.
        if (fired.size() > before) firedAt.push_back(update);
    }
    // 0.3, 0.6 (fires, back to 0), 0.3, 0.6 ...: every second update, not on a 0.5 s grid.
    EXPECT_EQ(firedAt, (std::vector<int>{2, 4, 6, 8}));
    EXPECT_TRUE(timers->isActive(id));
}

TEST_F(TimerManagerTest, EachClockAdvancesOnlyItsOwnTimersButAnyUpdateActivates) {
    const auto game = timers->addTimer(TimerType::PERIODIC, TimerClock::GAMETIME, 1.0f, {}, recorder());
    const auto real = timers->addTimer(TimerType::PERIODIC, TimerClock::REALTIME, 1.0f, {}, recorder());
    // Five times the interval passes on this clock without a firing, because the timers were still
    // pending when the update began.
    timers->Update(TimerClock::REALTIME, 5.0f);  // activates both; counts nothing yet
    EXPECT_TRUE(timers->isActive(game));
    EXPECT_TRUE(fired.empty());
    // The real-time timer reaches its 1 s here. The other one is active but has counted nothing,
    // as no GAMETIME update has come yet.
    timers->Update(TimerClock::REALTIME, 1.0f);
    EXPECT_EQ(fired, std::vector<std::int32_t>{real});
    timers->Update(TimerClock::GAMETIME, 1.0f);
    EXPECT_EQ(fired, (std::vector<std::int32_t>{real, game}));
}

// A removal looks only among active timers. One requested between addition and the next update
// finds nothing, logs the warning, and leaves the pending timer to be activated and fire.
TEST_F(TimerManagerTest, RemovingAPendingTimerSaysItDoesNotExistAndItStillFires) {
    const auto id = timers->addTimer(TimerType::ONESHOT, TimerClock::GAMETIME, 0.1f, {}, recorder());
    sink->take();
    timers->removeTimer(id);
    EXPECT_EQ(sink->messages(), std::vector<std::string>{"TIMER: RemoveTimer: Timer does not exist => id=1"});
    timers->Update(TimerClock::GAMETIME, 0.1f);
    timers->Update(TimerClock::GAMETIME, 0.1f);
    EXPECT_EQ(fired, std::vector<std::int32_t>{id});
}

TEST_F(TimerManagerTest, NonPositiveIdsAreReportedAtInfo) {
    // Zero and negative ids can never belong to a timer, so they are reported as a bad argument at
    // INFO, not with the WARNING used for an unknown positive id.
    for (std::int32_t id : {0, -7}) {
        timers->removeTimer(id);
        const auto logged = sink->take();
        ASSERT_EQ(logged.size(), 1u);
        EXPECT_EQ(logged[0].first, LogLevel::INFO);
        EXPECT_EQ(logged[0].second, "TIMER: RemoveTimer: Invalid argument => id=" + std::to_string(id));
    }
}

TEST_F(TimerManagerTest, ActivePeriodicTimerStopsAfterTheNextUpdate) {
    const auto id = timers->addTimer(TimerType::PERIODIC, TimerClock::GAMETIME, 0.1f, {}, recorder());
    timers->Update(TimerClock::GAMETIME, 0.1f);
    timers->Update(TimerClock::GAMETIME, 0.1f);
    EXPECT_EQ(fired.size(), 1u);
    // The removal is only noted here and takes effect at the end of the next update, so a caller
    // must expect one more callback: the count goes from 1 to 2 and then stays.
    timers->removeTimer(id);
    timers->Update(TimerClock::GAMETIME, 0.1f);  // still runs in this update, then is dropped
    timers->Update(TimerClock::GAMETIME, 0.1f);
    EXPECT_EQ(fired.size(), 2u);
    EXPECT_FALSE(timers->isActive(id));
}

// Changes requested from inside a callback are queued while the update runs and applied when it
// ends, so the set of active timers is not altered during the walk over it.
TEST_F(TimerManagerTest, CallbacksMayAddAndRemoveTimersAndRemovalsComeFirst) {
    std::int32_t child = -1;
    const auto parent = timers->addTimer(
        TimerType::ONESHOT, TimerClock::GAMETIME, 0.1f, {}, [&](std::int32_t id, const std::any&) {
            fired.push_back(id);
            // The addition is logged and gets its id at once, though the timer turns active only
            // at the end of this update.
            child = timers->addTimer(TimerType::ONESHOT, TimerClock::GAMETIME, 0.1f, {}, recorder());
            timers->removeTimer(id);  // harmless for a one-shot
        });
    timers->Update(TimerClock::GAMETIME, 0.1f);
    sink->take();
    timers->Update(TimerClock::GAMETIME, 0.1f);
    const auto messages = sink->messages();
    // Removal is logged once for the explicit removal and once for the one-shot, before the addition.
    EXPECT_EQ(messages, (std::vector<std::string>{
                            "TIMER: 1: type=ONESHOT clock=GAMETIME interval=0.1 curTime=0.1",
                            "TIMER: AddTimer: Timer added => id=2 type=ONESHOT clock=GAMETIME interval=0.1",
                            "TIMER: 1: Removed!", "TIMER: 1: Removed!", "TIMER: 2: Added!"}));
    // The child was activated at the end of the previous update, so a single 0.1 s step is enough
    // to fire it.
    timers->Update(TimerClock::GAMETIME, 0.1f);
    EXPECT_EQ(fired, (std::vector<std::int32_t>{parent, child}));
}

// An exception leaves Update before its closing steps. The one-shot is therefore neither removed
// nor set back, and additions waiting at that moment stay pending until an update completes.
TEST_F(TimerManagerTest, ThrowingCallbackPropagatesAndFiresAgainNextUpdate) {
    int calls = 0;
    timers->addTimer(TimerType::ONESHOT, TimerClock::GAMETIME, 0.5f, {}, [&](std::int32_t, const std::any&) {
        // Throws on the first call only, so the second firing can complete and the one-shot can be
        // removed.
        if (++calls == 1) throw std::runtime_error("callback failed");
    });
    timers->Update(TimerClock::GAMETIME, 0.5f);
    // Added after the first timer became active, so it is still pending when the callback throws.
    const auto later = timers->addTimer(TimerType::ONESHOT, TimerClock::GAMETIME, 9.0f, {}, recorder());
    EXPECT_THROW(timers->Update(TimerClock::GAMETIME, 0.5f), std::runtime_error);
    EXPECT_FALSE(timers->isActive(later));        // that update's additions were not applied
    timers->Update(TimerClock::GAMETIME, 0.01f);  // kept its time: fires again at once
    EXPECT_EQ(calls, 2);
    EXPECT_TRUE(timers->isActive(later));
    // The one-shot is gone after its successful call, which leaves just the 9 s timer.
    EXPECT_EQ(timers->activeTimerCount(), 1u);
}

TEST_F(TimerManagerTest, EngineDrivesGameTimeByFramesAndRealTimeByFixedSteps) {
    std::vector<std::int32_t> game, real;
    timers->addTimer(TimerType::PERIODIC, TimerClock::GAMETIME, 0.1f, {},
                     [&](std::int32_t id, const std::any&) { game.push_back(id); });
    timers->addTimer(TimerType::PERIODIC, TimerClock::REALTIME, 0.02f, {},
                     [&](std::int32_t id, const std::any&) { real.push_back(id); });
    engine->step(0.1);  // activates both (the first fixed step's update)
    // The first frame holds several fixed steps, and those after the activating one may already
    // have fired, so both records start again from empty.
    game.clear();
    real.clear();
    // The number of fixed steps per frame is read from the engine rather than assumed, as 0.1
    // divided by 0.02 may come out a step short in floating point.
    auto steps = engine->time().fixedStepCount();
    engine->step(0.1);  // one frame, several fixed steps of 0.02 s
    EXPECT_EQ(game.size(), 1u);
    EXPECT_GE(engine->time().fixedStepCount() - steps, 4);
    // The interval equals the length of a fixed step, so the real-time timer fires once per step.
    EXPECT_EQ(static_cast<std::int64_t>(real.size()), engine->time().fixedStepCount() - steps);
    engine->time().setTimeScale(0.5);  // game time slows, the fixed clock does not
    steps = engine->time().fixedStepCount();
    real.clear();
    engine->step(0.1);
    engine->step(0.1);
    // This record was not cleared: it held 1, and two frames of 0.1 s at half speed add 0.1 s of
    // game time, which is one more firing.
    EXPECT_EQ(game.size(), 2u);
    EXPECT_EQ(static_cast<std::int64_t>(real.size()), engine->time().fixedStepCount() - steps);
    // Two frames of 0.1 s make ten fixed steps; nine allows for rounding at the edge.
    EXPECT_GE(real.size(), 9u);
}

TEST_F(TimerManagerTest, AddAndRemoveAreSafeFromOtherThreads) {
    std::vector<std::thread> threads;
    for (int t = 0; t < 4; ++t)
        threads.emplace_back([this] {
            // The workers only add timers. Callbacks run inside Update on the main thread, so the
            // shared vector of ids is written by one thread and needs no lock.
            for (int i = 0; i < 50; ++i)
                timers->addTimer(TimerType::ONESHOT, TimerClock::GAMETIME, 0.1f, {}, recorder());
        });
    // Updates of zero length activate whatever has arrived without advancing any timer, so nothing
    // can fire before all additions are in.
    for (int i = 0; i < 20; ++i) timers->Update(TimerClock::GAMETIME, 0.0f);
    // Joining comes before the last zero-length update, which then picks up everything still
    // pending: 4 threads with 50 timers each make 200.
    for (auto& th : threads) th.join();
    timers->Update(TimerClock::GAMETIME, 0.0f);
    EXPECT_EQ(timers->activeTimerCount(), 200u);
    timers->Update(TimerClock::GAMETIME, 0.1f);
    // The order of firing depends on how the threads interleaved. Once sorted, the ids must be
    // exactly 1 to 200, which shows that none was lost or handed out twice.
    std::sort(fired.begin(), fired.end());
    ASSERT_EQ(fired.size(), 200u);
    for (std::size_t i = 0; i < fired.size(); ++i) EXPECT_EQ(fired[i], static_cast<std::int32_t>(i + 1));
}

}  // namespace
