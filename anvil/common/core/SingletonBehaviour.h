// The base of every service component: one shared instance per type, reached through Instance().
//
// Reading Instance() when nothing is registered looks for an active component of type T in the
// current engine's scene; if there is none it creates the scene object "SINGLETON-<T>" with a T on
// it, marked to survive scene changes. The found or created component is registered and, if not
// ready yet, initialised; once an instance is registered, reads return it without initialising it
// (so an instance a subclass registers through setInstance is not initialised by reads). A
// component of type T created while another is registered destroys its own scene object at once.
// Main thread only.
//
//   class TimerManager : public SingletonBehaviour<TimerManager> {
//       void initialize() override { ...; SingletonBehaviour::initialize(); }
//   };
// Subclasses that override awake() or onDestroy() call the base version too: awake() removes
// duplicates, onDestroy() unregisters the instance whose object goes away.
#pragma once

#include <functional>
#include <string>
#include <string_view>

#include "anvil/common/core/ProcessState.h"
#include "engine/Engine.h"
#include "engine/GameObject.h"
#include "engine/Scene.h"

namespace Quenlit::Anvil::Common::Core {

template <class T>
class SingletonBehaviour : public engine::Component {
  public:
    // The shared instance, brought up on first use (see above). Needs a current engine.
    static T* Instance() {
        if (_instance == nullptr) {
            engine::Engine& e = engine::Engine::instance();
            T* found = e.scene().template findObjectOfType<T>();
            if (found == nullptr) {
                engine::GameObject* object =
                    e.scene().createObject("SINGLETON-" + engine::simpleTypeName<T>());
                found = object->addComponent<T>();
                object->setDontDestroyOnLoad(true);
            }
            setInstance(found);
            // Only the read that registers the instance initialises it: later reads (including one
            // made from inside initialize()) return it as it is.
            if (!_instance->isReady()) _instance->initialize();
        }
        return _instance;
    }

    // Whether an instance is registered, without bringing one up.
    static bool HasInstance() { return _instance != nullptr; }

    bool isReady() const { return _isReady; }

    // Sets the service up; overrides call the base last, which marks the instance ready.
    virtual void initialize() { _isReady = true; }

    std::string_view typeName() const override {
        static const std::string name = engine::simpleTypeName<T>();
        return name;
    }

  protected:
    // Registers an instance (for subclasses that manage their own bring-up).
    static void setInstance(T* instance) {
        static const bool resetRegistered = [] {
            registerProcessReset([] { _instance = nullptr; });
            return true;
        }();
        (void)resetRegistered;
        _instance = instance;
    }

    // Runs `work` on the main thread at the start of the next frame; callable from any thread.
    // This is the main-thread work queue that services hand their finished work to.
    void runOnMainThread(std::function<void()> work) { engine().post(std::move(work)); }

    void awake() override {
        // A duplicate never survives its creation.
        if (_instance != nullptr && _instance != this) scene().destroy(&gameObject());
    }

    void onDestroy() override {
        // Forget a registered instance whose object goes away, so Instance() never hands out a
        // dangling component (for example after the engine is torn down).
        if (_instance == this) _instance = nullptr;
    }

  private:
    static inline T* _instance = nullptr;
    bool _isReady = false;
};

}  // namespace Quenlit::Anvil::Common::Core
