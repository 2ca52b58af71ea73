// The preferences file as found on disk: any bytes must give either entries or a clear error,
// and what decodes must encode and decode back to the same entries.
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "engine/Preferences.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    std::string_view text(reinterpret_cast<const char*>(data), size);
    std::string error;
    auto entries = engine::decodePreferences(text, &error);
    if (!entries) {
        if (error.empty()) std::abort();  // a refusal always says why
        return 0;
    }
    auto again = engine::decodePreferences(engine::encodePreferences(*entries));
    if (!again || *again != *entries) std::abort();
    return 0;
}
