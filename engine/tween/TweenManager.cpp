/*
 * Owns the running tweens and moves them forward once per frame. Everything turns on two lists and
 * the updating_ flag: tweens_ is walked by the pass, while anything added during it waits in
 * added_, so the walked list never grows under the loop. Tweens that were killed or taken into a
 * sequence are skipped while still listed and removed after the pass. The kill functions first
 * collect shared pointers and then kill, since a kill may run code that calls back into the
 * manager.
 */
#include "engine/tween/TweenManager.h"

#include <algorithm>

#include "engine/Console.h"
#include "engine/Engine.h"

namespace engine {

TweenManager::TweenManager() {
    tweens_.reserve(256);
    added_.reserve(64);
}

TweenManager::~TweenManager() = default;

TweenManager* TweenManager::current() {
    Engine* e = Engine::current();
    return e ? &e->tweens() : nullptr;
}

void TweenManager::add(TweenPtr tween) {
    // A tween inside a sequence is driven by that sequence; listing it here as well would advance
    // it twice.
    if (!tween || tween->killed_ || tween->parent_) return;
    (updating_ ? added_ : tweens_).push_back(std::move(tween));
}

void TweenManager::update(double dt, double unscaledDt) {
    updating_ = true;
    const std::size_t n = tweens_.size();
    for (std::size_t i = 0; i < n; ++i) {
        Tween* t = tweens_[i].get();
        if (t->killed_ || !t->playing_ || t->parent_) continue;
        try {
            t->advance(t->unscaled_ ? unscaledDt : dt);
        } catch (const std::exception& ex) {
            // A tween whose setter or callback throws would throw again every frame: stop it.
            Console::error(std::string("ENGINE: tween ") + (t->id_.empty() ? "" : t->id_ + " ") +
                           "stopped by an exception: " + ex.what());
            // The flags are set directly instead of calling kill(), so no further callback runs
            // from here.
            t->killed_ = true;
            t->playing_ = false;
        }
    }
    updating_ = false;
    // Killed tweens and those taken into a sequence leave the list.
    std::erase_if(tweens_, [](const TweenPtr& t) { return t->killed_ || t->parent_; });
    if (!added_.empty()) {
        for (auto& t : added_)
            if (!t->killed_ && !t->parent_) tweens_.push_back(std::move(t));
        added_.clear();
    }
}

void TweenManager::killAll(bool complete) {
    // Copy: kill callbacks may add tweens.
    std::vector<TweenPtr> all = tweens_;
    all.insert(all.end(), added_.begin(), added_.end());
    for (auto& t : all) t->kill(complete);
    // During a pass update() still walks tweens_, so the killed entries stay until its own
    // clean-up.
    if (!updating_) {
        tweens_.clear();
        added_.clear();
    }
}

void TweenManager::killTarget(const GameObject* target, bool complete) {
    if (!target) return;
    std::vector<TweenPtr> hit;
    for (auto& t : tweens_)
        if (!t->killed_ && t->targets(target)) hit.push_back(t);
    for (auto& t : added_)
        if (!t->killed_ && t->targets(target)) hit.push_back(t);
    for (auto& t : hit) t->kill(complete);
}

int TweenManager::killById(std::string_view id, bool complete) {
    std::vector<TweenPtr> hit;
    for (auto& t : tweens_)
        if (!t->killed_ && t->id() == id) hit.push_back(t);
    for (auto& t : added_)
        if (!t->killed_ && t->id() == id) hit.push_back(t);
    for (auto& t : hit) t->kill(complete);
    return int(hit.size());
}

std::size_t TweenManager::activeCount() const {
    std::size_t n = 0;
    // A tween taken into a sequence stays listed until the next update, so it has to be left out
    // of the count.
    for (auto& t : tweens_) n += t->killed_ || t->parent_ ? 0 : 1;
    for (auto& t : added_) n += t->killed_ || t->parent_ ? 0 : 1;
    return n;
}

std::size_t TweenManager::playingCount() const {
    std::size_t n = 0;
    for (auto& t : tweens_) n += t->isPlaying() && !t->parent_ ? 1 : 0;
    for (auto& t : added_) n += t->isPlaying() && !t->parent_ ? 1 : 0;
    return n;
}

}  // namespace engine
