// The frame loop: its two clocks, the order of the lifecycle hooks, the hand-off from other
// threads, changes to the scene while the loop walks it, and a still screen that is not drawn again.
#include <gtest/gtest.h>

#include <atomic>
#include <string>
#include <thread>
#include <vector>

#include "engine/Console.h"
#include "engine/Engine.h"
#include "engine/Event.h"
#include "engine/tween/TweenShortcuts.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/RawImage.h"
#include "engine/ui/Text.h"
#include "tests/harness/Harness.h"

using engine::Component;
using engine::Engine;
using engine::GameObject;

namespace {

// Records every hook it receives as "<name>.<hook>" into a shared list.
class Recorder : public Component {
  public:
    // The list is borrowed and must outlive the component, so the tests declare it before the
    // Engine, which is then destroyed first.
    Recorder(std::vector<std::string>* log, std::string name) : log_(log), name_(std::move(name)) {}
    // Runs inside update, after the "update" entry has been logged, so the entry stands even when
    // the callback destroys the component. Left empty, it is skipped.
    std::function<void(Recorder&)> onUpdateDo;

  protected:
    void awake() override { add("awake"); }
    void onEnable() override { add("onEnable"); }
    void start() override { add("start"); }
    void fixedUpdate() override { add("fixedUpdate"); }
    void update() override {
        add("update");
        if (onUpdateDo) onUpdateDo(*this);
    }
    void lateUpdate() override { add("lateUpdate"); }
    void onEndOfFrame() override { add("onEndOfFrame"); }
    void onDisable() override { add("onDisable"); }
    void onDestroy() override { add("onDestroy"); }
    void onApplicationPause(bool p) override { add(p ? "pause" : "resume"); }
    void onApplicationQuit() override { add("quit"); }

  private:
    void add(const char* hook) { log_->push_back(name_ + "." + hook); }
    std::vector<std::string>* log_;
    std::string name_;
};

// Counts calls instead of naming them, for the tests where how often a hook ran matters and its
// order does not.
struct Counter : Component {
    int updates = 0, fixed = 0;
    // Sum of the deltaTime seen in every fixed step, so 50 steps of 0.02 s add up to 1.0 whatever
    // the frame length was.
    double fixedTimeSeen = 0;
    void update() override { ++updates; }
    void fixedUpdate() override {
        ++fixed;
        fixedTimeSeen += engine().time().deltaTime();  // inside a fixed step deltaTime is the step
    }
};

}  // namespace

// A fixed step runs whenever 0.02 s of real time has accumulated, however the frames fall.
struct FixedStepCase {
    // Real seconds handed to each step() call; the test repeats the same length for all its
    // frames.
    double frameLength;
    int frames;
    int expectedSteps;
};

class FixedStepClock : public ::testing::TestWithParam<FixedStepCase> {};

// Each case checks the accumulator from several sides. With 0.05 s frames, 10 frames make 0.5 s
// and so 25 steps, two in some frames and three in others. Cases that end exactly on a step, such
// as 60 frames of 1/60 s making 1 s, leave no room for rounding to lose the last step.
TEST_P(FixedStepClock, StepsFollowAccumulatedRealTime) {
    const auto& c = GetParam();
    Engine e;
    auto* counter = e.scene().createObject("c")->addComponent<Counter>();
    for (int i = 0; i < c.frames; ++i) e.step(c.frameLength);
    EXPECT_EQ(counter->fixed, c.expectedSteps);
    // The clock's own count and the calls the component received must agree; a step counted but
    // not delivered would show here.
    EXPECT_EQ(e.time().fixedStepCount(), c.expectedSteps);
    EXPECT_NEAR(e.time().fixedTime(), c.expectedSteps * 0.02, 1e-9);
    // Tells the step length from the frame length: with 0.05 s frames, 25 steps must add up to 0.5
    // s, where reading the frame's delta in each step would give 1.25 s.
    EXPECT_NEAR(counter->fixedTimeSeen, c.expectedSteps * 0.02, 1e-9);
    // update runs once per frame however many fixed steps fall in it: 40 updates beside 10 steps
    // in the 0.005 s case.
    EXPECT_EQ(counter->updates, c.frames);
}

