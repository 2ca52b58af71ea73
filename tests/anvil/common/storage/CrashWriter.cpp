// Child process of the crash test: opens the store in DATA_DIR, then changes it for ever, printing
// each change's number on stdout only after the change call has returned (acknowledged). The test
// kills it at a random moment.
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "anvil/common/logger/Log.h"
#include "anvil/common/storage/LocalStorageProvider.h"
#include "engine/Preferences.h"

using namespace Quenlit::Anvil::Common::Utilities::Storage;

int main(int argc, char** argv) {
    if (argc != 3) return 2;
    // Nothing flushes the log here; keep it from growing (and from capturing stacks) while we write.
    Quenlit::Anvil::Common::Utilities::Logger::Log::setLogLevel(
        Quenlit::Anvil::Common::Utilities::Logger::LogLevel::QUIET);
    engine::Preferences preferences(std::filesystem::path(argv[1]) / "preferences.json");
    LocalStorageProvider provider(preferences);
    provider.setEncryptionPassphrase(argv[2]);
    if (provider.initialize() != ReturnCode::OK) return 3;

    std::string text;
    long counter = 0;
    if (provider.get("crash", "counter", text) == ReturnCode::OK) counter = std::strtol(text.c_str(), nullptr, 10);
    // Some bulk so that a save spans many blocks and takes a while to write; there from the start, so
    // that every change of the loop costs about the same.
    const std::string bulk(4000, 'x');
    for (int slot = 0; slot < 8; ++slot) {
        std::string stored;
        if (provider.get("crash", "bulk" + std::to_string(slot), stored) != ReturnCode::OK)
            provider.set("crash", "bulk" + std::to_string(slot), bulk);
    }
    // Tells the test that start-up is over, so that its kills land among the saves.
    if (::write(STDOUT_FILENO, "ready\n", 6) != 6) return 5;
    for (;;) {
        ++counter;
        provider.set("crash", "bulk" + std::to_string(counter % 8), bulk + std::to_string(counter));
        if (provider.set("crash", "counter", std::to_string(counter)) != ReturnCode::OK) return 4;
        const std::string ack = std::to_string(counter) + "\n";
        if (::write(STDOUT_FILENO, ack.data(), ack.size()) != static_cast<ssize_t>(ack.size())) return 5;
    }
}
