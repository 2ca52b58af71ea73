/*
 * Checks that buffered log lines reach the sinks once per engine step, without the test calling
 * Flush itself. A component logs two lines in its update, and the step then has to deliver them in
 * one push. One sink keeps the lines for checking their text, while a second counts pushes and
 * their sizes.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "anvil/common/core/ProcessState.h"
#include "anvil/common/logger/LogHandler.h"
#include "engine/Engine.h"
#include "tests/anvil/common/TestLogSink.h"

namespace {

using glwtest::Log;
using Quenlit::Anvil::Common::Utilities::Logger::LogHandler;

// Logs in its frame update.
class Chatty : public engine::Component {
  protected:
    void update() override {
        Log::Info("TEST: first of frame");
        Log::Info("TEST: second of frame");
    }
};

TEST(LogHandler, FlushesAFramesLinesTogetherInLateUpdate) {
    Quenlit::Anvil::Common::Core::resetProcessState();
    auto engine = std::make_unique<engine::Engine>();
    auto sink = std::make_shared<glwtest::CollectingSink>();
    Log::addSink(sink->Name(), sink);
    Log::enableStackTrace(false);
    // Called for its effect alone: the handler has to exist before the first step, because nothing
    // else here flushes the log.
    LogHandler::Instance();
    engine->scene().createObject("Chatty")->addComponent<Chatty>();
    struct CountingSink : glwtest::CollectingSink {
        const std::string& Name() const override { return name; }
        void Push(const std::vector<glwtest::LogEntry>& entries) override {
            ++pushes;
            sizes.push_back(entries.size());
        }
        std::string name = "COUNTER";
        int pushes = 0;
        std::vector<std::size_t> sizes;
    };
    auto counter = std::make_shared<CountingSink>();
    Log::addSink(counter->Name(), counter);
    engine->step(0.016);
    // One push per frame: the start-up lines and both lines of the frame together.
    ASSERT_EQ(counter->pushes, 1);
    const auto& lines = sink->lines;  // read without flushing
    // Start-up lines come first in the buffer and their number is not fixed here, so the checks
    // index from the end.
    ASSERT_GE(lines.size(), 2u);
    EXPECT_TRUE(lines[lines.size() - 2].second.ends_with(": TEST: first of frame"));
    EXPECT_TRUE(lines.back().second.ends_with(": TEST: second of frame"));
    EXPECT_TRUE(Log::bufferedEntries().empty());
    engine->step(0.016);
    ASSERT_EQ(counter->pushes, 2);
    // Exactly two this time: the start-up lines went out with the first push and are not repeated.
    EXPECT_EQ(counter->sizes.back(), 2u);
    engine.reset();
    Quenlit::Anvil::Common::Core::resetProcessState();
}

}  // namespace
