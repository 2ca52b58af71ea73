/*
 * Owns a scene's objects and runs their lifecycle: creation, deep copying, lookup and deferred
 * destruction. objects_ holds the memory, while roots_ and the child lists hold plain pointers for
 * the hierarchy, and components_ is a registry from which the per-frame hook lists, the layout
 * list and the hover count are derived. Destroying has two stages: destroy() marks and queues, and
 * flushDestroyed() later runs the teardown hooks, frees the memory and compacts the registry. Raw
 * pointers therefore survive a destroy() but not a flush. Teardown also reaches into the engine's
 * coroutines, start queue, tweens, event system and focus, so nothing there keeps pointing at
 * freed objects.
 */
#include "engine/Scene.h"

#include <algorithm>

#include "engine/Console.h"
#include "engine/Engine.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/LayoutGroup.h"
#include "engine/ui/PointerEvents.h"

namespace engine {

namespace {
// Teardown must finish whatever a hook does: report its exception and carry on.
template <class F>
void teardownHook(const Component* c, const char* hook, F&& f) {
    // Teardown is also reached from ~Scene, where an exception that escaped would end the program.
    // The second catch covers thrown values that do not derive from std::exception.
    try {
        f();
    } catch (const std::exception& ex) {
        Console::error(std::string("ENGINE: ") + std::string(c->typeName()) + " threw in " + hook + ": " +
                       ex.what());
    } catch (...) {
        Console::error(std::string("ENGINE: ") + std::string(c->typeName()) + " threw in " + hook);
    }
}

// Instance ids are unique across engines in one process, so a stale id never names a new object.
std::int32_t g_lastInstanceId = 0;
}  // namespace

// Turns the casts into bits once, at registration, so later code tests kinds_ instead of casting.
// The component must be fully constructed: inside a base constructor dynamic_cast would not yet
// see the derived type. Several bits may be set together, but enter and exit handlers share one,
// so a component with both adds one to hoverHandlers_.
std::uint8_t componentKinds(const Component* c) {
    std::uint8_t k = 0;
    if (dynamic_cast<const ui::Graphic*>(c)) k |= kKindGraphic;
    if (dynamic_cast<const ui::CanvasGroup*>(c)) k |= kKindCanvasGroup;
    if (dynamic_cast<const ui::RectMask*>(c)) k |= kKindRectMask;
    if (dynamic_cast<const ui::LayoutGroup*>(c)) k |= kKindLayout;
    if (dynamic_cast<const ui::PointerEnterHandler*>(c) || dynamic_cast<const ui::PointerExitHandler*>(c))
        k |= kKindHover;
    return k;
}

Scene::Scene(Engine& engine, std::string name) : engine_(&engine), name_(std::move(name)) {}

// The engine and its services must still be alive here, because tearing down remaining objects
// calls into them and runs component hooks.
Scene::~Scene() {
    clear();
}

std::int32_t Scene::nextInstanceId() {
    // Restarts at 1 after INT32_MAX, which avoids signed overflow. Zero is never handed out.
    if (g_lastInstanceId == INT32_MAX) g_lastInstanceId = 0;
    return ++g_lastInstanceId;
}

GameObject* Scene::createObject(std::string name, GameObject* parent) {
    // A parent from another scene is dropped, and the new object becomes a root of this one.
    if (parent && &parent->scene() != this) parent = nullptr;
    auto owned = std::unique_ptr<GameObject>(new GameObject(*this, std::move(name), nextInstanceId()));
    GameObject* o = owned.get();
    // slot_ mirrors the object's position in objects_, which lets destroyNow remove it without a
    // search.
    o->slot_ = objects_.size();
    objects_.push_back(std::move(owned));
    linkToParent(o, parent, parent ? parent->children_.size() : roots_.size());
    o->activeInHierarchy_ = parent ? parent->activeInHierarchy_ : true;
    if (parent && parent->destroyQueued_) queueDestroy(o);
    return o;
}

void Scene::linkToParent(GameObject* o, GameObject* parent, std::size_t index) {
    o->parent_ = parent;
    auto& list = parent ? parent->children_ : roots_;
    // An index past the end appends: with three siblings, index 9 becomes 3.
    index = std::min(index, list.size());
    list.insert(list.begin() + std::ptrdiff_t(index), o);
}

void Scene::unlinkFromParent(GameObject* o) {
    // The list has to be chosen before parent_ is cleared, since a null parent_ means the object
    // sits in roots_.
    auto& list = o->parent_ ? o->parent_->children_ : roots_;
    if (auto it = std::find(list.begin(), list.end(), o); it != list.end()) list.erase(it);
    o->parent_ = nullptr;
}

// The per-frame hooks `c` leaves as Component's empty ones. GCC can tell which function a virtual
// call would reach without making it; elsewhere every hook counts as overridden.
std::uint8_t Scene::skippedHooks(Component* c) {
#if defined(__GNUC__) && !defined(__clang__)
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wpmf-conversions"
    using Fn = void (*)(Component*);
    static Component base;
    // Compares the function c would really run with the one a plain Component runs; equal
    // addresses mean no override. A component that overrides only update() gets the fixed-update,
    // late-update and end-of-frame bits.
    auto same = [c](void (Component::*hook)()) { return Fn(c->*hook) == Fn(base.*hook); };
    std::uint8_t k = 0;
    if (same(&Component::fixedUpdate)) k |= Component::kHookFixedUpdate;
    if (same(&Component::update)) k |= Component::kHookUpdate;
    if (same(&Component::lateUpdate)) k |= Component::kHookLateUpdate;
    if (same(&Component::onEndOfFrame)) k |= Component::kHookEndOfFrame;
    return k;
#pragma GCC diagnostic pop
#else
    (void)c;
    return 0;
#endif
}

void Scene::registerComponent(Component* c) {
    c->kinds_ = componentKinds(c);
    c->skippedHooks_ = skippedHooks(c);
    // The index must stay equal to the component's position in components_: teardown uses it to
    // blank the entry, and compactComponents rewrites it.
    c->registryIndex_ = components_.size();
    components_.push_back(c);
    // Not enabled yet: it joins the hook lists when it is (see rebuildHookLists).
    if (c->kinds_ & kKindLayout) layoutComponents_.push_back(c);
    if (c->kinds_ & kKindHover) ++hoverHandlers_;
}

void Scene::rebuildHookLists() {
    // Only enabled components on active objects, so a frame does not visit the many that sit on
    // hidden screens and pools. Rebuilt when one is enabled or disabled, before the next hook runs.
    for (int h = 0; h < kHookLists; ++h) {
        auto& list = hookLists_[h];
        list.clear();
        // Entries can be null between a teardown and the next compaction, hence the check on c.
        for (Component* c : components_)
            if (c && c->enabledCalled_ && !(c->skippedHooks_ & kHookBits[h])) list.push_back(c);
    }
    hookListsStale_ = false;
}

// Expects components_ without null entries, as the loop below reads them unchecked;
// compactComponents squeezes them out first.
void Scene::rebuildCallLists() {
    rebuildHookLists();
    layoutComponents_.clear();
    hoverHandlers_ = 0;
    for (Component* c : components_) {
        if (c->kinds_ & kKindLayout) layoutComponents_.push_back(c);
        if (c->kinds_ & kKindHover) ++hoverHandlers_;
    }
}

GameObject* Scene::cloneTree(const GameObject& original, GameObject* parent, CloneMap& map,
                             std::vector<Component*>& created) {
    GameObject* copy = createObject(original.name_, parent);
    map.add(&original, copy);
    copy->activeSelf_ = original.activeSelf_;
    copy->activeInHierarchy_ = original.activeSelf_ && (parent ? parent->activeInHierarchy_ : true);
    copy->transform_ = original.transform_;
    // The copied transform still names the original as its owner, so it is pointed at the copy.
    copy->transform_.owner_ = copy;
    for (auto& c : original.components_) {
        if (c->destroyQueued_) continue;
        std::unique_ptr<Component> dup = c->clone();
        if (!dup) {
            Console::warning("ENGINE: instantiate: component " + std::string(c->typeName()) + " of " +
                             original.path() + " cannot be copied; the clone lacks it");
            continue;
        }
        // Copies are registered here but not yet awake. They are collected parents first, which is
        // also the order in which instantiate wakes them.
        Component* raw = dup.get();
        raw->gameObject_ = copy;
        raw->instanceId_ = nextInstanceId();
        copy->components_.push_back(std::move(dup));
        registerComponent(raw);
        map.add(c.get(), raw);
        created.push_back(raw);
    }
    for (GameObject* ch : original.children_)
        if (!ch->destroyQueued_) cloneTree(*ch, copy, map, created);
    return copy;
}

GameObject* Scene::instantiate(const GameObject& original, GameObject* parent) {
    CloneMap map;
    std::vector<Component*> created;
    GameObject* copy = cloneTree(original, parent, map, created);
    // References first, so awake/onEnable already see the copies.
    for (Component* c : created) c->remapReferences(map);
    for (Component* c : created) {
        // An earlier awake() may have destroyed this component. It is only marked, so the pointer
        // still holds, but it is not woken.
        if (c->destroyQueued_) continue;
        c->awoken_ = true;
        c->awake();
        c->refreshEnabledState();
    }
    return copy;
}

void Scene::destroy(GameObject* object) {
    if (!object || object->destroyQueued_ || &object->scene() != this) return;
    queueDestroy(object);
}

void Scene::queueDestroy(GameObject* o) {
    // Mark the subtree now so that lookups, updates, drawing and hit tests skip it at once.
    std::vector<GameObject*> stack{o};
    while (!stack.empty()) {
        GameObject* g = stack.back();
        stack.pop_back();
        g->destroyQueued_ = true;
        for (auto& c : g->components_) c->destroyQueued_ = true;
        for (GameObject* ch : g->children_) stack.push_back(ch);
    }
    // Only the top of the subtree is queued, because destroyNow walks down from it. A child queued
    // earlier has its own entry ahead of this one and is unlinked before the parent's turn.
    destroyQueue_.push_back(o);
}

void Scene::destroy(Component* component) {
    if (!component || component->destroyQueued_ || !component->gameObject_ || &component->scene() != this)
        return;
    // Only marks the component; onDisable, onDestroy and the release wait for flushDestroyed.
    component->destroyQueued_ = true;
    componentDestroyQueue_.push_back(component);
}

void Scene::flushDestroyed() {
    // Callbacks may destroy more; keep going until nothing is queued (bounded against loops).
    for (int round = 0; round < 64 && (!destroyQueue_.empty() || !componentDestroyQueue_.empty()); ++round) {
        std::vector<Component*> comps;
        // Swapping empties the queue, so whatever the callbacks destroy lands in the next round
        // rather than in the vector being walked. Anything left after 64 rounds stays queued for
        // the next flush.
        comps.swap(componentDestroyQueue_);
        for (Component* c : comps) {
            if (c->destroyed_) continue;
            GameObject* owner = c->gameObject_;
            if (c->enabledCalled_) {
                // Cleared before the hook runs, and destroyNow tests the same flag, so a component
                // whose object is also going does not get onDisable twice.
                c->enabledCalled_ = false;
                hookListsStale_ = true;
                teardownHook(c, "onDisable", [c] { c->onDisable(); });
            }
            engine_->coroutines().stopAllOwnedBy(c);
            c->markDestroyed();
            if (c->awoken_) teardownHook(c, "onDestroy", [c] { c->onDestroy(); });
            // Blanked rather than erased, so the other components' registryIndex_ values stay
            // right until compaction.
            components_[c->registryIndex_] = nullptr;
            ++removedComponents_;
            std::erase_if(engine_->startQueue_, [c](Component* q) { return q == c; });
            // If the owner is queued too, the component stays in its list and is freed with the
            // object in destroyNow.
            if (owner && !owner->destroyQueued_) {
                auto& list = owner->components_;
                auto it = std::find_if(list.begin(), list.end(), [c](auto& p) { return p.get() == c; });
                if (it != list.end()) list.erase(it);  // frees the component
            }
        }
        std::vector<GameObject*> objs;
        objs.swap(destroyQueue_);
        for (GameObject* o : objs) destroyNow(o);
    }
    compactComponents();
}

void Scene::destroyNow(GameObject* o) {
    // Subtree in drawing order (parents first).
    std::vector<GameObject*> order;
    std::vector<GameObject*> stack{o};
    while (!stack.empty()) {
        GameObject* g = stack.back();
        stack.pop_back();
        order.push_back(g);
        // Pushed in reverse so that the first child is popped first. For A with children B and C,
        // and D under B, the order is A, B, D, C; the destroy pass below then runs C, D, B, A.
        for (auto it = g->children_.rbegin(); it != g->children_.rend(); ++it) stack.push_back(*it);
    }
    // The whole subtree is disabled before any onDestroy of the pass below, so those hooks find
    // their relatives disabled but still in memory.
    for (GameObject* g : order) {
        g->activeInHierarchy_ = false;
        for (std::size_t i = 0; i < g->components_.size(); ++i) {
            Component* c = g->components_[i].get();
            if (c->enabledCalled_) {
                c->enabledCalled_ = false;
                hookListsStale_ = true;
                teardownHook(c, "onDisable", [c] { c->onDisable(); });
            }
        }
    }
    // Children before parents, like leaving a tree.
    for (auto it = order.rbegin(); it != order.rend(); ++it) {
        GameObject* g = *it;
        for (std::size_t i = g->components_.size(); i-- > 0;) {
            Component* c = g->components_[i].get();
            engine_->coroutines().stopAllOwnedBy(c);
            // Components already handled by flushDestroyed carry destroyed_ and do not get a
            // second onDestroy.
            if (!c->destroyed_) {
                c->markDestroyed();
                if (c->awoken_) teardownHook(c, "onDestroy", [c] { c->onDestroy(); });
            }
            components_[c->registryIndex_] = nullptr;
            ++removedComponents_;
        }
        engine_->tweens().killTarget(g);
        engine_->eventSystem().forget(g);
        engine_->focus().forget(g);
    }
    // Has to come before the loop that frees the objects, since it reads destroyed_ through the
    // queued pointers.
    std::erase_if(engine_->startQueue_, [](Component* q) { return q->destroyed_; });
    unlinkFromParent(o);
    for (auto it = order.rbegin(); it != order.rend(); ++it) {
        GameObject* g = *it;
        std::size_t slot = g->slot_;
        std::size_t last = objects_.size() - 1;
        // Fills the gap with the last object instead of shifting the rest. Removing slot 1 of five
        // moves the object in slot 4 to slot 1 and updates its slot_. objects_ is therefore not in
        // creation order.
        if (slot != last) {
            std::swap(objects_[slot], objects_[last]);
            objects_[slot]->slot_ = slot;
        }
        objects_.pop_back();  // frees g and its components
    }
}

void Scene::compactComponents() {
    // The count serves only as a flag here; a component torn down along with its owner may be
    // counted twice.
    if (removedComponents_ == 0) return;
    std::size_t w = 0;
    for (std::size_t r = 0; r < components_.size(); ++r) {
        if (!components_[r]) continue;
        components_[r]->registryIndex_ = w;
        // Keeps registration order: A, null, B, null, C becomes A, B, C with indexes 0, 1, 2. w
        // never passes r, so no unread entry is overwritten.
        components_[w++] = components_[r];
    }
    components_.resize(w);
    removedComponents_ = 0;
    // The lists may point at freed components now.
    rebuildCallLists();
}

GameObject* Scene::find(std::string_view path) const {
    while (!path.empty() && path.front() == '/') path.remove_prefix(1);
    if (path.empty()) return nullptr;
    auto slash = path.find('/');
    // For "/HUD/Bar" the root must be named "HUD" and "Bar" is looked up below it. When that fails
    // the loop goes on, as several roots may share a name.
    std::string_view first = path.substr(0, slash);
    for (GameObject* r : roots_) {
        if (r->destroyQueued_ || r->name_ != first) continue;
        if (slash == std::string_view::npos) return r;
        if (GameObject* g = r->find(path.substr(slash + 1))) return g;
    }
    return nullptr;
}

GameObject* Scene::findByName(std::string_view name) const {
    for (GameObject* r : roots_) {
        if (r->destroyQueued_) continue;
        if (r->name_ == name) return r;
        // Searches one root's whole subtree before the next root, so a deep match under an earlier
        // root wins over a later root of that name.
        if (GameObject* g = r->findDescendant(name)) return g;
    }
    return nullptr;
}

GameObject* Scene::findByInstanceId(std::int32_t id) const {
    for (auto& o : objects_)
        if (o->instanceId_ == id && !o->destroyQueued_) return o.get();
    return nullptr;
}

void Scene::forEachObject(const std::function<void(GameObject&)>& fn) const {
    std::vector<GameObject*> stack(roots_.rbegin(), roots_.rend());
    while (!stack.empty()) {
        GameObject* g = stack.back();
        stack.pop_back();
        if (g->destroyQueued_) continue;
        // Children are read after fn returns, so those it adds to this object are visited too, and
        // objects it destroys are skipped. fn must not flush, because the stack holds raw
        // pointers.
        fn(*g);
        for (auto it = g->children_.rbegin(); it != g->children_.rend(); ++it) stack.push_back(*it);
    }
}

std::size_t Scene::objectCount() const {
    std::size_t n = 0;
    // Queued objects stop counting at once, although they remain in objects_ until the flush.
    for (auto& o : objects_) n += o->destroyQueued_ ? 0 : 1;
    return n;
}

void Scene::destroyAllExceptPersistent() {
    std::vector<GameObject*> roots = roots_;
    for (GameObject* r : roots)
        if (!r->dontDestroyOnLoad_) destroy(r);
}

// Unlike destroyAllExceptPersistent, this takes persistent roots as well and flushes at once.
void Scene::clear() {
    std::vector<GameObject*> roots = roots_;
    for (GameObject* r : roots) destroy(r);
    flushDestroyed();
    // Objects created by onDestroy callbacks during the flush.
    for (int guard = 0; guard < 8 && !roots_.empty(); ++guard) {
        roots = roots_;
        for (GameObject* r : roots) destroy(r);
        flushDestroyed();
    }
}

}  // namespace engine
