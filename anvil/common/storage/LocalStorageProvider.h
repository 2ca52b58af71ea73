// The store that persists: after every change the whole document is serialised, encrypted and
// written to one entry of the engine's preferences store, which replaces its file atomically.
//
// Entry name: upper-case hex MD5 of "local-storage". Entry value: see EntryCodec. A stored entry that
// cannot be decrypted or read loads as an empty store (logged at DEBUG only), and the next save
// replaces it; the unreadable value is kept beside it under unreadableEntryName(), never over one kept
// earlier, and keptUnreadableEntry() says so (the game tells the player). A save that cannot
// encrypt or write leaves the stored entry as it was.
#pragma once

#include <string>
#include <string_view>

#include "anvil/common/storage/StorageProvider.h"

namespace engine {
class Preferences;
}

namespace Quenlit::Anvil::Common::Utilities::Storage {

class LocalStorageProvider : public StorageProvider {
  public:
    static constexpr std::string_view KEY_STORAGE_LOCAL = "local-storage";

    // `preferences` is not owned and must outlive the provider. The provider's lock serialises its
    // own use of it (the engine's store itself is not locked).
    explicit LocalStorageProvider(engine::Preferences& preferences);

    // Must be called before initialize(). Never logged, never stored.
    void setEncryptionPassphrase(std::string_view passphrase);

    // Runs load(); logs "STORAGE: LOCAL: Load failed => <code>" and returns the code when it fails.
    ReturnCode initialize() override;
    ReturnCode load() override;
    // Stamps, serialises, encrypts and writes the document, then has the preferences store write its
    // file. ERROR (and the stored entry untouched) when encryption or the write fails.
    ReturnCode save() override;

    // Each change is written through at once: the base operation, then save() whatever the base
    // operation returned, then the base operation's result; but ERROR when the base operation
    // succeeded and the save did not, so a change that is only in memory is never reported as kept
    // (the change stays in memory and goes out with the next save). clearAll returns OK or that
    // ERROR.
    ReturnCode set(std::string_view section, std::string_view key,
                   std::optional<std::string_view> value) override;
    ReturnCode clearSection(std::string_view section) override;
    ReturnCode clearKey(std::string_view section, std::string_view key) override;
    ReturnCode clearAll() override;

    // The preferences entry that holds the document.
    static std::string entryName();
    // Where an entry that could not be read at load is kept (as it was) when the next save replaces it
    // (followed by "-2", "-3"... when an earlier one is kept there already).
    static std::string unreadableEntryName();
    // The last load found the stored entry unreadable and kept it aside (the store started empty).
    bool keptUnreadableEntry() const { return _keptUnreadableEntry; }

  private:
    engine::Preferences& _preferences;
    bool _keptUnreadableEntry = false;
};

}  // namespace Quenlit::Anvil::Common::Utilities::Storage
