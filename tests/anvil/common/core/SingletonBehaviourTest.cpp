/*
 * Checks the life of a singleton component: creation or lookup on the first read, a single
 * initialisation, removal of duplicates, and replacement after destruction or a process restart.
 * Reading Instance() drives all of it, while HasInstance() only looks and creates nothing. The
 * registered pointer is static but the component belongs to an engine's scene, so each test starts
 * and ends with the engine gone and the process state reset.
 */
#include <gtest/gtest.h>

#include <memory>

#include "anvil/common/core/ProcessState.h"
#include "anvil/common/core/SingletonBehaviour.h"
#include "anvil/common/timer/TimerManager.h"
#include "engine/Engine.h"

namespace {

using Quenlit::Anvil::Common::Core::resetProcessState;
using Quenlit::Anvil::Common::Core::SingletonBehaviour;
using Quenlit::Anvil::Common::Utilities::Timer::TimerManager;

class Probe : public SingletonBehaviour<Probe> {
  public:
    void initialize() override {
        ++initializeCalls;
        // Passes on to the base so that its own initialisation still takes place; the counter only
        // observes.
        SingletonBehaviour::initialize();
    }
    int initializeCalls = 0;
};

// Reads its own Instance while initialising, and can register itself the way a hidden screen does.
class SelfReadingProbe : public SingletonBehaviour<SelfReadingProbe> {
  public:
    void initialize() override {
        ++initializeCalls;
        // This read happens in the middle of initialisation. It must return this same component
        // without starting a second initialisation, or the calls would recurse.
        seenFromInside = Instance();
        SingletonBehaviour::initialize();
    }
    // Registers without a read of Instance(), so initialize() is not run.
    void registerSelf() { setInstance(this); }
    int initializeCalls = 0;
    SelfReadingProbe* seenFromInside = nullptr;
};

class SingletonBehaviourTest : public ::testing::Test {
  protected:
    void SetUp() override {
        resetProcessState();
        engine = std::make_unique<engine::Engine>();
    }
    void TearDown() override {
        engine.reset();
        resetProcessState();
    }
    std::unique_ptr<engine::Engine> engine;
};

TEST_F(SingletonBehaviourTest, FirstReadCreatesAPersistentNamedObjectAndInitialisesOnce) {
    EXPECT_FALSE(TimerManager::HasInstance());
    TimerManager* first = TimerManager::Instance();
    ASSERT_NE(first, nullptr);
    EXPECT_TRUE(first->isReady());
    EXPECT_EQ(first->gameObject().name(), "SINGLETON-TimerManager");
    EXPECT_TRUE(first->gameObject().dontDestroyOnLoad());
    EXPECT_EQ(TimerManager::Instance(), first);

    Probe* probe = Probe::Instance();
    EXPECT_EQ(probe->gameObject().name(), "SINGLETON-Probe");
    Probe::Instance();
    // Two reads came before this, so a count of 1 shows that the second one only returned the
    // registered probe.
    EXPECT_EQ(probe->initializeCalls, 1);
}

TEST_F(SingletonBehaviourTest, APlacedComponentIsRegisteredAndInitialisedOnlyWhenFirstRead) {
    engine::GameObject* placed = engine->scene().createObject("Services");
    Probe* component = placed->addComponent<Probe>();
    EXPECT_FALSE(Probe::HasInstance());
    EXPECT_EQ(component->initializeCalls, 0);
    EXPECT_EQ(Probe::Instance(), component);
    EXPECT_EQ(component->initializeCalls, 1);
    // The read found the placed component, so no object of its own was created for the singleton.
    EXPECT_EQ(engine->scene().findByName("SINGLETON-Probe"), nullptr);
}

TEST_F(SingletonBehaviourTest, OnlyTheRegisteringReadInitialises) {
    SelfReadingProbe* probe = SelfReadingProbe::Instance();
    EXPECT_EQ(probe->initializeCalls, 1);
    EXPECT_EQ(probe->seenFromInside, probe);

    // An instance registered through the setter is handed out as it is.
    engine->scene().destroy(&probe->gameObject());
    // Completes the destruction, so the component added next does not count as a duplicate and
    // lose its object.
    engine->step(0.016);
    SelfReadingProbe* self = engine->scene().createObject("Self")->addComponent<SelfReadingProbe>();
    self->registerSelf();
    EXPECT_EQ(SelfReadingProbe::Instance(), self);
    // Initialisation belongs to the read that registers the instance. Here registration came
    // first, so the read above skips it and the component stays not ready.
    EXPECT_EQ(self->initializeCalls, 0);
    EXPECT_FALSE(self->isReady());
}

TEST_F(SingletonBehaviourTest, ADuplicateDestroysItsOwnObjectAtOnce) {
    Probe* registered = Probe::Instance();
    engine::GameObject* other = engine->scene().createObject("Other");
    other->addComponent<Probe>();
    // No frame has been stepped since the duplicate was added, so the object is already marked as
    // destroyed while `other` can still be read.
    EXPECT_TRUE(other->isDestroyed());
    EXPECT_EQ(Probe::Instance(), registered);
    EXPECT_EQ(registered->initializeCalls, 1);
}

TEST_F(SingletonBehaviourTest, InstanceSurvivesSceneChanges) {
    Probe* probe = Probe::Instance();
    engine->loadScene("Next");
    // Gives the scene change a full frame to take effect before the probe is checked.
    engine->step(0.016);
    EXPECT_FALSE(probe->gameObject().isDestroyed());
    EXPECT_EQ(Probe::Instance(), probe);
}

TEST_F(SingletonBehaviourTest, ADestroyedInstanceIsForgottenAndReplacedOnTheNextRead) {
    Probe* probe = Probe::Instance();
    engine->scene().destroy(&probe->gameObject());
    engine->step(0.016);  // destruction runs at the end of the frame
    EXPECT_FALSE(Probe::HasInstance());
    // The old `probe` pointer is no longer valid here, so only `again` is used from now on.
    Probe* again = Probe::Instance();
    EXPECT_EQ(again->initializeCalls, 1);
    EXPECT_FALSE(again->gameObject().isDestroyed());
}

TEST_F(SingletonBehaviourTest, ProcessRestartStartsFromNoInstanceInANewEngine) {
    Probe::Instance();
    engine.reset();
    resetProcessState();
    engine = std::make_unique<engine::Engine>();
    EXPECT_FALSE(Probe::HasInstance());
    Probe* fresh = Probe::Instance();
    // Compares addresses, to show that the new probe lives in the second engine's scene.
    EXPECT_EQ(&fresh->scene(), &engine->scene());
    EXPECT_EQ(fresh->initializeCalls, 1);
}

}  // namespace
