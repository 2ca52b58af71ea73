#include "anvil/common/storage/LocalStorageProvider.h"

#include "anvil/common/extensions/StringsExtensions.h"
#include "anvil/common/logger/Log.h"
#include "anvil/common/utilities/Helpers.h"
#include "engine/Preferences.h"

namespace Quenlit::Anvil::Common::Utilities::Storage {

using Extensions::StringsExtensions;
using Logger::Log;

LocalStorageProvider::LocalStorageProvider(engine::Preferences& preferences) : _preferences(preferences) {}

void LocalStorageProvider::setEncryptionPassphrase(std::string_view passphrase) {
    std::lock_guard guard(_lock);
    _encryptionPassphrase = passphrase;
}

std::string LocalStorageProvider::entryName() {
    return StringsExtensions::ToMD5(KEY_STORAGE_LOCAL);
}

std::string LocalStorageProvider::unreadableEntryName() {
    return entryName() + ".unreadable";
}

ReturnCode LocalStorageProvider::initialize() {
    const ReturnCode result = load();
    if (result != ReturnCode::OK) {
        Log::Error("STORAGE: LOCAL: Load failed => {0}", result);
        return result;
    }
    return ReturnCode::OK;
}

ReturnCode LocalStorageProvider::load() {
    {
        std::lock_guard guard(_lock);
        _keptUnreadableEntry = false;
        const std::int32_t now = Helpers::getUnixEpochTimestamp();
        const std::string entry = _preferences.getString(entryName());
        if (entry.empty()) {
            _store = Store::createNew(now);
        } else {
            // Decrypt logs its own DEBUG reason; the document and the passphrase are never logged.
            const std::optional<std::string> document =
                StringsExtensions::Decrypt(entry, _encryptionPassphrase);
            const bool decrypted = document && !document->empty();
            std::string problem;
            std::optional<Store> read =
                Store::fromJSON(decrypted ? *document : DEFAULT_STORE_JSON, now, problem);
            if (!read) {
                Log::Debug("STORAGE: LOCAL: Stored document not readable => {0}", problem);
                read = Store::createNew(now);
            }
            _store = std::move(*read);
            if (!decrypted || !problem.empty()) {
                // The next save replaces the entry; the unreadable one is kept beside it, so that a
                // document written under another passphrase can still be recovered by hand. An entry
                // kept earlier is never written over: it may be the one that held the progress.
                std::string keptAs = unreadableEntryName();
                for (int n = 2; _preferences.has(keptAs) && _preferences.getString(keptAs) != entry; ++n)
                    keptAs = unreadableEntryName() + "-" + std::to_string(n);
                _preferences.set(keptAs, entry);
                _keptUnreadableEntry = true;
                Log::Debug("STORAGE: LOCAL: Unreadable entry kept as {0}", keptAs);
            }
        }
    }
    Log::Debug("STORAGE: LOCAL: Loaded saved data");
    return ReturnCode::OK;
}

ReturnCode LocalStorageProvider::save() {
    bool encrypted;
    {
        std::lock_guard guard(_lock);
        _store._timestamp = Helpers::getUnixEpochTimestamp();
        const std::optional<std::string> entry =
            StringsExtensions::Encrypt(_store.toJSON(), _encryptionPassphrase);
        if (!entry) {
            // Writing nothing here would make the next start load an empty store: keep the old entry.
            Log::Error("STORAGE: LOCAL: Save failed => {0}", "the document could not be encrypted");
            return ReturnCode::ERROR;
        }
        _preferences.set(entryName(), *entry);
        if (!_preferences.save()) {
            // Reported, not hidden behind OK: the changes since the last good save are not on disk yet.
            Log::Error("STORAGE: LOCAL: Save failed => {0}", "the preferences file could not be written");
            return ReturnCode::ERROR;
        }
        encrypted = !_encryptionPassphrase.empty();
    }
    Log::Debug("STORAGE: LOCAL: Saved => encrypted={0}", encrypted);
    return ReturnCode::OK;
}

namespace {
// The result a written-through change reports: the change's own, unless it was made and not kept.
ReturnCode writtenThrough(ReturnCode change, ReturnCode saved) {
    return change == ReturnCode::OK && saved != ReturnCode::OK ? ReturnCode::ERROR : change;
}
}  // namespace

ReturnCode LocalStorageProvider::set(std::string_view section, std::string_view key,
                                     std::optional<std::string_view> value) {
    const ReturnCode result = StorageProvider::set(section, key, value);
    return writtenThrough(result, save());
}

ReturnCode LocalStorageProvider::clearSection(std::string_view section) {
    const ReturnCode result = StorageProvider::clearSection(section);
    return writtenThrough(result, save());
}

ReturnCode LocalStorageProvider::clearKey(std::string_view section, std::string_view key) {
    const ReturnCode result = StorageProvider::clearKey(section, key);
    return writtenThrough(result, save());
}

ReturnCode LocalStorageProvider::clearAll() {
    StorageProvider::clearAll();
    return writtenThrough(ReturnCode::OK, save());
}

}  // namespace Quenlit::Anvil::Common::Utilities::Storage
