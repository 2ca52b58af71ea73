// Tweens: eased values at chosen times, timelines with inserts, the control verbs and their
// callbacks, punch/shake ending where they began, paths through points, scene-configured tweens.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "engine/Engine.h"
#include "engine/tween/TweenAnimation.h"
#include "engine/tween/TweenShortcuts.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"

using namespace engine;

// Reference values of the standard easing formulas.
struct EaseCase {
    Ease ease;
    // t is normalised time, 0 at the start and 1 at the end, not seconds.
    float t, expected;
};
class EaseValues : public ::testing::TestWithParam<EaseCase> {};

TEST_P(EaseValues, MatchTheirFormulas) {
    const auto& c = GetParam();
    EXPECT_NEAR(evaluateEase(c.ease, c.t), c.expected, 1e-5) << toString(c.ease) << " at " << c.t;
}

// The in-out eases are sampled on both sides of the midpoint where their formula switches.
// InOutQuad at 0.25 is 2 * 0.25² = 0.125, and at 0.75 it is 1 - 2 * 0.25² = 0.875.
INSTANTIATE_TEST_SUITE_P(
    Formulas, EaseValues,
    ::testing::Values(EaseCase{Ease::Linear, 0.3f, 0.3f}, EaseCase{Ease::InSine, 0.5f, 1 - std::cos(kPi / 4)},
                      EaseCase{Ease::OutSine, 0.5f, std::sin(kPi / 4)},
                      EaseCase{Ease::InOutSine, 0.25f, 0.1464466f}, EaseCase{Ease::InOutSine, 0.5f, 0.5f},
                      EaseCase{Ease::InQuad, 0.5f, 0.25f}, EaseCase{Ease::OutQuad, 0.5f, 0.75f},
                      EaseCase{Ease::InOutQuad, 0.25f, 0.125f}, EaseCase{Ease::InOutQuad, 0.75f, 0.875f},
                      EaseCase{Ease::OutCubic, 0.5f, 0.875f}, EaseCase{Ease::OutBack, 1.0f, 1.0f},
                      EaseCase{Ease::OutBounce, 1.0f, 1.0f}));

TEST(EaseValues, EveryEaseStartsAtZeroAndEndsAtOne) {
    // Walks the enum by number, so the values must run without gaps from 0 and OutElastic must
    // stay last. An ease added after it would not be tested.
    for (int i = 0; i <= int(Ease::OutElastic); ++i) {
        Ease e = Ease(i);
        EXPECT_NEAR(evaluateEase(e, 0), 0, 1e-5) << toString(e);
        EXPECT_NEAR(evaluateEase(e, 1), 1, 1e-5) << toString(e);
        // Names must survive a round trip, because parseEase has to read whatever toString writes.
        EXPECT_EQ(parseEase(toString(e)), e);
    }
    // Parsing ignores case, and an unknown name yields the fallback passed as the second argument.
    EXPECT_EQ(parseEase("outsine"), Ease::OutSine);
    EXPECT_EQ(parseEase("wobbly", Ease::Linear), Ease::Linear);
}

TEST(AnimationCurveEasing, PassesThroughItsKeysAndHoldsOutside) {
    AnimationCurve up = AnimationCurve::smooth({{0, 0}, {0.5f, 1.2f}, {1, 1}});  // an overshoot
    EXPECT_NEAR(up.evaluate(0), 0, 1e-6);
    EXPECT_NEAR(up.evaluate(0.5f), 1.2f, 1e-6);
    EXPECT_NEAR(up.evaluate(1), 1, 1e-6);
    // Past the last key the curve holds that key's value instead of extrapolating.
    EXPECT_NEAR(up.evaluate(2), 1, 1e-6);
    EXPECT_GT(up.evaluate(0.25f), 0.3f);
    AnimationCurve lin = AnimationCurve::linear({{0, 0}, {1, 2}});
    EXPECT_NEAR(lin.evaluate(0.25f), 0.5f, 1e-6);
    // The curve is symmetric, so halfway in time is halfway in value. The check at 0.1 tells it
    // apart from a straight line, which would give exactly 0.1.
    AnimationCurve io = AnimationCurve::easeInOut(0, 0, 1, 1);
    EXPECT_NEAR(io.evaluate(0.5f), 0.5f, 1e-6);
    EXPECT_LT(io.evaluate(0.1f), 0.1f);  // slow start
}