INSTANTIATE_TEST_SUITE_P(Frames, FixedStepClock,
                         ::testing::Values(FixedStepCase{0.02, 50, 50},      // one per frame
                                           FixedStepCase{0.005, 40, 10},     // one every fourth frame
                                           FixedStepCase{1.0 / 60, 60, 50},  // 60 Hz: 50 steps a second
                                           FixedStepCase{0.05, 10, 25},   // 2.5 per frame, remainder carried
                                           FixedStepCase{0.007, 3, 1}));  // 0.021 s: exactly one

// Five seconds would be 250 steps of 0.02 s in one frame. If steps were slow, running them all
// would make the next frame longer still, so both the step count and deltaTime have a ceiling.
TEST(FixedStepClock, LongFrameIsCappedInsteadOfSpiralling) {
    Engine e;
    auto* counter = e.scene().createObject("c")->addComponent<Counter>();
    e.step(5.0);  // a stall
    // An upper bound and not an equality, since the limit on deltaTime may allow fewer steps than
    // the limit on steps.
    EXPECT_LE(counter->fixed, e.time().maxFixedStepsPerFrame());
    EXPECT_NEAR(e.time().deltaTime(), e.time().maximumDeltaTime(), 1e-12);
    EXPECT_NEAR(e.time().realtimeSinceStartup(), 5.0, 1e-12);  // real time is not cut
    // Cleared so that the last check counts the steps of the following frame alone.
    counter->fixed = 0;
    e.step(0.02);  // the dropped time does not come back as a burst
    EXPECT_LE(counter->fixed, 1);
}

// Follows four frames of 0.1, 0.05, 0.1 and 0.1 s. Game time goes 0.1, 0.15, then 0.2 at half
// speed, and stays there at scale 0, while real time runs on to 0.35.
TEST(GameClock, FramesAdvanceGameTimeScaledAndUnscaled) {
    Engine e;
    e.step(0.1);
    e.step(0.05);
    EXPECT_EQ(e.time().frameCount(), 2);
    EXPECT_NEAR(e.time().time(), 0.15, 1e-12);
    // The scale applies from the next step on; the 0.15 s already counted is not rescaled.
    e.time().setTimeScale(0.5);
    e.step(0.1);
    EXPECT_NEAR(e.time().deltaTime(), 0.05, 1e-12);
    EXPECT_NEAR(e.time().unscaledDeltaTime(), 0.1, 1e-12);
    EXPECT_NEAR(e.time().time(), 0.2, 1e-12);
    EXPECT_NEAR(e.time().unscaledTime(), 0.25, 1e-12);
    e.time().setTimeScale(0);
    e.step(0.1);
    EXPECT_NEAR(e.time().time(), 0.2, 1e-12);  // paused game time
    EXPECT_NEAR(e.time().realtimeSinceStartup(), 0.35, 1e-12);
}

TEST(Lifecycle, HooksRunInFrameOrder) {
    std::vector<std::string> log;
    {
        // The inner scope ends the engine before the log it writes to.
        Engine e;
        GameObject* o = e.scene().createObject("o");
        o->addComponent<Recorder>(&log, "a");
        EXPECT_EQ(log, (std::vector<std::string>{"a.awake", "a.onEnable"}));  // at creation
        log.clear();
        // Exactly one fixed step long, so every per-frame hook shows up once, and start comes
        // ahead of even the first fixedUpdate.
        e.step(0.02);
        EXPECT_EQ(log, (std::vector<std::string>{"a.start", "a.fixedUpdate", "a.update", "a.lateUpdate",
                                                 "a.onEndOfFrame"}));
        log.clear();
        e.step(0.01);  // no fixed step this frame; start never again
        EXPECT_EQ(log, (std::vector<std::string>{"a.update", "a.lateUpdate", "a.onEndOfFrame"}));
        log.clear();
        // These three reach the components directly: no step() lies between the calls and the
        // check of the log.
        e.notifyApplicationPause(true);
        e.notifyApplicationPause(false);
        e.notifyApplicationQuit();
        EXPECT_EQ(log, (std::vector<std::string>{"a.pause", "a.resume", "a.quit"}));
        log.clear();
        e.scene().destroy(o);
        EXPECT_TRUE(log.empty());  // deferred to the end of the frame
        // The object was destroyed before this frame began, so it gets no update or lateUpdate in
        // it, only its teardown.
        e.step(0.01);
        EXPECT_EQ(log, (std::vector<std::string>{"a.onDisable", "a.onDestroy"}));
    }
}

