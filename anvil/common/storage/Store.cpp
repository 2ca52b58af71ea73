/*
 * Converts the store to its compact JSON text and back. Writing appends straight to a string,
 * while reading parses into a JSON tree, checks its shape and copies it into a fresh Store. Both
 * directions follow document order, so sections and keys keep their places across a save and load.
 */
#include "anvil/common/storage/Store.h"

#include <limits>
#include <nlohmann/json.hpp>

#include "engine/JsonLimits.h"
#include "engine/JsonText.h"

namespace Quenlit::Anvil::Common::Utilities::Storage {

namespace {

using Json = nlohmann::ordered_json;

// Only whole numbers that fit 32 bits: the field is a 32-bit Unix time.
std::optional<std::int32_t> asInt32(const Json& value) {
    constexpr auto lowest = std::numeric_limits<std::int32_t>::min();
    constexpr auto highest = std::numeric_limits<std::int32_t>::max();
    // Unsigned is tested first because the library also counts unsigned values as integers, and a
    // huge one read as int64 would wrap negative and pass the range check. 2147483647 is accepted,
    // 2147483648 is not, and 5.0 is refused as a float.
    if (value.is_number_unsigned()) {
        const auto number = value.get<std::uint64_t>();
        if (number > static_cast<std::uint64_t>(highest)) return std::nullopt;
        return static_cast<std::int32_t>(number);
    }
    if (value.is_number_integer()) {
        const auto number = value.get<std::int64_t>();
        if (number < lowest || number > highest) return std::nullopt;
        return static_cast<std::int32_t>(number);
    }
    return std::nullopt;
}

}  // namespace

std::string Store::toJSON() const {
    // Written as text directly: the store is written through on every change.
    std::string out = "{\"_timestamp\":";
    engine::appendJsonNumber(out, _timestamp);
    out += ",\"_data\":{";
    // The callbacks add the braces around each section's members. With timestamp 5 and one value
    // the result is {"_timestamp":5,"_data":{"s":{"k":"v"}}}.
    engine::appendJsonMembers(out, _data, [](std::string& o, const auto& section) {
        o += '{';
        engine::appendJsonMembers(
            o, section, [](std::string& o2, const std::string& v) { engine::appendJsonString(o2, v); });
        o += '}';
    });
    out += "}}";
    return out;
}

std::optional<Store> Store::fromJSON(std::string_view text, std::int32_t defaultTimestamp, std::string& error) {
    // Checked on the raw text, before a tree is built from it.
    if (engine::jsonNestsDeeperThan(text)) {
        error = "document is nested too deeply";
        return std::nullopt;
    }
    // The last argument turns exceptions off, so malformed text yields a discarded value instead
    // of a throw.
    const Json parsed = Json::parse(text.begin(), text.end(), nullptr, false);
    if (parsed.is_discarded()) {
        error = "document is not JSON";
        return std::nullopt;
    }
    if (!parsed.is_object()) {
        error = "document is not a JSON object";
        return std::nullopt;
    }
    const auto data = parsed.find("_data");
    if (data == parsed.end() || !data->is_object()) {
        error = "document has no \"_data\" object";
        return std::nullopt;
    }

    // Filled locally and returned only when everything fits; one bad member rejects the whole
    // document. On success `error` is left untouched, and load() relies on it staying empty.
    Store store;
    store._timestamp = defaultTimestamp;
    const auto timestamp = parsed.find("_timestamp");
    // The default covers an absent member only; a present null or text is an error.
    if (timestamp != parsed.end()) {
        const std::optional<std::int32_t> seconds = asInt32(*timestamp);
        const bool fits = seconds.has_value();
        if (!fits) {
            error = "\"_timestamp\" is not a 32-bit integer";
            return std::nullopt;
        }
        store._timestamp = *seconds;
    }

    for (const auto& [sectionName, section] : data->items()) {
        if (!section.is_object()) {
            error = "a section of \"_data\" is not an object";
            return std::nullopt;
        }
        // Creates the section even if it has no keys, so empty sections survive a reload. The
        // reference is used only until the next section is added, which may move the entries.
        Section& target = store._data[sectionName];
        for (const auto& [key, value] : section.items()) {
            if (!value.is_string()) {
                error = "a value in \"_data\" is not a text";
                return std::nullopt;
            }
            target.set(key, value.get<std::string>());
        }
    }
    return store;
}

}  // namespace Quenlit::Anvil::Common::Utilities::Storage
