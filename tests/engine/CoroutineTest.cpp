// Coroutine waits resume at the frame and the point of the frame they name.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/Console.h"
#include "engine/Engine.h"

using namespace engine;

namespace {

// Steps an engine by hand and checks in which frame, and at which point of it, a suspended
// coroutine goes on. The coroutines are free functions that write to the log of the Runner they
// are given; entries carry the frame count of that moment, so comparing strings checks both order
// and timing. The fixture builds engine, object and Runner for a test, which then calls
// startCoroutine and steps the frames that let the waits come due. Entries marked @0 were written
// before the first step, inside startCoroutine itself.
struct Runner : Component {
    std::vector<std::string> log;
    void mark(const std::string& what) {
        log.push_back(what + "@" + std::to_string(engine().time().frameCount()));
    }
    void update() override { log.push_back("update@" + std::to_string(engine().time().frameCount())); }
    void lateUpdate() override { log.push_back("late@" + std::to_string(engine().time().frameCount())); }
};

Coroutine nextFrames(Runner* r) {
    r->mark("begin");
    co_await nextFrame();
    r->mark("after-next");
    co_await nextFrame();
    r->mark("after-next2");
}

Coroutine seconds(Runner* r, double s) {
    co_await waitSeconds(s);
    r->mark("after-seconds");
}

// The lambda copies the pointer and not the bool, so a later change in the test is seen. The bool
// has to live as long as the wait can still be checked.
Coroutine until(Runner* r, bool* flag) {
    co_await waitUntil([flag] { return *flag; });
    r->mark("until");
}

Coroutine endOfFrame(Runner* r) {
    co_await waitForEndOfFrame();
    r->mark("end-of-frame");
}

Coroutine inner(Runner* r) {
    r->mark("inner-begin");
    co_await nextFrame();
    r->mark("inner-end");
}

// inner is awaited directly, without startCoroutine, so its wait holds up this coroutine too and
// the last mark can come only once inner has ended.
Coroutine outer(Runner* r) {
    co_await inner(r);
    r->mark("outer-after-inner");
}

Coroutine forever(Runner* r) {
    while (true) {
        r->mark("tick");
        co_await nextFrame();
    }
}

// The wait comes first so that the exception arises while a frame resumes the coroutine, not
// inside the startCoroutine call.
Coroutine throwing(Runner* r) {
    co_await nextFrame();
    r->mark("before-throw");
    throw std::runtime_error("boom");
}

}  // namespace

class CoroutineFixture : public ::testing::Test {
  protected:
    // The order of these members matters: the engine must exist before its scene creates o, and o
    // before r is added to it. Both pointers are unowned.
    Engine e;
    GameObject* o = e.scene().createObject("o");
    Runner* r = o->addComponent<Runner>();
    void frame(double dt = 0.01) { e.step(dt); }
    bool has(const std::string& entry) const {
        return std::find(r->log.begin(), r->log.end(), entry) != r->log.end();
    }
};

TEST_F(CoroutineFixture, NextFrameRunsOncePerFrameAfterUpdates) {
    r->startCoroutine(nextFrames(r));
    EXPECT_EQ(r->log, (std::vector<std::string>{"begin@0"}));  // runs at once up to its first wait
    frame();
    frame();
    // The coroutine has already returned, so this frame may add nothing but update@3 and late@3.
    frame();
    EXPECT_EQ(r->log, (std::vector<std::string>{"begin@0", "update@1", "after-next@1", "late@1", "update@2",
                                                "after-next2@2", "late@2", "update@3", "late@3"}));
}

// Game time per frame is frameLength * timeScale: 0.1 * 0.5 gives 0.05, so a wait of 0.5 ends in
// frame 10. Sums of 1.0 / 60 need not hit 1.0 exactly, yet rounding must not cost an extra frame.
struct SecondsCase {
    double wait, frameLength, timeScale;
    int expectedFrame;
};
class WaitSecondsTiming : public ::testing::TestWithParam<SecondsCase> {};

TEST_P(WaitSecondsTiming, ResumesOnTheFirstFrameTheGameTimeHasPassed) {
    const auto& c = GetParam();
    Engine e;
    auto* r = e.scene().createObject("o")->addComponent<Runner>();
    e.time().setTimeScale(c.timeScale);
    r->startCoroutine(seconds(r, c.wait));
    for (int i = 0; i < 200; ++i) e.step(c.frameLength);
    // With position 0, rfind matches at the start of the text only, which makes this a prefix test
    // that leaves the frame number open.
    auto it =
        std::find_if(r->log.begin(), r->log.end(), [](auto& s) { return s.rfind("after-seconds@", 0) == 0; });
    ASSERT_NE(it, r->log.end());
    EXPECT_EQ(*it, "after-seconds@" + std::to_string(c.expectedFrame));
}

