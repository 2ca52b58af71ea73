// A scene object: a named node of the scene tree with a RectTransform and components.
//
// Objects are created by a Scene (Scene::createObject, or GameObject::create with the current
// engine) and owned by it; callers hold plain pointers. A pointer stays valid until the end of
// the frame in which the object is destroyed; isDestroyed() tells a destroyed object apart
// before that. Main thread only.
#pragma once

#include <any>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <typeinfo>
#include <utility>
#include <vector>

#include "engine/Component.h"
#include "engine/RectTransform.h"

namespace engine {

class Engine;
class Scene;

// "TimerManager" for Quenlit::Anvil::Common::Utilities::Timer::TimerManager.
std::string simpleTypeName(const std::type_info& type);
template <class T>
std::string simpleTypeName() {
    return simpleTypeName(typeid(T));
}

class GameObject {
  public:
    ~GameObject();
    GameObject(const GameObject&) = delete;
    GameObject& operator=(const GameObject&) = delete;

    // Creates an object in the current engine's scene (Engine::current()), under `parent` (a root
    // when null).
    static GameObject* create(std::string name, GameObject* parent = nullptr);

    const std::string& name() const { return name_; }
    void setName(std::string name) { name_ = std::move(name); }
    // Unique among all objects and components of the process; never 0.
    std::int32_t instanceId() const { return instanceId_; }
    Scene& scene() const { return *scene_; }
    Engine& engine() const;

    bool activeSelf() const { return activeSelf_; }
    // Active itself and every ancestor active (and not destroyed).
    bool activeInHierarchy() const { return activeInHierarchy_ && !destroyQueued_; }
    // Runs onEnable/onDisable of the components whose state changes, parents before children.
    void setActive(bool active);
    bool isDestroyed() const { return destroyQueued_; }

    // Survive Engine::loadScene. Applies to the object's root.
    void setDontDestroyOnLoad(bool keep = true);
    bool dontDestroyOnLoad() const;

    RectTransform& transform() { return transform_; }
    const RectTransform& transform() const { return transform_; }

    GameObject* parent() const { return parent_; }
    GameObject* root();
    // Moves the object under `parent` (a root when null) as its last child. With
    // worldPositionStays the world position, rotation and scale are kept by adjusting the local
    // ones (anchors are kept); otherwise the local values are kept. Refuses (returns false) to make
    // an object its own descendant.
    bool setParent(GameObject* parent, bool worldPositionStays = false);
    const std::vector<GameObject*>& children() const { return children_; }
    std::size_t childCount() const { return children_.size(); }
    GameObject* child(std::size_t index) const {
        return index < children_.size() ? children_[index] : nullptr;
    }
    int siblingIndex() const;
    void setSiblingIndex(int index);
    void setAsFirstSibling() { setSiblingIndex(0); }
    void setAsLastSibling() { setSiblingIndex(1 << 30); }
    bool isDescendantOf(const GameObject* ancestor) const;

    // Finds a descendant by a path of names separated by '/', e.g. "Panel/OkButton/Label", among
    // children, their children and so on (inactive ones included). Each step takes the first
    // child of that name. Null when there is none.
    GameObject* find(std::string_view path) const;
    // First descendant (depth first, in child order) named `name`.
    GameObject* findDescendant(std::string_view name) const;
    // Path from the root, e.g. "Canvas/Panel/OkButton".
    std::string path() const;

    // Components --------------------------------------------------------------------------------

    // Constructs T (a Component) with args, attaches it, runs awake() and, when enabled and active,
    // onEnable(). Returns the component, owned by the object.
    template <class T, class... Args>
    T* addComponent(Args&&... args) {
        static_assert(std::is_base_of_v<Component, T>, "addComponent needs a Component type");
        auto owned = std::make_unique<T>(std::forward<Args>(args)...);
        T* raw = owned.get();
        attach(std::move(owned));
        return raw;
    }
    // Attaches a component made elsewhere (e.g. by clone()).
    Component* addComponent(std::unique_ptr<Component> component) {
        Component* raw = component.get();
        attach(std::move(component));
        return raw;
    }

    // First component of type T (or derived from T) on this object, not destroyed.
    template <class T>
    T* getComponent() const {
        for (auto& c : components_)
            if (!c->destroyQueued_)
                if (auto* t = dynamic_cast<T*>(c.get())) return t;
        return nullptr;
    }
    template <class T>
    std::vector<T*> getComponents() const {
        std::vector<T*> out;
        for (auto& c : components_)
            if (!c->destroyQueued_)
                if (auto* t = dynamic_cast<T*>(c.get())) out.push_back(t);
        return out;
    }
    // Depth first from this object; inactive objects are skipped unless includeInactive.
    template <class T>
    T* getComponentInChildren(bool includeInactive = false) const {
        if (!includeInactive && !activeInHierarchy_) return nullptr;
        if (auto* t = getComponent<T>()) return t;
        for (auto* ch : children_)
            if (auto* t = ch->getComponentInChildren<T>(includeInactive)) return t;
        return nullptr;
    }
    template <class T>
    std::vector<T*> getComponentsInChildren(bool includeInactive = false) const {
        std::vector<T*> out;
        collect<T>(out, includeInactive);
        return out;
    }
    // This object, then its ancestors.
    template <class T>
    T* getComponentInParent() const {
        for (const GameObject* o = this; o; o = o->parent_)
            if (auto* t = o->getComponent<T>()) return t;
        return nullptr;
    }
    const std::vector<std::unique_ptr<Component>>& components() const { return components_; }

    // Calls onMessage(method, parameter) on every component of this object, in order. Returns
    // whether any component handled it.
    bool sendMessage(std::string_view method, const std::any* parameter = nullptr);

  private:
    friend class Scene;
    friend class Component;
    friend class RectTransform;
    friend class Engine;
    GameObject(Scene& scene, std::string name, std::int32_t id);

    void attach(std::unique_ptr<Component> component);
    void refreshActiveInHierarchy(bool parentActive);
    template <class T>
    void collect(std::vector<T*>& out, bool includeInactive) const {
        if (!includeInactive && !activeInHierarchy_) return;
        for (auto& c : components_)
            if (!c->destroyQueued_)
                if (auto* t = dynamic_cast<T*>(c.get())) out.push_back(t);
        for (auto* ch : children_) ch->collect<T>(out, includeInactive);
    }

    Scene* scene_;
    std::string name_;
    std::int32_t instanceId_;
    RectTransform transform_;
    GameObject* parent_ = nullptr;
    std::vector<GameObject*> children_;
    std::vector<std::unique_ptr<Component>> components_;
    bool activeSelf_ = true;
    bool activeInHierarchy_ = true;
    bool dontDestroyOnLoad_ = false;
    bool destroyQueued_ = false;
    std::size_t slot_ = 0;  // index in the scene's object list
};

template <class T>
T* Component::getComponent() const {
    return gameObject_->getComponent<T>();
}
template <class T>
T* Component::getComponentInChildren(bool includeInactive) const {
    return gameObject_->getComponentInChildren<T>(includeInactive);
}
template <class T>
T* Component::getComponentInParent() const {
    return gameObject_->getComponentInParent<T>();
}

}  // namespace engine