class TweenFixture : public ::testing::Test {
  protected:
    Engine e;
    // Steps the engine in fixed frames so that results are repeatable. Time adds up over
    // successive calls within a test.
    void run(double seconds, double dt = 0.01) {
        // Rounds because the quotient can fall just below a whole number, and truncating it would
        // lose a frame.
        int frames = int(std::lround(seconds / dt));
        for (int i = 0; i < frames; ++i) e.step(dt);
    }
};

// Value at chosen times for each easing: value = from + (to - from) * ease(t / duration).
struct ValueCase {
    Ease ease;
    double at;
};
// Uses WithParamInterface because TweenFixture already derives from ::testing::Test. TestWithParam
// would bring in that base a second time.
class TweenValueAtTime : public TweenFixture, public ::testing::WithParamInterface<ValueCase> {};

TEST_P(TweenValueAtTime, FollowsTheEasing) {
    const auto& c = GetParam();
    float x = 10;
    // The getter supplies the start value 10 and the setter writes each new one back, so the range
    // covered is 20.
    auto t = tweenTo<float>([&] { return x; }, [&](const float& v) { x = v; }, 30.0f, 1.0);
    t->setEase(c.ease);
    run(c.at);
    // Linear at 0.25 s gives 10 + 20 * 0.25 = 15. The duration is 1 s, so elapsed seconds serve
    // directly as normalised time.
    EXPECT_NEAR(x, 10 + 20 * evaluateEase(c.ease, float(c.at)), 1e-3) << toString(c.ease) << " at " << c.at;
}

INSTANTIATE_TEST_SUITE_P(Times, TweenValueAtTime,
                         ::testing::Values(ValueCase{Ease::Linear, 0.25}, ValueCase{Ease::Linear, 0.8},
                                           ValueCase{Ease::InSine, 0.5}, ValueCase{Ease::OutSine, 0.3},
                                           ValueCase{Ease::InOutSine, 0.7}, ValueCase{Ease::InQuad, 0.4},
                                           ValueCase{Ease::OutQuad, 0.6}, ValueCase{Ease::InOutQuad, 0.2}));

TEST_F(TweenFixture, StartValueIsReadWhenTheDelayEndsAndCallbacksFireOnce) {
    float x = 0;
    int starts = 0, completes = 0, updates = 0;
    auto t = tweenTo<float>([&] { return x; }, [&](const float& v) { x = v; }, 100.0f, 0.5);
    t->setEase(Ease::Linear)
        .setDelay(0.2)
        .onStart([&] { ++starts; })
        .onComplete([&] { ++completes; })
        .onUpdate([&] { ++updates; });
    x = 50;  // changed before the delay ends: the tween starts from here
    run(0.1);
    EXPECT_EQ(starts, 0);
    EXPECT_EQ(x, 50);
    // 0.45 s have passed and the delay took 0.2, so the tween is halfway through its 0.5 s: 50 +
    // 50 * 0.5 = 75.
    run(0.35);  // 0.25 s into the tween
    EXPECT_EQ(starts, 1);
    EXPECT_NEAR(x, 75, 1e-3);
    run(1.0);
    EXPECT_EQ(completes, 1);
    // Compared exactly, because the last update has to write the end value itself and not a
    // rounded neighbour.
    EXPECT_EQ(x, 100);
    EXPECT_GT(updates, 0);
    EXPECT_FALSE(t->isActive());  // auto-killed at the end
}

TEST_F(TweenFixture, ValueTweenCallsItsStepFunctionFromStartToEnd) {
    std::vector<float> seen;
    tweenValue(1.0f, 0.0f, 0.4, [&](float v) { seen.push_back(v); })->setEase(Ease::OutSine);
    run(0.5);
    // Fatal, since calling back() on an empty vector is undefined.
    ASSERT_FALSE(seen.empty());
    EXPECT_NEAR(seen.back(), 0.0f, 1e-6);
    // The values fall from 1 to 0, so reading them backwards must give ascending order. One step
    // upwards along the way would fail.
    EXPECT_TRUE(std::is_sorted(seen.rbegin(), seen.rend()));
}

