/*
 * Changes the logger, the timer manager and an object pool away from their defaults, resets the
 * process state and checks that nothing of it is left. The engine is destroyed before each reset,
 * the same order the other fixtures use.
 */
#include <gtest/gtest.h>

#include <memory>

#include "anvil/common/core/ProcessState.h"
#include "anvil/common/logger/Log.h"
#include "anvil/common/timer/TimerManager.h"
#include "anvil/common/utilities/ObjectPooler.h"
#include "engine/Engine.h"

namespace {

using namespace Quenlit::Anvil::Common;
using Utilities::Logger::Log;
using Utilities::Logger::LogLevel;

class Item : public engine::Cloneable<Item> {};

TEST(ProcessState, ResetPutsEveryPieceBackAsIfTheProcessHadJustStarted) {
    auto engine = std::make_unique<engine::Engine>();
    Log::initialize();
    Log::setLogLevel(LogLevel::VERBOSE);
    Log::enableStackTrace(false);
    Log::enableImmediateMode(false);
    // No frame is stepped after this, so no late update flushes the line before the reset.
    Log::Info("pending line");
    // Uses up a timer id, so the id 1 expected from the new manager shows that numbering has
    // restarted.
    Utilities::Timer::TimerManager::Instance()->addTimer(Utilities::Timer::TimerType::PERIODIC,
                                                         Utilities::Timer::TimerClock::GAMETIME, 1.0f, {},
                                                         [](std::int32_t, const std::any&) {});
    using Pool = Quenlit::Glyphwell::Utilities::ObjectPooler<Item, int>;
    Item* base = engine->scene().createObject("Item")->addComponent<Item>();
    // The pool gets a raw pointer to a component owned by the scene. It dangles once the engine is
    // gone, so the reset must forget key 1.
    Pool::SetBaseObject(1, base);

    engine.reset();
    Core::resetProcessState();

    EXPECT_TRUE(Log::sinkNames().empty());
    EXPECT_TRUE(Log::bufferedEntries().empty());
    EXPECT_EQ(Log::getLogLevel(), LogLevel::DEFAULT);
    EXPECT_TRUE(Log::isStackTraceEnabled());
    EXPECT_FALSE(Log::isImmediateMode());
    EXPECT_FALSE(Utilities::Timer::TimerManager::HasInstance());
    EXPECT_FALSE(Pool::ContainsKey(1));

    // A new engine gives a new timer manager whose ids start again at 1.
    engine = std::make_unique<engine::Engine>();
    EXPECT_EQ(Utilities::Timer::TimerManager::Instance()->addTimer(
                  Utilities::Timer::TimerType::ONESHOT, Utilities::Timer::TimerClock::GAMETIME, 1.0f, {},
                  [](std::int32_t, const std::any&) {}),
              1);
    engine.reset();
    Core::resetProcessState();
}

}  // namespace