// The parent is switched off before the component is added, so awake, which belongs to creation,
// is split from onEnable and start, which need the object to be active in the hierarchy.
TEST(Lifecycle, InactiveObjectGetsNoFrameCallsAndStartWaitsForActivation) {
    std::vector<std::string> log;
    Engine e;
    GameObject* parent = e.scene().createObject("p");
    GameObject* child = e.scene().createObject("c", parent);
    parent->setActive(false);
    child->addComponent<Recorder>(&log, "c");
    EXPECT_EQ(log, (std::vector<std::string>{"c.awake"}));
    EXPECT_FALSE(child->activeInHierarchy());
    // Long enough for a fixed step, so the unchanged log also rules out fixedUpdate on an inactive
    // object.
    e.step(0.02);
    EXPECT_EQ(log.size(), 1u);
    parent->setActive(true);
    e.step(0.01);
    EXPECT_EQ(log, (std::vector<std::string>{"c.awake", "c.onEnable", "c.start", "c.update", "c.lateUpdate",
                                             "c.onEndOfFrame"}));
    log.clear();
    // onDisable comes from within setActive, not at the next frame: no step is run before the
    // check.
    parent->setActive(false);
    EXPECT_EQ(log, (std::vector<std::string>{"c.onDisable"}));
}

// Destroying has two stages. The call marks the whole subtree and hides it from lookups; the hooks
// wait for the end of the frame. There, onDisable runs down the tree and onDestroy back up, so a
// parent's onDestroy comes after its children's.
TEST(Lifecycle, DestroyRunsDisableParentsFirstAndDestroyChildrenFirst) {
    std::vector<std::string> log;
    Engine e;
    GameObject* p = e.scene().createObject("p");
    GameObject* c = e.scene().createObject("c", p);
    p->addComponent<Recorder>(&log, "p");
    c->addComponent<Recorder>(&log, "c");
    e.step(0.01);
    // Drops the creation hooks and the first frame, leaving only the teardown to compare.
    log.clear();
    e.scene().destroy(p);
    EXPECT_TRUE(p->isDestroyed());
    EXPECT_TRUE(c->isDestroyed());
    EXPECT_FALSE(c->activeInHierarchy());
    EXPECT_EQ(e.scene().find("p"), nullptr);  // gone from lookups at once
    e.step(0.01);
    EXPECT_EQ(log, (std::vector<std::string>{"p.onDisable", "c.onDisable", "c.onDestroy", "p.onDestroy"}));
    // Both objects leave the scene, though only the parent was passed to destroy.
    EXPECT_EQ(e.scene().objectCount(), 0u);
}

TEST(Lifecycle, ComponentMayDestroyItselfAndOthersDuringUpdate) {
    std::vector<std::string> log;
    Engine e;
    GameObject* a = e.scene().createObject("a");
    GameObject* b = e.scene().createObject("b");
    auto* ra = a->addComponent<Recorder>(&log, "a");
    b->addComponent<Recorder>(&log, "b");
    // The second destroy still goes through self, which has just been destroyed itself, so the
    // component must stay valid until its update has returned.
    ra->onUpdateDo = [&](Recorder& self) {
        self.scene().destroy(&self.gameObject());
        self.scene().destroy(b);  // b comes later in this very pass
    };
    e.step(0.01);
    // b never updates after being destroyed; both are torn down at the end of the frame.
    EXPECT_EQ(log, (std::vector<std::string>{"a.awake", "a.onEnable", "b.awake", "b.onEnable", "a.start",
                                             "b.start", "a.update", "a.onDisable", "a.onDestroy",
                                             "b.onDisable", "b.onDestroy"}));
}

TEST(Lifecycle, ComponentAddedDuringUpdateStartsBeforeItsFirstUpdateNextFrame) {
    std::vector<std::string> log;
    Engine e;
    GameObject* a = e.scene().createObject("a");
    auto* ra = a->addComponent<Recorder>(&log, "a");
    bool added = false;
    ra->onUpdateDo = [&](Recorder& self) {
        // Without this guard every update would add another component.
        if (added) return;
        added = true;
        self.gameObject().addComponent<Recorder>(&log, "n");
    };
    e.step(0.005);
    // Also drops n's awake and onEnable, which belong to its creation in the first frame.
    log.clear();
    e.step(0.005);  // no fixed step in these two frames
    // n.start stands ahead of a.update: pending starts are dealt with before the update pass
    // begins, not just before the new component's own turn.
    EXPECT_EQ(log, (std::vector<std::string>{"n.start", "a.update", "n.update", "a.lateUpdate",
                                             "n.lateUpdate", "a.onEndOfFrame", "n.onEndOfFrame"}));
}

