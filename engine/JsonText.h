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

}  // namespace engine
