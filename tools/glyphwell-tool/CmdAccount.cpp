// glyphwell-tool account: the accounts a data folder holds, for support engineers.
//
//   account show --data-dir DIR [--package-id ID]
//
// Lists the per-kind keys with their uids, then every stored profile of section "accounts" with its
// id, kind, level, coins and last change. Session tokens, refresh tokens and the game's other data
// values are never printed.
#include <filesystem>
#include <iostream>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "anvil/accounts/AccountManager.h"
#include "anvil/accounts/MutablePlayer.h"
#include "anvil/common/extensions/StringsExtensions.h"
#include "anvil/common/storage/EntryCodec.h"
#include "anvil/common/storage/LocalStorageProvider.h"
#include "anvil/common/storage/Store.h"
#include "engine/Preferences.h"
#include "glw/BuildSettings.h"
#include "tools/glyphwell-tool/ToolCommand.h"

namespace {

namespace fs = std::filesystem;
using namespace Quenlit::Anvil::Common::Utilities::Storage;
using Quenlit::Anvil::Common::Extensions::StringsExtensions;
using Quenlit::Anvil::Services::Accounts::AccountManager;
using Quenlit::Anvil::Services::Accounts::MutablePlayer;

// Prints the accounts kept in a data folder's preferences file. The arguments are parsed first,
// then the data passes through a chain: the file, its one storage entry, the decrypted text, the
// store, its accounts section, and at last each profile. A stage that finds nothing prints a
// message and returns 0, while a stage that cannot read what is there ends in an error. The
// command object at the end ties the parsing function to the command's name.
constexpr const char* kName = "account";

// Takes milliseconds since 1970; zero or less means no change was recorded. The division drops the
// fraction: 1500 gives "1970-01-01 00:00:01 UTC".
std::string lastModifiedText(std::int64_t ms) {
    if (ms <= 0) return "never";
    const std::time_t seconds = static_cast<std::time_t>(ms / 1000);
    std::tm utc{};
    // UTC rather than local time, so the same data prints the same on every machine.
    gmtime_r(&seconds, &utc);
    char text[32];
    std::strftime(text, sizeof text, "%Y-%m-%d %H:%M:%S UTC", &utc);
    return text;
}

int show(const fs::path& dataDir, const std::string& packageId) {
    if (!fs::is_directory(dataDir)) return glwtool::fail(kName, "no such data folder: " + dataDir.string());
    const fs::path file = dataDir / "preferences.json";
    // Tested before opening, so that a folder with nothing stored yet counts as a normal result
    // and not as an unreadable file.
    if (!fs::exists(file)) {
        std::cout << "no accounts (nothing stored in " << dataDir.string() << " yet)\n";
        return 0;
    }
    engine::Preferences preferences;
    if (!preferences.open(file))
        return glwtool::fail(kName, "the preferences file cannot be read: " + file.string());
    const std::string entry = preferences.getString(LocalStorageProvider::entryName());
    if (entry.empty()) {
        std::cout << "no accounts (the store is empty)\n";
        return 0;
    }
    // The key is the SHA-256 of the package id, so an id other than the one the entry was
    // encrypted under gives a different key.
    const auto decrypted = EntryCodec::decrypt(entry, StringsExtensions::ToSHA256(packageId));
    if (!decrypted.ok) return glwtool::fail(kName, "stored entry: " + decrypted.error);
    std::string problem;
    const auto store = Store::fromJSON(decrypted.text, 0, problem);
    if (!store) return glwtool::fail(kName, "stored entry decrypts, but " + problem);
    // A null pointer means the store has no such section; it is treated like an empty one.
    const auto* accounts = store->_data.find(std::string(AccountManager::STORAGE_SECTION));
    if (accounts == nullptr || accounts->empty()) {
        std::cout << "no accounts\n";
        return 0;
    }

    // The section mixes two sorts of entry: these fixed keys, whose values are uids, and profiles
    // stored under their uid. A new sign-in kind must be added here, or its key would be listed
    // below as a profile.
    const std::string_view perTypeKeys[] = {
        AccountManager::STORAGE_OFFLINE_UID, AccountManager::STORAGE_FACEBOOK_UID,
        AccountManager::STORAGE_GOOGLEPLAY_UID, AccountManager::STORAGE_GAMECENTER_UID};
    std::set<std::string> keys(std::begin(perTypeKeys), std::end(perTypeKeys));
    std::cout << "sign-in kinds:\n";
    for (std::string_view key : perTypeKeys) {
        const std::string* uid = accounts->find(key);
        std::cout << "  " << key << ": " << (uid && !uid->empty() ? *uid : "-") << "\n";
    }
    std::cout << "profiles:\n";
    int shown = 0;
    for (const auto& [uid, json] : *accounts) {
        if (keys.count(uid)) continue;
        MutablePlayer player;
        // One bad profile does not stop the listing. It still counts as shown, so "none stored
        // yet" is not printed after it.
        if (!player.fromJSON(json)) {
            std::cout << "  " << uid << ": unreadable profile\n";
            ++shown;
            continue;
        }
        // Fields are picked one by one and the stored JSON is never echoed, which is what keeps
        // tokens off the screen.
        std::cout << "  " << uid << "\n"
                  << "    id: " << player.Id() << "\n"
                  << "    type: " << toString(player.AccountType()) << "\n"
                  << "    level: " << player.levelFromData(AccountManager::LEVEL_DATA_KEY) << "\n"
                  << "    coins: " << player.Coins() << "\n"
                  << "    last modified: " << lastModifiedText(player.LastModified()) << " ("
                  << player.LastModified() << ")\n";
        ++shown;
    }
    if (shown == 0) std::cout << "  none stored yet\n";
    return 0;
}

// The arguments start with the subcommand, so the options are read from index 1.
int run(const std::vector<std::string>& args) {
    const std::string usage = "usage: account show --data-dir DIR [--package-id ID]";
    if (args.empty() || args[0] != "show") return glwtool::fail(kName, usage);
    std::optional<fs::path> dataDir;
    // The build's own value is the default; --package-id replaces it.
    std::string packageId = glw::build::kStorePassphraseSource;
    for (std::size_t i = 1; i < args.size(); ++i) {
        // An option counts only when a value follows it, so a trailing "--data-dir" gets the usage
        // line. The ++i below steps over the value, and if an option is repeated the last one
        // wins.
        if ((args[i] == "--data-dir" || args[i] == "--package-id") && i + 1 < args.size()) {
            if (args[i] == "--data-dir")
                dataDir = fs::path(args[++i]);
            else
                packageId = args[++i];
        } else {
            return glwtool::fail(kName, usage);
        }
    }
    // The folder has no default and must be given. An empty package id is refused here, before a
    // key is made from it.
    if (!dataDir || packageId.empty()) return glwtool::fail(kName, usage);
    return show(*dataDir, packageId);
}

const glwtool::ToolCommand command{
    kName, "show --data-dir DIR [--package-id ID]",
    "the sign-in kinds, uids and stored profiles of a data folder (never tokens)", run};

}  // namespace