TEST(PostedWork, RunsOnTheLoopThreadAtTheStartOfTheNextFrameInOrder) {
    Engine e;
    std::vector<int> order;
    std::thread::id loopThread = std::this_thread::get_id();
    // A plain bool is enough, because it is written by the posted work and read after step() on
    // the same thread. Work run on the worker would turn it false.
    bool onLoopThread = true;
    std::thread worker([&] {
        for (int i = 0; i < 100; ++i)
            e.post([&, i] {
                // i is captured by value, since the loop that owned it has long ended when the
                // work runs; the rest is captured by reference and outlives the step.
                order.push_back(i);
                onLoopThread = onLoopThread && std::this_thread::get_id() == loopThread;
            });
    });
    // Joining first puts all 100 posts in the queue before the step, so the expected order is
    // fixed and the vector needs no lock.
    worker.join();
    EXPECT_TRUE(order.empty());  // nothing runs outside the loop
    struct Probe : Component {
        std::vector<int>* order;
        // Size of the list when update ran: 100 if the posted work came first, 0 if it came after.
        std::size_t seenAtUpdate = 0;
        void update() override { seenAtUpdate = order->size(); }
    };
    auto* probe = e.scene().createObject("probe")->addComponent<Probe>();
    // Must be set before the first step, as update reads through the pointer without a check.
    probe->order = &order;
    e.step(0.01);
    ASSERT_EQ(order.size(), 100u);
    for (int i = 0; i < 100; ++i) EXPECT_EQ(order[std::size_t(i)], i);
    EXPECT_TRUE(onLoopThread);
    EXPECT_EQ(probe->seenAtUpdate, 100u);  // posted work runs before the frame's updates

    // Work posted by posted work waits for the next frame.
    int second = 0;
    // The first step runs the outer work, which queues the inner one; the second step runs that.
    // Were new work taken in the same frame, work that posts itself again would keep the frame
    // from ever ending.
    e.post([&] { e.post([&] { ++second; }); });
    e.step(0.01);
    EXPECT_EQ(second, 0);
    e.step(0.01);
    EXPECT_EQ(second, 1);

    // A loop asleep between frames hears of posted work from the posting thread.
    std::atomic<int> wakes{0};
    // Atomic, like the counter, because the hook writes them on whichever thread calls post().
    std::atomic<bool> wokenOnWorker{false};
    e.setWakeHook([&] {
        ++wakes;
        wokenOnWorker = std::this_thread::get_id() != loopThread;
    });
    // Joined at once, so the hook has finished before the checks below read its results.
    std::thread([&] { e.post([] {}); }).join();
    EXPECT_EQ(wakes, 1);
    EXPECT_TRUE(wokenOnWorker);
    // An empty hook switches the waking off. The hook refers to locals declared after the engine,
    // which are destroyed before it, so it must not stay set.
    e.setWakeHook({});
    e.post([] {});
    EXPECT_EQ(wakes, 1);
}

// Engines nest like a stack: making one puts it on top, and destroying it gives the place back to
// the one before, or to none. The first check also needs every earlier test in the process to have
// let its engine go.
TEST(CurrentEngine, IsResettableSoTheGameCanRestartInOneProcess) {
    EXPECT_EQ(Engine::current(), nullptr);
    {
        Engine first;
        EXPECT_EQ(Engine::current(), &first);
        {
            Engine second;
            EXPECT_EQ(Engine::current(), &second);
        }
        EXPECT_EQ(Engine::current(), &first);
    }
    EXPECT_EQ(Engine::current(), nullptr);
}

// The first round calls "once" and "always"; the listener added meanwhile is left out of that
// round although the list has grown. The second round calls "always", then "late", so new
// listeners join at the end.
TEST(Event, ListenersMayRemoveThemselvesAndAddOthersWhileInvoked) {
    engine::Event<int> ev;
    std::vector<std::string> got;
    // Declared ahead of the assignment because the listener captures it by reference: its own id
    // is known only after addListener has returned.
    engine::Event<int>::ListenerId once = 0;
    once = ev.addListener([&](int v) {
        got.push_back("once" + std::to_string(v));
        // Removes the listener whose code is running at this moment, so the event must neither
        // skip the next listener nor destroy this function under its own feet.
        ev.removeListener(once);
        ev.addListener([&](int w) { got.push_back("late" + std::to_string(w)); });
    });
    ev.addListener([&](int v) { got.push_back("always" + std::to_string(v)); });
    ev.invoke(1);
    ev.invoke(2);
    EXPECT_EQ(got, (std::vector<std::string>{"once1", "always1", "always2", "late2"}));
    engine::Event<int> copy = ev;  // copies carry no listeners
    EXPECT_EQ(copy.listenerCount(), 0u);
    ev.removeAllListeners();
    EXPECT_EQ(ev.listenerCount(), 0u);
}

