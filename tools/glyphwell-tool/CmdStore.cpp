// glyphwell-tool store: read and change a player's local store, for support engineers.
//
//   store decrypt [--package-id ID]                  entry value on stdin -> document on stdout
//   store encrypt [--package-id ID]                  document on stdin -> entry value on stdout
//   store dump --data-dir DIR [--package-id ID]      the data folder's document, pretty-printed
//   store get SECTION KEY --data-dir DIR [--package-id ID]
//   store set SECTION KEY VALUE --data-dir DIR [--package-id ID]
//
// The passphrase is derived from the package identifier (the build's setting unless --package-id
// gives another) and is never printed. An entry that cannot be read is reported, never replaced:
// "set" refuses to write over a store it cannot read.
#include <filesystem>
#include <iostream>
#include <iterator>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <vector>

#include "anvil/common/extensions/StringsExtensions.h"
#include "anvil/common/storage/EntryCodec.h"
#include "anvil/common/storage/LocalStorageProvider.h"
#include "anvil/common/storage/Store.h"
#include "engine/Console.h"
#include "engine/Preferences.h"
#include "glw/BuildSettings.h"
#include "tools/glyphwell-tool/ToolCommand.h"

namespace {

namespace fs = std::filesystem;
using namespace Quenlit::Anvil::Common::Utilities::Storage;
using Quenlit::Anvil::Common::Extensions::StringsExtensions;

constexpr const char* kName = "store";

struct Options {
    std::string action;
    std::vector<std::string> positional;
    std::string packageId = glw::build::kStorePassphraseSource;
    std::optional<fs::path> dataDir;
};

std::string readStdin() {
    return {std::istreambuf_iterator<char>(std::cin), std::istreambuf_iterator<char>()};
}

std::string trim(std::string text) {
    const auto isSpace = [](char c) { return c == ' ' || c == '\n' || c == '\r' || c == '\t'; };
    while (!text.empty() && isSpace(text.back())) text.pop_back();
    std::size_t start = 0;
    while (start < text.size() && isSpace(text[start])) ++start;
    return text.substr(start);
}

std::optional<std::string> parse(const std::vector<std::string>& args, Options& options) {
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string& arg = args[i];
        if (arg == "--package-id" || arg == "--data-dir") {
            if (i + 1 >= args.size()) return arg + " needs a value";
            if (arg == "--package-id") {
                options.packageId = args[++i];
                if (options.packageId.empty()) return "--package-id needs a non-empty value";
            } else {
                options.dataDir = fs::path(args[++i]);
            }
        } else if (arg.rfind("--", 0) == 0) {
            return "unknown option " + arg;
        } else if (options.action.empty()) {
            options.action = arg;
        } else {
            options.positional.push_back(arg);
        }
    }
    return std::nullopt;
}

std::string passphraseFor(const Options& options) {
    return StringsExtensions::ToSHA256(options.packageId);
}

// Decrypts an entry value and checks that it holds a store; the reason when it does not.
std::optional<std::string> openEntry(const std::string& entry, const std::string& passphrase,
                                     std::string& document) {
    const auto decrypted = EntryCodec::decrypt(entry, passphrase);
    if (!decrypted.ok) return decrypted.error;
    std::string problem;
    if (!Store::fromJSON(decrypted.text, 0, problem)) return "the entry decrypts, but " + problem;
    document = decrypted.text;
    return std::nullopt;
}

fs::path preferencesFile(const fs::path& dataDir) {
    return dataDir / "preferences.json";
}

// Opens the data folder's preferences. Missing file: an empty store (nothing written yet).
std::optional<std::string> openPreferences(const Options& options, engine::Preferences& preferences) {
    if (!options.dataDir) return "--data-dir DIR is required";
    if (!fs::is_directory(*options.dataDir)) return "no such data folder: " + options.dataDir->string();
    const fs::path file = preferencesFile(*options.dataDir);
    // The engine's console line speaks for the game (which would set a damaged file aside); the
    // tool only reads, and says why in its own one line.
    engine::ConsoleCapture quiet;
    if (!preferences.open(file)) return "the preferences file cannot be read: " + preferences.openProblem();
    return std::nullopt;
}

// The stored document of the data folder ("" when nothing is stored yet), or why it cannot be read.
std::optional<std::string> storedDocument(const Options& options, engine::Preferences& preferences,
                                          std::string& document) {
    if (auto problem = openPreferences(options, preferences)) return problem;
    const std::string entry = preferences.getString(LocalStorageProvider::entryName());
    document.clear();
    if (entry.empty()) return std::nullopt;
    if (auto problem = openEntry(entry, passphraseFor(options), document)) return "stored entry: " + *problem;
    return std::nullopt;
}

int decrypt(const Options& options) {
    std::string document;
    if (auto problem = openEntry(trim(readStdin()), passphraseFor(options), document))
        return glwtool::fail(kName, *problem);
    std::cout << document;
    return 0;
}

int encrypt(const Options& options) {
    std::string problem;
    const auto store = Store::fromJSON(readStdin(), 0, problem);
    if (!store) return glwtool::fail(kName, "input is not a store document: " + problem);
    // Written in the game's own compact form, whatever layout the input had.
    const auto entry = EntryCodec::encrypt(store->toJSON(), passphraseFor(options));
    if (!entry.ok) return glwtool::fail(kName, entry.error);
    std::cout << entry.text << "\n";
    return 0;
}