INSTANTIATE_TEST_SUITE_P(Waits, WaitSecondsTiming,
                         ::testing::Values(SecondsCase{0.5, 0.1, 1, 5},     // exact multiple
                                           SecondsCase{0.25, 0.1, 1, 3},    // first frame past it
                                           SecondsCase{0.0, 0.1, 1, 1},     // zero still waits a frame
                                           SecondsCase{0.5, 0.1, 0.5, 10},  // scaled game time
                                           SecondsCase{1.0, 1.0 / 60, 1, 60}));

TEST_F(CoroutineFixture, WaitUntilChecksEveryFrame) {
    bool flag = false;
    r->startCoroutine(until(r, &flag));
    frame();
    frame();
    EXPECT_FALSE(has("until@2"));
    flag = true;
    frame();
    EXPECT_TRUE(has("until@3"));
}

TEST_F(CoroutineFixture, EndOfFrameResumesAfterLateUpdateOfTheSameFrame) {
    // Starting from update puts the beginning of the wait inside frame 2. Started between frames,
    // the coroutine could not show that it resumes in the frame it was started in.
    struct Starter : Component {
        Runner* r;
        void update() override {
            if (engine().time().frameCount() == 2) r->startCoroutine(endOfFrame(r));
        }
    };
    o->addComponent<Starter>()->r = r;
    frame();
    frame();
    auto late = std::find(r->log.begin(), r->log.end(), "late@2");
    auto eof = std::find(r->log.begin(), r->log.end(), "end-of-frame@2");
    ASSERT_NE(eof, r->log.end());
    EXPECT_LT(late, eof);
}

TEST_F(CoroutineFixture, NestedCoroutineRunsAsPartOfTheOuterOne) {
    r->startCoroutine(outer(r));
    EXPECT_TRUE(has("inner-begin@0"));
    frame();
    EXPECT_TRUE(has("inner-end@1"));
    EXPECT_TRUE(has("outer-after-inner@1"));  // continues in the same frame
    EXPECT_EQ(e.coroutines().runningCount(), 0u);
}

TEST_F(CoroutineFixture, StoppedByHandleByDeactivationAndByDestruction) {
    auto h = r->startCoroutine(forever(r));
    EXPECT_TRUE(e.coroutines().isRunning(h));
    frame();
    r->stopCoroutine(h);
    EXPECT_FALSE(e.coroutines().isRunning(h));
    // Clearing the log does not reset the frame count, so the next entries belong to frame 2.
    r->log.clear();
    frame();
    EXPECT_FALSE(has("tick@2"));

    r->startCoroutine(forever(r));
    r->setEnabled(false);  // disabling the component alone keeps it running
    frame();
    EXPECT_TRUE(has("tick@3"));
    r->setEnabled(true);
    o->setActive(false);  // leaving the active tree stops it
    EXPECT_EQ(e.coroutines().runningCount(), 0u);
    o->setActive(true);
    EXPECT_TRUE(r->startCoroutine(forever(r)).valid());
    e.scene().destroy(o);
    // Destruction is completed at the end of a frame, so the count is read after one.
    frame();
    EXPECT_EQ(e.coroutines().runningCount(), 0u);
}

TEST_F(CoroutineFixture, CoroutineMayStopItselfWhileRunning) {
    CoroutineHandle self;
    // Pointers come in as parameters, which are copied into the coroutine's frame; captures would
    // stay behind in the lambda object.
    auto selfStopping = [](Runner* r, CoroutineHandle* h) -> Coroutine {
        co_await nextFrame();
        r->mark("stopping");
        r->stopCoroutine(*h);
        co_await nextFrame();
        r->mark("never");
    };
    // The body waits before it reads *h, so self has been assigned by the time it is used.
    self = r->startCoroutine(selfStopping(r, &self));
    frame();
    frame();
    EXPECT_TRUE(has("stopping@1"));
    EXPECT_FALSE(has("never@2"));
    EXPECT_EQ(e.coroutines().runningCount(), 0u);
}

TEST_F(CoroutineFixture, ExceptionEndsTheCoroutineWithAConsoleError) {
    ConsoleCapture capture;
    r->startCoroutine(throwing(r));
    frame();
    EXPECT_TRUE(has("before-throw@1"));
    EXPECT_TRUE(capture.contains("boom"));
    EXPECT_EQ(e.coroutines().runningCount(), 0u);
    frame();  // the loop carries on
}