// Three kinds of foreign code throw here: a component hook, posted work and a tween's setter. Each
// is caught on its own, so that what comes after it in the same frame still runs.
TEST(FaultyCode, AnExceptionIsReportedAndTheFrameGoesOn) {
    struct Faulty : Component {
        void update() override { throw std::runtime_error("bad index"); }
        // The name that the console message is expected to show, next to the object's name and the
        // hook.
        std::string_view typeName() const override { return "Faulty"; }
    };
    engine::ConsoleCapture capture;
    Engine e;
    GameObject* bad = e.scene().createObject("Board");
    bad->addComponent<Faulty>();
    auto* after = e.scene().createObject("Later")->addComponent<Counter>();
    int posted = 0;
    e.post([] { throw std::runtime_error("posted failure"); });
    // Queued behind the throwing work, so it runs only if the queue carries on past an exception.
    e.post([&] { ++posted; });
    float x = 0;
    int setterCalls = 0;
    // No engine is passed in; the tween lands on the current one, which is why e.tweens() can be
    // asked about it below.
    engine::tweenValue(0.0f, 1.0f, 1.0, [&](float v) {
        ++setterCalls;
        x = v;
        throw std::runtime_error("setter failure");
    });
    e.step(0.01);
    e.step(0.01);
    EXPECT_EQ(after->updates, 2);  // the component after the faulty one still runs
    EXPECT_EQ(posted, 1);
    EXPECT_EQ(setterCalls, 1);  // the throwing tween was stopped, not retried every frame
    EXPECT_EQ(e.tweens().activeCount(), 0u);
    EXPECT_TRUE(capture.contains("Faulty on Board threw in update: bad index"));
    EXPECT_TRUE(capture.contains("posted failure"));
    EXPECT_TRUE(capture.contains("setter failure"));
}

namespace {
// Overrides only update; its subclass adds lateUpdate. Both copyable, so clones go through clone().
struct UpdateOnly : engine::Cloneable<UpdateOnly> {
    // Copied along with the component when it is cloned, so a clone writes to the same list as its
    // original.
    std::vector<std::string>* log = nullptr;
    std::string tag;
    void update() override { log->push_back(tag + ".update"); }
};
// Gets update from its base and adds lateUpdate, so one object must be found in both passes even
// though each hook is overridden at a different level.
struct UpdateAndLate : engine::Cloneable<UpdateAndLate, UpdateOnly> {
    void lateUpdate() override { log->push_back(tag + ".lateUpdate"); }
};
}  // namespace