int dump(const Options& options) {
    engine::Preferences preferences;
    std::string document;
    if (auto problem = storedDocument(options, preferences, document)) return glwtool::fail(kName, *problem);
    if (document.empty()) document = StorageProvider::DEFAULT_STORE_JSON;
    // The document has been read as a store (which refuses deep nesting), so printing it is bounded.
    const auto parsed = nlohmann::ordered_json::parse(document, nullptr, /*allow_exceptions=*/false);
    if (parsed.is_discarded()) return glwtool::fail(kName, "stored entry: the document is not JSON");
    std::cout << parsed.dump(2, ' ', false, nlohmann::ordered_json::error_handler_t::replace) << "\n";
    if (preferences.has(LocalStorageProvider::unreadableEntryName()))
        std::cerr << "glyphwell-tool: store: note: an earlier entry that could not be read is kept in the "
                     "preferences file as \""
                  << LocalStorageProvider::unreadableEntryName() << "\" (try store decrypt --package-id)\n";
    return 0;
}

int get(const Options& options) {
    if (options.positional.size() != 2)
        return glwtool::fail(kName, "usage: store get SECTION KEY --data-dir DIR");
    engine::Preferences preferences;
    std::string document;
    if (auto problem = storedDocument(options, preferences, document)) return glwtool::fail(kName, *problem);
    std::string error;
    const auto store =
        Store::fromJSON(document.empty() ? StorageProvider::DEFAULT_STORE_JSON : document, 0, error);
    const std::string section = StorageProvider::toSectionName(options.positional[0]);
    const auto* keys = store->_data.find(section);
    if (keys == nullptr) return glwtool::fail(kName, "no section \"" + section + "\"");
    const auto* value = keys->find(options.positional[1]);
    if (value == nullptr)
        return glwtool::fail(kName,
                             "no key \"" + options.positional[1] + "\" in section \"" + section + "\"");
    std::cout << *value << "\n";
    return 0;
}

int set(const Options& options) {
    if (options.positional.size() != 3)
        return glwtool::fail(kName, "usage: store set SECTION KEY VALUE --data-dir DIR");
    engine::Preferences preferences;
    std::string document;
    // A store that cannot be read would load empty and the write would replace it: refuse instead.
    if (auto problem = storedDocument(options, preferences, document))
        return glwtool::fail(kName, *problem + " (nothing written)");

    // The store is JSON text: bytes that are not UTF-8 would be stored as something else.
    for (const std::string& text : options.positional)
        if (!engine::isUtf8Text(text))
            return glwtool::fail(kName, "SECTION, KEY and VALUE must be UTF-8 text (nothing written)");

    LocalStorageProvider provider(preferences);
    provider.setEncryptionPassphrase(passphraseFor(options));
    if (provider.initialize() != ReturnCode::OK) return glwtool::fail(kName, "the store could not be loaded");
    ReturnCode result;
    {
        // The engine's own line about a failed write is folded into the tool's one error line.
        engine::ConsoleCapture quiet;
        result = provider.set(options.positional[0], options.positional[1], options.positional[2]);
    }
    if (!preferences.saveProblem().empty())
        return glwtool::fail(kName, "the store could not be written to " +
                                        preferencesFile(*options.dataDir).string() + ": " +
                                        preferences.saveProblem() + " (nothing written)");
    if (result != ReturnCode::OK)
        return glwtool::fail(kName, std::string("refused: ") + std::string(toString(result)));

    // Read the file back and look for the value: what the next start of the game will see.
    engine::Preferences written;
    std::string check, problem;
    const bool unreadable = storedDocument(options, written, check).has_value() || check.empty();
    const auto stored = unreadable ? std::nullopt : Store::fromJSON(check, 0, problem);
    const auto* keys =
        stored ? stored->_data.find(StorageProvider::toSectionName(options.positional[0])) : nullptr;
    const auto* value = keys ? keys->find(options.positional[1]) : nullptr;
    if (value == nullptr || *value != options.positional[2])
        return glwtool::fail(
            kName, "the store could not be written to " + preferencesFile(*options.dataDir).string());
    return 0;
}

int run(const std::vector<std::string>& args) {
    Options options;
    if (auto problem = parse(args, options)) return glwtool::fail(kName, *problem);
    if (options.action == "decrypt") return decrypt(options);
    if (options.action == "encrypt") return encrypt(options);
    if (options.action == "dump") return dump(options);
    if (options.action == "get") return get(options);
    if (options.action == "set") return set(options);
    return glwtool::fail(kName, options.action.empty() ? "missing action (decrypt, encrypt, dump, get, set)"
                                                       : "unknown action " + options.action);
}

const glwtool::ToolCommand command{
    kName, "decrypt|encrypt|dump|get SECTION KEY|set SECTION KEY VALUE [--data-dir DIR] [--package-id ID]",
    "read or change a local store: decrypt/encrypt an entry value (stdin to stdout), or dump, get and set "
    "the "
    "store of a data folder",
    run};

}  // namespace