TEST_F(TweenFixture, UnscaledTweenIgnoresTimeScale) {
    float a = 0, b = 0;
    tweenValue(0.0f, 1.0f, 1.0, [&](float v) { a = v; })->setEase(Ease::Linear);
    tweenValue(0.0f, 1.0f, 1.0, [&](float v) { b = v; })->setEase(Ease::Linear).setUnscaledTime();
    // Set after both tweens exist, so the scale has to affect tweens already running. In 0.5 s the
    // scaled one advances by just 0.25 s.
    e.time().setTimeScale(0.5);
    run(0.5);
    EXPECT_NEAR(a, 0.25f, 1e-3);
    EXPECT_NEAR(b, 0.5f, 1e-3);
}

TEST_F(TweenFixture, SequenceWithInsertsPlacesEachTweenOnTheTimeline) {
    float a = 0, b = 0, c = 0;
    std::vector<std::string> calls;
    auto seq = makeSequence();
    // No ease is set on the children, so the expected values below rely on OutQuad being the
    // default.
    seq->append(tweenValue(0.0f, 1.0f, 0.5, [&](float v) { a = v; }));        // 0.0 - 0.5
    seq->append(tweenValue(0.0f, 1.0f, 0.5, [&](float v) { b = v; }));        // 0.5 - 1.0
    // Ends at 0.75, before the appended tweens do, so the insert overlaps them without lengthening
    // the sequence.
    seq->insert(0.25, tweenValue(0.0f, 1.0f, 0.5, [&](float v) { c = v; }));  // 0.25 - 0.75
    seq->insertCallback(0.6, [&] { calls.push_back("at0.6"); });
    // Placed at the current end, 1.0, and takes no time, so the duration stays at 1.0.
    seq->appendCallback([&] { calls.push_back("end"); });
    seq->onComplete([&] { calls.push_back("complete"); });
    EXPECT_NEAR(seq->duration(), 1.0, 1e-9);
    EXPECT_EQ(e.tweens().activeCount(), 1u);  // the children belong to the sequence
    run(0.3);
    // At 0.3 s the first child is at 0.3 / 0.5 = 0.6 of its run, and the inserted one at (0.3 -
    // 0.25) / 0.5 = 0.1.
    EXPECT_NEAR(a, evaluateEase(Ease::OutQuad, 0.6f), 1e-3);
    EXPECT_EQ(b, 0);
    EXPECT_NEAR(c, evaluateEase(Ease::OutQuad, 0.1f), 1e-3);
    EXPECT_TRUE(calls.empty());
    run(0.4);  // 0.7
    EXPECT_EQ(a, 1);
    // 0.7 s is 0.2 s into the second child, so its progress is 0.2 / 0.5 = 0.4.
    EXPECT_NEAR(b, evaluateEase(Ease::OutQuad, 0.4f), 1e-3);
    EXPECT_EQ(calls, (std::vector<std::string>{"at0.6"}));
    run(0.5);
    EXPECT_EQ(b, 1);
    EXPECT_EQ(c, 1);
    // A callback at the very end of the timeline runs before the sequence's own completion
    // callback.
    EXPECT_EQ(calls, (std::vector<std::string>{"at0.6", "end", "complete"}));
}

TEST_F(TweenFixture, SequenceEasingReshapesTheWholeTimeline) {
    float a = 0;
    auto seq = makeSequence();
    auto child = tweenValue(0.0f, 1.0f, 1.0, [&](float v) { a = v; });
    child->setEase(Ease::Linear);
    seq->append(child);
    seq->setEase(Ease::InQuad);
    run(0.5);
    // InQuad moves the playhead to 0.5² = 0.25 at half time, and the linear child shows that
    // position unchanged.
    EXPECT_NEAR(a, 0.25f, 1e-3);  // the child is linear; the sequence's InQuad moves its playhead
}

