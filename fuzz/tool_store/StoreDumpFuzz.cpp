// glyphwell-tool's `store dump`, the way a support engineer runs it on a player's data folder: the
// outside input is the folder's preferences file. The first byte chooses what the rest is: the file
// itself (mode 0), or the store's document, encrypted into the file's entry as the game would write
// it (mode 1), so that inputs reach the document reader and the pretty printer and not only the
// decryption. Whatever comes in, the command must end with 0 or with its one error line and 1.
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <nlohmann/json.hpp>
#include <sstream>
#include <string>
#include <vector>

#include "anvil/common/extensions/StringsExtensions.h"
#include "anvil/common/storage/EntryCodec.h"
#include "anvil/common/storage/LocalStorageProvider.h"
#include "glw/BuildSettings.h"
#include "tools/glyphwell-tool/ToolCommand.h"

namespace {

using namespace Quenlit::Anvil::Common::Utilities::Storage;
using Quenlit::Anvil::Common::Extensions::StringsExtensions;

const std::filesystem::path& dataFolder() {
    static const std::filesystem::path folder = [] {
        std::string pattern = (std::filesystem::temp_directory_path() / "glw-fuzz-store-XXXXXX").string();
        if (::mkdtemp(pattern.data()) == nullptr) std::abort();
        return std::filesystem::path(pattern);
    }();
    // Gone when the run ends (libFuzzer leaves through exit); a crash keeps it for a look.
    static const bool removedAtExit = [] {
        std::atexit([] {
            std::error_code ec;
            std::filesystem::remove_all(folder, ec);
        });
        return true;
    }();
    (void)removedAtExit;
    return folder;
}

const glwtool::ToolMain& storeCommand() {
    static const glwtool::ToolMain main = [] {
        for (const auto& command : glwtool::toolCommands())
            if (command.name == "store") return command.main;
        std::abort();
    }();
    return main;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size == 0) return 0;
    const std::string rest(reinterpret_cast<const char*>(data) + 1, size - 1);
    std::string file = rest;
    if (data[0] % 2 == 1) {
        const auto entry =
            EntryCodec::encrypt(rest, StringsExtensions::ToSHA256(glw::build::kStorePassphraseSource));
        if (!entry.ok) return 0;
        nlohmann::json preferences = nlohmann::json::object();
        preferences[LocalStorageProvider::entryName()] = entry.text;
        file = preferences.dump();
    }
    std::ofstream(dataFolder() / "preferences.json", std::ios::binary | std::ios::trunc) << file;

    // The printed store and the error line are not what is checked here: keep them off the console.
    std::ostringstream out, err;
    std::streambuf* oldOut = std::cout.rdbuf(out.rdbuf());
    std::streambuf* oldErr = std::cerr.rdbuf(err.rdbuf());
    const int status = storeCommand()({"dump", "--data-dir", dataFolder().string()});
    std::cout.rdbuf(oldOut);
    std::cerr.rdbuf(oldErr);
    if (status != 0 && status != 1) std::abort();
    if (status == 1 && err.str().find("glyphwell-tool: store: ") != 0) std::abort();  // one error line
    return 0;
}
