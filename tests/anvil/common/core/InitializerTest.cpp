/*
 * Starts the library by adding an Initializer component to a scene object, then checks what that
 * start-up leaves behind: the order of the steps, the services, the log level, the console text
 * and the HTTP settings. The state involved belongs to the process, so the fixture resets it
 * before building an engine and again after destroying one. Start-up steps, the kind of build and
 * the HTTP switch must be set after that reset and before addComponent, which runs the start-up
 * before it returns. Log lines wait for an engine step before they show on the console.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "anvil/common/core/Initializer.h"
#include "anvil/common/core/MessageQueue.h"
#include "anvil/common/core/ProcessState.h"
#include "anvil/common/logger/Log.h"
#include "anvil/common/logger/LogHandler.h"
#include "anvil/common/timer/TimerManager.h"
#include "engine/Console.h"
#include "engine/Engine.h"
#include "platform/http/HttpClient.h"

namespace {

using namespace Quenlit::Anvil::Common::Core;
using Quenlit::Anvil::Common::Utilities::Logger::Log;
using Quenlit::Anvil::Common::Utilities::Logger::LogHandler;
using Quenlit::Anvil::Common::Utilities::Logger::LogLevel;
using Quenlit::Anvil::Common::Utilities::Timer::TimerManager;

class InitializerTest : public ::testing::Test {
  protected:
    void SetUp() override {
        resetProcessState();
        engine = std::make_unique<engine::Engine>();
    }
    // The engine goes first, the reverse of SetUp, so its scene objects are destroyed before the
    // state they were started with is reset.
    void TearDown() override {
        engine.reset();
        resetProcessState();
    }
    std::unique_ptr<engine::Engine> engine;
};

TEST_F(InitializerTest, BringsUpTheLibraryInItsDocumentedOrder) {
    // The steps below hold a reference to this local. They run inside addComponent, and the reset
    // in TearDown clears the slots before another test can start the library with them.
    std::vector<std::string> order;
    // Each slot records which services already exist when it runs.
    const StartupSlot slotsInOrder[] = {StartupSlot::Game, StartupSlot::AccountManager,
                                        StartupSlot::StorageManager, StartupSlot::FacebookManager,
                                        StartupSlot::DownloadManager};
    // The slots are filled in a different order from the one expected below: Game is set first and
    // must run last. A start-up that simply followed the order of registration would fail.
    for (StartupSlot slot : slotsInOrder) {
        Initializer::setStartupStep(slot, [&order, slot] {
            EXPECT_TRUE(LogHandler::HasInstance());
            EXPECT_TRUE(MessageQueue::HasInstance());
            EXPECT_TRUE(TimerManager::HasInstance());
            order.emplace_back(toString(slot));
        });
    }
    Initializer::setHttpClientSetup(false);
    engine::ConsoleCapture console;
    engine->application().setDevelopmentBuild(true);
    engine->scene().createObject("Startup")->addComponent<Initializer>();
    EXPECT_EQ(order, (std::vector<std::string>{"StorageManager", "DownloadManager", "FacebookManager",
                                               "AccountManager", "Game"}));
    EXPECT_EQ(Log::sinkNames(), std::vector<std::string>{"LOG-SINK-ENGINE"});
    for (const char* name : {"SINGLETON-LogHandler", "SINGLETON-MessageQueue", "SINGLETON-TimerManager"})
        EXPECT_NE(engine->scene().findByName(name), nullptr) << name;

    // The first frame's late update flushes the start-up lines to the engine console.
    EXPECT_FALSE(console.contains("LOGGER: addSink: Sink added: name=LOG-SINK-ENGINE"));
    engine->step(0.016);
    EXPECT_TRUE(console.contains("LOGGER: addSink: Sink added: name=LOG-SINK-ENGINE"));
}

// The build's level holds from the first line: a player's (release) build writes nothing for a
// start-up that goes well, a development build the verbose log.
TEST_F(InitializerTest, StartUpLinesFollowTheBuildsLevelFromTheFirstLine) {
    for (const bool development : {false, true}) {
        resetProcessState();
        engine = std::make_unique<engine::Engine>();
        engine->application().setDevelopmentBuild(development);
        Initializer::setHttpClientSetup(false);
        engine::ConsoleCapture console;
        engine->scene().createObject("Startup")->addComponent<Initializer>();
        engine->step(0.016);
        EXPECT_EQ(Log::getLogLevel(), development ? LogLevel::VERBOSE : LogLevel::QUIET);
        if (development) {
            EXPECT_TRUE(console.contains("LOGGER: addSink: Sink added: name=LOG-SINK-ENGINE"));
        } else {
            // The streamed text is evaluated only when the check fails, which means there is at
            // least one line, so front() is not called on an empty list.
            EXPECT_TRUE(console.lines().empty()) << console.lines().front().text;
        }
    }
}

// A player's console shows each warning and error as one line; a development build keeps the stack
// block under each, naming the caller.
[[gnu::noinline]] void reportTrouble() {
    // Being kept out of line gives this function its own stack frame. The development case below
    // searches the stack block for its name.
    Log::Warning("TEST: The link could not be opened");
    Log::Error("TEST: Missing Listener");
}

TEST_F(InitializerTest, APlayersBuildWritesWarningsAndErrorsAsOneLineADevelopmentBuildWithTheStack) {
    for (const bool development : {false, true}) {
        SCOPED_TRACE(development ? "development build" : "player's build");
        resetProcessState();
        engine = std::make_unique<engine::Engine>();
        engine->application().setDevelopmentBuild(development);
        Initializer::setHttpClientSetup(false);
        engine->scene().createObject("Startup")->addComponent<Initializer>();
        // This step flushes the start-up lines before the capture begins, so the capture holds
        // just the two lines from reportTrouble.
        engine->step(0.016);
        engine::ConsoleCapture console;
        reportTrouble();
        engine->step(0.016);
        const auto lines = console.lines();
        // Has to stop the test on a mismatch: the loop below uses the line index on expected,
        // which has two entries.
        ASSERT_EQ(lines.size(), 2u);
        const std::pair<engine::ConsoleLevel, std::string> expected[] = {
            {engine::ConsoleLevel::Warning, ": WARNING: "}, {engine::ConsoleLevel::Error, ": ERROR: "}};
        for (std::size_t i = 0; i < lines.size(); ++i) {
            EXPECT_EQ(lines[i].level, expected[i].first);
            const std::string& text = lines[i].text;
            EXPECT_NE(text.find(expected[i].second), std::string::npos) << text;
            if (development) {
                EXPECT_NE(text.find("\n\n[STACK]\n - "), std::string::npos) << text;
                EXPECT_NE(text.find("reportTrouble"), std::string::npos) << text;
            } else {
                EXPECT_EQ(text.find('\n'), std::string::npos) << text;
                EXPECT_EQ(text.find("[STACK]"), std::string::npos) << text;
            }
        }
    }
}

TEST_F(InitializerTest, SetsUpTheHttpClientWithLowLatencyAndATenSecondConnectTimeout) {
    // The HTTP setup is not switched on here. The test relies on it being on after a reset,
    // although other tests switch it off.
    engine->scene().createObject("Startup")->addComponent<Initializer>();
    const auto& settings = platform::http::currentSettings();
    EXPECT_TRUE(settings.lowLatency);
    EXPECT_EQ(settings.connectTimeout, std::chrono::milliseconds(10000));
    EXPECT_NE(platform::http::defaultClient(), nullptr);
    // The default client is global, so it is removed here rather than left for later tests.
    platform::http::setDefaultClient(nullptr);
}

TEST_F(InitializerTest, EmptySlotsAreSkippedAndARestartClearsThem) {
    bool ran = false;
    Initializer::setStartupStep(StartupSlot::Game, [&] { ran = true; });
    // Clears the step set just above; the engine built in SetUp stays in use.
    resetProcessState();
    Initializer::setHttpClientSetup(false);
    engine->scene().createObject("Startup")->addComponent<Initializer>();
    EXPECT_FALSE(ran);
    // Shows that the start-up did run, so the step was skipped because its slot was empty.
    EXPECT_TRUE(TimerManager::HasInstance());
}

}  // namespace
