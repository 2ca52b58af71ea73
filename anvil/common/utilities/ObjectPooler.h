// Pools of scene items that screens show many of (letters, cells, list entries): a free list per
// key, filled by returning items and emptied by retrieving them, with clones of the key's template
// made when it runs dry. The pool does not show, hide or re-parent anything: the caller shows a
// retrieved item and hides a returned one. Pools live for the whole process. Main thread only.
#pragma once

#include <algorithm>
#include <cstdint>
#include <map>
#include <stdexcept>
#include <string>
#include <vector>

#include "anvil/common/core/ProcessState.h"
#include "anvil/common/logger/Log.h"
#include "engine/GameObject.h"
#include "engine/Scene.h"

namespace Quenlit::Glyphwell::Utilities {

template <class T, class K>
class ObjectPooler {
  public:
    struct ObjectPoolEntry {
        std::vector<T*> Objects;               // free objects, used as a stack
        T* BaseObject = nullptr;               // the template new objects are cloned from
        std::int32_t TotalObjectsCreated = 0;  // clones made because the free list was empty
    };

    // Creates the key's entry if needed and sets its template; an existing free list stays.
    static void SetBaseObject(const K& key, T* baseObject) { map()[key].BaseObject = baseObject; }

    static T* GetBaseObject(const K& key) {
        const auto it = map().find(key);
        return it == map().end() ? nullptr : it->second.BaseObject;
    }

    static bool ContainsKey(const K& key) { return map().count(key) != 0; }

    // The most recently returned object, or a new clone of the template when none is free.
    static T* RetrieveFromPool(const K& key) {
        ObjectPoolEntry& entry = required(key, "RetrieveFromPool");
        if (entry.Objects.empty()) {
            ++entry.TotalObjectsCreated;
            return cloneOf(entry);
        }
        T* object = entry.Objects.back();
        entry.Objects.pop_back();
        return object;
    }

    // Puts an object on the free list; an object already there is reported and not added again.
    static void ReturnToPool(const K& key, T* object) {
        ObjectPoolEntry& entry = required(key, "ReturnToPool");
        if (std::find(entry.Objects.begin(), entry.Objects.end(), object) != entry.Objects.end()) {
            Quenlit::Anvil::Common::Utilities::Logger::Log::Warning(
                "ObjectPooler: Object was already in the pool: {0}, ignoring it for now!!", describe(object));
            return;
        }
        entry.Objects.push_back(object);
    }

    static bool IsInPool(const K& key, T* object) {
        const auto it = map().find(key);
        if (it == map().end()) return false;
        const auto& objects = it->second.Objects;
        return std::find(objects.begin(), objects.end(), object) != objects.end();
    }

    // Clones the template until the free list holds `count` objects (not counted as created).
    static void PreCreate(const K& key, std::int32_t count) {
        ObjectPoolEntry& entry = required(key, "PreCreate");
        while (count > 0 && entry.Objects.size() < static_cast<std::size_t>(count))
            entry.Objects.push_back(cloneOf(entry));
    }

    static std::int32_t GetTotalObjectsCreated(const K& key) {
        const auto it = map().find(key);
        return it == map().end() ? 0 : it->second.TotalObjectsCreated;
    }

    static std::int32_t GetPoolObjectCount(const K& key) {
        const auto it = map().find(key);
        return it == map().end() ? 0 : static_cast<std::int32_t>(it->second.Objects.size());
    }

    // Drops the key's entry; the objects themselves are left alone.
    static void RemoveData(const K& key) { map().erase(key); }

  private:
    static std::map<K, ObjectPoolEntry>& map() {
        static std::map<K, ObjectPoolEntry> s_dictPoolMap;
        static const bool resetRegistered = [] {
            Quenlit::Anvil::Common::Core::registerProcessReset([] { s_dictPoolMap.clear(); });
            return true;
        }();
        (void)resetRegistered;
        return s_dictPoolMap;
    }

    static ObjectPoolEntry& required(const K& key, const char* operation) {
        const auto it = map().find(key);
        if (it == map().end())
            throw std::logic_error(std::string("ObjectPooler::") + operation +
                                   ": no pool for this key (call SetBaseObject first)");
        return it->second;
    }

    static T* cloneOf(const ObjectPoolEntry& entry) {
        if (entry.BaseObject == nullptr) throw std::logic_error("ObjectPooler: the pool has no template");
        engine::GameObject& original = entry.BaseObject->gameObject();
        engine::GameObject* copy = original.scene().instantiate(original);
        T* component = copy->getComponent<T>();
        if (component == nullptr)
            throw std::logic_error("ObjectPooler: the template's clone lacks its component");
        return component;
    }

    static std::string describe(const T* object) {
        if (object == nullptr) return "null";
        return object->gameObject().name() + " (" + engine::simpleTypeName(typeid(*object)) + ")";
    }
};

}  // namespace Quenlit::Glyphwell::Utilities