TEST_F(TweenFixture, PlayBackwardsReturnsToTheStartAndFiresRewind) {
    float x = 0;
    int rewinds = 0, completes = 0;
    auto t = tweenValue(0.0f, 10.0f, 1.0, [&](float v) { x = v; });
    // Without setAutoKill(false) the tween would be killed on completion and could not be played
    // backwards afterwards.
    t->setEase(Ease::Linear).setAutoKill(false).onRewind([&] { ++rewinds; }).onComplete([&] { ++completes; });
    run(1.2);
    EXPECT_EQ(x, 10);
    EXPECT_EQ(completes, 1);
    EXPECT_FALSE(t->isPlaying());
    t->playBackwards();
    EXPECT_TRUE(t->isPlaying());
    run(0.25);
    // Playback resumes from the end, so 0.25 s takes it from 10 down to 7.5.
    EXPECT_NEAR(x, 7.5f, 1e-3);
    EXPECT_EQ(rewinds, 0);
    run(1.0);
    EXPECT_EQ(x, 0);
    EXPECT_EQ(rewinds, 1);
    EXPECT_FALSE(t->isPlaying());
    // Arriving at the start fires the rewind callback but not completion. Completion fires again
    // after the second forward run.
    EXPECT_EQ(completes, 1);
    t->playForward();
    run(1.1);
    EXPECT_EQ(x, 10);
    EXPECT_EQ(completes, 2);
}

TEST_F(TweenFixture, RestartCompleteRewindAndKill) {
    float x = 0;
    int rewinds = 0, completes = 0, kills = 0;
    auto t = tweenValue(0.0f, 10.0f, 1.0, [&](float v) { x = v; });
    t->setEase(Ease::Linear).setAutoKill(false);
    t->onRewind([&] { ++rewinds; }).onComplete([&] { ++completes; }).onKill([&] { ++kills; });
    run(0.5);
    t->restart();
    // The start value is written inside the restart call, with no step in between, and the jump
    // back counts as a rewind.
    EXPECT_EQ(x, 0);
    EXPECT_EQ(rewinds, 1);
    EXPECT_TRUE(t->isPlaying());
    run(0.3);
    EXPECT_NEAR(x, 3, 1e-3);
    t->complete();
    EXPECT_EQ(x, 10);
    EXPECT_EQ(completes, 1);
    t->complete();  // already complete: no second callback
    EXPECT_EQ(completes, 1);
    t->rewind();
    EXPECT_EQ(x, 0);
    // Unlike restart, rewind leaves the tween stopped at its start.
    EXPECT_FALSE(t->isPlaying());
    EXPECT_EQ(rewinds, 2);
    t->kill();
    EXPECT_EQ(kills, 1);
    t->restart();  // a killed tween stays dead
    run(0.5);
    EXPECT_EQ(x, 0);
    EXPECT_EQ(e.tweens().activeCount(), 0u);
}

// Killing a tween and adding another from inside its step function changes the set of tweens while
// it is being updated.
TEST_F(TweenFixture, CallbackMayKillItsOwnTweenAndStartAnother) {
    float x = 0, y = 0;
    // Declared before it is assigned so that the lambda can capture it by reference. It also keeps
    // the tween, and with it the running lambda, alive through kill().
    std::shared_ptr<ValueTween<float>> first;
    first = tweenValue(0.0f, 1.0f, 0.2, [&](float v) {
        x = v;
        // first is still null until tweenValue has returned, so the check covers a step call made
        // before then.
        if (v > 0.5f && first) {
            first->kill();
            tweenValue(0.0f, 1.0f, 0.1, [&](float w) { y = w; });
        }
    });
    run(0.5);
    // A value of 1 would mean the tween went on running after its own kill.
    EXPECT_LT(x, 1.0f);
    EXPECT_EQ(y, 1.0f);
}

TEST_F(TweenFixture, LoopsRestartAndYoyo) {
    float a = 0, b = 0;
    // The count covers all passes, so 2 means two passes of 0.5 s. Restart begins each one at 0,
    // while Yoyo runs the second one backwards.
    tweenValue(0.0f, 1.0f, 0.5, [&](float v) { a = v; })->setEase(Ease::Linear).setLoops(2);
    tweenValue(0.0f, 1.0f, 0.5, [&](float v) { b = v; })->setEase(Ease::Linear).setLoops(2, LoopType::Yoyo);
    run(0.75);
    EXPECT_NEAR(a, 0.5f, 1e-3);
    EXPECT_NEAR(b, 0.5f, 1e-3);
    run(0.15);  // 0.9
    // 0.4 s into the second pass is 0.8 of it: the restarting tween shows 0.8 and the yoyo tween 1
    // - 0.8 = 0.2.
    EXPECT_NEAR(a, 0.8f, 1e-3);
    EXPECT_NEAR(b, 0.2f, 1e-3);
    run(0.5);
    EXPECT_EQ(a, 1);
    EXPECT_EQ(b, 0);
}

