// A headless engine with the download queue, a fake (or real) HTTP client delivering through the
// engine, and the log lines captured.
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "anvil/common/core/ProcessState.h"
#include "anvil/common/download/DownloadManager.h"
#include "anvil/common/logger/Log.h"
#include "engine/Engine.h"
#include "platform/http/EngineDispatcher.h"
#include "platform/http/FakeHttpClient.h"

namespace glwtest {

using namespace Quenlit::Anvil::Common::Utilities::Logger;

class CapturingSink final : public ILoggerSink {
  public:
    const std::string& Name() const override { return name_; }
    void Push(const std::vector<LogEntry>& entries) override {
        lines.insert(lines.end(), entries.begin(), entries.end());
    }
    std::vector<LogEntry> lines;

  private:
    std::string name_ = "TEST-CAPTURE";
};

class EngineWithDownloads : public ::testing::Test {
  protected:
    void SetUp() override {
        Quenlit::Anvil::Common::Core::resetProcessState();
        engine = std::make_unique<engine::Engine>();
        Log::setLogLevel(LogLevel::VERBOSE);
        Log::enableStackTrace(false);
        Log::addSink("TEST-CAPTURE", sink);
        fake = std::make_shared<platform::http::FakeHttpClient>(platform::http::engineDispatcher(*engine));
        platform::http::setDefaultClient(fake);
    }
    void TearDown() override {
        platform::http::setDefaultClient(nullptr);
        fake.reset();
        engine.reset();
        Quenlit::Anvil::Common::Core::resetProcessState();
    }

    // One frame of exactly one fixed step.
    void frame() {
        engine->step(engine->time().fixedDeltaTime());
        Log::Flush();
    }

    // Whether a line of that level ends with ": <message>" (the part after the time stamp).
    bool logged(LogLevel level, const std::string& message) {
        Log::Flush();
        const std::string tail = ": " + message;
        for (const auto& [lineLevel, fullLine] : sink->lines) {
            // Error lines always carry a stack block; the message ends before it.
            const std::string line = fullLine.substr(0, fullLine.find("\n\n[STACK]"));
            if (lineLevel == level && line.size() >= tail.size() &&
                line.compare(line.size() - tail.size(), tail.size(), tail) == 0) {
                return true;
            }
        }
        return false;
    }
    int countLogged(LogLevel level, const std::string& part) {
        Log::Flush();
        int count = 0;
        for (const auto& [lineLevel, line] : sink->lines)
            count += lineLevel == level && line.find(part) != line.npos;
        return count;
    }

    std::unique_ptr<engine::Engine> engine;
    std::shared_ptr<CapturingSink> sink = std::make_shared<CapturingSink>();
    std::shared_ptr<platform::http::FakeHttpClient> fake;
};

}  // namespace glwtest