// Follows the order of calls through cloning, destroying, hiding, showing and switching. The rule
// throughout: a whole update pass, then a whole lateUpdate pass, each in creation order, with
// components that do not override the hook left out.
TEST(Lifecycle, OverriddenHooksRunInCreationOrderAcrossSubclassesClonesAndRemovals) {
    std::vector<std::string> log;
    Engine e;
    auto make = [&](auto* c, const char* tag) {
        c->log = &log;
        c->tag = tag;
    };
    GameObject* first = e.scene().createObject("first");
    make(first->addComponent<UpdateOnly>(), "a");
    GameObject* second = e.scene().createObject("second");
    make(second->addComponent<UpdateAndLate>(), "b");
    GameObject* copy = e.scene().instantiate(*second);
    // Only the tag is changed; the log pointer came over with the clone.
    copy->getComponent<UpdateAndLate>()->tag = "c";
    e.step(0.01);
    EXPECT_EQ(log,
              (std::vector<std::string>{"a.update", "b.update", "c.update", "b.lateUpdate", "c.lateUpdate"}));

    e.scene().destroy(first);
    e.step(0.01);  // destroyed at the end of this frame
    log.clear();
    second->setActive(false);
    make(e.scene().createObject("third")->addComponent<UpdateOnly>(), "d");
    e.step(0.01);
    // a is destroyed and b hidden, so the list closes up around them, and the new d comes last.
    EXPECT_EQ(log, (std::vector<std::string>{"c.update", "d.update", "c.lateUpdate"}));

    // Shown again, it takes its old place; one enabled by another's update joins at lateUpdate,
    // one disabled by another's update is skipped at once.
    log.clear();
    // b returns ahead of c and d. Adding it at the end on activation would give c, d, b.
    second->setActive(true);
    e.step(0.01);
    EXPECT_EQ(log,
              (std::vector<std::string>{"b.update", "c.update", "d.update", "b.lateUpdate", "c.lateUpdate"}));
    // Changes others in the middle of the update pass. Both pointers start out null, so its first
    // frame does nothing.
    struct Switcher : engine::Component {
        engine::Component* on = nullptr;
        engine::Component* off = nullptr;
        void update() override {
            if (on) on->setEnabled(true);
            if (off) off->setEnabled(false);
        }
    };
    auto* switcher = e.scene().createObject("switcher")->addComponent<Switcher>();
    // f and g are created after the switcher, so both would still be ahead in the pass when it
    // acts.
    auto* f = e.scene().createObject("f")->addComponent<UpdateAndLate>();
    make(f, "f");
    auto* g = e.scene().createObject("g")->addComponent<UpdateOnly>();
    make(g, "g");
    e.step(0.01);  // they all start
    f->setEnabled(false);
    switcher->on = f;
    switcher->off = g;
    log.clear();
    e.step(0.01);
    // f misses the update pass in which it was enabled, although its turn had not yet come, but
    // takes part in lateUpdate. g loses its update in the very frame it is disabled.
    EXPECT_EQ(log, (std::vector<std::string>{"b.update", "c.update", "d.update", "b.lateUpdate",
                                             "c.lateUpdate", "f.lateUpdate"}));
}

