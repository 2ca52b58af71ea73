#include "anvil/common/storage/StorageManager.h"

#include "anvil/common/extensions/StringsExtensions.h"
#include "anvil/common/logger/Log.h"
#include "anvil/common/timer/TimerManager.h"
#include "glw/BuildSettings.h"

namespace Quenlit::Anvil::Common::Utilities::Storage {

using Extensions::StringsExtensions;
using Logger::Log;
using Timer::TimerClock;
using Timer::TimerManager;
using Timer::TimerType;

StorageProvider& StorageManager::Local() {
    return Instance()->provider();
}

LocalStorageProvider& StorageManager::provider() {
    // Made on first need rather than in the constructor: the engine that owns the preferences
    // store is only known once the component sits on its scene object.
    if (!_localStorageProvider)
        _localStorageProvider = std::make_unique<LocalStorageProvider>(engine().preferences());
    return *_localStorageProvider;
}

void StorageManager::initialize() {
    // Ready first, so that anything reading Local() while the store loads gets this instance.
    SingletonBehaviour::initialize();
    LocalStorageProvider& local = provider();
    local.setEncryptionPassphrase(StringsExtensions::ToSHA256(glw::build::kStorePassphraseSource));
    const ReturnCode result = local.initialize();
    if (result == ReturnCode::OK) {
        Log::Info("STORAGE: LOCAL: Storage initialized!");
    } else {
        Log::Error("STORAGE: LOCAL: Initialization failed => {0}", result);
    }
}

void StorageManager::onApplicationQuit() {
    provider().save();
}

void StorageManager::setAutoSaveTimerInterval(std::int32_t seconds) {
    _autoSaveTimerInterval = seconds;
    TimerManager* timers = TimerManager::Instance();
    if (_autoSaveTimerId != -1) timers->removeTimer(_autoSaveTimerId);
    _autoSaveTimerId = timers->addTimer(
        TimerType::PERIODIC, TimerClock::REALTIME, static_cast<float>(seconds), {},
        [this](std::int32_t id, const std::any&) {
            // The timer service keeps a timer that is removed before it
            // has become active; a replaced timer retires itself here.
            if (id != _autoSaveTimerId) {
                TimerManager::Instance()->removeTimer(id);
                return;
            }
            _onAutoSaveTimer();
        },
        lifeline());
    Log::Info("STORAGE: Auto-save timer duration changed to {0} seconds", seconds);
}

void StorageManager::_onAutoSaveTimer() {
    runOnMainThread([this] {
        const ReturnCode result = provider().save();
        if (result != ReturnCode::OK) Log::Error("STORAGE: LOCAL: Save failed => {0}", result);
    });
}

}  // namespace Quenlit::Anvil::Common::Utilities::Storage
