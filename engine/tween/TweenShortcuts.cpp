/*
 * Builds ready-made tweens for scene objects and widgets. Each function wraps a raw component
 * pointer in a getter and a setter, makes the tween around them and passes it through targeted(),
 * which ties it to the owning object and then starts it. That tie matters because the lambdas do
 * not keep the component alive: killing by target is what stops the setter once the object is
 * destroyed. The getter runs when the tween captures its start, not when the function is called,
 * so a tween placed late in a sequence begins from the value the object has by then.
 */
#include "engine/tween/TweenShortcuts.h"

#include "engine/GameObject.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Graphic.h"

namespace engine {

namespace {
// The target is set before the tween reaches the manager, so a listed tween can already be found
// by killTarget. The concrete type is kept so that callers can go on to setFrom, setEase and the
// like. Without a current engine the tween is returned unlisted and nothing advances it.
template <class T>
std::shared_ptr<T> targeted(std::shared_ptr<T> t, const GameObject& o) {
    t->setTarget(&o);
    return startTween(std::move(t));
}
}  // namespace

// Reads and writes position(), so the target is in canvas space whatever the parent is.
std::shared_ptr<ValueTween<Vector2>> moveTo(RectTransform& rt, Vector2 target, double duration) {
    RectTransform* p = &rt;
    return targeted(
        std::make_shared<ValueTween<Vector2>>([p] { return p->position(); },
                                              [p](const Vector2& v) { p->setPosition(v); }, target, duration),
        rt.gameObject());
}

// Shares the anchored position with punchPosition and shakePosition; when two of them run on one
// object, the one applied later in the frame wins.
std::shared_ptr<ValueTween<Vector2>> anchorMoveTo(RectTransform& rt, Vector2 target, double duration) {
    RectTransform* p = &rt;
    return targeted(std::make_shared<ValueTween<Vector2>>(
                        [p] { return p->anchoredPosition(); },
                        [p](const Vector2& v) { p->setAnchoredPosition(v); }, target, duration),
                    rt.gameObject());
}

std::shared_ptr<ValueTween<Vector2>> localMoveTo(RectTransform& rt, Vector2 target, double duration) {
    RectTransform* p = &rt;
    return targeted(std::make_shared<ValueTween<Vector2>>([p] { return p->localPosition(); },
                                                          [p](const Vector2& v) { p->setLocalPosition(v); },
                                                          target, duration),
                    rt.gameObject());
}

std::shared_ptr<ValueTween<Vector3>> scaleTo(RectTransform& rt, Vector3 target, double duration) {
    RectTransform* p = &rt;
    return targeted(std::make_shared<ValueTween<Vector3>>([p] { return p->localScale(); },
                                                          [p](const Vector3& v) { p->setLocalScale(v); },
                                                          target, duration),
                    rt.gameObject());
}

// All three axes get the value, z included: 1.2 becomes {1.2, 1.2, 1.2}.
std::shared_ptr<ValueTween<Vector3>> scaleTo(RectTransform& rt, float uniform, double duration) {
    return scaleTo(rt, Vector3{uniform, uniform, uniform}, duration);
}

std::shared_ptr<ValueTween<float>> scaleXTo(RectTransform& rt, float target, double duration) {
    RectTransform* p = &rt;
    return targeted(std::make_shared<ValueTween<float>>([p] { return p->localScale().x; },
                                                        [p](const float& v) {
                                                            // The scale is read again at every step and only x
                                                            // is replaced, so y and z may be changed by other
                                                            // code or tweens while this one runs.
                                                            Vector3 s = p->localScale();
                                                            s.x = v;
                                                            p->setLocalScale(s);
                                                        },
                                                        target, duration),
                    rt.gameObject());
}

// Degrees are interpolated as plain numbers, with no search for the shorter way round: from 350 to
// 10 the value runs down through 180. To turn forward through 360, pass 370.
std::shared_ptr<ValueTween<float>> rotateTo(RectTransform& rt, float degrees, double duration) {
    RectTransform* p = &rt;
    return targeted(std::make_shared<ValueTween<float>>([p] { return p->localRotation(); },
                                                        [p](const float& v) { p->setLocalRotation(v); },
                                                        degrees, duration),
                    rt.gameObject());
}

// The end value is a sizeDelta, written as a whole, so both x and y are taken over while the tween
// runs.
std::shared_ptr<ValueTween<Vector2>> sizeTo(RectTransform& rt, Vector2 sizeDelta, double duration) {
    RectTransform* p = &rt;
    return targeted(std::make_shared<ValueTween<Vector2>>([p] { return p->sizeDelta(); },
                                                          [p](const Vector2& v) { p->setSizeDelta(v); },
                                                          sizeDelta, duration),
                    rt.gameObject());
}

// The whole Color is written at every step, so the target must carry the wanted alpha too.
std::shared_ptr<ValueTween<Color>> colorTo(ui::Graphic& g, Color target, double duration) {
    ui::Graphic* p = &g;
    return targeted(
        std::make_shared<ValueTween<Color>>([p] { return p->color(); },
                                            [p](const Color& v) { p->setColor(v); }, target, duration),
        g.gameObject());
}

// Goes through alpha() and setAlpha() instead of the whole colour, so the caller need not know the
// current colour.
std::shared_ptr<ValueTween<float>> fadeTo(ui::Graphic& g, float alpha, double duration) {
    ui::Graphic* p = &g;
    return targeted(std::make_shared<ValueTween<float>>(
                        [p] { return p->alpha(); }, [p](const float& v) { p->setAlpha(v); }, alpha, duration),
                    g.gameObject());
}

std::shared_ptr<ValueTween<float>> fadeTo(ui::CanvasGroup& g, float alpha, double duration) {
    ui::CanvasGroup* p = &g;
    return targeted(std::make_shared<ValueTween<float>>(
                        [p] { return p->alpha(); }, [p](const float& v) { p->setAlpha(v); }, alpha, duration),
                    g.gameObject());
}

// The punch is an offset added to the starting scale, not a scale to reach. With scale 1, punch
// 0.2 and vibrato 10, the first peak comes at 1/40 of the duration, where the amplitude has fallen
// to 0.975, giving 1.195. With elasticity 0.5 the next back swing, at 3/40, reaches 1 - 0.2 *
// 0.925 * 0.5 = 0.9075.
std::shared_ptr<PunchTween<Vector3>> punchScale(RectTransform& rt, Vector3 punch, double duration,
                                                int vibrato, float elasticity) {
    RectTransform* p = &rt;
    return targeted(std::make_shared<PunchTween<Vector3>>([p] { return p->localScale(); },
                                                          [p](const Vector3& v) { p->setLocalScale(v); },
                                                          punch, duration, vibrato, elasticity),
                    rt.gameObject());
}

// The base position is read once at the start and every step writes base plus offset, so a move
// made by other code meanwhile is overwritten, and the object ends on the captured base.
std::shared_ptr<PunchTween<Vector2>> punchPosition(RectTransform& rt, Vector2 punch, double duration,
                                                   int vibrato, float elasticity) {
    RectTransform* p = &rt;
    return targeted(
        std::make_shared<PunchTween<Vector2>>([p] { return p->anchoredPosition(); },
                                              [p](const Vector2& v) { p->setAnchoredPosition(v); }, punch,
                                              duration, vibrato, elasticity),
        rt.gameObject());
}

namespace {
// Each call steps the manager's generator, so shakes made one after another differ, yet the same
// starting seed and order of calls give the same shakes again. Without an engine the seed is a
// fixed 1.
std::uint32_t shakeSeed() {
    auto* m = TweenManager::current();
    return m ? m->nextRandomSeed() : 1u;
}
}  // namespace

// The x and y strengths scale the two axes separately, so {10, 0} shakes sideways only. Vibrato
// counts per second: 10 over 0.5 seconds gives five straight stretches between offsets, the first
// leaving the base and the last returning to it.
std::shared_ptr<ShakeTween<Vector2>> shakePosition(RectTransform& rt, double duration, Vector2 strength,
                                                   int vibrato, float randomness, bool fadeOut) {
    RectTransform* p = &rt;
    return targeted(
        std::make_shared<ShakeTween<Vector2>>([p] { return p->anchoredPosition(); },
                                              [p](const Vector2& v) { p->setAnchoredPosition(v); }, strength,
                                              duration, vibrato, randomness, fadeOut, shakeSeed()),
        rt.gameObject());
}

// The strength has two components because only x and y are shaken; z keeps its captured value.
std::shared_ptr<ShakeTween<Vector3>> shakeScale(RectTransform& rt, double duration, Vector2 strength,
                                                int vibrato, float randomness, bool fadeOut) {
    RectTransform* p = &rt;
    return targeted(std::make_shared<ShakeTween<Vector3>>(
                        [p] { return p->localScale(); }, [p](const Vector3& v) { p->setLocalScale(v); },
                        strength, duration, vibrato, randomness, fadeOut, shakeSeed()),
                    rt.gameObject());
}

// A float shake uses just the x part of each offset, which is the cosine of a random direction
// times the strength, so the angle stays within strength degrees of its start.
std::shared_ptr<ShakeTween<float>> shakeRotation(RectTransform& rt, double duration, float strength,
                                                 int vibrato, float randomness, bool fadeOut) {
    RectTransform* p = &rt;
    return targeted(std::make_shared<ShakeTween<float>>(
                        [p] { return p->localRotation(); }, [p](const float& v) { p->setLocalRotation(v); },
                        Vector2{strength, strength}, duration, vibrato, randomness, fadeOut, shakeSeed()),
                    rt.gameObject());
}

// The current position is put in front of the points when the tween starts, so the list should
// hold only the places to go to. A single point gives a straight line, and an empty list leaves
// the object where it is.
std::shared_ptr<PathTween> movePath(RectTransform& rt, std::vector<Vector2> points, double duration) {
    RectTransform* p = &rt;
    return targeted(std::make_shared<PathTween>([p] { return p->position(); },
                                                [p](const Vector2& v) { p->setPosition(v); },
                                                std::move(points), duration),
                    rt.gameObject());
}

}  // namespace engine
