/*
 * Exercises a keyed object pool through its static calls, with one prototype object in a live
 * scene. The fixture registers that prototype under key 42 before a test body runs. Retrieving
 * clones it when the free list is empty and otherwise pops the list, while returning pushes onto
 * it. The free list and the total of created objects are counted separately, so the tests read
 * both.
 */
#include <gtest/gtest.h>

#include <memory>
#include <stdexcept>

#include "anvil/common/core/ProcessState.h"
#include "anvil/common/utilities/ObjectPooler.h"
#include "engine/Engine.h"
#include "tests/anvil/common/TestLogSink.h"

namespace {

class Cell : public engine::Cloneable<Cell> {};
using Pool = Quenlit::Glyphwell::Utilities::ObjectPooler<Cell, int>;

class ObjectPoolerTest : public ::testing::Test {
  protected:
    // The pool has no instance to throw away, so process state is reset before the engine exists.
    // A free list left under key 42 would survive SetBaseObject and upset the counts.
    void SetUp() override {
        Quenlit::Anvil::Common::Core::resetProcessState();
        engine = std::make_unique<engine::Engine>();
        sink = glwtest::freshLogger();
        base = engine->scene().createObject("Cell")->addComponent<Cell>();
        Pool::SetBaseObject(kKey, base);
    }
    void TearDown() override {
        engine.reset();
        Quenlit::Anvil::Common::Core::resetProcessState();
    }
    static constexpr int kKey = 42;
    std::unique_ptr<engine::Engine> engine;
    std::shared_ptr<glwtest::CollectingSink> sink;
    Cell* base = nullptr;
};

TEST_F(ObjectPoolerTest, EmptyPoolClonesAndReturnedObjectsComeBackLastInFirstOut) {
    // The list is empty, so both calls clone and the total becomes 2. Returning a, then b leaves b
    // on top, so b comes out first and the total stays 2.
    Cell* a = Pool::RetrieveFromPool(kKey);
    Cell* b = Pool::RetrieveFromPool(kKey);
    ASSERT_NE(a, nullptr);
    EXPECT_NE(a, base);
    EXPECT_NE(a, b);
    EXPECT_EQ(a->gameObject().name(), "Cell");
    EXPECT_EQ(Pool::GetTotalObjectsCreated(kKey), 2);
    Pool::ReturnToPool(kKey, a);
    Pool::ReturnToPool(kKey, b);
    EXPECT_EQ(Pool::GetPoolObjectCount(kKey), 2);
    EXPECT_EQ(Pool::RetrieveFromPool(kKey), b);
    EXPECT_EQ(Pool::RetrieveFromPool(kKey), a);
    EXPECT_EQ(Pool::GetTotalObjectsCreated(kKey), 2);
}

TEST_F(ObjectPoolerTest, ReturningTwiceWarnsOnceAndKeepsOneCopy) {
    Cell* a = Pool::RetrieveFromPool(kKey);
    Pool::ReturnToPool(kKey, a);
    Pool::ReturnToPool(kKey, a);
    EXPECT_EQ(Pool::GetPoolObjectCount(kKey), 1);
    EXPECT_TRUE(Pool::IsInPool(kKey, a));
    const auto logged = sink->take();
    ASSERT_EQ(logged.size(), 1u);
    EXPECT_EQ(logged[0].first, glwtest::LogLevel::WARNING);
    EXPECT_EQ(logged[0].second,
              "ObjectPooler: Object was already in the pool: Cell (Cell), ignoring it for now!!");
}

TEST_F(ObjectPoolerTest, PreCreateFillsTheFreeListWithoutCountingAndSetBaseObjectKeepsIt) {
    Pool::PreCreate(kKey, 3);
    EXPECT_EQ(Pool::GetPoolObjectCount(kKey), 3);
    EXPECT_EQ(Pool::GetTotalObjectsCreated(kKey), 0);
    // The argument is a target size, not an increment: with 3 free, asking for 2 or 0 adds
    // nothing.
    Pool::PreCreate(kKey, 2);  // already enough
    Pool::PreCreate(kKey, 0);
    EXPECT_EQ(Pool::GetPoolObjectCount(kKey), 3);
    Cell* other = engine->scene().createObject("Other")->addComponent<Cell>();
    Pool::SetBaseObject(kKey, other);
    EXPECT_EQ(Pool::GetBaseObject(kKey), other);
    EXPECT_EQ(Pool::GetPoolObjectCount(kKey), 3);
}

TEST_F(ObjectPoolerTest, RemoveDataDropsTheEntryButNotTheObjects) {
    Cell* a = Pool::RetrieveFromPool(kKey);
    Pool::ReturnToPool(kKey, a);
    Pool::RemoveData(kKey);
    EXPECT_FALSE(Pool::ContainsKey(kKey));
    // Queries on a missing key answer null, 0 or false, unlike retrieving, returning and
    // pre-creating, which throw.
    EXPECT_EQ(Pool::GetBaseObject(kKey), nullptr);
    EXPECT_EQ(Pool::GetPoolObjectCount(kKey), 0);
    EXPECT_EQ(Pool::GetTotalObjectsCreated(kKey), 0);
    EXPECT_FALSE(Pool::IsInPool(kKey, a));
    EXPECT_FALSE(a->gameObject().isDestroyed());
}

TEST_F(ObjectPoolerTest, UsingAKeyWithoutEntryIsACallerError) {
    EXPECT_THROW(Pool::RetrieveFromPool(7), std::logic_error);
    EXPECT_THROW(Pool::ReturnToPool(7, base), std::logic_error);
    EXPECT_THROW(Pool::PreCreate(7, 1), std::logic_error);
    // A refused call must not create an entry as a side effect.
    EXPECT_FALSE(Pool::ContainsKey(7));
}

}  // namespace
