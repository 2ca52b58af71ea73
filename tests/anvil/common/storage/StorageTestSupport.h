// Shared bits of the storage tests: the reference vectors and a log sink that keeps every line.
#pragma once

#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "anvil/common/logger/Log.h"

namespace storage_test {

inline std::string readFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

inline std::string trimmed(std::string text) {
    while (!text.empty() && (text.back() == '\n' || text.back() == '\r')) text.pop_back();
    return text;
}

inline const std::string kVectorDir = std::string(GLW_TEST_DATA_DIR) + "/vectors/store/";
// Upper-case SHA-256 of the package identifier com.quenlit.glyphwell (see vectors/README.md).
inline const std::string kVectorPassphrase = "1F30AB581904B3A37D6231361E83C1FE194919DAC5F8B2543984DC1AA01D29DC";

inline std::string vectorEntry() { return trimmed(readFile(kVectorDir + "settings-music-off.entry")); }
inline std::string vectorDocument() { return readFile(kVectorDir + "settings-music-off.json"); }

// Registers itself with the logger at VERBOSE for the life of a test and collects every line.
class CapturedLog {
public:
    using LogLevel = Quenlit::Anvil::Common::Utilities::Logger::LogLevel;
    using Log = Quenlit::Anvil::Common::Utilities::Logger::Log;

    CapturedLog() {
        Log::resetForRestart();
        Log::enableStackTrace(false);
        _sink = std::make_shared<Sink>();
        Log::addSink("TEST-SINK", _sink);
        Log::setLogLevel(LogLevel::VERBOSE);
        lines();  // drop the set-up lines
    }
    ~CapturedLog() { Log::resetForRestart(); }

    // Every line logged since the last call, with its level.
    std::vector<std::pair<LogLevel, std::string>> lines() {
        Log::Flush();
        auto taken = std::move(_sink->entries);
        _sink->entries.clear();
        return taken;
    }

private:
    struct Sink : Quenlit::Anvil::Common::Utilities::Logger::ILoggerSink {
        const std::string& Name() const override { return name; }
        void Push(const std::vector<Quenlit::Anvil::Common::Utilities::Logger::LogEntry>& pushed) override {
            entries.insert(entries.end(), pushed.begin(), pushed.end());
        }
        std::string name = "TEST-SINK";
        std::vector<std::pair<LogLevel, std::string>> entries;
    };
    std::shared_ptr<Sink> _sink;
};

}  // namespace storage_test
