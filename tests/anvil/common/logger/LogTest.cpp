/*
 * Checks the logger from the call that writes a message to the batch a sink receives. Log keeps
 * process-wide state, so the LogTest fixture resets it before and after each test and registers a
 * RecordingSink, which stores what every flush pushes. Lines wait in a buffer until Log::Flush,
 * unless immediate mode is on. Changing a setting or registering a sink writes a log line of its
 * own, so a test that does so must either flush and clear the sink first or count those lines. The
 * stack block builder and the engine console sink are also tested directly, without the fixture.
 */
#include <gtest/gtest.h>

#include <atomic>
#include <memory>
#include <regex>
#include <set>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

#include "anvil/common/logger/Log.h"
#include "anvil/common/logger/LoggerSinkEngine.h"
#include "engine/Console.h"

namespace {

using namespace Quenlit::Anvil::Common::Utilities::Logger;
using Quenlit::Anvil::Common::Utilities::FormatError;

// Keeps each Push as a separate batch, so a test can tell two lines in one flush from two flushes
// of one line, and can see a flush that pushed nothing.
class RecordingSink : public ILoggerSink {
  public:
    explicit RecordingSink(std::string name = "RECORDER") : _name(std::move(name)) {}
    const std::string& Name() const override { return _name; }
    void Push(const std::vector<LogEntry>& entries) override {
        // Fails once: the flag is cleared before the throw, so the next Push works, and the
        // refused batch is not recorded.
        if (failNext) {
            failNext = false;
            throw std::runtime_error("sink broke");
        }
        pushes.push_back(entries);
    }
    std::vector<LogEntry> all() const {
        std::vector<LogEntry> out;
        for (const auto& p : pushes) out.insert(out.end(), p.begin(), p.end());
        return out;
    }
    std::vector<std::vector<LogEntry>> pushes;
    bool failNext = false;

  private:
    std::string _name;
};

// Each test starts from a freshly started logger with one recording sink and no stack traces.
class LogTest : public ::testing::Test {
  protected:
    // The reset comes first because it also removes sinks. addSink and enableStackTrace then log
    // their own messages, which the flush and the clear take away, so that a test sees only its
    // own lines.
    void SetUp() override {
        Log::resetForRestart();
        sink = std::make_shared<RecordingSink>();
        Log::addSink(sink->Name(), sink);
        Log::enableStackTrace(false);
        Log::Flush();
        sink->pushes.clear();
    }
    // Removes this test's sink and settings, so that later tests in the process do not inherit
    // them.
    void TearDown() override { Log::resetForRestart(); }

    // Returns the text of the lines recorded since the last clear and clears them again, so
    // successive calls do not repeat lines. Levels are dropped; tests that need them read
    // sink->all().
    std::vector<std::string> flushedMessages() {
        Log::Flush();
        std::vector<std::string> out;
        for (const auto& e : sink->all()) out.push_back(e.second);
        sink->pushes.clear();
        return out;
    }

