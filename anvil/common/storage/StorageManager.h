// The service that owns the one local store: it sets the passphrase, loads the store when it comes
// up, and saves it once more when the application quits. Every other part of the game reaches the
// store through StorageManager::Local():
//
//   std::string data = "default";
//   StorageManager::Local().get("settings", "data", data);
//   StorageManager::Local().set("settings", "data", json);
//
// The passphrase is the upper-case hex SHA-256 of the build setting GLW_STORE_PASSPHRASE_SOURCE
// (the package identifier unless a build says otherwise); it is computed here and never stored.
// A build setting rather than a text in the code, so that a build can use its own source; the
// default keeps the documents already on players' devices readable.
// Main thread, like every service; the store itself may be used from any thread.
#pragma once

#include <cstdint>
#include <memory>

#include "anvil/common/core/SingletonBehaviour.h"
#include "anvil/common/storage/LocalStorageProvider.h"

namespace Quenlit::Anvil::Common::Utilities::Storage {

class StorageManager : public Core::SingletonBehaviour<StorageManager> {
  public:
    // The local store, typed as the general provider. Brings the manager up if needed.
    static StorageProvider& Local();

    // Sets the passphrase and loads the store; logs "STORAGE: LOCAL: Storage initialized!" or the failure.
    void initialize() override;

    // Adds a periodic REALTIME timer that queues a save on the main thread every `seconds`,
    // replacing any earlier one. Nothing in the game calls it: every change is already written
    // through, and the store is saved again at quit.
    void setAutoSaveTimerInterval(std::int32_t seconds);

    // The store found at start could not be read and was kept aside; the game started empty.
    bool keptUnreadableEntry() { return provider().keptUnreadableEntry(); }

    std::int32_t autoSaveTimerId() const { return _autoSaveTimerId; }
    std::int32_t autoSaveTimerInterval() const { return _autoSaveTimerInterval; }

  protected:
    void onApplicationQuit() override;

  private:
    LocalStorageProvider& provider();
    void _onAutoSaveTimer();

    std::int32_t _autoSaveTimerId = -1;
    std::int32_t _autoSaveTimerInterval = -1;
    std::unique_ptr<LocalStorageProvider> _localStorageProvider;
};

}  // namespace Quenlit::Anvil::Common::Utilities::Storage
