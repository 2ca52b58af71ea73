/*
 * Component that builds a tween from its public settings and plays it on a target object. The
 * tween is made on the first call that needs it, kept across plays because auto-kill is off, and
 * replaced once something has killed it. Settings are read when the tween is built, so later
 * changes to them take effect only after rebuild(). The control methods forward to that one tween.
 */
#include "engine/tween/TweenAnimation.h"

#include "engine/GameObject.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Graphic.h"

namespace engine {

// Copies the settings but neither tween_ nor the three events. A shared tween would still drive
// the original's target and call back into the original, so the copy builds its own on first use.
TweenAnimation::TweenAnimation(const TweenAnimation& o)
    : Cloneable<TweenAnimation>(o),
      property(o.property),
      to(o.to),
      from(o.from),
      useFrom(o.useFrom),
      duration(o.duration),
      delay(o.delay),
      ease(o.ease),
      loops(o.loops),
      loopType(o.loopType),
      autoPlay(o.autoPlay),
      unscaledTime(o.unscaledTime),
      targetObject(o.targetObject),
      id(o.id) {}

TweenAnimation::~TweenAnimation() {
    // The tween's callbacks capture this, and others may still hold the TweenPtr, so it has to be
    // killed rather than just released.
    if (tween_) tween_->kill();
}

GameObject& TweenAnimation::target() const {
    return targetObject ? *targetObject : gameObject();
}

void TweenAnimation::remapReferences(const CloneMap& map) {
    // The copy constructor took the pointer over unchanged, so it may still name an object of the
    // source until it is mapped here.
    targetObject = map.map(targetObject);
}

// Builds an unregistered tween for the chosen property, or returns null when the target lacks the
// Graphic or CanvasGroup it needs. The getters and setters hold raw pointers into the target,
// which is why setTarget below ties the tween to that object.
TweenPtr TweenAnimation::make() {
    GameObject* obj = &target();
    RectTransform* rt = &obj->transform();
    TweenPtr t;
    auto v2 = [](Value v) { return Vector2{v.x, v.y}; };
    switch (property) {
        case Property::AnchoredPosition: {
            auto vt = std::make_shared<ValueTween<Vector2>>(
                [rt] { return rt->anchoredPosition(); },
                [rt](const Vector2& v) { rt->setAnchoredPosition(v); }, v2(to), duration);
            // Without useFrom the start value is read from the target once the delay has passed.
            if (useFrom) vt->setFrom(v2(from));
            t = vt;
            break;
        }
        case Property::LocalScale: {
            auto vt = std::make_shared<ValueTween<Vector3>>([rt] { return rt->localScale(); },
                                                            [rt](const Vector3& v) { rt->setLocalScale(v); },
                                                            Vector3{to.x, to.y, to.z}, duration);
            if (useFrom) vt->setFrom({from.x, from.y, from.z});
            t = vt;
            break;
        }
        case Property::Rotation: {
            // Single-number properties use only the x of to and from; that includes both alpha
            // cases, which do not read w.
            auto vt = std::make_shared<ValueTween<float>>([rt] { return rt->localRotation(); },
                                                          [rt](const float& v) { rt->setLocalRotation(v); },
                                                          to.x, duration);
            if (useFrom) vt->setFrom(from.x);
            t = vt;
            break;
        }
        case Property::Size: {
            auto vt = std::make_shared<ValueTween<Vector2>>([rt] { return rt->sizeDelta(); },
                                                            [rt](const Vector2& v) { rt->setSizeDelta(v); },
                                                            v2(to), duration);
            if (useFrom) vt->setFrom(v2(from));
            t = vt;
            break;
        }
        case Property::Color:
        case Property::Alpha: {
            ui::Graphic* g = obj->getComponent<ui::Graphic>();
            if (!g) return nullptr;
            if (property == Property::Color) {
                auto vt = std::make_shared<ValueTween<engine::Color>>(
                    [g] { return g->color(); }, [g](const engine::Color& c) { g->setColor(c); },
                    engine::Color{to.x, to.y, to.z, to.w}, duration);
                if (useFrom) vt->setFrom({from.x, from.y, from.z, from.w});
                t = vt;
            } else {
                auto vt = std::make_shared<ValueTween<float>>(
                    [g] { return g->alpha(); }, [g](const float& a) { g->setAlpha(a); }, to.x, duration);
                if (useFrom) vt->setFrom(from.x);
                t = vt;
            }
            break;
        }
        case Property::CanvasGroupAlpha: {
            ui::CanvasGroup* g = obj->getComponent<ui::CanvasGroup>();
            if (!g) return nullptr;
            auto vt = std::make_shared<ValueTween<float>>(
                [g] { return g->alpha(); }, [g](const float& a) { g->setAlpha(a); }, to.x, duration);
            if (useFrom) vt->setFrom(from.x);
            t = vt;
            break;
        }
    }
    t->setEase(ease)
        .setDelay(delay)
        .setLoops(loops, loopType)
        .setUnscaledTime(unscaledTime)
        .setAutoKill(false);
    t->setTarget(obj).setId(id);
    // These lambdas are valid only while this component lives; the destructor and onDestroy() kill
    // the tween for that reason.
    t->onStart([this] { onStartEvent.invoke(); });
    t->onComplete([this] { onCompleteEvent.invoke(); });
    t->onRewind([this] { onRewindEvent.invoke(); });
    return t;
}

TweenPtr TweenAnimation::tween() {
    if (tween_ && !tween_->isActive()) tween_.reset();  // killed with its target, or by code
    if (!tween_) {
        tween_ = make();
        if (!tween_) return nullptr;
        // A new tween has playing_ set, so it is paused before the manager gets it; otherwise it
        // would run even with autoPlay off.
        tween_->pause();
        if (auto* m = TweenManager::current()) m->add(tween_);
    }
    return tween_;
}

void TweenAnimation::rebuild() {
    // Killing without completing leaves the target at the value it has now. The next call to
    // tween() builds anew from the current settings.
    if (tween_) tween_->kill();
    tween_.reset();
}

void TweenAnimation::start() {
    // With autoPlay off not even the tween is built, so settings can still change until the first
    // control call.
    if (autoPlay)
        if (auto t = tween()) t->play();
}

void TweenAnimation::onDestroy() {
    rebuild();
}

void TweenAnimation::play() {
    if (auto t = tween()) t->play();
}
void TweenAnimation::pause() {
    // Uses tween_ directly: there is no point in building a tween only to pause it.
    if (tween_) tween_->pause();
}
void TweenAnimation::restart() {
    if (auto t = tween()) t->restart();
}
void TweenAnimation::complete() {
    // On a tween that loops forever this does not invoke onCompleteEvent, since Tween::complete()
    // jumps without events there.
    if (auto t = tween()) t->complete();
}
void TweenAnimation::rewind() {
    if (auto t = tween()) t->rewind();
}
void TweenAnimation::playForward() {
    if (auto t = tween()) t->playForward();
}
void TweenAnimation::playBackwards() {
    // A freshly built tween is at elapsed 0 and so stays stopped; it must have played or been
    // completed first.
    if (auto t = tween()) t->playBackwards();
}

}  // namespace engine
