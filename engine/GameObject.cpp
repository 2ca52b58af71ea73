/*
 * Keeps the scene tree consistent: parent links, sibling order, cached active state and the
 * bring-up of components. Activation and parent changes both end in refreshActiveInHierarchy,
 * which pushes the new state down the tree and lets components react. An object sits in its
 * parent's child list, or in the scene's root list when it has no parent, so sibling code picks
 * between the two. Searches by name walk the child lists and pass over objects queued for
 * destruction.
 */
#include "engine/GameObject.h"

#include <cxxabi.h>

#include <algorithm>
#include <cstdlib>

#include "engine/Console.h"
#include "engine/Engine.h"
#include "engine/Scene.h"

namespace engine {

std::string simpleTypeName(const std::type_info& type) {
    int status = 0;
    char* demangled = abi::__cxa_demangle(type.name(), nullptr, nullptr, &status);
    std::string full = status == 0 && demangled ? demangled : type.name();
    // The demangler allocates with malloc, so the buffer is released with free; null is harmless
    // here.
    std::free(demangled);
    // Drop template arguments, then namespaces.
    if (auto lt = full.find('<'); lt != std::string::npos) full.erase(lt);
    // Template arguments must be gone by now: "a::B<c::D>" gives "B", while cutting namespaces
    // first would leave "D>".
    if (auto colons = full.rfind("::"); colons != std::string::npos) full.erase(0, colons + 2);
    return full;
}

GameObject::GameObject(Scene& scene, std::string name, std::int32_t id)
    : scene_(&scene), name_(std::move(name)), instanceId_(id), transform_(*this) {}

GameObject::~GameObject() = default;

// Aborts the process when no engine exists.
GameObject* GameObject::create(std::string name, GameObject* parent) {
    return Engine::instance().scene().createObject(std::move(name), parent);
}

Engine& GameObject::engine() const {
    return scene_->engine();
}

void GameObject::setActive(bool active) {
    if (activeSelf_ == active) return;
    activeSelf_ = active;
    // A root counts as having an active parent.
    refreshActiveInHierarchy(parent_ ? parent_->activeInHierarchy_ : true);
}

void GameObject::refreshActiveInHierarchy(bool parentActive) {
    bool now = activeSelf_ && parentActive && !destroyQueued_;
    // Descendants depend on this flag alone, so an unchanged value ends the walk here.
    if (now == activeInHierarchy_) return;
    // Stored before the callbacks run, so they already see the new state.
    activeInHierarchy_ = now;
    // Callbacks may add components or reshape the tree: walk by index and over a copy.
    for (std::size_t i = 0; i < components_.size(); ++i) components_[i]->refreshEnabledState();
    if (children_.empty()) return;
    std::vector<GameObject*> kids = children_;
    // A callback may have moved a child away or toggled this object again, hence the parent check
    // and the member instead of the local value.
    for (GameObject* ch : kids)
        if (ch->parent_ == this) ch->refreshActiveInHierarchy(activeInHierarchy_);
}

void GameObject::setDontDestroyOnLoad(bool keep) {
    GameObject* r = root();
    r->dontDestroyOnLoad_ = keep;
}

bool GameObject::dontDestroyOnLoad() const {
    const GameObject* o = this;
    while (o->parent_) o = o->parent_;
    return o->dontDestroyOnLoad_;
}

GameObject* GameObject::root() {
    GameObject* o = this;
    while (o->parent_) o = o->parent_;
    return o;
}

bool GameObject::isDescendantOf(const GameObject* ancestor) const {
    for (const GameObject* o = parent_; o; o = o->parent_)
        if (o == ancestor) return true;
    return false;
}

bool GameObject::setParent(GameObject* parent, bool worldPositionStays) {
    if (parent == this || (parent && parent->isDescendantOf(this))) return false;
    if (parent && &parent->scene() != scene_) return false;
    Vector2 worldPos;
    Vector2 worldScale;
    float worldRot = 0;
    if (worldPositionStays) {
        // World values are read while the old parent chain is still linked.
        worldPos = transform_.position();
        worldScale = transform_.lossyScale();
        for (GameObject* o = this; o; o = o->parent_) worldRot += o->transform_.localRotation();
    }
    scene_->unlinkFromParent(this);
    scene_->linkToParent(this, parent, parent ? parent->children_.size() : scene_->roots_.size());
    if (worldPositionStays) {
        float parentRot = 0;
        Vector2 parentScale{1, 1};
        if (parent) {
            parentScale = parent->transform_.lossyScale();
            for (GameObject* o = parent; o; o = o->parent_) parentRot += o->transform_.localRotation();
        }
        // Rotations add up along the chain: a world rotation of 45 under a parent chain totalling
        // 40 becomes a local 5.
        transform_.setLocalRotation(worldRot - parentRot);
        Vector3 s = transform_.localScale();
        // World scale 2 under parent scale 4 becomes local 0.5; an axis with zero parent scale
        // cannot be divided and keeps its local value.
        transform_.setLocalScale(Vector3{parentScale.x != 0 ? worldScale.x / parentScale.x : s.x,
                                         parentScale.y != 0 ? worldScale.y / parentScale.y : s.y, s.z});
        transform_.setPosition(worldPos);
    }
    // Enable and disable hooks run last, once the links and transform are settled.
    refreshActiveInHierarchy(parent ? parent->activeInHierarchy_ : true);
    return true;
}

int GameObject::siblingIndex() const {
    const auto& list = parent_ ? parent_->children_ : scene_->roots_;
    auto it = std::find(list.begin(), list.end(), this);
    return it == list.end() ? -1 : int(it - list.begin());
}

void GameObject::setSiblingIndex(int index) {
    auto& list = parent_ ? parent_->children_ : scene_->roots_;
    auto it = std::find(list.begin(), list.end(), this);
    if (it == list.end()) return;
    list.erase(it);
    // Clamped against the list without this object: moving one of three siblings to index 5 places
    // it at 2, the end.
    std::size_t at = index < 0 ? 0 : std::min<std::size_t>(std::size_t(index), list.size());
    list.insert(list.begin() + std::ptrdiff_t(at), this);
}

GameObject* GameObject::find(std::string_view path) const {
    const GameObject* cur = this;
    while (!path.empty()) {
        auto slash = path.find('/');
        std::string_view step = path.substr(0, slash);
        path = slash == std::string_view::npos ? std::string_view{} : path.substr(slash + 1);
        // Empty steps are ignored, so "/A//B/" finds the same object as "A/B".
        if (step.empty()) continue;
        const GameObject* next = nullptr;
        for (GameObject* ch : cur->children_)
            if (!ch->destroyQueued_ && ch->name_ == step) {
                next = ch;
                break;
            }
        // No backtracking: if the first match lacks the rest of the path, a later sibling of the
        // same name is not tried.
        if (!next) return nullptr;
        cur = next;
    }
    // A path without any names, such as "/", gives null rather than this object.
    return cur == this ? nullptr : const_cast<GameObject*>(cur);
}

GameObject* GameObject::findDescendant(std::string_view name) const {
    for (GameObject* ch : children_) {
        if (ch->destroyQueued_) continue;
        if (ch->name_ == name) return ch;
        // A match deep under an earlier child wins over a later direct child.
        if (GameObject* g = ch->findDescendant(name)) return g;
    }
    return nullptr;
}

std::string GameObject::path() const {
    std::string p = name_;
    for (const GameObject* o = parent_; o; o = o->parent_) p = o->name_ + "/" + p;
    return p;
}

void GameObject::attach(std::unique_ptr<Component> component) {
    if (!component) return;
    Component* c = component.get();
    c->gameObject_ = this;
    c->instanceId_ = scene_->nextInstanceId();
    components_.push_back(std::move(component));
    // Owner, id and registration are in place before awake(), so the hook can already use them.
    scene_->registerComponent(c);
    // A component added to an object awaiting destruction shares its fate.
    if (destroyQueued_) c->destroyQueued_ = true;
    c->awoken_ = true;
    c->awake();
    c->refreshEnabledState();
}

bool GameObject::sendMessage(std::string_view method, const std::any* parameter) {
    bool handled = false;
    for (std::size_t i = 0; i < components_.size(); ++i) {
        Component* c = components_[i].get();
        // The call stands left of the || so that later components still get the message after one
        // has handled it.
        if (!c->destroyQueued_) handled = c->onMessage(method, parameter) || handled;
    }
    return handled;
}

}  // namespace engine