// Punch and shake both end exactly where they started.
struct OscillationCase {
    const char* name;
    // A factory, because the tween needs a RectTransform that exists just once the test body runs.
    std::function<TweenPtr(RectTransform&)> make;
};
class OscillationEndsAtStart : public TweenFixture, public ::testing::WithParamInterface<OscillationCase> {};

TEST_P(OscillationEndsAtStart, AndMovesInBetween) {
    GameObject* o = e.scene().createObject("o");
    RectTransform& t = o->transform();
    // Position, scale and rotation all start away from their defaults, so a tween that reset to
    // zero or one instead of to its start would be caught.
    t.setAnchoredPosition({40, -30});
    t.setLocalScale(Vector3{1.5f, 1.5f, 1});
    t.setLocalRotation(10);
    auto tw = GetParam().make(t);
    bool moved = false;
    // 50 steps make 0.5 s, longer than the longest case at 0.4 s, so each tween has finished
    // before the final checks.
    for (int i = 0; i < 50; ++i) {
        e.step(0.01);
        // Stays true once set. All three properties are watched, so one body serves every kind of
        // tween.
        moved = moved || t.anchoredPosition() != Vector2(40, -30) ||
                t.localScale() != Vector3(1.5f, 1.5f, 1) || t.localRotation() != 10;
    }
    EXPECT_TRUE(moved) << GetParam().name;
    // Exact equality is intended: repeated punches must not leave a small drift behind.
    EXPECT_EQ(t.anchoredPosition(), Vector2(40, -30)) << GetParam().name;
    EXPECT_EQ(t.localScale(), Vector3(1.5f, 1.5f, 1)) << GetParam().name;
    EXPECT_EQ(t.localRotation(), 10) << GetParam().name;
}

