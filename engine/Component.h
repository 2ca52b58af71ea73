// A component: behaviour or data attached to a scene object. Subclass it and override the hooks.
//
// Lifecycle (each hook runs on the main thread):
//   awake()        once, right after addComponent/clone attached it (its object may be inactive)
//   onEnable()     when it becomes enabled and its object active in the hierarchy (also right
//                  after awake when both already hold)
//   start()        once, before its first fixedUpdate/update, on the first frame it is enabled
//   fixedUpdate()  at every fixed step (0.02 s of accumulated real time)
//   update()       once per frame
//   lateUpdate()   once per frame, after updates, coroutines and tweens
//   onEndOfFrame() once per frame after drawing
//   onDisable()    when it stops being enabled-and-active (also before onDestroy)
//   onDestroy()    once, when its object or the component is destroyed (end of frame)
//   onApplicationPause(bool) / onApplicationQuit()  the application's notifications
// The per-frame hooks run only while the component is enabled and its object active in the
// hierarchy. Components added during a phase of the frame join from the next phase that runs;
// components destroyed during a phase receive no more calls.
#pragma once

#include <any>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>

#include "engine/Coroutine.h"
#include "engine/Lifeline.h"

namespace engine {

class Engine;
class GameObject;
class RectTransform;
class Scene;

// Maps objects and components of a template to their copies while cloning, so that a copied
// component can point at the copy of something inside the template.
class CloneMap {
  public:
    // The copy of `original`, or `original` itself when it lies outside the cloned tree.
    GameObject* map(GameObject* original) const;
    Component* map(Component* original) const;
    template <class T>
    T* mapAs(T* original) const {
        if constexpr (std::is_base_of_v<GameObject, T>)
            return map(original);
        else
            return static_cast<T*>(map(static_cast<Component*>(original)));
    }
    void add(const GameObject* from, GameObject* to) { objects_[from] = to; }
    void add(const Component* from, Component* to) { components_[from] = to; }

  private:
    std::unordered_map<const GameObject*, GameObject*> objects_;
    std::unordered_map<const Component*, Component*> components_;
};

class Component {
  public:
    Component() = default;
    virtual ~Component();
    Component& operator=(const Component&) = delete;

    GameObject& gameObject() const { return *gameObject_; }
    RectTransform& transform() const;
    Engine& engine() const;
    Scene& scene() const;
    const std::string& name() const;
    std::int32_t instanceId() const { return instanceId_; }

    bool enabled() const { return enabled_; }
    void setEnabled(bool enabled);
    // enabled and the object active in the hierarchy, and not destroyed.
    bool isActiveAndEnabled() const;
    bool isDestroyed() const { return destroyed_; }
    // A handle that expires when this component is destroyed. Give it to whatever calls back into
    // the component later (TimerManager::addTimer, Tween::setOwner). Main thread only.
    Lifeline lifeline() const;

    // Shortcuts to the object's lookups.
    template <class T>
    T* getComponent() const;
    template <class T>
    T* getComponentInChildren(bool includeInactive = false) const;
    template <class T>
    T* getComponentInParent() const;

    CoroutineHandle startCoroutine(Coroutine coroutine);
    void stopCoroutine(CoroutineHandle handle);
    void stopAllCoroutines();

    // A named call sent to the object (GameObject::sendMessage). Override to answer; `parameter`
    // is null for a call without argument. Returns whether this component handled it.
    virtual bool onMessage(std::string_view method, const std::any* parameter);

    // A copy of this component for cloning a template, or null when it cannot be copied (the
    // clone then lacks it, with a console warning). Derive from Cloneable<T> to get one.
    virtual std::unique_ptr<Component> clone() const { return nullptr; }
    // After every component of a clone exists: point references into the template at the copies.
    virtual void remapReferences(const CloneMap&) {}

    // Simple type name used in diagnostics and for singleton object names.
    virtual std::string_view typeName() const { return "Component"; }

  protected:
    // Copying keeps the settings (enabled) but none of the runtime state.
    Component(const Component& other) : enabled_(other.enabled_) {}

    virtual void awake() {}
    virtual void onEnable() {}
    virtual void onDisable() {}
    virtual void start() {}
    virtual void update() {}
    virtual void fixedUpdate() {}
    virtual void lateUpdate() {}
    virtual void onEndOfFrame() {}
    virtual void onApplicationPause(bool /*paused*/) {}
    virtual void onApplicationQuit() {}
    virtual void onDestroy() {}

  private:
    friend class GameObject;
    friend class Scene;
    friend class Engine;

    GameObject* gameObject_ = nullptr;
    std::int32_t instanceId_ = 0;
    bool enabled_ = true;
    bool awoken_ = false;
    bool started_ = false;
    bool enabledCalled_ = false;  // onEnable ran without a matching onDisable
    bool destroyed_ = false;
    bool destroyQueued_ = false;
    std::size_t registryIndex_ = 0;
    std::uint8_t kinds_ = 0;  // what the draw and hit-test walks need to know, found once
    // Per-frame hooks this component leaves as the base's empty ones; the loop does not call them.
    static constexpr std::uint8_t kHookFixedUpdate = 1, kHookUpdate = 2, kHookLateUpdate = 4,
                                  kHookEndOfFrame = 8;
    std::uint8_t skippedHooks_ = 0;
    // Made on first use (most components never hand out a lifeline); dropped when destroyed.
    mutable std::shared_ptr<const int> life_;
    // Marks the component destroyed and expires its lifelines.
    void markDestroyed();
    // Runs onEnable/onDisable when "enabled and active" changed.
    void refreshEnabledState();
};

// Gives a component a clone() that copies it with its copy constructor:
//   class Spinner : public engine::Cloneable<Spinner> { ... };
//   class Fancy : public engine::Cloneable<Fancy, engine::ui::Image> { ... };
template <class Derived, class Base = Component>
class Cloneable : public Base {
  public:
    using Base::Base;
    std::unique_ptr<Component> clone() const override {
        return std::make_unique<Derived>(static_cast<const Derived&>(*this));
    }

  protected:
    Cloneable() = default;
    Cloneable(const Cloneable&) = default;
};

}  // namespace engine
