// The local store's document: every section of every persistent value, and the time of its last save.
//
// Persisted as compact JSON with exactly two members in this order, sections and keys in insertion
// order:  {"_timestamp":1766476800,"_data":{"settings":{"data":"..."}}}
// Devices already hold documents in this form, so the form is fixed.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "anvil/common/storage/OrderedMap.h"

namespace Quenlit::Anvil::Common::Utilities::Storage {

struct Store {
    using Section = OrderedMap<std::string>;
    using Sections = OrderedMap<Section>;

    // Unix time in seconds (UTC) of creation, then of every save.
    std::int32_t _timestamp = 0;
    Sections _data;

    // A store with no sections, stamped with `now`.
    static Store createNew(std::int32_t now) {
        Store store;
        store._timestamp = now;
        return store;
    }

    // The persisted form. Never fails: text that is not valid UTF-8 is written with replacement
    // characters, since a save must always be possible.
    std::string toJSON() const;

    // Reads a persisted document. Nothing (with a reason in `error`, naming no value) when the text is
    // not JSON, not an object, has no "_data" object, or holds anything but objects of texts there.
    // A missing "_timestamp" reads as `defaultTimestamp`.
    static std::optional<Store> fromJSON(std::string_view text, std::int32_t defaultTimestamp, std::string& error);

    bool operator==(const Store&) const = default;
};

}  // namespace Quenlit::Anvil::Common::Utilities::Storage
