/*
 * Keeps section/key text values in memory and reports the outcome of an operation as a ReturnCode.
 * Section names are lower-cased first, so "Settings" and "settings" reach the same entry, and
 * arguments are checked before the lock is taken. The map is then read or changed under `_lock`,
 * and the outcome is logged after the lock is released. That release matters to a subclass that
 * calls these methods and then its own save(), because save() takes the same non-recursive mutex.
 */
#include "anvil/common/storage/StorageProvider.h"

#include "anvil/common/logger/Log.h"

namespace Quenlit::Anvil::Common::Utilities::Storage {

using Logger::Log;

std::string_view toString(ReturnCode code) {
    switch (code) {
        case ReturnCode::OK: return "OK";
        case ReturnCode::ERROR: return "ERROR";
        case ReturnCode::BAD_ARGUMENTS: return "BAD_ARGUMENTS";
        case ReturnCode::SECTION_NOT_FOUND: return "SECTION_NOT_FOUND";
        case ReturnCode::KEY_NOT_FOUND: return "KEY_NOT_FOUND";
    }
    return "UNKNOWN";
}

// Works byte by byte and independently of the locale: "Audio-ÄB" becomes "audio-Äb", since bytes
// outside A-Z pass through unchanged. An empty name stays empty, which callers then reject.
std::string StorageProvider::toSectionName(std::string_view section) {
    std::string name(section);
    for (char& c : name)
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    return name;
}

// The lock is held while the return value is copied, so the caller gets a consistent document that
// later changes do not affect.
StorageProvider::Store StorageProvider::snapshot() const {
    std::lock_guard guard(_lock);
    return _store;
}

ReturnCode StorageProvider::set(std::string_view section, std::string_view key,
                                std::optional<std::string_view> value) {
    const std::string name = toSectionName(section);
    if (name.empty() || key.empty() || !value) {
        Log::Error("STORAGE: PROVIDER: SET: Invalid arguments => section={0} key={1}", name, key);
        return ReturnCode::BAD_ARGUMENTS;
    }
    {
        std::lock_guard guard(_lock);
        // Indexing the outer map appends the section if it is new. Replacing an existing key keeps
        // its position, so rewriting a value does not reorder the saved document.
        _store._data[name].set(key, std::string(*value));
    }
    Log::Debug("STORAGE: PROVIDER: SET: section={0} key={1}", name, key);
    return ReturnCode::OK;
}

ReturnCode StorageProvider::get(std::string_view section, std::string_view key, std::string& value) {
    const std::string name = toSectionName(section);
    if (name.empty() || key.empty()) {
        Log::Error("STORAGE: PROVIDER: GET: Invalid arguments => section={0} key={1}", name, key);
        return ReturnCode::BAD_ARGUMENTS;
    }
    ReturnCode result = ReturnCode::OK;
    {
        // The text is copied out while the lock is held, because the found pointers refer into the
        // map and another thread's set or clear could invalidate them.
        std::lock_guard guard(_lock);
        const Store::Section* found = _store._data.find(name);
        if (found == nullptr) {
            result = ReturnCode::SECTION_NOT_FOUND;
        } else if (const std::string* stored = found->find(key); stored == nullptr) {
            result = ReturnCode::KEY_NOT_FOUND;
        } else {
            value = *stored;
        }
    }
    switch (result) {
        case ReturnCode::SECTION_NOT_FOUND:
            Log::Debug("STORAGE: PROVIDER: GET: Section does not exist => section={0}", name);
            break;
        case ReturnCode::KEY_NOT_FOUND:
            Log::Debug("STORAGE: PROVIDER: GET: Key does not exist => key={0}", key);
            break;
        default:
            Log::Info("STORAGE: PROVIDER: GET: section={0} key={1}", name, key);
            break;
    }
    return result;
}

ReturnCode StorageProvider::clearSection(std::string_view section) {
    const std::string name = toSectionName(section);
    if (name.empty()) {
        Log::Error("STORAGE: PROVIDER: CLEAR-SECTION: Invalid arguments => section={0}", name);
        return ReturnCode::BAD_ARGUMENTS;
    }
    // Carries the outcome out of the locked block so that logging happens without holding the
    // mutex.
    bool removed;
    {
        std::lock_guard guard(_lock);
        removed = _store._data.erase(name);
    }
    if (!removed) {
        Log::Debug("STORAGE: PROVIDER: CLEAR-SECTION: Section does not exist => section={0}", name);
        return ReturnCode::SECTION_NOT_FOUND;
    }
    Log::Info("STORAGE: PROVIDER: CLEAR-SECTION: section={0}", name);
    return ReturnCode::OK;
}

ReturnCode StorageProvider::clearKey(std::string_view section, std::string_view key) {
    const std::string name = toSectionName(section);
    if (name.empty() || key.empty()) {
        Log::Error("STORAGE: PROVIDER: CLEAR-KEY: Invalid arguments => section={0} key={1}", name, key);
        return ReturnCode::BAD_ARGUMENTS;
    }
    ReturnCode result = ReturnCode::OK;
    {
        std::lock_guard guard(_lock);
        Store::Section* found = _store._data.find(name);
        // A missing section is told apart from a missing key. After the last key is erased the
        // section remains, so clearing that key again gives KEY_NOT_FOUND, not SECTION_NOT_FOUND.
        if (found == nullptr)
            result = ReturnCode::SECTION_NOT_FOUND;
        else if (!found->erase(key))
            result = ReturnCode::KEY_NOT_FOUND;
    }
    switch (result) {
        case ReturnCode::SECTION_NOT_FOUND:
            Log::Debug("STORAGE: PROVIDER: CLEAR-KEY: Section does not exist => section={0}", name);
            break;
        case ReturnCode::KEY_NOT_FOUND:
            Log::Debug("STORAGE: PROVIDER: CLEAR-KEY: Key does not exist => key={0}", key);
            break;
        default:
            Log::Info("STORAGE: PROVIDER: CLEAR-KEY: section={0} key={1}", name, key);
            break;
    }
    return result;
}

ReturnCode StorageProvider::clearAll() {
    {
        std::lock_guard guard(_lock);
        // Drops the sections but leaves `_timestamp` alone; a save stamps it anew.
        _store._data.clear();
    }
    Log::Info("STORAGE: PROVIDER: CLEAR-ALL: All sections cleared!");
    return ReturnCode::OK;
}

}  // namespace Quenlit::Anvil::Common::Utilities::Storage