// A still screen: a panel, a label, a picture and a button that darkens while pressed, on a loop
// that draws only frames that differ from the last one drawn. Frames of 1/16 s, so that times
// fall on frames exactly.
class RestingScreen : public ::testing::Test {
  public:
    void SetUp() override {
        glwtest::Harness::Options o;
        // 1/16 has an exact binary form, so adding it up brings no rounding: 0.5 s is 8 frames and
        // 0.25 s is 4.
        o.frameLength = 1.0 / 16;
        h = std::make_unique<glwtest::Harness>(o);
        engine::Scene& s = h->scene();
        GameObject* panel = s.createObject("Panel");
        panel->transform().setRect({0, 0}, {0.5f, 0.5f}, {540, 960}, {900, 1400});
        image = panel->addComponent<engine::ui::Image>(engine::Color(0.9f, 0.8f, 0.6f));
        GameObject* title = s.createObject("Title", panel);
        title->transform().setRect({0.5f, 0.5f}, {0.5f, 0.5f}, {0, 500}, {800, 120});
        label = title->addComponent<engine::ui::Text>();
        label->setText("GLYPHWELL");
        GameObject* pic = s.createObject("Picture", panel);
        pic->transform().setRect({0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {300, 300});
        picture = pic->addComponent<engine::ui::RawImage>();
        picture->setTexture(std::make_shared<engine::Image>(4, 4));
        GameObject* play = s.createObject("Play", panel);
        play->transform().setRect({0.5f, 0.5f}, {0.5f, 0.5f}, {0, -500}, {400, 160});
        play->addComponent<engine::ui::Image>(engine::Color(0.2f, 0.6f, 1));
        auto* button = play->addComponent<engine::ui::Button>();
        // Gives a press something to show: the change of tint is what makes the PointerPress case
        // draw.
        button->setTransition(engine::ui::Selectable::Transition::ColorTint);
        // Taken from the finished layout, so the press hits the button wherever the rectangles
        // above place it.
        playAt = play->transform().worldRect().center();
        updates = s.createObject("Counter")->addComponent<Counter>();
        // From here on a frame is drawn only when it differs. The step below draws the first one,
        // which every test counts from; it also leaves the Counter at 1.
        h->engine().setDrawOnlyChanges(true);
        h->step();
        ASSERT_EQ(h->drawing().frames(), 1);
    }
    // How many of the next `n` frames were drawn.
    int drawnOver(int n) {
        // The drawing counts frames from the start of the test, so only the difference belongs to
        // these steps.
        const int before = h->drawing().frames();
        h->step(n);
        return h->drawing().frames() - before;
    }
    // The frames (1 = the next one) of the next `n` that were drawn.
    std::vector<int> drawnFrames(int n) {
        // Steps one frame at a time to learn which ones were drawn, not just how many: drawing on
        // the first and third gives {1, 3}.
        std::vector<int> drawn;
        for (int i = 1; i <= n; ++i)
            if (drawnOver(1) == 1) drawn.push_back(i);
        return drawn;
    }

    // Owns the engine and the scene; the raw pointers below point into that scene and are good
    // only as long as it lives.
    std::unique_ptr<glwtest::Harness> h;
    engine::ui::Image* image = nullptr;
    engine::ui::Text* label = nullptr;
    engine::ui::RawImage* picture = nullptr;
    engine::Vector2 playAt;
    Counter* updates = nullptr;
};

TEST_F(RestingScreen, IsDrawnOnceWhileTheGameGoesOnTicking) {
    EXPECT_EQ(drawnOver(16 * 60), 0);  // a minute at rest
    EXPECT_FALSE(h->engine().frameDrawn());
    // The 1 is the frame run in SetUp, the 960 are the minute at 16 frames a second.
    EXPECT_EQ(updates->updates, 1 + 16 * 60) << "every frame still runs, only the drawing rests";
    EXPECT_NE(h->drawing().findText("GLYPHWELL"), nullptr) << "the renderer keeps the frame on screen";
    h->engine().setDrawOnlyChanges(false);
    EXPECT_EQ(drawnOver(3), 3) << "without it every frame is drawn, as before";
}

TEST_F(RestingScreen, AFrameRunUndrawnKeepsTimeAndLeavesItsChangesToTheNextFrame) {
    image->setColor(engine::Color(0.1f, 0.5f, 0.1f));
    const int before = h->drawing().frames();
    // The false asks for a frame that runs but is not drawn, even though the changed colour would
    // call for drawing.
    h->engine().step(1.0 / 16, false);
    EXPECT_EQ(h->drawing().frames(), before);
    EXPECT_FALSE(h->engine().frameDrawn());
    EXPECT_EQ(updates->updates, 2) << "the frame ran";
    EXPECT_EQ(h->engine().time().frameCount(), 2);
    // Works only if the comparison is with the last frame drawn. Measured against the last frame
    // run, the new colour would look old and never reach the screen.
    EXPECT_EQ(drawnOver(1), 1) << "the next frame draws the change";
}

// What starts to move on a still screen, and the frame it must first show on.
struct WakeCase {
    // Becomes part of the test's name, where GoogleTest takes letters, digits and underscores but
    // no spaces.
    const char* name;
    std::function<void(RestingScreen&)> start;
    int showsAt;  // frames after start(): 1 = the very next frame
};

// Takes its arguments by value, so they are kept in the coroutine's frame across the wait. The
// label is still a plain pointer and must exist when the timer ends.
engine::Coroutine relabelAfter(engine::ui::Text* label, double seconds) {
    co_await engine::waitSeconds(seconds);
    label->setText("LEVEL 2");
}

// RestingScreen is already a test fixture, so the parameter comes in through the interface;
// TestWithParam would bring in a second Test base.
class WakeTable : public RestingScreen, public ::testing::WithParamInterface<WakeCase> {};

TEST_P(WakeTable, DrawsOnTheFrameItShowsAndRestsAgain) {
    // Lets a second pass first, so the change begins on a screen that has settled.
    drawnOver(16);
    GetParam().start(*this);
    const int at = GetParam().showsAt;
    // The whole list is compared, so drawing too early, too late or more than once fails alike.
    // The 32 extra frames are two seconds in which the screen must rest again.
    EXPECT_EQ(drawnFrames(at + 32), std::vector<int>{at});
}

INSTANTIATE_TEST_SUITE_P(
    Rest, WakeTable,
    ::testing::Values(
        WakeCase{"PointerPress", [](RestingScreen& t) { t.h->engine().input().queuePointerDown(t.playAt); },
                 1},
        WakeCase{"ACoroutineTimer",
                 [](RestingScreen& t) { t.updates->startCoroutine(relabelAfter(t.label, 0.5)); }, 8},
        WakeCase{"ADelayedCall",
                 [](RestingScreen& t) {
                     engine::delayedCall(0.25, [&t] { t.image->setColor(engine::Color(1, 1, 1)); });
                 },
                 4},
        WakeCase{"WorkPostedByAFinishedDownload",
                 [](RestingScreen& t) {
                     // The thread is joined before start() returns, so the work is queued in time
                     // for the very next frame.
                     std::thread([&t] {
                         t.h->engine().post([&t] { t.label->setText("Downloaded"); });
                     }).join();
                 },
                 1},
        WakeCase{"NewPixelsInThePicture", [](RestingScreen& t) { t.picture->markDirty(); }, 1},
        WakeCase{"AnotherPictureOfTheSameSize",
                 [](RestingScreen& t) { t.picture->setTexture(std::make_shared<engine::Image>(4, 4)); }, 1},
        WakeCase{"AResizedWindow",
                 [](RestingScreen& t) {
                     t.h->engine().canvas().setScreenSize({540, 960});
                 },
                 1},
        WakeCase{"LostPixels", [](RestingScreen& t) { t.h->engine().invalidateFrame(); }, 1}),
    [](const auto& info) { return std::string(info.param.name); });

// A renderer that drew the last frame of a movement the quick way asks for it once more.
struct StandInRenderer final : engine::Renderer {
    int frames = 0;
    int standInFrames = 0;  // the next frames drawn take a stand-in
    bool standIn = false;   // the last one did
    // Speaks of the last frame drawn, so the answer changes only when another frame begins.
    bool redrawImproves() const override { return standIn; }
    void beginFrame(const engine::Canvas&) override {
        ++frames;
        standIn = standInFrames > 0;
        if (standIn) --standInFrames;
    }
    void endFrame() override {}
    void fillRoundedRect(const engine::Affine2D&, const engine::Rect&, float, engine::Color) override {}
    void strokeRoundedRect(const engine::Affine2D&, const engine::Rect&, float, float,
                           engine::Color) override {}
    void fillEllipse(const engine::Affine2D&, const engine::Rect&, engine::Color) override {}
    void strokeEllipse(const engine::Affine2D&, const engine::Rect&, float, engine::Color) override {}
    void drawSprite(const engine::Affine2D&, const engine::Rect&, const engine::Sprite&,
                    engine::Color) override {}
    void drawImage(const engine::Affine2D&, const engine::Rect&, const std::shared_ptr<const engine::Image>&,
                   std::uint64_t, const engine::Rect&, engine::Color) override {}
    void drawText(const engine::Affine2D&, const engine::Rect&, const engine::TextRun&) override {}
    void drawLine(const engine::Affine2D&, std::span<const engine::Vector2>, float, engine::Color,
                  bool) override {}
    void pushClip(const engine::Rect&) override {}
    void popClip() override {}
};

TEST_F(RestingScreen, AFrameDrawnWithAStandInIsDrawnOnceMoreWhenItHoldsStill) {
    StandInRenderer renderer;
    // The renderer is a local, while the harness lives on after the test body; hence the harness's
    // own renderer is put back at the end.
    h->engine().setRenderer(&renderer);
    h->step();  // a new renderer has nothing on screen yet
    renderer.standInFrames = 1;
    image->setColor(engine::Color(1, 1, 1));
    h->step(10);
    // One frame for the new renderer, one for the change and one for the better redraw; the other
    // 8 of the 10 steps draw nothing.
    EXPECT_EQ(renderer.frames, 3) << "the change, then the same frame once more at its best, then rest";
    h->engine().setRenderer(&h->drawing());
}

TEST_F(RestingScreen, AnAnimationDrawsEachFrameItChangesAndNoMore) {
    drawnOver(16);
    // 0.5 s at 1/16 s a frame, each with a new colour; the remaining 16 of the 24 frames must
    // rest.
    engine::colorTo(*image, engine::Color(0.1f, 0.1f, 0.1f), 0.5);  // 8 frames
    EXPECT_EQ(drawnFrames(24), (std::vector<int>{1, 2, 3, 4, 5, 6, 7, 8}));
    // A tween of something not on screen moves nothing that shows.
    float hidden = 0;
    // A running tween alone must not count as a reason to draw. The 24 frames below outlast its 8,
    // so it is over before the captured local goes away.
    engine::tweenTo([&] { return hidden; }, [&](float v) { hidden = v; }, 1.0f, 0.5);
    EXPECT_EQ(drawnOver(24), 0);
    // Shows that the tween did run while nothing was drawn, and that it ends exactly on its
    // target, without a rounding remainder.
    EXPECT_EQ(hidden, 1.0f);
}
