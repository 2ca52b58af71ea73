#include "anvil/common/storage/Store.h"

#include <limits>

#include <nlohmann/json.hpp>

namespace Quenlit::Anvil::Common::Utilities::Storage {

namespace {
using Json = nlohmann::ordered_json;
}

std::string Store::toJSON() const {
    Json data = Json::object();
    for (const auto& [sectionName, section] : _data) {
        Json keys = Json::object();
        for (const auto& [key, value] : section) keys[key] = value;
        data[sectionName] = std::move(keys);
    }
    Json document = Json::object();
    document["_timestamp"] = _timestamp;
    document["_data"] = std::move(data);
    return document.dump(-1, ' ', false, Json::error_handler_t::replace);
}

std::optional<Store> Store::fromJSON(std::string_view text, std::int32_t defaultTimestamp, std::string& error) {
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

    Store store;
    store._timestamp = defaultTimestamp;
    const auto timestamp = parsed.find("_timestamp");
    if (timestamp != parsed.end()) {
        const bool fits = timestamp->is_number_integer() &&
                          timestamp->get<std::int64_t>() >= std::numeric_limits<std::int32_t>::min() &&
                          (timestamp->is_number_unsigned()
                               ? timestamp->get<std::uint64_t>() <= std::numeric_limits<std::int32_t>::max()
                               : timestamp->get<std::int64_t>() <= std::numeric_limits<std::int32_t>::max());
        if (!fits) {
            error = "\"_timestamp\" is not a 32-bit integer";
            return std::nullopt;
        }
        store._timestamp = static_cast<std::int32_t>(timestamp->get<std::int64_t>());
    }

    for (const auto& [sectionName, section] : data->items()) {
        if (!section.is_object()) {
            error = "a section of \"_data\" is not an object";
            return std::nullopt;
        }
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
