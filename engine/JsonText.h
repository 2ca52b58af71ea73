// Writing JSON text directly, for the documents the game saves after every change (the store, the
// profile, the preferences file): building them as nlohmann objects first copied every value and
// went through its byte-by-byte printer, which a late-game profile of a few thousand keys felt on
// every word found. The text is byte for byte what nlohmann's dump() writes (no ASCII escaping,
// invalid UTF-8 replaced by U+FFFD), so files written either way compare equal.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace engine {

// Appends `text` as a quoted JSON string.
void appendJsonString(std::string& out, std::string_view text);

// Appends a whole number as JSON writes it.
inline void appendJsonNumber(std::string& out, std::int64_t number) {
    out += std::to_string(number);
}

// Appends the members of an object (without its braces) from a map of text keys, in the map's
// order: `first` before the first member, `between` between two, `colon` after each key;
// `appendValue(out, value)` writes each value.
template <class Map, class AppendValue>
void appendJsonMembers(std::string& out, const Map& members, AppendValue appendValue,
                       std::string_view first = "", std::string_view between = ",",
                       std::string_view colon = ":") {
    std::string_view separator = first;
    for (const auto& [key, value] : members) {
        out += separator;
        appendJsonString(out, key);
        out += colon;
        appendValue(out, value);
        separator = between;
    }
}

}  // namespace engine