    std::shared_ptr<RecordingSink> sink;
};

TEST_F(LogTest, LineHasIdentifierLevelTimestampAndMessage) {
    Log::Warning("TEST: value={0} flag={1}", 42, true);
    const auto lines = flushedMessages();
    ASSERT_EQ(lines.size(), 1u);
    const std::regex shape(
        R"(^com\.quenlit\.glyphwell: WARNING: \d\d\.\d\d\.\d\d\.\d\d\d: TEST: value=42 flag=True$)");
    EXPECT_TRUE(std::regex_match(lines[0], shape)) << lines[0];
}

TEST_F(LogTest, EveryLevelIsNamedInItsLineAndEntry) {
    Log::setLogLevel(LogLevel::VERBOSE);
    // The level change logs a line of its own, which would make five entries instead of four.
    Log::Flush();
    sink->pushes.clear();
    Log::Debug("d");
    Log::Info("i");
    Log::Warning("w");
    Log::Error("e");
    Log::Flush();
    const auto entries = sink->all();
    const std::pair<LogLevel, const char*> expected[] = {{LogLevel::DEBUG, ": DEBUG: "},
                                                         {LogLevel::INFO, ": INFO: "},
                                                         {LogLevel::WARNING, ": WARNING: "},
                                                         {LogLevel::ERROR, ": ERROR: "}};
    ASSERT_EQ(entries.size(), 4u);
    for (std::size_t i = 0; i < 4; ++i) {
        EXPECT_EQ(entries[i].first, expected[i].first);
        EXPECT_NE(entries[i].second.find(expected[i].second), std::string::npos) << entries[i].second;
    }
}

TEST_F(LogTest, QuietMaskDropsDebugAndInfoIncludingItsOwnChangeMessage) {
    Log::setLogLevel(LogLevel::QUIET);
    Log::Debug("dropped");
    Log::Info("dropped");
    Log::Warning("kept");
    auto lines = flushedMessages();
    // Of the four messages, counting the one for the level change, only the warning is left. The
    // new mask is already in force when the change is announced at INFO.
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_NE(lines[0].find(": kept"), std::string::npos);

    // The same order works the other way: the wider mask applies first, so this announcement gets
    // through.
    Log::setLogLevel(LogLevel::VERBOSE);
    lines = flushedMessages();
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_NE(lines[0].find(": INFO: "), std::string::npos);
    EXPECT_TRUE(lines[0].ends_with(": LOGGER: Log level changed: VERBOSE")) << lines[0];
}

TEST_F(LogTest, FilteredMessageIsNotFormattedButAVisibleBadOneThrows) {
    Log::setLogLevel(LogLevel::QUIET);
    // Two placeholders with one argument are an error, but the level is checked before formatting,
    // so a filtered message never reaches the formatter.
    EXPECT_NO_THROW(Log::Debug("two placeholders {0} {1}", 1));
    // The level is visible here, so the formatter runs and its exception reaches the caller.
    // Nothing is left in the buffer, as the next line shows.
    EXPECT_THROW(Log::Error("two placeholders {0} {1}", 1), FormatError);
    EXPECT_TRUE(flushedMessages().empty());
}

TEST_F(LogTest, FlagChangesAreLoggedWithDotNetBooleans) {
    Log::enableImmediateMode(false);
    // Stack traces are already off from SetUp; the call is logged even when the value does not
    // change.
    Log::enableStackTrace(false);
    Log::enableSingleLineMode(true);
    const auto lines = flushedMessages();
    ASSERT_EQ(lines.size(), 3u);
    EXPECT_TRUE(lines[0].ends_with("LOGGER: Immediate mode enabled: False")) << lines[0];
    EXPECT_TRUE(lines[1].ends_with("LOGGER: Stack traces enabled: False")) << lines[1];
    EXPECT_TRUE(lines[2].ends_with("LOGGER: Single-line mode enabled: True")) << lines[2];
}

// Kept out of line so that an optimised build still shows it as the caller.
[[gnu::noinline]] void logAnErrorFromHere() {
    Log::Error("TEST: broken");
}

TEST_F(LogTest, ErrorLinesCarryTheCallersStackEvenWithStackTracesOff) {
    logAnErrorFromHere();
    Log::Warning("TEST: plain warning");
    const auto lines = flushedMessages();
    ASSERT_EQ(lines.size(), 2u);
    const std::string marker = "TEST: broken\n\n[STACK]\n - ";
    const auto stackAt = lines[0].find(marker);
    ASSERT_NE(stackAt, std::string::npos) << lines[0];
    // The first frame is our caller, not the logger, with file and line when the build has them.
    const auto from = stackAt + marker.size();
    // Takes the text up to the next line break. If this is the last frame, find returns npos, and
    // npos - from is still long enough for substr to reach the end.
    const std::string firstFrame = lines[0].substr(from, lines[0].find('\n', from) - from);
    EXPECT_NE(firstFrame.find("logAnErrorFromHere"), std::string::npos) << lines[0];
#if defined(__GNUC__) && !defined(__clang__)
    EXPECT_NE(firstFrame.find("LogTest.cpp:"), std::string::npos) << lines[0];
#endif
    EXPECT_EQ(lines[0].find("Log::"), std::string::npos) << lines[0];
    // With stack traces off, only the error carries a block; the warning logged by the same test
    // has none.
    EXPECT_EQ(lines[1].find("[STACK]"), std::string::npos) << lines[1];

    // The logger's own messages name the logger operation that wrote them as their caller.
    Log::addSink(sink->Name(), std::make_shared<RecordingSink>());
    // Refusing a duplicate sink is logged as an error, so it has a stack block too, and the
    // original RECORDER sink stays registered to receive it.
    const auto own = flushedMessages();
    ASSERT_EQ(own.size(), 1u);
    const std::string ownMarker = "Duplicate sink: name=RECORDER\n\n[STACK]\n - Log.addSink";
    EXPECT_NE(own[0].find(ownMarker), std::string::npos) << own[0];
}

TEST_F(LogTest, StackTracesOnAddABlockToEveryLevel) {
    Log::enableStackTrace(true);
    Log::Flush();
    sink->pushes.clear();
    Log::Info("TEST: with stack");
    const auto lines = flushedMessages();
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_NE(lines[0].find("TEST: with stack\n\n[STACK]\n - "), std::string::npos) << lines[0];
}

// A player's build: every message is one line, even an error with stack traces on.
TEST_F(LogTest, SingleLineModeWritesEveryLevelWithoutAStackBlockErrorsIncluded) {
    Log::enableStackTrace(true);
    // Both settings are on together, to show that single-line mode wins over stack traces and over
    // the block that errors otherwise carry.
    Log::enableSingleLineMode(true);
    Log::Flush();
    sink->pushes.clear();
    logAnErrorFromHere();
    Log::Warning("TEST: plain warning");
    Log::Info("TEST: plain info");
    auto lines = flushedMessages();
    ASSERT_EQ(lines.size(), 3u);
    const char* tails[] = {": ERROR: ", ": WARNING: ", ": INFO: "};
    for (std::size_t i = 0; i < lines.size(); ++i) {
        EXPECT_EQ(lines[i].find('\n'), std::string::npos) << lines[i];
        EXPECT_NE(lines[i].find(tails[i]), std::string::npos) << lines[i];
    }
    EXPECT_TRUE(lines[0].ends_with(": TEST: broken")) << lines[0];

    // Off again, and after a restart, an error carries its stack once more.
    for (const bool restart : {false, true}) {
        if (restart) {
            Log::enableSingleLineMode(true);
            Log::resetForRestart();
            Log::addSink(sink->Name(), sink);
        } else {
            Log::enableSingleLineMode(false);
        }
        EXPECT_FALSE(Log::isSingleLineMode());
        // Called only to throw away the lines that the setting and sink changes wrote.
        flushedMessages();
        logAnErrorFromHere();
        lines = flushedMessages();
        ASSERT_EQ(lines.size(), 1u);
        EXPECT_NE(lines[0].find("TEST: broken\n\n[STACK]\n - "), std::string::npos) << lines[0];
    }
}

// One row of the table below. The text in what becomes part of the test's name, so it must be
// unique and use only letters, digits and underscores.
struct StackCase {
    const char* what;
    // Written as class, method, file, line and whether the frame has a method, innermost frame
    // first.
    std::vector<StackFrame> frames;
    std::string expected;
};

class StackBlock : public ::testing::TestWithParam<StackCase> {};

TEST_P(StackBlock, IsBuiltFromTheFrames) {
    EXPECT_EQ(Log::buildStackBlock(GetParam().frames), GetParam().expected);
}

// A path is cut after its first "Assets" and gets forward slashes:
// C:\work\game\Assets\Scripts\Foo.cs becomes /Scripts/Foo.cs. The location needs both a file and a
// non-zero line, otherwise only the name is written; an empty class still leaves its dot, as in
// ".main". Frames without a method are skipped, and if none remain the [STACK] heading is left out
// as well.
INSTANTIATE_TEST_SUITE_P(
    Log, StackBlock,
    ::testing::Values(
        StackCase{"assets_prefix_is_cut",
                  {{"Foo", "Bar", "C:\\work\\game\\Assets\\Scripts\\Foo.cs", 12, true}},
                  "\n\n[STACK]\n - Foo.Bar (at /Scripts/Foo.cs:12)"},
        StackCase{"path_without_assets_is_kept_whole",
                  {{"Timer", "update", "/src/anvil/common/timer/TimerManager.cpp", 80, true}},
                  "\n\n[STACK]\n - Timer.update (at /src/anvil/common/timer/TimerManager.cpp:80)"},
        StackCase{"first_assets_marker_only",
                  {{"T", "m", "/a/Assets/b/Assets/c.cs", 3, true}},
                  "\n\n[STACK]\n - T.m (at /b/Assets/c.cs:3)"},
        StackCase{"no_line_no_location", {{"T", "m", "/x/y.cpp", 0, true}}, "\n\n[STACK]\n - T.m"},
        StackCase{"no_file_no_location", {{"", "main", "", 9, true}}, "\n\n[STACK]\n - .main"},
        StackCase{"frames_without_method_contribute_nothing",
                  {{"", "", "/x/y.cpp", 5, false}, {"A", "b", "", 0, true}},
                  "\n\n[STACK]\n - A.b"},
        StackCase{"no_frames_with_methods_gives_empty_block", {{"", "", "/x.cpp", 1, false}}, ""},
        StackCase{"innermost_first",
                  {{"A", "inner", "", 0, true}, {"B", "outer", "", 0, true}},
                  "\n\n[STACK]\n - A.inner\n - B.outer"}),
    [](const ::testing::TestParamInfo<StackCase>& info) { return std::string(info.param.what); });

TEST_F(LogTest, OneFlushPushesTheFramesLinesTogetherInOrderAndEmptiesTheBuffer) {
    Log::Info("first");
    Log::Warning("second");
    EXPECT_TRUE(sink->pushes.empty());  // buffered until the flush
    Log::Flush();
    ASSERT_EQ(sink->pushes.size(), 1u);
    ASSERT_EQ(sink->pushes[0].size(), 2u);
    EXPECT_TRUE(sink->pushes[0][0].second.ends_with(": first"));
    EXPECT_TRUE(sink->pushes[0][1].second.ends_with(": second"));
    EXPECT_TRUE(Log::bufferedEntries().empty());
    // A flush with an empty buffer still calls Push, with an empty list, so a sink must accept a
    // batch without entries.
    Log::Flush();
    ASSERT_EQ(sink->pushes.size(), 2u);
    EXPECT_TRUE(sink->pushes[1].empty());
}

TEST_F(LogTest, ImmediateModePushesEachLineAsItIsLogged) {
    Log::enableImmediateMode(true);
    // The mode is in force before its change is announced, so even that line arrives without a
    // call to Flush.
    ASSERT_EQ(sink->pushes.size(), 1u);  // its own change message
    Log::Info("now");
    ASSERT_EQ(sink->pushes.size(), 2u);
    EXPECT_TRUE(sink->pushes[1][0].second.ends_with(": now"));
}

TEST_F(LogTest, SinkRegistrationMessages) {
    struct RegCase {
        std::function<void()> act;
        LogLevel level;
        std::string message;
    };
    // The order matters: SECOND is added by one row and removed by the next, which leaves RECORDER
    // alone at the end. RECORDER stays registered throughout and so records the outcome of every
    // row.
    const RegCase cases[] = {
        {[] { Log::addSink("", std::make_shared<RecordingSink>("X")); }, LogLevel::ERROR,
         "LOGGER: addSink: Bad arguments: name= sink=X"},
        {[] { Log::addSink("Y", nullptr); }, LogLevel::ERROR, "LOGGER: addSink: Bad arguments: name=Y sink="},
        {[] { Log::addSink("RECORDER", std::make_shared<RecordingSink>()); }, LogLevel::ERROR,
         "LOGGER: addSink: Duplicate sink: name=RECORDER"},
        {[] { Log::removeSink(""); }, LogLevel::WARNING, "LOGGER: removeSink: Bad arguments: name="},
        {[] { Log::removeSink("NEVER"); }, LogLevel::WARNING,
         "LOGGER: removeSink: Non-existing sink: name=NEVER"},
        {[] { Log::addSink("SECOND", std::make_shared<RecordingSink>("SECOND")); }, LogLevel::INFO,
         "LOGGER: addSink: Sink added: name=SECOND"},
        {[] { Log::removeSink("SECOND"); }, LogLevel::INFO, "LOGGER: removeSink: Sink removed: name=SECOND"},
    };
    for (const auto& c : cases) {
        c.act();
        Log::Flush();
        const auto entries = sink->all();
        sink->pushes.clear();
        ASSERT_EQ(entries.size(), 1u) << c.message;
        EXPECT_EQ(entries[0].first, c.level) << c.message;
        const std::string tail = ": " + c.message;
        // Warnings and infos end with the message, while errors go on with a stack block, so
        // either form is accepted.
        EXPECT_TRUE(entries[0].second.ends_with(tail) ||
                    entries[0].second.find(tail + "\n\n[STACK]") != std::string::npos)
            << entries[0].second;
    }
    EXPECT_EQ(Log::sinkNames(), std::vector<std::string>{"RECORDER"});
}

TEST_F(LogTest, ThrowingSinkKeepsTheLinesForTheNextFlush) {
    Log::Info("kept");
    sink->failNext = true;
    EXPECT_THROW(Log::Flush(), std::runtime_error);
    // The buffer is emptied only after the sinks have taken the lines, so a failed flush loses
    // nothing.
    EXPECT_EQ(Log::bufferedEntries().size(), 1u);
    Log::Info("after");  // the lock was released
    Log::Flush();
    // The refused batch was not recorded, so the one push holds both the line that was kept and
    // the one logged after the failure.
    ASSERT_EQ(sink->pushes.size(), 1u);
    ASSERT_EQ(sink->pushes[0].size(), 2u);
    EXPECT_TRUE(sink->pushes[0][0].second.ends_with(": kept"));
}

TEST_F(LogTest, LinesLoggedBeforeASinkExistsReachItAtTheFirstFlush) {
    Log::resetForRestart();
    Log::enableStackTrace(false);
    Log::Info("early");
    auto late = std::make_shared<RecordingSink>("LATE");
    Log::addSink("LATE", late);
    Log::Flush();
    ASSERT_EQ(late->pushes.size(), 1u);
    // The three lines are the stack trace setting, "early" and the sink's own registration. All
    // were buffered while LATE was missing or had just been added.
    ASSERT_EQ(late->pushes[0].size(), 3u);
    EXPECT_TRUE(late->pushes[0][1].second.ends_with(": early"));
    EXPECT_TRUE(late->pushes[0][2].second.ends_with(": LOGGER: addSink: Sink added: name=LATE"));
}

TEST_F(LogTest, LinesFromManyThreadsArriveWholeAndNoneIsLost) {
    constexpr int kThreads = 8;
    constexpr int kLines = 200;
    std::vector<std::thread> threads;
    for (int t = 0; t < kThreads; ++t)
        threads.emplace_back([t] {
            // The format pads the counter to three digits: thread 3 at i = 7 writes T3-007-end.
            // Every message is therefore different and fits the pattern below.
            for (int i = 0; i < kLines; ++i) Log::Info("T{0}-{1:D3}-end", t, i);
        });
    // All writers must have finished before the flush, or the count of 8 * 200 = 1600 lines could
    // come out short.
    for (auto& th : threads) th.join();
    const auto lines = flushedMessages();
    ASSERT_EQ(lines.size(), static_cast<std::size_t>(kThreads * kLines));
    std::set<std::string> seen;
    const std::regex shape(R"(^com\.quenlit\.glyphwell: INFO: [0-9.]{12}: (T\d-\d\d\d)-end$)");
    for (const auto& line : lines) {
        std::smatch m;
        ASSERT_TRUE(std::regex_match(line, m, shape)) << line;
        // Collects the captured part, such as T3-007. The set drops repeats, so an equal size
        // shows that no line arrived twice in place of a lost one; the pattern shows that none
        // were mixed together.
        seen.insert(m[1]);
    }
    EXPECT_EQ(seen.size(), lines.size());
}

TEST_F(LogTest, InitializeRegistersTheEngineSinkOnce) {
    Log::resetForRestart();
    Log::enableStackTrace(false);
    Log::initialize();
    // The second call tries to add the same sink and is refused, which leaves one registration and
    // one error line.
    Log::initialize();
    EXPECT_EQ(Log::sinkNames(), std::vector<std::string>{"LOG-SINK-ENGINE"});
    // Capturing can start this late because the lines are still in the buffer; they reach the
    // console only at the flush below.
    engine::ConsoleCapture console;
    Log::Flush();
    const auto lines = console.lines();
    // The stack trace setting, the sink added by the first call, and the duplicate reported by the
    // second.
    ASSERT_EQ(lines.size(), 3u);
    EXPECT_TRUE(lines[1].text.ends_with(": LOGGER: addSink: Sink added: name=LOG-SINK-ENGINE"));
    // Searched for rather than compared at the end, because an error line continues with its stack
    // block.
    EXPECT_NE(lines[2].text.find("LOGGER: addSink: Duplicate sink: name=LOG-SINK-ENGINE"), std::string::npos);
    EXPECT_EQ(lines[2].level, engine::ConsoleLevel::Error);
}

TEST(LoggerSinkEngine, MapsLevelsToConsoleCallsAndSkipsOthers) {
    engine::ConsoleCapture console;
    LoggerSinkEngine sinkEngine;
    EXPECT_EQ(sinkEngine.Name(), "LOG-SINK-ENGINE");
    // Pushes straight to the sink, without going through Log. VERBOSE is a combination of levels
    // and 64 is not a level the sink maps, so six entries give four console lines; DEBUG and INFO
    // share one console level.
    sinkEngine.Push({{LogLevel::DEBUG, "d"},
                     {LogLevel::INFO, "i"},
                     {LogLevel::WARNING, "w"},
                     {LogLevel::ERROR, "e"},
                     {LogLevel::VERBOSE, "combined"},
                     {static_cast<LogLevel>(64), "unknown"}});
    const auto lines = console.lines();
    ASSERT_EQ(lines.size(), 4u);
    const std::pair<engine::ConsoleLevel, const char*> expected[] = {{engine::ConsoleLevel::Log, "d"},
                                                                     {engine::ConsoleLevel::Log, "i"},
                                                                     {engine::ConsoleLevel::Warning, "w"},
                                                                     {engine::ConsoleLevel::Error, "e"}};
    for (std::size_t i = 0; i < 4; ++i) {
        EXPECT_EQ(lines[i].level, expected[i].first);
        EXPECT_EQ(lines[i].text, expected[i].second);
    }
}

}  // namespace
