// The key-value store every persistent value of the game lives in: text values filed under a section
// and a key. This base keeps the values in memory; subclasses add persistence (LocalStorageProvider).
//
// Contract shared by every operation:
//  - the section argument is lower-cased (ASCII) before use; keys are case-sensitive;
//  - an empty text is a valid value, a missing one (std::nullopt) is not;
//  - bad input returns a ReturnCode, never throws;
//  - no log line carries a value or the document: only section and key names.
// Any thread may call; the map is guarded by one lock per provider.
#pragma once

#include <mutex>
#include <optional>
#include <string>
#include <string_view>

#include "anvil/common/storage/ReturnCode.h"
#include "anvil/common/storage/Store.h"

namespace Quenlit::Anvil::Common::Utilities::Storage {

class StorageProvider {
public:
    using Store = Storage::Store;

    // What a stored entry that decrypts to nothing is read as.
    static constexpr std::string_view DEFAULT_STORE_JSON = R"({"_timestamp":0,"_data":{}})";

    virtual ~StorageProvider() = default;
    StorageProvider(const StorageProvider&) = delete;
    StorageProvider& operator=(const StorageProvider&) = delete;

    // Sets key = value in the section, creating the section if needed.
    virtual ReturnCode set(std::string_view section, std::string_view key, std::optional<std::string_view> value);
    // Writes the value into `value` on OK only; on any other result `value` is left as it was, so
    // callers preset it to their default.
    virtual ReturnCode get(std::string_view section, std::string_view key, std::string& value);
    // Removes the section with all its keys.
    virtual ReturnCode clearSection(std::string_view section);
    // Removes one key; the section stays even when it becomes empty.
    virtual ReturnCode clearKey(std::string_view section, std::string_view key);
    // Removes every section.
    virtual ReturnCode clearAll();
    virtual ReturnCode initialize() = 0;
    virtual ReturnCode load() = 0;
    virtual ReturnCode save() = 0;

    // A copy of the whole document as it is now (tools and tests).
    Store snapshot() const;

    // ASCII lower-casing, as applied to every section argument.
    static std::string toSectionName(std::string_view section);

protected:
    StorageProvider() = default;

    Store _store;
    std::string _encryptionPassphrase;
    // Guards _store, and a subclass's save so that it never sees a half-applied change.
    mutable std::mutex _lock;
};

}  // namespace Quenlit::Anvil::Common::Utilities::Storage