INSTANTIATE_TEST_SUITE_P(
    Kinds, OscillationEndsAtStart,
    ::testing::Values(OscillationCase{"punchScale",
                                      [](RectTransform& t) {
                                          return punchScale(t, {0.3f, 0.3f, 0}, 0.4, 6, 0.5f);
                                      }},
                      OscillationCase{"punchPosition",
                                      [](RectTransform& t) {
                                          return punchPosition(t, {0, 50}, 0.4, 10, 1);
                                      }},
                      OscillationCase{"shakePosition",
                                      [](RectTransform& t) {
                                          return shakePosition(t, 0.4, {20, 20}, 20, 90, true);
                                      }},
                      OscillationCase{"shakeNoFade",
                                      [](RectTransform& t) {
                                          // Passing false keeps the strength from fading out, so
                                          // the return to the start cannot come from the swing
                                          // dying down.
                                          return shakePosition(t, 0.4, {20, 20}, 10, 180, false);
                                      }},
                      OscillationCase{"shakeScale",
                                      [](RectTransform& t) {
                                          return shakeScale(t, 0.3, {0.2f, 0.2f});
                                      }},
                      OscillationCase{"shakeRotation",
                                      [](RectTransform& t) { return shakeRotation(t, 0.3, 15); }}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(TweenFixture, PunchElasticityZeroNeverSwingsBehindTheStart) {
    float x = 0;
    // Builds the tween class directly and hands it to startTween, which allows a plain float
    // target with an elasticity of 0.
    auto p = startTween(std::make_shared<PunchTween<float>>([&] { return x; }, [&](const float& v) { x = v; },
                                                            10.0f, 1.0, 5, 0.0f));
    float lowest = 0, highest = 0;
    for (int i = 0; i < 110; ++i) {
        e.step(0.01);
        lowest = std::min(lowest, x);
        highest = std::max(highest, x);
    }
    EXPECT_GE(lowest, 0.0f);
    // The swing has to pass half of its strength of 10, so a tween that barely moves cannot pass.
    EXPECT_GT(highest, 5.0f);
    EXPECT_EQ(x, 0.0f);
}

TEST_F(TweenFixture, ShakeStaysWithinItsStrength) {
    GameObject* o = e.scene().createObject("o");
    // With fading off the full strength applies for the whole second, and each axis has its own
    // limit. The extra 0.001 in the checks allows for float rounding.
    shakePosition(o->transform(), 1.0, {30, 10}, 15, 90, false);
    for (int i = 0; i < 100; ++i) {
        e.step(0.01);
        Vector2 p = o->transform().anchoredPosition();
        EXPECT_LE(std::fabs(p.x), 30.001f);
        EXPECT_LE(std::fabs(p.y), 10.001f);
    }
}

TEST_F(TweenFixture, PathPassesThroughItsPointsAndEndsOnTheLast) {
    GameObject* o = e.scene().createObject("o");
    // The current position becomes the start of the path, as the pointAt(0) check at the end
    // confirms, so pts holds just the points still to reach.
    o->transform().setPosition(Vector2{100, 100});
    std::vector<Vector2> pts{{300, 400}, {600, 100}};
    auto path = movePath(o->transform(), pts, 1.0);
    bool nearMiddle = false;
    for (int i = 0; i < 110; ++i) {
        e.step(0.01);
        // Positions are sampled once a frame and need not land exactly on the point, hence the 15
        // unit tolerance.
        if (Vector2::distance(o->transform().position(), pts[0]) < 15) nearMiddle = true;
    }
    EXPECT_TRUE(nearMiddle);
    EXPECT_NEAR(o->transform().position().x, 600, 1e-3);
    EXPECT_NEAR(o->transform().position().y, 100, 1e-3);
    // The curve is smooth: it bulges past the straight segments rather than cornering.
    EXPECT_NEAR(path->pointAt(0).x, 100, 1e-3);
}

TEST_F(TweenFixture, DestroyingTheTargetKillsItsTweens) {
    GameObject* o = e.scene().createObject("o");
    // No owner is set here. The tie to the target's object has to come from scaleTo itself.
    auto t = scaleTo(o->transform(), 2.0f, 1.0);
    int kills = 0;
    t->onKill([&] { ++kills; });
    e.step(0.1);
    e.scene().destroy(o);
    e.step(0.1);  // the object is freed at the end of this frame; its tween must not touch it again
    EXPECT_FALSE(t->isActive());
    EXPECT_EQ(kills, 1);
    // One more frame after the object is gone, to show that nothing still updates the freed
    // transform.
    e.step(0.1);
}

TEST_F(TweenFixture, TweenOfADestroyedOwnerStopsWithoutValuesOrCallbacks) {
    // The owner lives on another object than the tween's target, as a cell whose letter flies in
    // a separate layer: destroying the target's object would not stop these tweens.
    GameObject* ownerObject = e.scene().createObject("owner");
    Component* owner = ownerObject->addComponent<Component>();
    float x = 0;
    int calls = 0;
    // Captures just locals and no object, so the owner's lifeline is the one thing that can stop
    // this tween.
    auto playing = tweenTo<float>([&] { return x; }, [&](const float& v) { x = v; }, 10.0f, 1.0);
    playing->setOwner(owner->lifeline()).onComplete([&] { ++calls; }).onKill([&] { ++calls; });
    // Its setter counts as a call too, so a value written by restart or complete would show up in
    // the total.
    auto restarted = tweenTo<float>([] { return 0.0f; }, [&](const float&) { ++calls; }, 1.0f, 1.0);
    restarted->setOwner(owner->lifeline()).setAutoKill(false);
    run(0.5);
    e.scene().destroy(ownerObject);
    e.step(0.01);  // the owner is freed at the end of this frame
    // Baselines are taken after the frame that frees the owner, so they allow for whatever that
    // frame itself still did.
    const float before = x;
    const int callsBefore = calls;
    EXPECT_GT(before, 0);
    run(1.0);
    EXPECT_FALSE(playing->isActive());
    EXPECT_EQ(x, before) << "no value after the owner is gone";
    // Explicit control calls have to stay silent too, not just the per-frame update.
    restarted->restart();
    restarted->complete();
    playing->kill();
    EXPECT_EQ(calls, callsBefore) << "no setter, completion or kill callback after the owner is gone";
}

TEST_F(TweenFixture, SceneConfiguredAnimationRestartsCompletesAndPlaysBackwards) {
    GameObject* panel = e.scene().createObject("Panel");
    auto* group = panel->addComponent<ui::CanvasGroup>();
    auto* anim = panel->addComponent<TweenAnimation>();
    // The fields are filled in before the first step, because the animation is started from
    // start() and uses them there.
    anim->property = TweenAnimation::Property::CanvasGroupAlpha;
    anim->useFrom = true;
    anim->from = {0};
    anim->to = {1};
    anim->duration = 0.5;
    anim->ease = Ease::Linear;
    int completes = 0, rewinds = 0;
    anim->onCompleteEvent.addListener([&] { ++completes; });
    anim->onRewindEvent.addListener([&] { ++rewinds; });
    run(0.25);  // auto-plays from start()
    // One frame is 0.01 / 0.5 = 0.02 of the alpha range, so the tolerance of 0.03 accepts a start
    // that comes one frame late.
    EXPECT_NEAR(group->alpha(), 0.5f, 0.03f);
    anim->complete();
    EXPECT_EQ(group->alpha(), 1.0f);
    EXPECT_EQ(completes, 1);
    // Works after complete(), so the component has to keep its tween alive instead of letting it
    // be killed at the end.
    anim->playBackwards();
    run(0.6);
    EXPECT_EQ(group->alpha(), 0.0f);
    EXPECT_EQ(rewinds, 1);
    anim->restart();
    run(0.6);
    EXPECT_EQ(group->alpha(), 1.0f);
    // The first completion came from complete() and the second from the restarted run. Playing
    // backwards added none.
    EXPECT_EQ(completes, 2);
    EXPECT_FALSE(anim->isPlaying());
}

TEST_F(TweenFixture, ClonedAnimationAnimatesTheClone) {
    GameObject* tmpl = e.scene().createObject("Badge");
    auto* anim = tmpl->addComponent<TweenAnimation>();
    anim->property = TweenAnimation::Property::LocalScale;
    anim->to = {2, 2, 1};
    anim->duration = 0.2;
    // The flag is copied as well, so neither object animates by itself and just the explicit
    // restart moves anything.
    anim->autoPlay = false;
    GameObject* copy = e.scene().instantiate(*tmpl);
    // No frame has passed since the copy was made, so restart must work without start() having run
    // first.
    copy->getComponent<TweenAnimation>()->restart();
    run(0.3);
    EXPECT_EQ(copy->transform().localScale(), Vector3(2, 2, 1));
    // An unchanged template shows that the copied animation drives its own object's transform.
    EXPECT_EQ(tmpl->transform().localScale(), Vector3(1, 1, 1));
}

TEST_F(TweenFixture, SequencePlayedBackwardsUndoesItsChildrenAndRewinds) {
    float a = 0, b = 0;
    int rewinds = 0;
    auto seq = makeSequence();
    auto ta = tweenValue(0.0f, 1.0f, 0.3, [&](float v) { a = v; });
    auto tb = tweenValue(5.0f, 9.0f, 0.3, [&](float v) { b = v; });
    ta->setEase(Ease::Linear);
    tb->setEase(Ease::Linear);
    seq->append(ta).append(tb);
    seq->setAutoKill(false).onRewind([&] { ++rewinds; });
    run(0.7);
    EXPECT_EQ(a, 1);
    EXPECT_EQ(b, 9);
    seq->playBackwards();
    // The playhead goes from 0.6 back to 0.45, halfway through the second child: 5 + 4 * 0.5 = 7.
    // The first child ends at 0.3, so it has not been touched yet.
    run(0.15);  // back in the middle of the second child
    EXPECT_NEAR(b, 7, 1e-3);
    EXPECT_EQ(a, 1);
    run(0.6);
    EXPECT_EQ(a, 0);
    EXPECT_EQ(b, 5);  // back at its start value, not left where it was
    EXPECT_EQ(rewinds, 1);
    seq->restart();
    // After the restart 0.15 s is half of the first child's 0.3 s, so the sequence plays forwards
    // again from zero.
    run(0.15);
    EXPECT_NEAR(a, 0.5f, 1e-3);
}
