// Any byte string through the reader of the profile's dates (they arrive with the cloud profile):
// it either gives a time, whose written form reads back to the same time, or nothing. Never crash.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "game/controller/ProfileDate.h"

using Quenlit::Glyphwell::ProfileDate;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    const auto time = ProfileDate::Parse(text);
    if (!time) return 0;
    const auto again = ProfileDate::Parse(ProfileDate::Format(*time));
    if (!again || ProfileDate::SecondsBetween(*time, *again) != 0.0) std::abort();
    return 0;
}
