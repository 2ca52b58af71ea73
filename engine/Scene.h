// The scene: owns every scene object, keeps the roots in order and the list of live components
// the loop calls. Changes while the loop walks the scene are safe: new components join at the
// next phase, destroyed ones are skipped at once and deleted at the end of the frame.
// Main thread only.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/GameObject.h"

namespace engine {

class Engine;

// Component kinds the engine's walks look for, found once when a component is attached.
inline constexpr std::uint8_t kKindGraphic = 1, kKindCanvasGroup = 2, kKindRectMask = 4, kKindLayout = 8,
                              kKindHover = 16;  // a pointer enter or exit handler
std::uint8_t componentKinds(const Component* c);

class Scene {
  public:
    explicit Scene(Engine& engine, std::string name = "Main");
    ~Scene();
    Scene(const Scene&) = delete;
    Scene& operator=(const Scene&) = delete;

    Engine& engine() const { return *engine_; }
    const std::string& name() const { return name_; }
    void setName(std::string name) { name_ = std::move(name); }

    // A new active object at the end of `parent`'s children (a root when null).
    GameObject* createObject(std::string name, GameObject* parent = nullptr);

    // Copies `original` with its subtree and components (components without clone() are left out
    // with a console warning) under `parent` (a root when null), keeping local transforms and
    // active flags. Every copied component gets awake() and, when enabled and active, onEnable().
    // The copy is named like the original.
    GameObject* instantiate(const GameObject& original, GameObject* parent = nullptr);

    // Marks the object and its subtree destroyed now (skipped by updates, lookups, drawing and
    // hit tests); onDisable/onDestroy run and memory is freed at the end of the frame (or at
    // flushDestroyed()). Null and already destroyed objects are ignored.
    void destroy(GameObject* object);
    void destroy(Component* component);
    // Runs the queued destructions now. The loop calls it last in every frame; tests may call it.
    void flushDestroyed();

    const std::vector<GameObject*>& roots() const { return roots_; }
    // By path from a root: "Canvas/Panel/OkButton"; the first step names a root. A leading '/' is
    // allowed. Inactive objects are found too.
    GameObject* find(std::string_view path) const;
    // First object (depth first over the roots) of this name.
    GameObject* findByName(std::string_view name) const;
    GameObject* findByInstanceId(std::int32_t id) const;

    // First enabled component of type T on an active object (depth first over the roots).
    template <class T>
    T* findObjectOfType(bool includeInactive = false) const {
        for (auto* r : roots_)
            if (!r->isDestroyed())
                if (auto* t = r->getComponentInChildren<T>(includeInactive)) return t;
        return nullptr;
    }
    template <class T>
    std::vector<T*> findObjectsOfType(bool includeInactive = false) const {
        std::vector<T*> out;
        for (auto* r : roots_)
            if (!r->isDestroyed()) {
                auto part = r->getComponentsInChildren<T>(includeInactive);
                out.insert(out.end(), part.begin(), part.end());
            }
        return out;
    }

    // Visits every live object depth first in drawing order (roots in order, parent before children).
    void forEachObject(const std::function<void(GameObject&)>& fn) const;
    std::size_t objectCount() const;
    // Components the loop calls, in creation order (null entries are removed ones).
    const std::vector<Component*>& liveComponents() const { return components_; }
    // Kind bits of a component (kKindGraphic, ...).
    static std::uint8_t kindsOf(const Component& c) { return c.kinds_; }
    // Whether any component handles the pointer entering or leaving an object (may stay true
    // until the end of the frame in which the last one is destroyed).
    bool hasHoverHandlers() const { return hoverHandlers_ > 0; }

    // Destroys every root not marked dontDestroyOnLoad (used by Engine::loadScene).
    void destroyAllExceptPersistent();
    // Destroys everything now, running onDisable/onDestroy (engine shutdown).
    void clear();

    std::int32_t nextInstanceId();

  private:
    friend class GameObject;
    friend class Engine;
    friend class Component;

    void registerComponent(Component* c);
    static std::uint8_t skippedHooks(Component* c);
    void unlinkFromParent(GameObject* o);
    void linkToParent(GameObject* o, GameObject* parent, std::size_t index);
    GameObject* cloneTree(const GameObject& original, GameObject* parent, CloneMap& map,
                          std::vector<Component*>& created);
    void queueDestroy(GameObject* o);
    void destroyNow(GameObject* o);
    void compactComponents();
    // Rebuilds the hook and layout lists from components_ (after removals).
    void rebuildCallLists();
    void rebuildHookLists();

    Engine* engine_;
    std::string name_;
    std::vector<std::unique_ptr<GameObject>> objects_;
    std::vector<GameObject*> roots_;
    std::vector<Component*> components_;
    // Per per-frame hook (fixed update, update, late update, end of frame), in creation order: the
    // components that override it.
    static constexpr int kHookLists = 4;
    static constexpr std::uint8_t kHookBits[kHookLists] = {Component::kHookFixedUpdate,
                                                           Component::kHookUpdate, Component::kHookLateUpdate,
                                                           Component::kHookEndOfFrame};
    std::vector<Component*> hookLists_[kHookLists];  // enabled components that override each hook
    bool hookListsStale_ = false;                    // a component was enabled or disabled since
    std::vector<Component*> layoutComponents_;  // kKindLayout components, in creation order
    std::vector<GameObject*> destroyQueue_;
    std::vector<Component*> componentDestroyQueue_;
    std::size_t removedComponents_ = 0;
    std::size_t hoverHandlers_ = 0;  // kKindHover components
};

}  // namespace engine
