/*
 * Turns changes of the enabled flag and of the object's active state into paired
 * onEnable/onDisable calls, and ties coroutines and lifelines to the component's life.
 * setEnabled() only stores the flag; refreshEnabledState() compares the wanted state with the
 * hooks already run and calls what is due.
 */
#include "engine/Component.h"

#include "engine/Engine.h"
#include "engine/GameObject.h"
#include "engine/Scene.h"

namespace engine {

GameObject* CloneMap::map(GameObject* original) const {
    if (!original) return nullptr;
    auto it = objects_.find(original);
    return it == objects_.end() ? original : it->second;
}

Component* CloneMap::map(Component* original) const {
    if (!original) return nullptr;
    auto it = components_.find(original);
    return it == components_.end() ? original : it->second;
}

Component::~Component() = default;

Lifeline Component::lifeline() const {
    // Tested before the lazy creation below, which would otherwise give a destroyed component a
    // fresh, unexpired lifeline.
    if (destroyed_) return Lifeline(std::weak_ptr<const void>());  // already expired
    if (!life_) life_ = std::make_shared<const int>(0);
    return Lifeline(life_);
}

void Component::markDestroyed() {
    destroyed_ = true;
    life_.reset();
}

RectTransform& Component::transform() const {
    return gameObject_->transform();
}
Engine& Component::engine() const {
    return gameObject_->engine();
}
Scene& Component::scene() const {
    return gameObject_->scene();
}
const std::string& Component::name() const {
    return gameObject_->name();
}

bool Component::isActiveAndEnabled() const {
    return enabled_ && !destroyQueued_ && gameObject_ && gameObject_->activeInHierarchy();
}

void Component::setEnabled(bool enabled) {
    if (enabled_ == enabled) return;
    enabled_ = enabled;
    refreshEnabledState();
}

void Component::refreshEnabledState() {
    // Until awake has run no enable hook may fire, so an earlier setEnabled() just leaves its flag
    // for a later refresh.
    if (!gameObject_ || !awoken_ || destroyed_) return;
    bool should = isActiveAndEnabled();
    if (should && !enabledCalled_) {
        // Set before the hook runs: if onEnable() disables the component, the nested refresh sees
        // true here and calls the matching onDisable().
        enabledCalled_ = true;
        scene().hookListsStale_ = true;
        onEnable();
        if (!started_ && !destroyQueued_) engine().startQueue_.push_back(this);
    } else if (!should && enabledCalled_) {
        enabledCalled_ = false;
        scene().hookListsStale_ = true;
        onDisable();
    }
    // An object that leaves the active hierarchy takes its coroutines with it.
    if (!gameObject_->activeInHierarchy() || destroyQueued_) engine().coroutines().stopAllOwnedBy(this);
}

CoroutineHandle Component::startCoroutine(Coroutine coroutine) {
    // A refused coroutine has not executed any of its body, since it is created suspended; its
    // frame is freed with the parameter.
    if (!gameObject_ || !gameObject_->activeInHierarchy() || destroyQueued_) return {};
    return engine().coroutines().start(std::move(coroutine), this);
}

void Component::stopCoroutine(CoroutineHandle handle) {
    engine().coroutines().stop(handle);
}
void Component::stopAllCoroutines() {
    engine().coroutines().stopAllOwnedBy(this);
}

bool Component::onMessage(std::string_view, const std::any*) {
    return false;
}

}  // namespace engine
